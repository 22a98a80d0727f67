#include "platform/MetafileIndex.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// The parts of the drawing state that records set one by one and drawing reads; the path
// being built comes last, read only by the records that build or use it.
enum TIndexSlot {
    BkModeSlot,
    BkColorSlot,
    TextColorSlot,
    TextAlignSlot,
    FillModeSlot,
    ArcDirectionSlot,
    PositionSlot,
    PenSlot,
    BrushSlot,
    FontSlot,
    ClipSlot,
    PathSlot,
    IndexSlotCount
};

// What a selected object sets: 0 nothing known, else the pen, brush or font slot.
enum TIndexObjectKind { UnknownObject = 0, PenObject = PenSlot, BrushObject = BrushSlot, FontObject = FontSlot };

constexpr quint32 kIndexStockBit = 0x80000000u;

/// The 32-bit value at a place the caller has checked the record holds.
quint32 indexU32(const QByteArray &data, qsizetype at)
{
    TLeReader r(data);
    r.seek(at);
    return r.u32();
}

/// The slot a record sets on its own, without reading any state (-1: none): a value whose
/// record is long enough to hold it.
int setterSlot(const TEmfRecord &rec)
{
    if (rec.data.size() < 4)
        return -1;
    switch (rec.type) {
    case emr::SetBkMode:
        return BkModeSlot;
    case emr::SetBkColor:
        return BkColorSlot;
    case emr::SetTextColor:
        return TextColorSlot;
    case emr::SetTextAlign:
        return TextAlignSlot;
    case emr::SetPolyFillMode:
        return FillModeSlot;
    case emr::SetArcDirection:
        return ArcDirectionSlot;
    default:
        return -1;
    }
}

/// The kind of object a creating record makes when it is whole (UnknownObject: another
/// kind, or a record too short to be played).
int createdKind(const TEmfRecord &rec)
{
    const qsizetype size = rec.data.size();
    switch (rec.type) {
    case emr::CreatePen:
        return size >= 20 ? PenObject : UnknownObject;
    case emr::ExtCreatePen:
        return size >= 36 ? PenObject : UnknownObject;
    case emr::CreateBrushIndirect:
        return size >= 16 ? BrushObject : UnknownObject;
    case emr::ExtCreateFontIndirectW:
        return size >= 96 ? FontObject : UnknownObject;
    default:
        return UnknownObject;
    }
}

/// A clip region that replaces the clip whole (RGN_COPY), from a record that plays whole.
bool replacesClip(const TEmfRecord &rec)
{
    if (rec.type != emr::ExtSelectClipRgn || rec.data.size() < 8 || indexU32(rec.data, 4) != 5)
        return false;
    const quint64 size = indexU32(rec.data, 0);
    if (size < 32)
        return true;
    if (rec.data.size() < 8 + 32)
        return false;
    return quint64(rec.data.size()) >= 8 + 32 + quint64(indexU32(rec.data, 16)) * 16;
}

/// Records the player takes as state (mapping, objects, paths, clipping); every other type draws.
bool isStateType(quint32 type)
{
    switch (type) {
    case emr::Header:
    case emr::SetWindowExtEx:
    case emr::SetWindowOrgEx:
    case emr::SetViewportExtEx:
    case emr::SetViewportOrgEx:
    case emr::SetBrushOrgEx:
    case emr::Eof:
    case 16:
    case emr::SetMapMode:
    case emr::SetBkMode:
    case emr::SetPolyFillMode:
    case emr::SetRop2:
    case emr::SetStretchBltMode:
    case emr::SetTextAlign:
    case 23:
    case emr::SetTextColor:
    case emr::SetBkColor:
    case emr::OffsetClipRgn:
    case emr::MoveToEx:
    case 28:
    case emr::ExcludeClipRect:
    case emr::IntersectClipRect:
    case emr::ScaleViewportExtEx:
    case emr::ScaleWindowExtEx:
    case emr::SaveDC:
    case emr::RestoreDC:
    case emr::SetWorldTransform:
    case emr::ModifyWorldTransform:
    case emr::SelectObject:
    case emr::CreatePen:
    case emr::CreateBrushIndirect:
    case emr::DeleteObject:
    case emr::SelectPalette:
    case emr::CreatePalette:
    case emr::SetArcDirection:
    case emr::SetMiterLimit:
    case emr::BeginPath:
    case emr::EndPath:
    case emr::CloseFigure:
    case emr::FillPath:
    case emr::StrokeAndFillPath:
    case emr::StrokePath:
    case emr::FlattenPath:
    case emr::WidenPath:
    case emr::SelectClipPath:
    case emr::AbortPath:
    case emr::GdiComment:
    case emr::ExtSelectClipRgn:
    case emr::ExtCreateFontIndirectW:
    case emr::CreateMonoBrush:
    case emr::CreateDIBPatternBrushPt:
    case emr::ExtCreatePen:
    case emr::SetIcmMode:
    case emr::SetLayout:
        return true;
    default:
        return false;
    }
}

