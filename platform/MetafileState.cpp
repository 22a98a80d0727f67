/*
 * Plays EMF records one at a time onto a QPainter. play() picks the records, playListed() drops
 * those that miss the visible area, and playRecord() offers each to the state, object, path and
 * drawing handlers until one takes it. The handlers share the drawing state m_dc, the object table
 * and the path being built. Path and clip are held in device coordinates, so a later change of the
 * mapping does not move them. m_transformMode tells which transform the painter holds; code that
 * changes the mapping, or sets another transform, must set it to -1.
 */
#include "platform/MetafileState.h"

#include "platform/CodePages.h"
#include "platform/MetafileIndex.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

constexpr quint32 kStockBit = 0x80000000u;
constexpr quint32 kMetafileStateSrcCopy = 0x00CC0020, kSrcAnd = 0x008800C6, kSrcPaint = 0x00EE0086, kSrcInvert = 0x00660046;
constexpr quint32 kBlackness = 0x00000042, kWhiteness = 0x00FF0062, kPatCopy = 0x00F00021;

// The style packs three fields: bits 0 to 3 the line, bits 8 to 11 the cap, bits 12 to 15 the
// join. 0x2201 is a dashed pen with flat caps and mitred joins. Unlisted values fall back to a
// solid line, round caps and round joins.
QPen PenFromStyle(quint32 style, double width, const QColor &color, bool cosmetic)
{
    QPen pen(color);
    switch (style & 0x0F) {
    case 1:
        pen.setStyle(Qt::DashLine);
        break;
    case 2:
        pen.setStyle(Qt::DotLine);
        break;
    case 3:
        pen.setStyle(Qt::DashDotLine);
        break;
    case 4:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    case 5:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    // Qt draws a pen of width 0 one pixel wide under any transform, so a thin line does not vanish
    // when the picture is shrunk.
    pen.setWidthF(cosmetic ? 0 : width);
    const quint32 cap = style & 0xF00, join = style & 0xF000;
    pen.setCapStyle(cap == 0x200 ? Qt::FlatCap : cap == 0x100 ? Qt::SquareCap : Qt::RoundCap);
    pen.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    return pen;
}

// Style 1 paints nothing and style 2 takes its pattern from the table; a hatch number of 6 or more
// fills solid, which also keeps the index inside the table. Other styles become a solid brush of
// the colour.
QBrush BrushFromStyle(quint32 style, const QColor &color, quint32 hatch)
{
    if (style == 1)
        return Qt::NoBrush;
    if (style == 2) {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    }
    return QBrush(color);
}

// Takes the handle without its stock bit. An index that no case covers, such as 9, gives back the
// object as it was constructed.
TMetaObject StockObject(quint32 index)
{
    TMetaObject o;
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        static const int greys[] = {255, 192, 128, 64, 0};
        o.kind = TMetaObject::Brush;
        o.brush = QBrush(QColor(greys[index], greys[index], greys[index]));
        break;
    }
    case 5:
        o.kind = TMetaObject::Brush;
        o.brush = Qt::NoBrush;
        break;
    case 6:
    case 7:
    case 8:
        o.kind = TMetaObject::Pen;
        o.pen = QPen(index == 6 ? Qt::white : Qt::black, 0);
        if (index == 8)
            o.pen.setStyle(Qt::NoPen);
        break;
    case 18:
        o.kind = TMetaObject::Brush;
        o.brush = QBrush(Qt::white);
        break;
    case 19:
        o.kind = TMetaObject::Pen;
        o.pen = QPen(Qt::black, 0);
        break;
    default:
        // The stock fonts are not told apart: each index from 10 to 17 gives the same face at an
        // em of 13 logical units.
        if (index >= 10 && index <= 17) {
            o.kind = TMetaObject::Font;
            o.font = std::make_shared<TMetaFont>();
            o.font->font = QFont(QStringLiteral("Liberation Sans"));
            o.font->em = 13;
        }
        break;
    }
    return o;
}

// Each number is read by its own declarator because those run in order, while reads placed in one
// argument list may run in either order. normalized() accepts swapped corners: left 30 and right
// 10 give a box from 10 to 30.
QRectF ReadBox(TLeReader &r)
{
    const double l = r.i32(), t = r.i32(), rr = r.i32(), b = r.i32();
    return QRectF(QPointF(l, t), QPointF(rr, b)).normalized();
}

QPointF ReadPoint(TLeReader &r)
{
    const double x = r.i32();
    const double y = r.i32();
    return {x, y};
}

// The largest em size, in pixels of the target, that text is drawn at: larger text is no
// text a page shows, and the font engine cannot render a glyph of some such sizes.
constexpr double kMaxTextPixels = 16384;

// How many times wider than high (or the other way round) the painter's transform may stretch
// text. The font engine rasterises a small glyph row by row, and a glyph squeezed flat into a
// row or two hundreds of pixels long overflows its rasteriser, which then leaves the bitmap
// unmade and the engine reads from nowhere (from a stretch of about 190 on); no page shows text
// of such a shape.
constexpr double kMaxTextStretch = 64;

// Whether the font engine can draw text of the em size (device pixels before the painter's
// transform) under the painter's whole transform: the glyph's extent along the transform's
// longest axis stays below kMaxTextPixels, the transform stretches it at most kMaxTextStretch
// times more one way than the other, and a transform that folds the plane (or one that is not
// finite) draws nothing. The font engine renders each glyph as a bitmap of that extent.
bool TextDrawable(double em, const QTransform &transform)
{
    const double a = transform.m11(), b = transform.m12(), c = transform.m21(), d = transform.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    if (!std::isfinite(sum) || !std::isfinite(det))
        return false;
    // The singular values of the 2 x 2 part: how far the transform stretches and squeezes.
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    // For a plain scale of 3 by 1, sum is 10 and det is 3, so root is sqrt(100 - 36) = 8, longest
    // is sqrt(9) = 3 and shortest is 3 / 3 = 1.
    const double longest = std::sqrt((sum + root) / 2);
    const double shortest = longest > 0 ? std::abs(det) / longest : 0;
    // A folding transform has det 0, so shortest is 0 and the lower limit of 0.01 turns it down.
    // The stretch test is a product, not a quotient, so it needs no guard against division by
    // zero.
    return std::isfinite(em * longest) && em * longest <= kMaxTextPixels && em * shortest > 0.01 &&
           longest <= kMaxTextStretch * shortest;
}

} // namespace

// drawText() needs this for ExtTextOutA alone, whose bytes mean nothing without a code page;
// UTF-16 text skips it. A charset not listed here gets 1252.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 238:
        return 1250;
    case 204:
        return 1251;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 163:
        return 1258;
    case 222:
        return 874;
    case 128:
        return 932;
    case 134:
        return 936;
    case 129:
        return 949;
    case 136:
        return 950;
    default:
        return 1252;
    }
}

TMetafilePlayer::TMetafilePlayer(QPainter &painter, const TMetafile &metafile, const QTransform &toPainter,
                                 const TMetafileIndex *index)
    : m_painter(painter), m_metafile(metafile), m_index(index), m_toPainter(toPainter)
{
    // The clip is kept as mapped by the painter's own transform, so applyClip() can set it again
    // under the identity transform whatever the player has set in between.
    if (painter.hasClipping())
        m_painterClip = painter.transform().map(painter.clipPath());
    const QPaintDevice *device = painter.device();
    QRectF area = device ? QRectF(0, 0, device->width(), device->height()) : QRectF();
    if (m_painterClip)
        area =
            area.isEmpty() ? m_painterClip->boundingRect() : area.intersected(m_painterClip->boundingRect());
    // m_visible is the painted area taken back to the metafile's device coordinates, with 2 units
    // to spare on each side. It stays null when the transform has no inverse or the area is empty;
    // play() and playListed() then skip nothing.
    bool invertible = false;
    const QTransform back = toPainter.inverted(&invertible);
    m_visible = invertible && !area.isEmpty() ? back.mapRect(area).adjusted(-2, -2, 2, 2) : QRectF();
    // drawText() dereferences m_dc.font, so a font has to be there before the first record.
    // SelectObject keeps this up by replacing it only with a font that is not null.
    m_dc.font = StockObject(13).font;
    m_painter.setBrush(Qt::NoBrush);
}

