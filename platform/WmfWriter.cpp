// Writing WMF files from the EMF records of a recording (device pixels, no mapping of its own).
#include "platform/WmfCodec.h"

#include "platform/CodePages.h"
#include "platform/MetafileState.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace
{

// Raster operations for dib(): the copy overwrites the destination, while the AND and OR pair
// draws a transparent picture in two passes.
constexpr quint32 kWmfWriterSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086;

// A measure rounded into [low, high]; low for one that is no number (a damaged header's).
int WmfMeasure(double v, double low, double high)
{
    // The clamp is done in doubles, because converting a double beyond the int range is undefined.
    // A comparison with NaN is false, so NaN takes the low branch.
    return v >= low ? int(std::min(v, high)) : int(low);
}

// Turns the EMF records of a TMetafile into one placeable WMF. The constructor picks a scale that
// fits the frame into 16-bit coordinates. write() sends the records through play(), whose helpers
// append WMF records to m_out by way of record(), and builds the headers last, when total size,
// largest record and object count are known. EMF names objects by handle, WMF by table slot, so
// the class mirrors the player's object table and remembers what is selected. Output accumulates
// in m_out, so one object serves one write().
class TWmfWriter
{
public:
    explicit TWmfWriter(const TMetafile &m);
    QByteArray write();

private:
    void record(quint16 function, const TLeWriter &params);
    // Serves both axes. The value is clamped before it is narrowed: at scale 0.5, 70000 becomes
    // 35000 and is held at 32767 instead of wrapping to a negative coordinate.
    qint16 X(double v) const { return qint16(qBound(-32768.0, std::round(v * m_scale), 32767.0)); }
    int takeSlot();
    void freeSlot(int slot);
    int createPen(quint16 style, int width, quint32 colour);
    int createFont(const QByteArray &logFont, int charset);
    void select(int slot);
    void remove(int slot);
    void rectRecord(quint16 function, const QRect &box);
    void polyRecord(quint16 function, const QPolygonF &points);
    void polygons(const QPainterPath &path, bool fill, bool stroke);
    void text(TLeReader &r);
    void dib(const QRectF &dest, const QImage &image, quint32 rop);
    void clip(TLeReader &r);
    void restoreState();
    void play(const TEmfRecord &rec);

    const TMetafile &m_m;
    double m_scale = 1;
    int m_inch = 96;
    QSize m_extent;
    TLeWriter m_out;
    TBlitPictures m_pictures;
    quint32 m_maxRecord = 0;
    // True marks a slot in use. The list does not shrink, so its length is the peak number of
    // objects alive at once, which the file header needs.
    QList<bool> m_slots;
    QHash<quint32, int> m_slotOfHandle;
    // The EMF font data as recorded, unscaled, kept so that text() can create the same font again
    // with another charset.
    QHash<int, QByteArray> m_fontOfSlot;
    QHash<int, int> m_kindOfSlot; // 0 pen, 1 brush, 2 font
    // Slots the recording itself selected last, -1 for none. The temporary pens and fonts of
    // polygons() and text() are not entered here, so these tell what to select again afterwards.
    int m_pen = -1, m_brush = -1, m_font = -1;
    QList<QPair<quint16, QByteArray>> m_stateRecords; // text colour, modes: re-sent after a restore
    // True while a saved state is open in the output. clip() keeps at most one open.
    bool m_clipSaved = false;
    bool m_inPath = false;
    // Outlives EndPath, since the fill or stroke record that draws it comes later and then empties
    // it.
    QPainterPath m_path;
    QPointF m_position;
};

// The device's own resolution is kept unless the frame would pass 32000 units. At 1200 dpi with a
// far edge of 64000, m_inch becomes 600 and the scale 0.5, so the edge lands on 32000, within 16
// bits.
TWmfWriter::TWmfWriter(const TMetafile &m) : m_m(m)
{
    const QRectF frame = m.deviceFrame();
    const double largest = std::max({frame.right(), frame.bottom(), 1.0});
    const double dpi = m.dpiX();
    // The placeable header holds the units per inch in 16 bits; a damaged header's resolution
    // and frame may pass any integer's range.
    m_inch = WmfMeasure(std::floor(std::min(dpi, dpi * 32000.0 / largest)), 1, 65535);
    // Taken from the rounded m_inch, not from the ideal ratio, so that the coordinates agree with
    // the units per inch stated in the header.
    m_scale = m_inch / dpi;
    m_extent = QSize(WmfMeasure(std::ceil(frame.right() * m_scale), -32768, 32767),
                     WmfMeasure(std::ceil(frame.bottom() * m_scale), -32768, 32767));
}

// Every record passes through here, which keeps the size check and m_maxRecord complete. In the
// check, 6 is this record's own size and function fields, and 64 leaves room for the 46 bytes
// write() adds later: headers of 22 and 18 bytes and the 6-byte end record.
void TWmfWriter::record(quint16 function, const TLeWriter &params)
{
    QByteArray p = params.bytes;
    if (p.size() % 2)
        p.append('\0');
    // The file's and the records' sizes are 32-bit fields: a metafile that would pass them is refused.
    if (quint64(m_out.bytes.size()) + quint64(p.size()) + 6 + 64 > MetafileByteLimit())
        throw EMetafileTooLarge("metafile beyond its format's size limit");
    // Sizes count 16-bit words, hence the padding above. The 3 stands for the size field (two
    // words) and the function (one): 5 parameter bytes are padded to 6 and give 6 words.
    const quint32 words = quint32(3 + p.size() / 2);
    m_maxRecord = std::max(m_maxRecord, words);
    m_out.u32(words);
    m_out.u16(function);
    m_out.bytes += p;
}

// A WMF creation record names no slot; the player puts the object into the lowest free one. This
// must choose the same: with 0, 1 and 2 in use and 1 freed, the next object gets 1. Each creation
// record therefore needs exactly one takeSlot(), or all later selections hit wrong objects.
int TWmfWriter::takeSlot()
{
    qsizetype i = m_slots.indexOf(false);
    if (i < 0) {
        m_slots.append(false);
        i = m_slots.size() - 1;
    }
    m_slots[i] = true;
    return int(i);
}

void TWmfWriter::freeSlot(int slot)
{
    if (slot >= 0 && slot < m_slots.size())
        m_slots[slot] = false;
}

// The width is expected in WMF units already, unlike the font sizes in createFont(), which are
// scaled there.
int TWmfWriter::createPen(quint16 style, int width, quint32 colour)
{
    TLeWriter w;
    w.u16(style);
    w.i16(qint16(width));
    w.i16(0);
    w.u32(colour);
    record(0x02FA, w);
    return takeSlot();
}

// Repacks the 32-bit font description into the 16-bit one. Only the first two values, height and
// width, are lengths and go through X(); the next three are just narrowed. The recorded charset
// byte is read and dropped in favour of the caller's.
int TWmfWriter::createFont(const QByteArray &logFont, int charset)
{
    TLeReader r(logFont);
    TLeWriter w;
    w.i16(X(r.i32()));
    w.i16(X(r.i32()));
    w.i16(qint16(r.i32()));
    w.i16(qint16(r.i32()));
    w.i16(qint16(r.i32()));
    w.u8(r.u8());
    w.u8(r.u8());
    w.u8(r.u8());
    r.u8();
    w.u8(quint8(charset));
    for (int i = 0; i < 4; ++i)
        w.u8(r.u8());
    r.need(32, 2);
    QString face = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), 32);
    // A name without a terminator is cut to 31 characters, leaving room for a closing zero in the
    // 32-byte field.
    face.truncate(face.indexOf(QChar(0)) < 0 ? 31 : face.indexOf(QChar(0)));
    QByteArray faceBytes = WideToAnsi(face);
    faceBytes.resize(32, '\0');
    w.bytes += faceBytes;
    record(0x02FB, w);
    const int slot = takeSlot();
    m_fontOfSlot.insert(slot, logFont);
    return slot;
}