/// Drawing that starts at the current position (text only when aligned to it).
bool readsPosition(quint32 type, qint64 textAlign)
{
    switch (type) {
    case emr::PolylineTo:
    case emr::PolylineTo16:
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16:
    case emr::PolyDraw:
    case emr::PolyDraw16:
    case emr::LineTo:
    case emr::Arc:
    case emr::Chord:
    case emr::Pie:
    case emr::ArcTo:
    case emr::AngleArc:
        return true;
    case emr::ExtTextOutW:
    case emr::ExtTextOutA:
        return textAlign < 0 || (textAlign & 1);
    default:
        return false;
    }
}

/// Drawing that goes into the path while one is built (text, pictures and fills draw at once).
bool buildsPath(quint32 type)
{
    switch (type) {
    case emr::Polyline:
    case emr::Polyline16:
    case emr::Polygon:
    case emr::Polygon16:
    case emr::PolyBezier:
    case emr::PolyBezier16:
    case emr::PolylineTo:
    case emr::PolylineTo16:
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16:
    case emr::PolyPolyline:
    case emr::PolyPolyline16:
    case emr::PolyPolygon:
    case emr::PolyPolygon16:
    case emr::PolyDraw:
    case emr::PolyDraw16:
    case emr::LineTo:
    case emr::Rectangle:
    case emr::Ellipse:
    case emr::RoundRect:
    case emr::Arc:
    case emr::Chord:
    case emr::Pie:
    case emr::ArcTo:
    case emr::AngleArc:
        return true;
    default:
        return false;
    }
}

bool usesPath(quint32 type)
{
    return type == emr::FillPath || type == emr::StrokePath || type == emr::StrokeAndFillPath;
}

/// How the index sees one record.
enum class TIndexRole {
    Setter,   // sets one slot or object, reading nothing but the object it selects
    PathPart, // builds the path (from BeginPath to its EndPath or AbortPath)
    Drawing,  // draws inside its bounds, left out where they do not touch the part
    Always,   // played for every part: it may read or change any state
};

/// The dependencies and roles of the records, found in one walk in record order.
class TIndexWalk
{
public:
    std::array<int, IndexSlotCount> last;
    QHash<quint32, int> lastObjectWrite;
    QHash<quint32, int> objectKind;
    std::vector<int> openPath;
    bool inPath = false;

    /// The text alignment last set, -1 when unknown (a record played for every part may
    /// have changed it).
    qint64 textAlign = -1;

    void readDrawingState(std::vector<int> &deps, bool withPath, bool withPosition = true) const
    {
        for (int s = 0; s < PathSlot; ++s)
            if (last[s] >= 0 && (withPosition || s != PositionSlot))
                deps.push_back(last[s]);
        if (withPath && last[PathSlot] >= 0)
            deps.push_back(last[PathSlot]);
    }
    void readObject(std::vector<int> &deps, quint32 handle) const
    {
        if (const int w = lastObjectWrite.value(handle, -1); w >= 0)
            deps.push_back(w);
    }
};
} // namespace