// The index is used only if it is usable, was made of as many records as there are now, and the
// visible part is known. Its numbers go straight into records.at(), so an index of another
// metafile must not get here. Both ways play in record order, which the state depends on.
void TMetafilePlayer::play()
{
    if (m_index && m_index->Usable() && m_index->RecordCount() == m_metafile.records.size() &&
        !m_visible.isNull()) {
        // The drawing records off the visible part and the state only they use are left out.
        for (const int i : m_index->RecordsFor(m_visible))
            playListed(m_metafile.records.at(i));
        return;
    }
    for (const TEmfRecord &rec : m_metafile.records)
        playListed(rec);
}

// While a path is open nothing is skipped: a piece off the visible part still shapes the outline
// that is filled, stroked or used as a clip later. Records with null bounds are played too.
void TMetafilePlayer::playListed(const TEmfRecord &rec)
{
    if (!m_inPath && m_metafile.exactBounds && !rec.bounds.isNull() && !m_visible.isNull() &&
        !m_visible.intersects(QRectF(rec.bounds)))
        return;
    try {
        playRecord(rec);
    } catch (const EMetafileError &) {
        // A damaged record is left out; the rest of the picture still plays.
    }
}

// A handler returns false only for a type it does not know, and before reading anything, so the
// next one finds r still at the start of the data. A type that no handler knows draws nothing.
void TMetafilePlayer::playRecord(const TEmfRecord &rec)
{
    TLeReader r(rec.data);
    if (playState(rec, r) || playObject(rec, r) || playPathOrClip(rec, r))
        return;
    playDrawing(rec, r);
}