void TWmfWriter::select(int slot)
{
    TLeWriter w;
    w.u16(quint16(slot));
    record(0x012D, w);
}

// The slot number may be handed out again at once, so nothing may still refer to it: DeleteObject
// takes the handle out of the map and resets the current slots before calling this.
void TWmfWriter::remove(int slot)
{
    TLeWriter w;
    w.u16(quint16(slot));
    record(0x01F0, w);
    freeSlot(slot);
    m_fontOfSlot.remove(slot);
    m_kindOfSlot.remove(slot);
}

// The edges go out in the order bottom, right, top, left, the reverse of the GDI call's arguments.
void TWmfWriter::rectRecord(quint16 function, const QRect &box)
{
    TLeWriter w;
    w.i16(X(box.bottom()));
    w.i16(X(box.right()));
    w.i16(X(box.top()));
    w.i16(X(box.left()));
    record(function, w);
}

// The point count is a 16-bit field, so long lists are split: 70000 points give records of 32000,
// 32000 and 6000.
void TWmfWriter::polyRecord(quint16 function, const QPolygonF &points)
{
    for (qsizetype start = 0; start < points.size(); start += 32000) {
        const qsizetype n = std::min<qsizetype>(32000, points.size() - start);
        TLeWriter w;
        w.u16(quint16(n));
        for (qsizetype i = start; i < start + n; ++i) {
            w.i16(X(points[i].x()));
            w.i16(X(points[i].y()));
        }
        record(function, w);
    }
}