TMetafileIndex::TMetafileIndex(const TMetafile &metafile)
{
    const int n = int(metafile.records.size());
    m_bounds.assign(n, QRectF());
    m_pathEnd.assign(n, -1);
    m_firstDependency.assign(n + 1, 0);
    m_inAlways.assign(n, 0);
    m_usable = metafile.exactBounds;
    if (!m_usable)
        return;

    TIndexWalk walk;
    walk.last.fill(-1);
    std::vector<int> seeds;
    std::vector<int> drawing;
    for (int i = 0; i < n; ++i) {
        const TEmfRecord &rec = metafile.records.at(i);
        const quint32 type = rec.type;
        const qsizetype size = rec.data.size();
        const quint32 handle = size >= 4 ? indexU32(rec.data, 0) : 0;
        TIndexRole role = TIndexRole::Always;
        std::vector<int> &deps = m_dependencies;
        int writes = -1;
        if (const int slot = setterSlot(rec); slot >= 0) {
            role = TIndexRole::Setter;
            writes = slot;
            if (slot == TextAlignSlot)
                walk.textAlign = handle;
        } else if (type == emr::MoveToEx && !walk.inPath && size >= 8) {
            role = TIndexRole::Setter;
            writes = PositionSlot;
        } else if (type == emr::SelectObject && size >= 4 && !(handle & kIndexStockBit) &&
                   walk.objectKind.value(handle, UnknownObject) != UnknownObject) {
            role = TIndexRole::Setter;
            walk.readObject(deps, handle);
            writes = walk.objectKind.value(handle);
        } else if ((type == emr::DeleteObject && size >= 4) || createdKind(rec) != UnknownObject) {
            role = TIndexRole::Setter;
            walk.objectKind.insert(handle, type == emr::DeleteObject ? UnknownObject : createdKind(rec));
            walk.lastObjectWrite.insert(handle, i);
        } else if (replacesClip(rec)) {
            role = TIndexRole::Setter;
            writes = ClipSlot;
        } else if (type == emr::BeginPath && !walk.inPath) {
            // The path starts at the current position, unless a move follows at once and
            // takes the start's place.
            const bool moves = i + 1 < n && metafile.records.at(i + 1).type == emr::MoveToEx &&
                               metafile.records.at(i + 1).data.size() >= 8;
            role = TIndexRole::PathPart;
            walk.readDrawingState(deps, false, !moves);
            walk.openPath.clear();
            walk.inPath = true;
        } else if (walk.inPath && (type == emr::EndPath || type == emr::AbortPath || type == emr::MoveToEx ||
                                   type == emr::CloseFigure || buildsPath(type))) {
            role = TIndexRole::PathPart;
            walk.readDrawingState(deps, true, readsPosition(type, walk.textAlign));
        } else if (!walk.inPath && !isStateType(type) && type != emr::FillRgn && !rec.bounds.isNull()) {
            role = TIndexRole::Drawing;
            walk.readDrawingState(deps, false, readsPosition(type, walk.textAlign));
        } else if (!walk.inPath && usesPath(type) && !rec.bounds.isNull()) {
            role = TIndexRole::Drawing;
            walk.readDrawingState(deps, true);
        } else {
            walk.readDrawingState(deps, true);
            walk.textAlign = -1;
            if (type == emr::SelectObject && size >= 4)
                walk.readObject(deps, handle);
            if (type == emr::FillRgn && size >= 24)
                walk.readObject(deps, indexU32(rec.data, 20)); // the brush it fills with
            seeds.push_back(i);
            // Objects made here are of a kind the index does not follow: selecting them is
            // played for every part too.
            if ((type == emr::CreateMonoBrush || type == emr::CreateDIBPatternBrushPt) && size >= 4)
                walk.objectKind.insert(handle, UnknownObject);
        }
        if (role == TIndexRole::Drawing) {
            m_bounds[i] = QRectF(rec.bounds);
            drawing.push_back(i);
        }
        if (writes >= 0)
            walk.last[writes] = i;
        if (role == TIndexRole::PathPart) {
            walk.last[PathSlot] = i;
            if (type != emr::BeginPath && type != emr::EndPath && type != emr::AbortPath)
                walk.last[PositionSlot] = i;
        }
        if (walk.inPath)
            walk.openPath.push_back(i);
        if (type == emr::BeginPath) {
            walk.inPath = true;
        } else if (type == emr::EndPath || type == emr::AbortPath) {
            if (walk.inPath)
                for (const int member : walk.openPath)
                    m_pathEnd[member] = i;
            walk.openPath.clear();
            walk.inPath = false;
        }
        m_firstDependency[i + 1] = int(m_dependencies.size());
    }
    // A path never ended is played as the player finds it, for every part.
    seeds.insert(seeds.end(), walk.openPath.begin(), walk.openPath.end());

    std::vector<int> stack;
    for (const int seed : seeds) {
        if (m_inAlways[seed])
            continue;
        m_inAlways[seed] = 1;
        stack.push_back(seed);
        while (!stack.empty()) {
            const int r = stack.back();
            stack.pop_back();
            addDependencies(stack, m_inAlways, r);
        }
    }
    for (int i = 0; i < n; ++i)
        if (m_inAlways[i])
            m_always.push_back(i);

    // The grid: about four drawing records a cell, at most 256 cells each way.
    for (const int i : drawing)
        m_area = m_area.isNull() ? m_bounds[i].normalized() : m_area.united(m_bounds[i].normalized());
    const int side = std::clamp(int(std::sqrt(double(drawing.size()) / 4)), 1, 256);
    m_columns = m_rows = side;
    m_cellWidth = std::max(1.0, m_area.width() / side);
    m_cellHeight = std::max(1.0, m_area.height() / side);
    std::vector<std::array<int, 4>> ranges(drawing.size());
    std::vector<int> counts(std::size_t(side) * side + 1, 0);
    for (std::size_t k = 0; k < drawing.size(); ++k) {
        const std::array<int, 4> c = cellsOf(m_bounds[drawing[k]].normalized());
        ranges[k] = c;
        if ((c[2] - c[0] + 1) * (c[3] - c[1] + 1) > 64) {
            m_wideRecords.push_back(drawing[k]);
            continue;
        }
        for (int y = c[1]; y <= c[3]; ++y)
            for (int x = c[0]; x <= c[2]; ++x)
                ++counts[std::size_t(y) * side + x + 1];
    }
    for (std::size_t c = 1; c < counts.size(); ++c)
        counts[c] += counts[c - 1];
    m_firstInCell = counts;
    m_cellRecords.resize(std::size_t(counts.back()));
    for (std::size_t k = 0; k < drawing.size(); ++k) {
        const std::array<int, 4> &c = ranges[k];
        if ((c[2] - c[0] + 1) * (c[3] - c[1] + 1) > 64)
            continue;
        for (int y = c[1]; y <= c[3]; ++y)
            for (int x = c[0]; x <= c[2]; ++x)
                m_cellRecords[std::size_t(counts[std::size_t(y) * side + x]++)] = drawing[k];
    }
}