// A point maps as (logical - windowOrg) * scale + viewportOrg. Modes 2 to 6 take the scale from
// the resolution and turn y upwards, hence the negative sy: at 254 dpi mode 2 makes one unit one
// pixel. Modes not listed keep a scale of 1.
QTransform TMetafilePlayer::pageTransform() const
{
    double sx = 1, sy = 1;
    const double dpiX = m_metafile.dpiX(), dpiY = m_metafile.dpiY();
    switch (m_dc.mapMode) {
    case 2:
        sx = dpiX / 254.0;
        sy = -dpiY / 254.0;
        break;
    case 3:
        sx = dpiX / 2540.0;
        sy = -dpiY / 2540.0;
        break;
    case 4:
        sx = dpiX / 100.0;
        sy = -dpiY / 100.0;
        break;
    case 5:
        sx = dpiX / 1000.0;
        sy = -dpiY / 1000.0;
        break;
    case 6:
        sx = dpiX / 1440.0;
        sy = -dpiY / 1440.0;
        break;
    case 7:
    case 8:
        // A window extent of 0 would be a division by zero; the scale then stays 1 on both axes.
        if (m_dc.windowExt.width() != 0 && m_dc.windowExt.height() != 0) {
            sx = m_dc.viewportExt.width() / m_dc.windowExt.width();
            sy = m_dc.viewportExt.height() / m_dc.windowExt.height();
            if (m_dc.mapMode == 7) {
                // Mode 7 scales both axes alike by the smaller factor, and copysign() keeps the
                // direction of each: 2 and -0.5 become 0.5 and -0.5.
                const double s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
        }
        break;
    default:
        break;
    }
    return QTransform(sx, 0, 0, sy, m_dc.viewportOrg.x() - m_dc.windowOrg.x() * sx,
                      m_dc.viewportOrg.y() - m_dc.windowOrg.y() * sy);
}

// The mode is 0 for the logical transform, 1 for the device one and -1 when the painter may hold
// something else, so repeated calls cost nothing. Points go through logicalToDevice() first, then
// m_toPainter.
void TMetafilePlayer::useLogical()
{
    if (m_transformMode != 0)
        m_painter.setTransform(logicalToDevice() * m_toPainter);
    m_transformMode = 0;
}

void TMetafilePlayer::useDevice()
{
    if (m_transformMode != 1)
        m_painter.setTransform(m_toPainter);
    m_transformMode = 1;
}

// Builds the painter's clip anew from the caller's clip and the metafile's. It cannot just narrow
// the present clip, since a record may widen or drop the metafile's part, while the caller's part
// has to hold throughout.
void TMetafilePlayer::applyClip()
{
    useDevice();
    if (!m_dc.clip) {
        if (m_painterClip) {
            m_painter.setTransform(QTransform());
            m_painter.setClipPath(*m_painterClip);
            m_transformMode = -1;
        } else {
            m_painter.setClipping(false);
        }
        return;
    }
    if (m_painterClip) {
        m_painter.setTransform(QTransform());
        m_painter.setClipPath(*m_painterClip);
        // Without this, useDevice() would take the device transform as still set and return, and
        // the metafile's clip would be read under the identity transform.
        m_transformMode = -1;
        useDevice();
        m_painter.setClipPath(*m_dc.clip, Qt::IntersectClip);
    } else {
        m_painter.setClipPath(*m_dc.clip);
    }
}

// No clip stands for the whole plane, here a square from -1e7 to 1e7, so that every mode has
// something to work on. Mode 1 intersects, 2 unites, 3 keeps what lies in just one of the two, 4
// cuts the path out, and other modes replace the clip.
QPainterPath CombineEmfClip(const std::optional<QPainterPath> &clip, const QPainterPath &path, int mode)
{
    QPainterPath whole;
    whole.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
    const QPainterPath current = clip ? *clip : whole;
    switch (mode) {
    case 1:
        return current.intersected(path);
    case 2:
        return current.united(path);
    case 3:
        return current.united(path).subtracted(current.intersected(path));
    case 4:
        return current.subtracted(path);
    default:
        return path;
    }
}

// The path must be in device coordinates already, as applyClip() sets the clip under m_toPainter
// alone.
void TMetafilePlayer::combineClip(const QPainterPath &path, int mode)
{
    m_dc.clip = CombineEmfClip(m_dc.clip, path, mode);
    applyClip();
}

bool TMetafilePlayer::playState(const TEmfRecord &rec, TLeReader &r)
{
    switch (rec.type) {
    case emr::SetMapMode:
        m_dc.mapMode = int(r.u32());
        break;
    case emr::SetWindowExtEx: {
        const double w = r.i32();
        m_dc.windowExt = QSizeF(w, r.i32());
        break;
    }
    case emr::SetWindowOrgEx:
        m_dc.windowOrg = ReadPoint(r);
        break;
    case emr::SetViewportExtEx: {
        const double w = r.i32();
        m_dc.viewportExt = QSizeF(w, r.i32());
        break;
    }
    case emr::SetViewportOrgEx:
        m_dc.viewportOrg = ReadPoint(r);
        break;
    case emr::ScaleViewportExtEx:
    case emr::ScaleWindowExtEx: {
        const int xn = r.i32(), xd = r.i32(), yn = r.i32(), yd = r.i32();
        // A zero divisor leaves the extent as it was. The scaling runs in floating point, so 100
        // scaled by 3 / 2 gives 150 and fractions are kept.
        if (xd == 0 || yd == 0)
            break;
        QSizeF &ext = rec.type == emr::ScaleWindowExtEx ? m_dc.windowExt : m_dc.viewportExt;
        ext = QSizeF(ext.width() * xn / xd, ext.height() * yn / yd);
        break;
    }
    case emr::SetWorldTransform:
    case emr::ModifyWorldTransform: {
        const double m11 = r.f32(), m12 = r.f32(), m21 = r.f32(), m22 = r.f32(), dx = r.f32(), dy = r.f32();
        const QTransform t(m11, m12, m21, m22, dx, dy);
        // Mode 1 resets the world transform, 2 applies t before the present one, 3 after it, and 4
        // replaces it; others change nothing. SetWorldTransform holds no mode, so none is read and
        // it counts as 4.
        const quint32 mode = rec.type == emr::SetWorldTransform ? 4 : r.u32();
        if (mode == 1)
            m_dc.world = QTransform();
        else if (mode == 2)
            m_dc.world = t * m_dc.world;
        else if (mode == 3)
            m_dc.world = m_dc.world * t;
        else if (mode == 4)
            m_dc.world = t;
        break;
    }
    case emr::SetBkMode:
        m_dc.opaqueBk = r.u32() == 2;
        break;
    case emr::SetBkColor:
        m_dc.bkColor = ColorRefToColor(r.u32());
        break;
    case emr::SetTextColor:
        m_dc.textColor = ColorRefToColor(r.u32());
        break;
    case emr::SetTextAlign:
        m_dc.textAlign = r.u32();
        break;
    case emr::SetPolyFillMode:
        m_dc.fillRule = r.u32() == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case emr::SetArcDirection:
        m_dc.clockwise = r.u32() == 2;
        break;
    case emr::MoveToEx:
        m_dc.position = ReadPoint(r);
        // The path holds device points, so the move is mapped now, with the mapping that is in
        // force at this record.
        if (m_inPath)
            m_path.moveTo(logicalToDevice().map(m_dc.position));
        break;
    case emr::SaveDC:
        m_saved.Save(m_dc);
        break;
    case emr::RestoreDC:
        if (m_saved.Restore(r.i32(), m_dc))
            applyClip();
        break;
    // These have no effect on the drawing here, but are taken so that they are not offered to the
    // later handlers.
    case emr::Header:
    case emr::Eof:
    case emr::GdiComment:
    case emr::SetRop2:
    case emr::SetStretchBltMode:
    case emr::SetBrushOrgEx:
    case emr::SetMiterLimit:
    case emr::SetIcmMode:
    case emr::SetLayout:
    case emr::SelectPalette:
    case emr::CreatePalette:
    case 16:
    case 28:
    case 23:
        break;
    default:
        return false;
    }
    // The ranges rest on the numbers of the record types. The second one runs over SaveDC and
    // RestoreDC as well, so a restored mapping is picked up too. A record that changes the mapping
    // and is missed here would leave useLogical() drawing with the old transform.
    if (rec.type <= emr::SetViewportOrgEx ||
        (rec.type >= emr::ScaleViewportExtEx && rec.type <= emr::ModifyWorldTransform) ||
        rec.type == emr::SetMapMode)
        m_transformMode = -1; // the mapping may have changed
    return true;
}

// Keeps the table from handle to pen, brush or font. Selecting copies the pen or brush into m_dc
// and shares the font by pointer, so deleting or reusing a handle afterwards does not alter what
// is selected.
bool TMetafilePlayer::playObject(const TEmfRecord &rec, TLeReader &r)
{
    switch (rec.type) {
    case emr::SelectObject: {
        const quint32 h = r.u32();
        // Stock handles are not in the table: 0x80000007 loses its top bit and becomes index 7,
        // the black pen.
        const TMetaObject o = (h & kStockBit) ? StockObject(h & ~kStockBit) : m_objects.value(h);
        if (o.kind == TMetaObject::Pen)
            m_dc.pen = o.pen;
        else if (o.kind == TMetaObject::Brush)
            m_dc.brush = o.brush;
        else if (o.kind == TMetaObject::Font && o.font)
            m_dc.font = o.font;
        return true;
    }
    case emr::DeleteObject:
        m_objects.remove(r.u32());
        return true;
    case emr::CreatePen: {
        const quint32 h = r.u32(), style = r.u32();
        const double width = r.i32();
        // The width is stored as a point of which only x counts; y is read just to reach the
        // colour.
        r.i32();
        TMetaObject o;
        o.kind = TMetaObject::Pen;
        // A width up to 1 is drawn one pixel wide whatever the mapping; from 2 on it scales with
        // the picture.
        o.pen = PenFromStyle(style, width, ColorRefToColor(r.u32()), width <= 1);
        m_objects.insert(h, o);
        return true;
    }
    case emr::ExtCreatePen: {
        const quint32 h = r.u32();
        // Steps over the offsets and sizes of a pattern bitmap, which is not used for pens.
        r.skip(16);
        const quint32 style = r.u32();
        const double width = r.u32();
        const quint32 brushStyle = r.u32();
        TMetaObject o;
        o.kind = TMetaObject::Pen;
        // Only a style with bit 0x10000 and a width above 0 gives a line that scales with the
        // mapping; the others are one pixel wide.
        o.pen = PenFromStyle(style, width, ColorRefToColor(r.u32()), !(style & 0x10000) || width <= 0);
        if (brushStyle == 1)
            o.pen.setStyle(Qt::NoPen);
        m_objects.insert(h, o);
        return true;
    }
    case emr::CreateBrushIndirect: {
        const quint32 h = r.u32(), style = r.u32();
        const QColor color = ColorRefToColor(r.u32());
        TMetaObject o;
        o.kind = TMetaObject::Brush;
        o.brush = BrushFromStyle(style, color, r.u32());
        m_objects.insert(h, o);
        return true;
    }
    case emr::CreateMonoBrush:
    case emr::CreateDIBPatternBrushPt: {
        // The brush tiles its bitmap; one that cannot be read paints grey.
        const quint32 h = r.u32();
        r.u32(); // usage of the colour table
        const quint64 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
        // Offsets count from the start of the record, with its 8 bytes of type and size, while
        // rec.data begins after them. So the limit is 8 more than the data and each offset loses
        // 8: offset 32 is byte 24 of the data. The sums are 64-bit, so offset plus size cannot
        // wrap round the limit.
        const quint64 size = quint64(rec.data.size()) + 8;
        QImage pattern;
        if (cbBmi > 0 && offBmi >= 8 && offBits >= 8 && offBmi + cbBmi <= size && offBits + cbBits <= size)
            pattern = DecodeDib(rec.data.constData() + offBmi - 8, qsizetype(cbBmi),
                                rec.data.constData() + offBits - 8, qsizetype(cbBits));
        TMetaObject o;
        o.kind = TMetaObject::Brush;
        o.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        m_objects.insert(h, o);
        return true;
    }
    case emr::ExtCreateFontIndirectW: {
        const quint32 h = r.u32();
        // The bytes of the description are the key, so records that repeat a font share one
        // TMetaFont, and with it the raw font that rawFont() makes once. On a hit the fields need
        // not be read.
        const QByteArray key = QByteArray(r.here(), std::min<qsizetype>(r.left(), 92));
        std::shared_ptr<TMetaFont> &font = m_fonts[key];
        if (!font) {
            font = std::make_shared<TMetaFont>();
            const int height = r.i32();
            r.i32();
            font->escapement = r.i32();
            r.i32();
            const int weight = r.i32();
            const bool italic = r.u8(), underline = r.u8(), strike = r.u8();
            font->charset = r.u8();
            r.skip(4);
            r.need(32, 2);
            // The name fills 32 UTF-16 units and is cut at its first zero; one without a zero is
            // kept whole.
            QString face = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), 32);
            face.truncate(face.indexOf(QChar(0)) < 0 ? 32 : face.indexOf(QChar(0)));
            font->font = QFont(face.isEmpty() ? QStringLiteral("Liberation Sans") : face);
            // Weight 0 leaves the choice open and becomes 400; others are held between 100 and
            // 900, so 1000 becomes 900.
            font->font.setWeight(QFont::Weight(qBound(100, weight ? weight : 400, 900)));
            font->font.setItalic(italic);
            font->font.setUnderline(underline);
            font->font.setStrikeOut(strike);
            font->font.setHintingPreference(QFont::PreferNoHinting);
            // A negative height is the em size, a positive one the cell height, from which
            // drawText() works out the em once the font's metrics are known. -20 gives em 20 and
            // cellHeight 0; 20 gives 20 for both, the em serving if there is no valid raw font.
            font->em = height == 0 ? 12 : std::abs(height);
            font->cellHeight = height > 0 ? height : 0;
        }
        TMetaObject o;
        o.kind = TMetaObject::Font;
        o.font = font;
        m_objects.insert(h, o);
        return true;
    }
    default:
        return false;
    }
}