// Draws a path with the records WMF has: curves are flattened to polygons, one per subpath. A fill
// uses the selected brush, and the selected pen outlines it unless stroke is false; a stroke alone
// becomes one polyline per subpath.
void TWmfWriter::polygons(const QPainterPath &path, bool fill, bool stroke)
{
    const QList<QPolygonF> parts = path.toSubpathPolygons();
    if (parts.isEmpty())
        return;
    int nullPen = -1;
    // The polygon records always outline with the current pen, so a fill without stroke needs a
    // pen that draws nothing for its duration.
    if (fill && !stroke) {
        nullPen = createPen(5, 0, 0);
        select(nullPen);
    }
    if (fill && parts.size() == 1) {
        polyRecord(0x0324, parts[0]);
    } else if (fill) {
        // Several subpaths must share one record, so that the fill mode applies to them together;
        // an inner ring drawn separately would be filled over instead of leaving a hole. All the
        // counts come first, then all the points.
        TLeWriter w;
        w.u16(quint16(parts.size()));
        for (const QPolygonF &p : parts)
            w.u16(quint16(std::min<qsizetype>(p.size(), 65535)));
        for (const QPolygonF &p : parts)
            for (qsizetype i = 0; i < std::min<qsizetype>(p.size(), 65535); ++i) {
                w.i16(X(p[i].x()));
                w.i16(X(p[i].y()));
            }
        record(0x0538, w);
    } else {
        for (const QPolygonF &p : parts)
            polyRecord(0x0325, p);
    }
    // The recording's pen is selected again before the temporary one is deleted, so the pen is no
    // longer in use by then.
    if (nullPen >= 0) {
        if (m_pen >= 0)
            select(m_pen);
        remove(nullPen);
    }
}