std::array<int, 4> TMetafileIndex::cellsOf(const QRectF &r) const
{
    const auto cell = [](double v, double origin, double step, int cells) {
        return std::clamp(int(std::floor((v - origin) / step)), 0, cells - 1);
    };
    return {cell(r.left(), m_area.left(), m_cellWidth, m_columns), cell(r.top(), m_area.top(), m_cellHeight, m_rows),
            cell(r.right(), m_area.left(), m_cellWidth, m_columns),
            cell(r.bottom(), m_area.top(), m_cellHeight, m_rows)};
}

void TMetafileIndex::addDependencies(std::vector<int> &stack, std::vector<std::uint8_t> &taken, int record) const
{
    const auto take = [&](int r) {
        if (r >= 0 && !taken[r]) {
            taken[r] = 1;
            stack.push_back(r);
        }
    };
    for (int d = m_firstDependency[record]; d < m_firstDependency[record + 1]; ++d)
        take(m_dependencies[d]);
    take(m_pathEnd[record]);
}

std::vector<int> TMetafileIndex::RecordsFor(const QRectF &visible) const
{
    std::vector<std::uint8_t> taken = m_inAlways;
    std::vector<int> stack;
    std::vector<int> page;
    const auto consider = [&](int r) {
        if (taken[r] || !visible.intersects(m_bounds[r]))
            return;
        taken[r] = 1;
        stack.push_back(r);
        while (!stack.empty()) {
            const int s = stack.back();
            stack.pop_back();
            page.push_back(s);
            addDependencies(stack, taken, s);
        }
    };
    for (const int r : m_wideRecords)
        consider(r);
    const QRectF v = visible.normalized();
    if (m_columns > 0 && !m_area.isNull() && v.right() >= m_area.left() && v.left() <= m_area.right() &&
        v.bottom() >= m_area.top() && v.top() <= m_area.bottom()) {
        const std::array<int, 4> cells = cellsOf(v);
        for (int y = cells[1]; y <= cells[3]; ++y)
            for (int x = cells[0]; x <= cells[2]; ++x) {
                const std::size_t c = std::size_t(y) * m_columns + x;
                for (int k = m_firstInCell[c]; k < m_firstInCell[c + 1]; ++k)
                    consider(m_cellRecords[std::size_t(k)]);
            }
    }
    std::sort(page.begin(), page.end());
    std::vector<int> records;
    records.reserve(m_always.size() + page.size());
    std::merge(m_always.begin(), m_always.end(), page.begin(), page.end(), std::back_inserter(records));
    return records;
}