// Reads the rectangles behind a 32-byte header, of which only the count is used. A size below 32
// has no room for the header and gives an empty path. The coordinates are left unmapped, so the
// caller decides what space they are in.
QPainterPath ReadEmfRegion(TLeReader &r, quint32 size)
{
    QPainterPath path;
    if (size < 32)
        return path;
    r.u32();
    r.u32();
    const quint32 count = r.u32();
    r.u32();
    r.skip(16);
    r.need(count, 16);
    for (quint32 i = 0; i < count; ++i)
        path.addRect(ReadBox(r));
    return path.simplified();
}

// Each point is mapped when its record plays, so a mapping changed halfway affects only the points
// after it. EndPath stops the building but keeps m_path for the record that fills, strokes or
// clips with it, and that record empties it.
bool TMetafilePlayer::playPathOrClip(const TEmfRecord &rec, TLeReader &r)
{
    const QTransform l2d = logicalToDevice();
    switch (rec.type) {
    case emr::BeginPath:
        m_inPath = true;
        m_path = QPainterPath();
        m_path.moveTo(l2d.map(m_dc.position));
        break;
    case emr::EndPath:
        m_inPath = false;
        break;
    case emr::AbortPath:
        m_inPath = false;
        m_path = QPainterPath();
        break;
    case emr::CloseFigure:
        m_path.closeSubpath();
        break;
    case emr::FlattenPath:
    case emr::WidenPath:
        break;
    case emr::FillPath:
    case emr::StrokePath:
    case emr::StrokeAndFillPath: {
        bool invertible = false;
        // The path goes back to logical coordinates because fillAndStroke() draws under the
        // logical transform, where the pen's width scales with the mapping. Without an inverse the
        // path is dropped undrawn.
        const QTransform back = l2d.inverted(&invertible);
        if (invertible) {
            QPainterPath logical = back.map(m_path);
            logical.setFillRule(m_dc.fillRule);
            fillAndStroke(logical, rec.type != emr::StrokePath, rec.type != emr::FillPath);
        }
        m_path = QPainterPath();
        break;
    }
    case emr::SelectClipPath: {
        QPainterPath path = m_path;
        path.setFillRule(m_dc.fillRule);
        combineClip(path, int(r.u32()));
        m_path = QPainterPath();
        break;
    }
    case emr::IntersectClipRect:
    case emr::ExcludeClipRect: {
        QPainterPath box;
        // The box is mapped as a polygon, since under a rotation its image is no longer an upright
        // rectangle.
        box.addPolygon(l2d.map(QPolygonF(ReadBox(r))));
        combineClip(box, rec.type == emr::IntersectClipRect ? 1 : 4);
        break;
    }
    case emr::OffsetClipRgn:
        if (m_dc.clip) {
            const QPointF d = ReadPoint(r);
            m_dc.clip = m_dc.clip->translated(d);
            applyClip();
        }
        break;
    case emr::ExtSelectClipRgn: {
        const quint32 size = r.u32(), mode = r.u32();
        // Size 0 means there is no region: mode 5 then removes the metafile's clip, and other
        // modes leave it alone. Passed on to combineClip(), the empty path would replace the clip
        // with nothing visible instead of lifting it.
        if (size == 0) {
            if (mode == 5) {
                m_dc.clip.reset();
                applyClip();
            }
            break;
        }
        combineClip(ReadEmfRegion(r, size), int(mode));
        break;
    }
    default:
        return false;
    }
    return true;
}

// A small point is two 16-bit numbers, 4 bytes, and any other two 32-bit ones, 8 bytes. The count
// is checked against the data before reserve(), so a damaged count does not ask for memory.
QList<QPointF> ReadEmfPoints(TLeReader &r, quint32 count, bool small)
{
    r.need(count, small ? 4 : 8);
    QList<QPointF> points;
    points.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        if (small) {
            const double x = r.i16();
            points.append(QPointF(x, r.i16()));
        } else {
            points.append(ReadPoint(r));
        }
    }
    return points;
}

// Where most shapes end up. While a path is open the shape joins it in device coordinates, and
// fill and stroke are ignored: the record that uses the path decides on them. Otherwise it is
// drawn at once under the logical transform.
void TMetafilePlayer::fillAndStroke(const QPainterPath &logicalPath, bool fill, bool stroke)
{
    if (m_inPath) {
        m_path.addPath(logicalToDevice().map(logicalPath));
        return;
    }
    useLogical();
    m_painter.setPen(stroke ? m_dc.pen : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? m_dc.brush : QBrush(Qt::NoBrush));
    m_painter.drawPath(logicalPath);
}