// WMF text is 8-bit, so the string is cut into runs that one charset can encode. Each run is
// written with its own start position and advances, and runs outside charset 0 get a temporary
// copy of the current font.
void TWmfWriter::text(TLeReader &r)
{
    r.skip(16 + 12);
    const double x0 = r.i32(), y0 = r.i32();
    const quint32 chars = r.u32(), offString = r.u32(), options = r.u32();
    r.skip(16);
    const quint32 offDx = r.u32();
    if (chars == 0 || offString < 8 || m_font < 0)
        return;
    // The offsets count from the start of the EMF record, while rec.data begins after its 8-byte
    // type and size.
    r.seek(offString - 8);
    r.need(chars, 2);
    // Every unit as it stands: a decoder would drop a leading U+FEFF, and the advances below
    // count one for each unit.
    const QString text(reinterpret_cast<const QChar *>(r.here()), qsizetype(chars));
    QList<int> dx(text.size(), 0);
    if (offDx >= 8) {
        r.seek(offDx - 8);
        r.need(chars, 4);
        for (quint32 i = 0; i < chars; ++i)
            dx[i] = r.i32();
    }
    Q_UNUSED(options);
    const QByteArray logFont = m_fontOfSlot.value(m_font);
    double x = x0;
    qsizetype i = 0;
    while (i < text.size()) {
        // The run's first unit fixes its charset, so the loop below accepts at least that unit and
        // the outer loop always moves on. A unit no charset covers starts a run in charset 0.
        int charset = CharsetCovering(text[i]);
        if (charset < 0)
            charset = 0;
        QString run;
        QList<double> runDx; // a pair's advances summed in doubles: damaged ones pass the int range
        const double runX = x;
        while (i < text.size()) {
            const QChar c = text[i];
            // The low half of a pair only moves the position on; its advance was already added to
            // the entry of the high half, which stands in the run as one '?'.
            if (c.isLowSurrogate()) {
                x += dx[i++];
                continue;
            }
            const int covering = CharsetCovering(c);
            if (covering >= 0 && covering != charset) {
                // A character that prefers another charset stays if this one can encode it too. A
                // space in a run of charset 204 thus causes no font change.
                const bool alsoHere = EncodesLossless(QStringView(&c, 1), CodePageOfCharset(charset));
                if (!alsoHere)
                    break;
            }
            run += c.isHighSurrogate() ? QChar('?') : c;
            runDx.append(double(dx[i]) + (c.isHighSurrogate() && i + 1 < text.size() ? dx[i + 1] : 0));
            x += dx[i++];
        }
        const QByteArray bytes = EncodeCodePage(run, CodePageOfCharset(charset));
        int font = -1;
        // Fonts from the recording are created with charset 0, so such runs use the selected font
        // as it is.
        if (charset != 0 && !logFont.isEmpty()) {
            font = createFont(logFont, charset);
            select(font);
        }
        TLeWriter w;
        w.i16(X(y0));
        w.i16(X(runX));
        w.u16(quint16(bytes.size()));
        w.u16(0);
        w.bytes += bytes;
        if (bytes.size() % 2)
            w.u8(0);
        double at = runX;
        for (qsizetype k = 0; k < runDx.size() && k < bytes.size(); ++k) {
            // Each advance is the difference of two rounded positions, so rounding errors do not
            // add up. At scale 0.5 from 0, advances 3 and 3 become 2 and 1, in total the correct
            // 3; rounded singly they would give 4.
            w.i16(qint16(X(at + runDx[k]) - X(at)));
            at += runDx[k];
        }
        record(0x0A32, w);
        if (font >= 0) {
            select(m_font);
            remove(font);
        }
    }
}

void TWmfWriter::dib(const QRectF &dest, const QImage &image, quint32 rop)
{
    QByteArray info, bits;
    m_pictures.Dib(image, false, info, bits);
    TLeWriter w;
    w.u32(rop);
    w.u16(0);
    w.i16(qint16(image.height()));
    w.i16(qint16(image.width()));
    w.i16(0);
    w.i16(0);
    // Width and height are differences of rounded edges, so adjoining pictures still meet. At
    // scale 0.5, a picture from 3 to 6 runs from 2 to 3, and its neighbour starts at 3.
    const qint16 left = X(dest.left()), top = X(dest.top());
    w.i16(qint16(X(dest.top() + dest.height()) - top));
    w.i16(qint16(X(dest.left() + dest.width()) - left));
    w.i16(top);
    w.i16(left);
    w.bytes += info;
    w.bytes += bits;
    record(0x0F43, w);
}