// start and end only give directions from the box's centre and need not lie on the ellipse.
// angleOf() divides by the half axes to get the angle arcTo() counts in: in a box 200 by 100, a
// point 100 right and 50 up is at 45 degrees. An axis of 0 is taken as 1 to avoid dividing by it.
QPainterPath EmfArcPath(quint32 type, const QRectF &box, const QPointF &start, const QPointF &end,
                        bool clockwise, const QPointF &position)
{
    const QPointF c = box.center();
    const auto angleOf = [&](const QPointF &p) {
        const double rx = box.width() / 2, ry = box.height() / 2;
        return std::atan2(-(p.y() - c.y()) / (ry ? ry : 1), (p.x() - c.x()) / (rx ? rx : 1)) * 180 / M_PI;
    };
    const double a0 = angleOf(start);
    double sweep = std::fmod(angleOf(end) - a0, 360.0);
    // Qt counts counterclockwise as positive, so the sweep is brought to the sign of the
    // direction: from 90 to 0 counterclockwise, -90 becomes 270. Equal angles give 0, which turns
    // into a full ellipse.
    if (clockwise && sweep >= 0)
        sweep -= 360;
    else if (!clockwise && sweep <= 0)
        sweep += 360;
    QPainterPath path;
    if (type == emr::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else if (type == emr::ArcTo) {
        // The path already has a current point, so arcTo() first draws a line from the position to
        // the start of the arc. Arc and Chord begin on the arc itself through arcMoveTo().
        path.moveTo(position);
        path.arcTo(box, a0, sweep);
    } else {
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (type == emr::Chord)
            path.closeSubpath();
    }
    return path;
}

// The line from the position to the start of the arc comes from arcTo(), as with ArcTo. The angles
// go in unchanged: the record and Qt both use degrees, counterclockwise.
QPainterPath EmfAngleArcPath(TLeReader &r, const QPointF &position)
{
    const QPointF c = ReadPoint(r);
    const double radius = r.u32(), start = r.f32(), sweep = r.f32();
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.moveTo(position);
    path.arcTo(box, start, sweep);
    return path;
}

QPainterPath EmfPolyDrawPath(TLeReader &r, bool small, const QPointF &position)
{
    r.skip(16);
    // The points are stored together ahead of their type bytes, so the whole list is read before
    // the first type.
    const quint32 count = r.u32();
    const QList<QPointF> pts = ReadEmfPoints(r, count, small);
    r.need(count, 1);
    QPainterPath path;
    path.moveTo(position);
    for (quint32 i = 0; i < count; ++i) {
        const quint8 t = r.u8();
        if ((t & 6) == 6)
            path.moveTo(pts[i]);
        else if ((t & 6) == 4 && i + 2 < count) {
            path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
            i += 2;
        } else
            path.lineTo(pts[i]);
        if (t & 1)
            path.closeSubpath();
    }
    return path;
}

bool TMetafilePlayer::playDrawing(const TEmfRecord &rec, TLeReader &r)
{
    // The types with 16-bit points have numbers in one unbroken run, so two comparisons find them.
    const bool small = rec.type >= emr::PolyBezier16 && rec.type <= emr::PolyDraw16;
    switch (rec.type) {
    case emr::Polyline:
    case emr::Polyline16:
    case emr::Polygon:
    case emr::Polygon16:
    case emr::PolyBezier:
    case emr::PolyBezier16:
    case emr::PolylineTo:
    case emr::PolylineTo16:
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16: {
        r.skip(16);
        const QList<QPointF> pts = ReadEmfPoints(r, r.u32(), small);
        if (pts.isEmpty())
            return true;
        // Both runs list the shapes in the same order, so a shift turns a 16-bit type into its
        // 32-bit one: PolylineTo16 is 89 - 85 + 2 = 6, PolylineTo.
        const quint32 base = small ? rec.type - emr::PolyBezier16 + emr::PolyBezier : rec.type;
        QPainterPath path;
        const bool continues = base == emr::PolylineTo || base == emr::PolyBezierTo;
        qsizetype i = 0;
        // The types that continue start at the current position, so their first point is already a
        // target; the others use it as the start and go on from the second.
        if (continues) {
            path.moveTo(m_dc.position);
        } else {
            path.moveTo(pts[0]);
            i = 1;
        }
        if (base == emr::PolyBezier || base == emr::PolyBezierTo) {
            // Each curve takes three points, and one or two left over are dropped: PolyBezier with
            // 8 points makes a start and two curves, and the last point is unused.
            for (; i + 2 < pts.size(); i += 3)
                path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        } else {
            for (; i < pts.size(); ++i)
                path.lineTo(pts[i]);
        }
        if (continues)
            m_dc.position = path.currentPosition();
        if (base == emr::Polygon)
            path.closeSubpath();
        path.setFillRule(m_dc.fillRule);
        // In an open path the points must extend the present figure. Adding the path as a whole
        // would bring its moveTo along and begin a new figure, so the elements are copied from 1
        // on, past that move. A curve is one element followed by two with its other points.
        if (m_inPath && continues) {
            const QTransform l2d = logicalToDevice();
            for (int k = 1; k < path.elementCount(); ++k) {
                const QPainterPath::Element e = path.elementAt(k);
                if (e.type == QPainterPath::CurveToElement && k + 2 < path.elementCount()) {
                    const auto d1 = path.elementAt(k + 1), d2 = path.elementAt(k + 2);
                    m_path.cubicTo(l2d.map(QPointF(e.x, e.y)), l2d.map(QPointF(d1.x, d1.y)),
                                   l2d.map(QPointF(d2.x, d2.y)));
                    k += 2;
                } else {
                    m_path.lineTo(l2d.map(QPointF(e.x, e.y)));
                }
            }
            return true;
        }
        fillAndStroke(path, base == emr::Polygon, true);
        return true;
    }
    case emr::PolyPolyline:
    case emr::PolyPolyline16:
    case emr::PolyPolygon:
    case emr::PolyPolygon16: {
        r.skip(16);
        const quint32 polys = r.u32(), total = r.u32();
        r.need(polys, 4);
        QList<quint32> counts;
        // The sum is 64-bit so that large counts cannot wrap to a small one. Once it is within
        // total, pts[at + k] below stays inside the list; otherwise the throw leaves the whole
        // record out.
        quint64 sum = 0;
        for (quint32 i = 0; i < polys; ++i) {
            counts.append(r.u32());
            sum += counts.last();
        }
        if (sum > total)
            throw EMetafileError("polygon counts beyond the record");
        const QList<QPointF> pts = ReadEmfPoints(r, total, small);
        const bool polygon = rec.type == emr::PolyPolygon || rec.type == emr::PolyPolygon16;
        QPainterPath path;
        path.setFillRule(m_dc.fillRule);
        qsizetype at = 0;
        for (quint32 n : counts) {
            // A figure without points has no start, and for the last one pts[at] could lie past
            // the end of the list.
            if (n == 0)
                continue;
            path.moveTo(pts[at]);
            for (quint32 k = 1; k < n; ++k)
                path.lineTo(pts[at + k]);
            if (polygon)
                path.closeSubpath();
            at += n;
        }
        fillAndStroke(path, polygon, true);
        return true;
    }
    case emr::PolyDraw:
    case emr::PolyDraw16: {
        const QPainterPath path = EmfPolyDrawPath(r, small, m_dc.position);
        m_dc.position = path.currentPosition();
        fillAndStroke(path, false, true);
        return true;
    }
    case emr::LineTo: {
        const QPointF to = ReadPoint(r);
        QPainterPath path;
        path.moveTo(m_dc.position);
        path.lineTo(to);
        m_dc.position = to;
        // As with PolylineTo, an open path gets the line alone, since the moveTo in path would
        // split the figure.
        if (m_inPath)
            m_path.lineTo(logicalToDevice().map(to));
        else
            fillAndStroke(path, false, true);
        return true;
    }
    case emr::Rectangle:
    case emr::Ellipse:
    case emr::RoundRect: {
        const QRectF box = ReadBox(r);
        QPainterPath path;
        if (rec.type == emr::Rectangle)
            path.addRect(box);
        else if (rec.type == emr::Ellipse)
            path.addEllipse(box);
        else {
            // The record gives the full width and height of the corner ellipse, while Qt wants its
            // radii, hence the halves.
            const double cx = r.i32(), cy = r.i32();
            path.addRoundedRect(box, cx / 2, cy / 2);
        }
        if (!m_inPath && rec.type != emr::RoundRect) {
            useLogical();
            m_painter.setPen(m_dc.pen);
            m_painter.setBrush(m_dc.brush);
            if (rec.type == emr::Rectangle)
                m_painter.drawRect(box);
            else
                m_painter.drawEllipse(box);
            return true;
        }
        fillAndStroke(path, true, true);
        return true;
    }
    case emr::Arc:
    case emr::Chord:
    case emr::Pie:
    case emr::ArcTo: {
        const QRectF box = ReadBox(r);
        const QPointF start = ReadPoint(r), end = ReadPoint(r);
        const QPainterPath path = EmfArcPath(rec.type, box, start, end, m_dc.clockwise, m_dc.position);
        // Of these four, ArcTo alone starts from the current position and moves it, and only after
        // the path has been built from the old one.
        if (rec.type == emr::ArcTo)
            m_dc.position = path.currentPosition();
        fillAndStroke(path, rec.type == emr::Chord || rec.type == emr::Pie, true);
        return true;
    }
    case emr::AngleArc: {
        const QPainterPath path = EmfAngleArcPath(r, m_dc.position);
        m_dc.position = path.currentPosition();
        fillAndStroke(path, false, true);
        return true;
    }
    case emr::SetPixelV: {
        const QPointF p = ReadPoint(r);
        useLogical();
        // The pixel is a square of one logical unit, so it scales with the picture; the pen and
        // the selected brush play no part.
        m_painter.fillRect(QRectF(p, QSizeF(1, 1)), ColorRefToColor(r.u32()));
        return true;
    }
    case emr::FillRgn:
    case emr::PaintRgn: {
        r.skip(16);
        const quint32 size = r.u32();
        QBrush brush = m_dc.brush;
        if (rec.type == emr::FillRgn) {
            // FillRgn names its own brush, while PaintRgn uses the selected one. A handle that
            // turns out not to be a brush falls back to the selected brush as well.
            const quint32 h = r.u32();
            const TMetaObject o = (h & kStockBit) ? StockObject(h & ~kStockBit) : m_objects.value(h);
            if (o.kind == TMetaObject::Brush)
                brush = o.brush;
        }
        const QPainterPath region = ReadEmfRegion(r, size);
        // This region is in logical coordinates, unlike the one of ExtSelectClipRgn, which
        // combineClip() takes as device coordinates.
        useLogical();
        m_painter.fillPath(region, brush);
        return true;
    }
    case emr::ExtTextOutW:
    case emr::ExtTextOutA:
        drawText(r, rec.type == emr::ExtTextOutW);
        return true;
    case emr::BitBlt:
    case emr::StretchBlt:
    case emr::StretchDIBits:
    case emr::AlphaBlend:
    case emr::TransparentBlt:
    case emr::SetDIBitsToDevice:
        drawBlit(rec, r);
        return true;
    case emr::MaskBlt:
        drawMaskBlit(rec, r);
        return true;
    case emr::GradientFill:
        drawGradient(r);
        return true;
    default:
        return false;
    }
}

// Made once per font at 100 pixels, so that its metrics divided by 100 are fractions of the em.
// rawTried is set first, so a font that gives no valid raw font is not tried again for every text.
QRawFont &TMetafilePlayer::rawFont(TMetaFont &font)
{
    if (!font.rawTried) {
        font.rawTried = true;
        QFont f = font.font;
        f.setPixelSize(100);
        font.raw = QRawFont::fromFont(f);
    }
    return font.raw;
}

// The text is laid out along a straight baseline from x = 0 in device pixels, then turned and
// moved into place by one transform. The logical scale is already in the em size and the advances,
// so it must not be applied again when drawing.
void TMetafilePlayer::drawText(TLeReader &r, bool wide)
{
    r.skip(16);
    r.u32(); // graphics mode
    r.f32();
    r.f32();
    QPointF ref = ReadPoint(r);
    const quint32 chars = r.u32(), offString = r.u32(), options = r.u32();
    const QRectF opaqueBox = ReadBox(r);
    const quint32 offDx = r.u32();
    // An offset below 8 would point into the type and size ahead of rec.data, so there is no
    // string to read.
    if (chars == 0 || offString < 8)
        return;
    r.seek(qsizetype(offString) - 8);
    QString text;
    if (wide) {
        r.need(chars, 2);
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), qsizetype(chars));
    } else {
        r.need(chars, 1);
        const int codePage = m_dc.font ? CodePageOfCharset(m_dc.font->charset) : 1252;
        text = DecodeCodePage(QByteArrayView(r.here(), qsizetype(chars)), codePage);
    }
    QList<double> dx;
    if (offDx >= 8) {
        r.seek(qsizetype(offDx) - 8);
        r.need(chars, 4);
        for (quint32 i = 0; i < chars; ++i)
            dx.append(r.i32());
    }
    if (wide && dx.size() != text.size())
        dx.clear();
    if (!wide && dx.size() != text.size())
        dx.clear(); // a multi-byte text: its advances are per byte

    TMetaFont &font = *m_dc.font;
    const QTransform l2d = logicalToDevice();
    // The lengths of the mapped unit vectors give the scale under a rotation too: a quarter turn
    // at scale 2 has m11 = 0 and m12 = 2, and sx is still 2.
    const double sx = std::hypot(l2d.m11(), l2d.m12());
    const double sy = std::hypot(l2d.m21(), l2d.m22());
    QRawFont &rawBase = rawFont(font);
    double em = font.em;
    if (font.cellHeight > 0 && rawBase.isValid()) {
        // With an ascent of 90 and a descent of 25 at 100 pixels the cell is 1.15 em, so a cell
        // height of 23 means an em of 20.
        const double cell = (rawBase.ascent() + rawBase.descent()) / 100.0;
        em = font.cellHeight / (cell > 0 ? cell : 1.0);
    }
    const double emDevice = em * sy;
    if (!std::isfinite(emDevice) || emDevice <= 0.01 || emDevice > kMaxTextPixels)
        return;
    if (m_dc.textAlign & 1)
        ref = m_dc.position;
    // The sized copy is kept with the size it was made for, so texts of one size in a row share
    // it. The base stays at 100 pixels, as the cell computation needs.
    if (rawBase.isValid() && font.sizedEm != emDevice) {
        font.sized = rawBase;
        font.sized.setPixelSize(emDevice);
        font.sizedEm = emDevice;
    }
    const QRawFont &raw = rawBase.isValid() ? font.sized : rawBase;
    QList<quint32> glyphs;
    if (raw.isValid()) {
        // Index 0 means that the font lacks the character, and a count unlike the text's comes
        // from characters of two UTF-16 units. In either case the whole text goes to
        // QPainter::drawText(), which can take glyphs from other fonts.
        glyphs = raw.glyphIndexesForString(text);
        if (glyphs.size() != text.size() || glyphs.contains(0))
            glyphs.clear();
    }
    QList<QPointF> positions;
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions.append(QPointF(x, 0));
        // The recorded advances are logical and need sx, while the raw font's own are already in
        // device pixels. After the loop x is the width of the whole text.
        if (!dx.isEmpty())
            x += dx[i] * sx;
        else if (!glyphs.isEmpty())
            x += raw.advancesForGlyphIndexes(QList<quint32>{glyphs[i]}).value(0).x();
    }
    QFont qfont = font.font;
    // QFont takes whole pixels only, so 12.6 becomes 13; the raw font above keeps the fraction.
    qfont.setPixelSize(std::max(1, int(std::lround(emDevice))));
    double ascent = 0, descent = 0;
    if (raw.isValid() && !glyphs.isEmpty()) {
        ascent = raw.ascent();
        descent = raw.descent();
    } else {
        const QFontMetricsF metrics(qfont);
        if (dx.isEmpty())
            x = metrics.horizontalAdvance(text);
        ascent = metrics.ascent();
        descent = metrics.descent();
    }
    double ox = 0, oy = 0;
    // Bits 1 and 2 place the text across: 0 starts at the reference point, 2 ends there, 6
    // centres, so a width of 80 begins at -40. Bits 3 and 4 place it in height: the baseline is at
    // y = 0, so 0 lowers it by the ascent, 8 raises it by the descent, and 24 leaves it.
    const quint32 h = m_dc.textAlign & 6, v = m_dc.textAlign & 24;
    if (h == 6)
        ox = -x / 2;
    else if (h == 2)
        ox = -x;
    if (v == 0)
        oy = ascent;
    else if (v == 8)
        oy = -descent;
    // x is in device pixels and the position in logical units, so 50 pixels at sx = 2 move it by
    // 25. Right-aligned text moves it to the left.
    if (m_dc.textAlign & 1)
        m_dc.position = ref + QPointF(x / sx * (h == 2 ? -1 : 1), 0);

    // The escapement is in tenths of a degree counterclockwise, while rotate() turns clockwise
    // where y points down, hence the minus: 900 gives -90.
    const double worldAngle = std::atan2(l2d.m12(), l2d.m11()) * 180 / M_PI;
    const double angle = worldAngle - font.escapement / 10.0 * (l2d.m22() < 0 ? -1 : 1);
    const QPointF origin = l2d.map(ref);
    QTransform t;
    // A point is shifted for the alignment first, then turned, then moved to the reference point,
    // so the alignment follows the direction of the text.
    t.translate(origin.x(), origin.y());
    t.rotate(angle);
    t.translate(ox, oy);
    // Option 2 fills the record's box, which is in logical coordinates, so this has to come before
    // the text's own transform is set.
    if ((options & 2) && !opaqueBox.isEmpty()) {
        useLogical();
        m_painter.fillRect(opaqueBox, m_dc.bkColor);
    }
    m_painter.setTransform(t * m_toPainter);
    m_transformMode = -1;
    // Without that box, the opaque background covers just the text's own cell and turns with it.
    if (m_dc.opaqueBk && !(options & 2))
        m_painter.fillRect(QRectF(0, -ascent, x, ascent + descent), m_dc.bkColor);
    // Option 4 clips the text to the box. The clip is set under the logical transform that the box
    // is in, then the text's transform is set again. save() lets the clip end with this text.
    if (options & 4) {
        m_painter.save();
        useLogical();
        m_painter.setClipRect(opaqueBox, Qt::IntersectClip);
        m_painter.setTransform(t * m_toPainter);
    }
    m_painter.setPen(m_dc.textColor);
    if (!TextDrawable(emDevice, m_painter.combinedTransform())) {
        // Text of a size or shape the font engine cannot draw is left out.
    } else if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(qfont.underline());
        run.setStrikeOut(qfont.strikeOut());
        m_painter.drawGlyphRun(QPointF(0, 0), run);
    } else {
        m_painter.setFont(qfont);
        m_painter.drawText(QPointF(0, 0), text);
    }
    if (options & 4) {
        // restore() brings back the text's transform, while useLogical() has left the mode at 0;
        // the reset below makes the next drawing set its transform again.
        m_painter.restore();
        m_transformMode = -1;
    }
}

// Keeps each converted picture by image and key colour, so one that is drawn many times is
// converted once. Copies of a QImage that share their pixels have the same cacheKey() and find the
// same entry.
QImage TMetafilePlayer::keyed(const QImage &image, quint32 key)
{
    const quint64 cacheKey = quint64(image.cacheKey()) * 16777619u ^ key;
    auto it = m_keyed.find(cacheKey);
    if (it != m_keyed.end())
        return *it;
    const QImage masked = WithoutKeyColour(image, ColorRefToColor(key).rgb());
    m_keyed.insert(cacheKey, masked);
    return masked;
}

namespace
{

// A blit's source corner and size as the record gives them: a damaged record's far corner may lie
// beyond the int range.
struct TBlitSource {
    qint64 x = 0, y = 0, w = 0, h = 0;
    /// The part of the picture named, or the whole picture when no part of it within it is named.
    QRect within(const QRect &whole) const
    {
        // right() is the last column inside, hence the - 1: in a picture 100 wide, x = 90 with w =
        // 10 ends at 99 and fits, while w = 11 gives the whole picture. The 64-bit fields keep x +
        // w from overflowing.
        if (w <= 0 || h <= 0 || x < whole.left() || y < whole.top() || x + w - 1 > whole.right() ||
            y + h - 1 > whole.bottom())
            return whole;
        return QRect(int(x), int(y), int(w), int(h));
    }
};

} // namespace