// A restore also undoes objects and modes set since the save. The recording knows nothing of that
// restore, so its current selections and last modes are sent again.
void TWmfWriter::restoreState()
{
    for (int slot : {m_pen, m_brush, m_font})
        if (slot >= 0)
            select(slot);
    for (const auto &[function, params] : m_stateRecords) {
        TLeWriter w;
        w.bytes = params;
        record(function, w);
    }
}

// WMF can only narrow a clip, so a new one replaces the old by going back to the state saved
// before it and saving afresh. A record without a usable region just ends the current clip.
void TWmfWriter::clip(TLeReader &r)
{
    const quint32 size = r.u32(), mode = r.u32();
    if (m_clipSaved) {
        TLeWriter w;
        w.i16(-1);
        record(0x0127, w);
        m_clipSaved = false;
        restoreState();
    }
    if (size < 32 || mode != 5)
        return;
    record(0x001E, TLeWriter());
    m_clipSaved = true;
    // Together with the four edges this makes up the 32 bytes demanded above. Only this bounding
    // rectangle is used, not the region's single rectangles.
    r.skip(16);
    const int l = r.i32(), t = r.i32(), rr = r.i32(), b = r.i32();
    rectRecord(0x0416, QRect(QPoint(l, t), QPoint(rr, b)));
}

void TWmfWriter::play(const TEmfRecord &rec)
{
    TLeReader r(rec.data);
    switch (rec.type) {
    case emr::SetTextAlign:
    case emr::SetBkMode:
    case emr::SetPolyFillMode:
    case emr::SetBkColor:
    case emr::SetTextColor: {
        const quint32 v = r.u32();
        TLeWriter w;
        quint16 function = 0;
        if (rec.type == emr::SetBkColor || rec.type == emr::SetTextColor) {
            w.u32(v);
            function = rec.type == emr::SetBkColor ? 0x0201 : 0x0209;
        } else {
            w.u16(quint16(v));
            function = rec.type == emr::SetTextAlign ? 0x012E : rec.type == emr::SetBkMode ? 0x0102 : 0x0106;
        }
        record(function, w);
        // One entry per function, holding the latest value, so restoreState() sends each mode
        // once.
        for (auto &state : m_stateRecords)
            if (state.first == function) {
                state.second = w.bytes;
                return;
            }
        m_stateRecords.append({function, w.bytes});
        break;
    }
    case emr::CreatePen:
    case emr::ExtCreatePen: {
        const quint32 h = r.u32();
        quint32 style = 0, width = 0, colour = 0;
        if (rec.type == emr::CreatePen) {
            style = r.u32();
            width = r.u32();
            r.u32();
            colour = r.u32();
        } else {
            r.skip(16);
            style = r.u32();
            width = r.u32();
            r.u32();
            colour = r.u32();
        }
        // A visible width must not round to 0: width 1 at scale 0.25 becomes 1. A recorded 0 stays
        // 0.
        const int slot = createPen(quint16(style & 0xFFFF), width ? std::max(1, int(X(width))) : 0, colour);
        m_slotOfHandle.insert(h, slot);
        m_kindOfSlot.insert(slot, 0);
        break;
    }
    case emr::CreateBrushIndirect: {
        const quint32 h = r.u32();
        TLeWriter w;
        w.u16(quint16(r.u32()));
        w.u32(r.u32());
        w.u16(quint16(r.u32()));
        record(0x02FC, w);
        const int slot = takeSlot();
        m_slotOfHandle.insert(h, slot);
        m_kindOfSlot.insert(slot, 1);
        break;
    }
    case emr::ExtCreateFontIndirectW: {
        const quint32 h = r.u32();
        const int slot = createFont(QByteArray(r.here(), r.left()), 0);
        m_slotOfHandle.insert(h, slot);
        m_kindOfSlot.insert(slot, 2);
        break;
    }
    case emr::SelectObject: {
        const quint32 h = r.u32();
        // Handles not created by this recording, such as stock objects, have no slot, and the
        // selection stays as it was.
        if (!m_slotOfHandle.contains(h))
            break;
        const int slot = m_slotOfHandle.value(h);
        select(slot);
        const int kind = m_kindOfSlot.value(slot, -1);
        (kind == 0 ? m_pen : kind == 1 ? m_brush : m_font) = slot;
        break;
    }
    case emr::DeleteObject: {
        const quint32 h = r.u32();
        if (m_slotOfHandle.contains(h)) {
            const int slot = m_slotOfHandle.take(h);
            for (int *current : {&m_pen, &m_brush, &m_font})
                if (*current == slot)
                    *current = -1;
            remove(slot);
        }
        break;
    }
    case emr::ExtSelectClipRgn:
        clip(r);
        break;
    case emr::Rectangle:
    case emr::Ellipse: {
        const int l = r.i32(), t = r.i32(), rr = r.i32(), b = r.i32();
        rectRecord(rec.type == emr::Rectangle ? 0x041B : 0x0418, QRect(QPoint(l, t), QPoint(rr, b)));
        break;
    }
    case emr::Polyline:
    case emr::Polygon:
    case emr::PolyBezier:
    case emr::PolylineTo:
    case emr::PolyBezierTo: {
        r.skip(16);
        const quint32 count = r.u32();
        r.need(count, 8);
        QPainterPath path;
        const bool to = rec.type == emr::PolylineTo || rec.type == emr::PolyBezierTo;
        QList<QPointF> pts;
        for (quint32 i = 0; i < count; ++i) {
            // Read into a variable first, because the order in which function arguments are
            // evaluated is unspecified and x precedes y in the record.
            const double x = r.i32();
            pts.append(QPointF(x, r.i32()));
        }
        if (pts.isEmpty())
            break;
        // The "To" records continue from the current position and move it; the others start at
        // their own first point and leave it alone.
        qsizetype i = 0;
        if (to)
            path.moveTo(m_position);
        else
            path.moveTo(pts[i++]);
        if (rec.type == emr::PolyBezier || rec.type == emr::PolyBezierTo) {
            // Each curve takes three more points; an incomplete group at the end is dropped.
            for (; i + 2 < pts.size(); i += 3)
                path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        } else {
            for (; i < pts.size(); ++i)
                path.lineTo(pts[i]);
        }
        if (to)
            m_position = path.currentPosition();
        // connectPath() continues the open subpath, while addPath() starts a new one.
        if (m_inPath && to) {
            m_path.connectPath(path);
        } else if (m_inPath) {
            m_path.addPath(path);
        } else if (rec.type == emr::Polygon) {
            polyRecord(0x0324, pts);
        } else {
            polygons(path, false, true);
        }
        break;
    }
    case emr::BeginPath:
        m_inPath = true;
        m_path = QPainterPath();
        break;
    case emr::EndPath:
        m_inPath = false;
        break;
    case emr::MoveToEx: {
        const double x = r.i32();
        m_position = QPointF(x, r.i32());
        if (m_inPath)
            m_path.moveTo(m_position);
        break;
    }
    case emr::CloseFigure:
        m_path.closeSubpath();
        break;
    case emr::FillPath:
    case emr::StrokePath:
    case emr::StrokeAndFillPath:
        // FillPath gives fill only, StrokePath stroke only, StrokeAndFillPath both.
        polygons(m_path, rec.type != emr::StrokePath, rec.type != emr::FillPath);
        m_path = QPainterPath();
        break;
    case emr::ExtTextOutW:
        text(r);
        break;
    case emr::StretchDIBits:
    case emr::AlphaBlend:
    case emr::TransparentBlt: {
        if (rec.image.isNull())
            break;
        r.skip(16);
        // A damaged record's far corner may lie beyond the int range: measured in doubles.
        QRectF dest;
        if (rec.type == emr::StretchDIBits) {
            const double x = r.i32(), y = r.i32();
            r.seek(64);
            const double cx = r.i32();
            dest = QRectF(x, y, cx, r.i32());
        } else {
            const double x = r.i32(), y = r.i32(), cx = r.i32();
            dest = QRectF(x, y, cx, r.i32());
        }
        if (rec.type == emr::TransparentBlt) {
            const quint32 key = r.u32();
            // The key has red in its lowest byte, QRgb has blue there: 0x0000FF becomes opaque
            // red.
            const QRgb k =
                0xFF000000u | qRgb(int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF));
            QImage mask, picture;
            m_pictures.Split(rec.image, k, mask, picture);
            // The order matters: the AND pass prepares the destination, and the OR pass then adds
            // the picture to it.
            dib(dest, mask, kSrcAnd);
            dib(dest, picture, kSrcPaint);
        } else if (rec.image.hasAlphaChannel()) {
            // These WMF records carry no transparency, so the picture is blended onto white first.
            QImage flat(rec.image.size(), QImage::Format_RGB32);
            flat.fill(Qt::white);
            QPainter p(&flat);
            p.drawImage(0, 0, rec.image);
            p.end();
            dib(dest, flat, kWmfWriterSrcCopy);
        } else {
            dib(dest, rec.image, kWmfWriterSrcCopy);
        }
        break;
    }
    default:
        break;
    }
}