// Brings two record layouts down to the same values: the box to fill in logical coordinates, the
// part of rec.image to show and the operation.
void TMetafilePlayer::drawBlit(const TEmfRecord &rec, TLeReader &r)
{
    r.skip(16);
    QRectF dest;
    TBlitSource source;
    quint32 rop = 0x00CC0020, extra = 0;
    if (rec.type == emr::StretchDIBits || rec.type == emr::SetDIBitsToDevice) {
        const QPointF at = ReadPoint(r);
        const int xs = r.i32(), ys = r.i32(), cxs = r.i32(), cys = r.i32();
        source = {xs, ys, cxs, cys};
        r.skip(16);
        r.u32();
        if (rec.type == emr::StretchDIBits) {
            rop = r.u32();
            const double cx = r.i32(), cy = r.i32();
            dest = QRectF(at, QSizeF(cx, cy));
        } else {
            dest = QRectF(at, QSizeF(cxs, cys));
            if (!rec.image.isNull())
                source = {xs, 0, cxs, rec.image.height()};
        }
    } else {
        const double x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
        dest = QRectF(x, y, cx, cy);
        // The same field is the raster operation for BitBlt and StretchBlt, the blend settings for
        // AlphaBlend and the key colour for TransparentBlt.
        extra = r.u32();
        const int xs = r.i32(), ys = r.i32();
        r.skip(24 + 4 + 4 + 16);
        // BitBlt does not scale and holds no source size, so the target's size serves; the other
        // types have their own at this place.
        int cxs = int(cx), cys = int(cy);
        if (rec.type != emr::BitBlt) {
            cxs = r.i32();
            cys = r.i32();
        }
        source = {xs, ys, cxs, cys};
        if (rec.type == emr::BitBlt || rec.type == emr::StretchBlt)
            rop = extra;
    }
    useLogical();
    // Without a picture only black, white or the selected brush can fill the box; any other
    // operation draws nothing.
    if (rec.image.isNull()) {
        if (rop == kBlackness || rop == kWhiteness || rop == kPatCopy)
            m_painter.fillRect(dest, rop == kBlackness   ? QBrush(Qt::black)
                                     : rop == kWhiteness ? QBrush(Qt::white)
                                                         : m_dc.brush);
        return;
    }
    QImage image = rec.image;
    const QRect part = source.within(image.rect());
    const bool raster = m_painter.paintEngine() && m_painter.paintEngine()->type() == QPaintEngine::Raster;
    const double opacity = m_painter.opacity();
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (rec.type == emr::AlphaBlend) {
        // Bits 16 to 23 are an opacity for the whole picture, applied on top of the painter's:
        // 0x80 gives 128 / 255, about half. Without bit 24 the picture's own alpha does not count,
        // so it is dropped.
        m_painter.setOpacity(opacity * ((extra >> 16) & 0xFF) / 255.0);
        if (!((extra >> 24) & 1) && image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_RGB32);
    } else if (rec.type == emr::TransparentBlt) {
        image = keyed(image, extra);
    } else if (rop == kSrcAnd || rop == kSrcPaint || rop == kSrcInvert) {
        // These operations combine with the pixels already there, which is done through the raster
        // engine's modes. On other engines, such as PDF, "or" is drawn with black left out, and
        // "and" and "xor" are not drawn.
        if (raster) {
            mode = rop == kSrcAnd     ? QPainter::RasterOp_SourceAndDestination
                   : rop == kSrcPaint ? QPainter::RasterOp_SourceOrDestination
                                      : QPainter::RasterOp_SourceXorDestination;
        } else if (rop == kSrcPaint) {
            image = keyed(image, 0); // black adds nothing
        } else {
            return;
        }
    }
    if (mode != QPainter::CompositionMode_SourceOver)
        m_painter.setCompositionMode(mode);
    m_painter.drawImage(dest, image, part);
    // No save() surrounds a blit, so mode and opacity are put back by hand; the later drawing
    // counts on source-over.
    if (mode != QPainter::CompositionMode_SourceOver)
        m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setOpacity(opacity);
}