QByteArray TWmfWriter::write()
{
    TLeWriter mode;
    mode.u16(8);
    record(0x0103, mode);
    TLeWriter org;
    org.i16(0);
    org.i16(0);
    record(0x020B, org);
    TLeWriter ext;
    ext.i16(qint16(std::min(32767, m_extent.height())));
    ext.i16(qint16(std::min(32767, m_extent.width())));
    record(0x020C, ext);
    for (const TEmfRecord &rec : m_m.records) {
        try {
            // Exceeding the size limit ends the whole write. It is caught ahead of the general
            // error, which would otherwise drop the record and carry on.
            play(rec);
        } catch (const EMetafileTooLarge &) {
            throw;
        } catch (const EMetafileError &) {
            // A damaged record is left out.
        }
    }
    m_out.u32(3);
    m_out.u16(0);
    TLeWriter file;
    file.u32(0x9AC6CDD7);
    file.u16(0);
    file.i16(0);
    file.i16(0);
    // Width comes before height here, the opposite of the extent record above.
    file.i16(qint16(std::min(32767, m_extent.width())));
    file.i16(qint16(std::min(32767, m_extent.height())));
    file.u16(quint16(m_inch));
    file.u32(0);
    quint16 checksum = 0;
    TLeReader words(file.bytes);
    // The checksum is the XOR of the ten words (20 bytes) written so far, so it must be taken
    // before anything else is added.
    for (int i = 0; i < 10; ++i)
        checksum ^= words.u16();
    file.u16(checksum);
    file.u16(1);
    file.u16(9);
    file.u16(0x300);
    // Counted in words: 9 for this 18-byte header plus all records including the end record. The
    // placeable header in front is not counted.
    file.u32(quint32(9 + m_out.bytes.size() / 2));
    file.u16(quint16(std::max<qsizetype>(1, m_slots.size())));
    file.u32(m_maxRecord);
    file.u16(0);
    file.bytes += m_out.bytes;
    return file.bytes;
}

} // namespace

// The first match in the list wins, so 0 is preferred and text() needs no extra font for it. ASCII
// skips the search; -1 means that no listed charset can encode the character.
int CharsetCovering(QChar c)
{
    if (c.unicode() < 0x80)
        return 0;
    static const int charsets[] = {0, 238, 204, 161, 162, 186, 177, 178};
    for (int charset : charsets)
        if (EncodesLossless(QStringView(&c, 1), CodePageOfCharset(charset)))
            return charset;
    return -1;
}

QByteArray WriteWmf(const TMetafile &metafile)
{
    return TWmfWriter(metafile).write();
}