void TMetafilePlayer::drawMaskBlit(const TEmfRecord &rec, TLeReader &r)
{
    // The source is copied where the mask's raster operation for its bit says so (the
    // foreground one for set bits, the background one for clear bits); elsewhere the
    // destination stays. Raster operations other than copying leave their pixels alone.
    r.skip(16);
    const int x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
    const quint32 rop = r.u32();
    const int xs = r.i32(), ys = r.i32();
    r.skip(24 + 4 + 4);
    const quint64 size = quint64(rec.data.size()) + 8;
    const auto dib = [&](quint64 offBmi, quint64 cbBmi, quint64 offBits, quint64 cbBits) {
        if (cbBmi == 0 || offBmi < 8 || offBits < 8 || offBmi + cbBmi > size || offBits + cbBits > size)
            return QImage();
        return DecodeDib(rec.data.constData() + offBmi - 8, qsizetype(cbBmi), rec.data.constData() + offBits - 8,
                         qsizetype(cbBits));
    };
    const quint64 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    const QImage source = dib(offBmi, cbBmi, offBits, cbBits);
    const int xm = r.i32(), ym = r.i32();
    r.u32(); // usage of the mask's colour table
    const quint64 offMask = r.u32(), cbMask = r.u32(), offMaskBits = r.u32(), cbMaskBits = r.u32();
    const QImage mask = dib(offMask, cbMask, offMaskBits, cbMaskBits);
    if (source.isNull() || cx <= 0 || cy <= 0)
        return;
    // The value holds two operations: the low 24 bits for set mask bits, the top byte for clear
    // ones. 0xAACC0020 copies where the mask is set and leaves the rest alone.
    const bool copySet = (rop & 0x00FFFFFF) == kMetafileStateSrcCopy;
    const bool copyClear = ((rop >> 24) & 0xFF) == ((kMetafileStateSrcCopy >> 16) & 0xFF);
    // Only the part of the box that the source covers is drawn: the rest stays as it is, and a
    // damaged record's box may be far larger than any picture.
    const qint64 i0 = std::max<qint64>(0, -qint64(xs)), j0 = std::max<qint64>(0, -qint64(ys));
    // A box 50 wide over a source 40 wide with xs = -5 gives i from 5 up to 45, so that xs + i
    // runs from 0 to 39.
    const qint64 i1 = std::min<qint64>(cx, qint64(source.width()) - xs);
    const qint64 j1 = std::min<qint64>(cy, qint64(source.height()) - ys);
    if (i1 <= i0 || j1 <= j0)
        return;
    // Without a mask, or outside it, a pixel counts as set and follows the foreground operation.
    const auto maskSet = [&mask](qint64 bx, qint64 by) {
        return mask.isNull() || bx < 0 || by < 0 || bx >= mask.width() || by >= mask.height() ||
               (mask.pixel(int(bx), int(by)) & 0xFFFFFF) != 0;
    };
    QImage picture(int(i1 - i0), int(j1 - j0), QImage::Format_ARGB32);
    for (qint64 j = j0; j < j1; ++j)
        for (qint64 i = i0; i < i1; ++i) {
            const bool copy = maskSet(xm + i, ym + j) ? copySet : copyClear;
            // Copied pixels are made opaque and the others fully transparent, so that drawImage()
            // leaves the target as it is there.
            picture.setPixel(int(i - i0), int(j - j0),
                             copy ? (source.pixel(int(xs + i), int(ys + j)) | 0xFF000000u) : 0u);
        }
    useLogical();
    m_painter.drawImage(QRectF(double(x) + i0, double(y) + j0, double(i1 - i0), double(j1 - j0)), picture);
}

void TMetafilePlayer::fillShadedTriangle(const std::array<QPointF, 3> &p, const std::array<QColor, 3> &c)
{
    // The colours blend across the triangle: it is cut into n x n small triangles, each filled
    // with the colour at its centre, n growing with the triangle's size on the device (a step
    // of about two device pixels, at most 64).
    const QTransform toDevice = m_painter.combinedTransform();
    double side = 0;
    for (int i = 0; i < 3; ++i)
        side = std::max(side, QLineF(toDevice.map(p[i]), toDevice.map(p[(i + 1) % 3])).length());
    // A longest side of 50 device pixels gives n = 25, or 625 small triangles; the limit of 64
    // holds the work to 4096 per triangle.
    const int n = std::clamp(int(side / 2), 1, 64);
    const auto at = [&](double u, double v) { return p[0] + (p[1] - p[0]) * u + (p[2] - p[0]) * v; };
    const auto colourAt = [&](double u, double v) {
        const double w = 1 - u - v;
        return QColor::fromRgbF(float(w * c[0].redF() + u * c[1].redF() + v * c[2].redF()),
                                float(w * c[0].greenF() + u * c[1].greenF() + v * c[2].greenF()),
                                float(w * c[0].blueF() + u * c[1].blueF() + v * c[2].blueF()));
    };
    // With antialiasing on, the shared edges of neighbouring triangles would blend with the
    // background and show as fine lines.
    const bool antialiased = m_painter.testRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen pen = m_painter.pen();
    const QBrush brush = m_painter.brush();
    m_painter.setPen(Qt::NoPen);
    for (int i = 0; i < n; ++i)
        for (int j = 0; i + j < n; ++j) {
            const double u = double(i) / n, v = double(j) / n, d = 1.0 / n;
            m_painter.setBrush(colourAt(u + d / 3, v + d / 3));
            m_painter.drawPolygon(QPolygonF({at(u, v), at(u + d, v), at(u, v + d)}));
            // Each step holds two triangles, but on the slanted edge the second would lie outside:
            // n = 2 makes three of the first kind and one of the second, 4 in all.
            if (i + j + 1 < n) {
                m_painter.setBrush(colourAt(u + 2 * d / 3, v + 2 * d / 3));
                m_painter.drawPolygon(QPolygonF({at(u + d, v), at(u + d, v + d), at(u, v + d)}));
            }
        }
    m_painter.setPen(pen);
    m_painter.setBrush(brush);
    m_painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

// The vertices come first, 16 bytes each, then the items that name them by index: three a triangle
// when mode is 2, otherwise two opposite corners of a box.
void TMetafilePlayer::drawGradient(TLeReader &r)
{
    r.skip(16);
    const quint32 vertices = r.u32(), items = r.u32(), mode = r.u32();
    r.need(vertices, 16);
    QList<QPointF> points;
    QList<QColor> colours;
    for (quint32 i = 0; i < vertices; ++i) {
        points.append(ReadPoint(r));
        // A colour channel has 16 bits and its high byte is used, so 0xFF00 becomes 255. The
        // fourth value, the alpha, is read only to reach the next vertex.
        const int red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
        r.u16();
        colours.append(QColor(red, green, blue));
    }
    useLogical();
    const int per = mode == 2 ? 3 : 2;
    r.need(items, quint64(per) * 4);
    for (quint32 i = 0; i < items; ++i) {
        quint32 idx[3] = {0, 0, 0};
        for (int k = 0; k < per; ++k)
            idx[k] = r.u32();
        // An item that names a vertex the record does not have is passed over; the others are
        // still drawn.
        if (idx[0] >= vertices || idx[1] >= vertices || (per == 3 && idx[2] >= vertices))
            continue;
        if (per == 2) {
            const QRectF box = QRectF(points[idx[0]], points[idx[1]]).normalized();
            QLinearGradient g(box.topLeft(), mode == 0 ? box.topRight() : box.bottomLeft());
            g.setColorAt(0, colours[idx[0]]);
            g.setColorAt(1, colours[idx[1]]);
            m_painter.fillRect(box, g);
        } else {
            fillShadedTriangle({points[idx[0]], points[idx[1]], points[idx[2]]},
                               {colours[idx[0]], colours[idx[1]], colours[idx[2]]});
        }
    }
}
