/*
 * Replays the records of a metafile onto a TSVGCanvas. Execute walks them in order and gives each
 * to record, which handles state, objects, clipping, text and pictures and passes the remaining
 * kinds to shape, or to pathRecord while a path is being collected. The state that SaveDC and
 * RestoreDC keep is in m_sel; separate copies of pen, brush, font and fill colour stand for what
 * the canvas was last told, so that repeated settings are not sent again. Text and shapes share
 * the canvas's one fill colour, which is why the replay switches in and out of a text mode. A
 * shape is drawn first and painted afterwards, because the paint calls work on the element drawn
 * last.
 */
#include "charts/SvgReplay.h"

#include "charts/SvgCanvas.h"
#include "platform/CodePages.h"
#include "platform/Metafile.h"

#include <QFontDatabase>

#include <cmath>

namespace
{
// Marks a handle as a stock object's, with the number in the low bits: 0x80000005 is stock object
// 5. Other handles are keys of m_objects.
constexpr quint32 kStock = 0x80000000;
constexpr double kStateDpi = 96; // the resolution font sizes are given for

// Tells which records may stand between two texts without leaving text mode, so that a run of
// texts does not switch the fill colour back and forth. BitBlt may be listed because picture
// leaves the mode itself when it has to paint with the brush.
bool keepsTextMode(quint32 type)
{
    switch (type) {
    case emr::SetBkMode:
    case emr::SetTextAlign:
    case emr::SetTextColor:
    case emr::SetBkColor:
    case emr::MoveToEx:
    case emr::SaveDC:
    case emr::RestoreDC:
    case emr::SelectObject:
    case emr::CreatePen:
    case emr::ExtCreatePen:
    case emr::CreateBrushIndirect:
    case emr::DeleteObject:
    case emr::BitBlt:
    case emr::ExtCreateFontIndirectW:
    case emr::ExtTextOutA:
    case emr::ExtTextOutW:
        return true;
    default:
        return false;
    }
}

QPointF readPoint(TLeReader &r, bool small)
{
    if (small) {
        // x is read in a statement of its own: the arguments of one call may be evaluated in
        // either order, which could swap x and y.
        const double x = r.i16();
        return QPointF(x, r.i16());
    }
    const double x = r.i32();
    return QPointF(x, r.i32());
}

QRectF readRect(TLeReader &r)
{
    // The declarators of one declaration are evaluated left to right, so the four reads keep the
    // stored order. The result is not normalized; a box with swapped edges has a negative width or
    // height.
    const double l = r.i32(), t = r.i32(), right = r.i32(), b = r.i32();
    return QRectF(QPointF(l, t), QPointF(right, b));
}
} // namespace

TEMWParser::TEMWParser(TSVGCanvas &canvas) : m_canvas(canvas) {}

// Gives the face itself if it is one of the two symbol fonts, installed or not, since another font
// would show letters in place of the symbols. Other faces must be installed and scalable, else
// Arial stands in.
QString TEMWParser::FaceFor(const QString &face)
{
    const QString upper = face.toUpper();
    if (upper == u"SYMBOL" || upper == u"ZAPFDINGBATS")
        return face;
    if (!face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive) &&
        QFontDatabase::isScalable(face))
        return face;
    return QStringLiteral("Arial");
}

QSize TEMWParser::GetMax() const
{
    if (!m_metafile)
        throw std::runtime_error("No Metafile located!");
    // Takes the right and bottom edges, not width and height, so a frame that does not begin at 0
    // counts its offset too.
    const QRectF frame = m_metafile->deviceFrame();
    return QSize(int(std::lround(frame.right())), int(std::lround(frame.bottom())));
}

void TEMWParser::Execute()
{
    if (!m_metafile)
        throw std::runtime_error("No Metafile located!");
    m_sel = TSelection();
    m_saved.Clear();
    m_objects.clear();
    // Makes the first text send its font to the canvas even if no font was selected before it.
    m_fontChanged = true;
    m_nullBrush = false;
    for (const TEmfRecord &rec : m_metafile->records) {
        // The mode is switched before the record runs, so that a shape finds the brush colour as
        // the fill and a text finds the text colour.
        if (m_inText && !keepsTextMode(rec.type))
            setInText(false);
        if ((rec.type == emr::ExtTextOutA || rec.type == emr::ExtTextOutW) && !m_inText)
            setInText(true);
        try {
            record(rec);
        } catch (const EMetafileError &) {
            // A record shorter than its kind needs is left out.
        }
    }
    // Leaves the brush colour as the canvas's fill, and the mode off for another run.
    if (m_inText)
        setInText(false);
}

// Entering sends a pending font and the text colour; leaving puts back the brush colour, which may
// have changed meanwhile, as select only notes it during text mode.
void TEMWParser::setInText(bool on)
{
    m_inText = on;
    if (on) {
        setCurFont();
        passFill(m_sel.textColor);
    } else {
        passFill(m_brushColor);
    }
}

// m_fillColor mirrors the canvas's fill colour. Fill changes have to come through here: one made
// on the canvas directly would leave the mirror stale, and a later colour could be skipped as
// already set.
void TEMWParser::passFill(const QColor &colour)
{
    if (colour == m_fillColor)
        return;
    m_canvas.SetRGBColorFill(colour.redF(), colour.greenF(), colour.blueF());
    m_fillColor = colour;
}

void TEMWParser::setCurFont()
{
    if (!m_fontChanged)
        return;
    m_fontChanged = false;
    // Converts a negative height in pixels to points and takes the smaller of the plain size and
    // the rounded, scaled one. Height -16 gives 12 for both at scale 1; at scale 0.5 the second is
    // 6 and wins; at scale 2 it is 24 and the font stays at 12. Height -15 gives 11.25 and 11, so
    // 11.
    const double f1 = -m_font.height * 72.0 / kStateDpi;
    const double f2 = -std::nearbyint(m_font.height * 72.0 / kStateDpi) * m_sel.yScale;
    m_canvas.SetActiveFont(FaceFor(m_font.face), m_font.weight >= 600, m_font.italic, m_font.underline,
                           m_font.strikeOut, m_font.charset, std::min(f1, f2));
}

// Paints the last element as an outline. With an invisible pen both attributes must say "none",
// because SVG fills a shape black when nothing is stated.
void TEMWParser::pStroke()
{
    if (penVisible()) {
        m_canvas.Stroke();
    } else if (TSVGNode *node = m_canvas.CurrentNode) {
        node->setAttribute("fill", "none");
        node->setAttribute("stroke", "none");
    }
}

// Paints a closed shape by the three cases of brush and pen. A null brush leaves the outline to
// pStroke, which also covers the case that the pen is invisible too.
void TEMWParser::pFillAndStroke()
{
    if (m_nullBrush)
        pStroke();
    else if (penVisible())
        m_canvas.FillAndStroke();
    else {
        m_canvas.Fill();
        if (TSVGNode *node = m_canvas.CurrentNode)
            node->setAttribute("stroke", "none");
    }
}

// Reads a counted point list and returns it already mapped by GX and GY, so callers must not map
// it again. Points take 4 bytes in the small form and 8 in the other.
QList<QPointF> TEMWParser::points(TLeReader &r, bool small, bool withBounds)
{
    if (withBounds)
        r.skip(16);
    const quint32 count = r.u32();
    // Checked before reserve, so that a damaged count does not decide how much memory is asked
    // for.
    r.need(count, small ? 4 : 8);
    QList<QPointF> list;
    list.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QPointF p = readPoint(r, small);
        list.append(QPointF(GX(p.x()), GY(p.y())));
    }
    return list;
}

// Reads the fields in their stored order from a reader of its own. A read whose result is dropped
// steps over a field that is not used, so it cannot be removed.
void TEMWParser::record(const TEmfRecord &rec)
{
    TLeReader r(rec.data);
    switch (rec.type) {
    case emr::SetTextColor:
        m_sel.textColor = ColorRefToColor(r.u32());
        // Needed while in text mode, since the next text will not enter the mode again and would
        // keep the old colour.
        if (m_inText)
            passFill(m_sel.textColor);
        return;
    case emr::SetBkColor:
        m_sel.bkColor = ColorRefToColor(r.u32());
        return;
    case emr::SetPolyFillMode:
        // 1 is the even-odd (alternate) rule; other values mean the winding rule.
        m_sel.evenOdd = r.u32() == 1;
        return;
    case emr::SetTextAlign: {
        const quint32 f = r.u32();
        // Centre has both bits of 6 set, one of which alone means right, so it is tested first: 6
        // gives 1 (middle), 2 gives 2 (end), 0 gives 0 (start).
        m_sel.hor = (f & 6) == 6 ? 1 : (f & 2) ? 2 : 0;
        m_sel.baseline = (f & 24) == 24;
        // Bottom (8) and baseline (24) both give 2, which text draws with no ascent; top gives 0.
        m_sel.vert = m_sel.baseline || (f & 8) ? 2 : 0;
        return;
    }
    case emr::SetArcDirection:
        m_sel.counterClockwise = r.u32() == 1;
        return;
    case emr::SaveDC:
        m_saved.Save(m_sel);
        return;
    case emr::RestoreDC: {
        // Restore overwrites m_sel, so the clip that the canvas still has is kept for the
        // comparison below.
        const std::optional<QPainterPath> clip = m_sel.clip;
        if (!m_saved.Restore(r.i32(), m_sel))
            return;
        // m_sel holds only handles; selecting them again brings pen, brush and font back in line.
        // The list copies the three handles before select starts writing to m_sel.
        for (quint32 h : {m_sel.pen, m_sel.brush, m_sel.font})
            select(h, true);
        // In text mode select does not touch the fill, so the restored text colour has to be sent
        // here.
        if (m_inText)
            passFill(m_sel.textColor);
        if (m_sel.clip != clip) {
            // setClip does nothing if the new clip equals m_sel.clip. The old clip is therefore
            // put back first, so that the restored one counts as a change and reaches the canvas.
            const std::optional<QPainterPath> restored = m_sel.clip;
            m_sel.clip = clip;
            setClip(restored);
        }
        return;
    }
    case emr::IntersectClipRect:
    case emr::ExcludeClipRect:
    case emr::ExtSelectClipRgn:
    case emr::OffsetClipRgn:
        clipRecord(rec.type, r);
        return;
    case emr::SetWorldTransform:
    case emr::ModifyWorldTransform: {
        const float m11 = r.f32();
        r.f32();
        r.f32();
        const float m22 = r.f32(), dx = r.f32(), dy = r.f32();
        // SetWorldTransform carries no mode field; 4 sends it to the branch that replaces the
        // transform.
        const quint32 mode = rec.type == emr::ModifyWorldTransform ? r.u32() : 4;
        if (mode == 1) {
            m_sel.xScale = m_sel.yScale = 1;
            m_sel.xOffset = m_sel.yOffset = 0;
        } else if (mode == 2) {
            // The new transform applies before the old one, so the offsets must be updated while
            // the old scale is still there. With scale 2 and offset 10, a record of scale 3 and
            // offset 5 gives offset 10 + 5 * 2 = 20 and scale 6: x = 1 goes to 26, the same as (1
            // * 3 + 5) * 2 + 10.
            m_sel.xOffset += dx * m_sel.xScale;
            m_sel.yOffset += dy * m_sel.yScale;
            m_sel.xScale *= m11;
            m_sel.yScale *= m22;
        } else {
            m_sel.xScale = m11;
            m_sel.yScale = m22;
            m_sel.xOffset = dx;
            m_sel.yOffset = dy;
        }
        return;
    }
    case emr::SelectObject:
        select(r.u32(), false);
        return;
    case emr::DeleteObject:
        // Only the table entry goes. The selected pen, brush and font are held as copies and go on
        // drawing.
        m_objects.remove(r.u32());
        return;
    case emr::CreatePen: {
        const quint32 h = r.u32();
        TObject o;
        o.kind = TObject::Pen;
        o.style = int(r.u32() & 0xF);
        o.width = r.i32();
        // The width is stored as a point, of which only x counts.
        r.i32();
        o.color = ColorRefToColor(r.u32());
        m_objects.insert(h, o);
        return;
    }
    case emr::ExtCreatePen: {
        const quint32 h = r.u32();
        r.skip(16);
        TObject o;
        o.kind = TObject::Pen;
        // The low four bits are the line style; the bits above them hold pen type, end caps and
        // joins.
        o.style = int(r.u32() & 0xF);
        o.width = r.u32();
        if (r.u32() == 1) // a hollow brush draws nothing
            o.style = 5;
        o.color = ColorRefToColor(r.u32());
        m_objects.insert(h, o);
        return;
    }
    case emr::CreateBrushIndirect: {
        const quint32 h = r.u32();
        TObject o;
        o.kind = TObject::Brush;
        o.style = int(r.u32());
        o.color = ColorRefToColor(r.u32());
        m_objects.insert(h, o);
        return;
    }
    case emr::ExtCreateFontIndirectW: {
        const quint32 h = r.u32();
        TObject o;
        o.kind = TObject::Font;
        // The fields follow LOGFONT: the two dropped reads are width and orientation, the four
        // skipped bytes precision, quality and pitch.
        o.font.height = r.i32();
        r.i32();
        o.font.escapement = r.i32();
        r.i32();
        o.font.weight = r.i32();
        o.font.italic = r.u8();
        o.font.underline = r.u8();
        o.font.strikeOut = r.u8();
        o.font.charset = r.u8();
        r.skip(4);
        // The name is taken straight from the buffer, so its 64 bytes must be checked first. A
        // name that fills all 32 units has no terminating null and is used whole.
        r.need(32, 2);
        QString face = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), 32);
        face.truncate(face.indexOf(QChar(0)) < 0 ? 32 : face.indexOf(QChar(0)));
        o.font.face = face;
        m_objects.insert(h, o);
        return;
    }
    case emr::ExtTextOutW:
    case emr::ExtTextOutA:
        text(r, rec.type == emr::ExtTextOutW);
        return;
    case emr::StretchDIBits:
    case emr::StretchBlt:
    case emr::SetDIBitsToDevice:
    case emr::TransparentBlt:
    case emr::AlphaBlend:
    case emr::BitBlt:
        picture(rec, r);
        return;
    default:
        // Between BeginPath and the end of the path, drawing records add to m_path and put nothing
        // on the canvas.
        if (m_inPath)
            pathRecord(rec.type, r);
        else
            shape(rec.type, r);
    }
}

// Makes a stock or created object the current one and tells the canvas what differs. With
// restoring set, the stroke colour is sent even if unchanged, and a pending font is sent at once,
// outside text mode too.
void TEMWParser::select(quint32 handle, bool restoring)
{
    TObject o;
    if (handle & kStock) {
        const quint32 n = handle & ~kStock;
        static const QRgb brushes[] = {0xFFFFFF, 0xAAAAAA, 0x808080, 0x666666, 0x000000};
        // Number 5 is the null brush, known by style 1. The table ends at 4, so 5 must not be used
        // as an index.
        if (n <= 5) {
            o.kind = TObject::Brush;
            o.color = QColor::fromRgb(n == 5 ? 0xFFFFFF : brushes[n]);
            o.style = n == 5 ? 1 : 0;
        } else if (n <= 8) {
            o.kind = TObject::Pen;
            // The stock pens are solid and one pixel wide (the null pen draws nothing), whatever
            // pen was selected before.
            o.style = n == 8 ? 5 : 0;
            o.width = 1;
            // The null pen takes over the current colour, so selecting it does not count as a
            // change of colour.
            o.color = n == 6 ? QColor(Qt::white) : n == 7 ? QColor(Qt::black) : m_penColor;
        } else if (n >= 10 && n <= 13) {
            o.kind = TObject::Font;
            // Stock fonts change only the face; size, weight and the rest stay those of the font
            // selected before.
            o.font = m_font;
            o.font.face = QStringLiteral("Arial");
        } else {
            return;
        }
    } else {
        o = m_objects.value(handle);
    }
    switch (o.kind) {
    case TObject::Pen: {
        m_sel.pen = handle;
        if (o.color != m_penColor || restoring) {
            m_penColor = o.color;
            m_canvas.SetRGBColorStroke(o.color.redF(), o.color.greenF(), o.color.blueF());
        }
        if (o.style != m_penStyle) {
            m_penStyle = o.style;
            // Style 6, inside frame, is drawn solid like style 0.
            if (o.style == 0 || o.style == 6)
                m_canvas.NoDash();
            else if (o.style >= 1 && o.style <= 4)
                m_canvas.SetDash(o.style);
        }
        // A pen of width 0 draws one pixel wide.
        const double width = std::max(1.0, o.width * m_sel.xScale);
        // The scale in force at selection decides the width: a pen of 3 gives 6 at scale 2, while
        // at 0.25 it gives 0.75 and is raised to 1.
        if (width != m_penWidth) {
            m_penWidth = width;
            m_canvas.SetLineWidth(width);
        }
        return;
    }
    case TObject::Brush:
        m_sel.brush = handle;
        m_nullBrush = o.style == 1;
        m_brushColor = o.color;
        // During text mode the colour is only remembered; setInText sends it when the mode ends.
        if (!m_inText)
            passFill(m_brushColor);
        return;
    case TObject::Font:
        m_sel.font = handle;
        if (!(o.font == m_font)) {
            m_font = o.font;
            m_fontChanged = true;
        }
        // Outside text mode the font waits for the next text, so fonts selected and never used
        // cost no canvas call.
        if (m_inText || restoring)
            setCurFont();
        return;
    default:
        return;
    }
}

void TEMWParser::shape(quint32 type, TLeReader &r)
{
    switch (type) {
    case emr::Polygon:
    case emr::Polygon16: {
        const QList<QPointF> list = points(r, type == emr::Polygon16);
        if (!list.isEmpty()) {
            m_canvas.Polygon(list);
            pFillAndStroke();
        }
        return;
    }
    case emr::Polyline:
    case emr::Polyline16: {
        const QList<QPointF> list = points(r, type == emr::Polyline16);
        if (!list.isEmpty()) {
            m_canvas.Polyline(list);
            pStroke();
        }
        return;
    }
    case emr::PolylineTo:
    case emr::PolylineTo16: {
        QList<QPointF> list = points(r, type == emr::PolylineTo16);
        if (list.isEmpty())
            return;
        list.prepend(QPointF(GX(m_sel.pos.x()), GY(m_sel.pos.y())));
        m_canvas.Polyline(list);
        pStroke();
        m_sel.pos = list.last(); // already mapped; the recordings map with the identity
        return;
    }
    case emr::PolyBezier:
    case emr::PolyBezier16:
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16: {
        QList<QPointF> list = points(r, type == emr::PolyBezier16 || type == emr::PolyBezierTo16);
        const bool to = type == emr::PolyBezierTo || type == emr::PolyBezierTo16;
        if (to)
            list.prepend(QPointF(GX(m_sel.pos.x()), GY(m_sel.pos.y())));
        // A curve needs a start and three further points.
        if (list.size() < 4)
            return;
        m_canvas.CurrentNode = nullptr;
        m_canvas.MoveTo(list[0].x(), list[0].y());
        // Each step takes two control points and an end point; points left over are ignored. Of
        // eight points, the first is the start, 1 to 3 and 4 to 6 make two curves, and the last is
        // dropped.
        for (qsizetype i = 1; i + 2 < list.size(); i += 3)
            m_canvas.Curveto(list[i].x(), list[i].y(), list[i + 1].x(), list[i + 1].y(), list[i + 2].x(),
                             list[i + 2].y());
        if (to)
            m_sel.pos = list.last();
        pStroke();
        return;
    }
    case emr::PolyPolyline:
    case emr::PolyPolyline16:
    case emr::PolyPolygon:
    case emr::PolyPolygon16: {
        const bool small = type == emr::PolyPolyline16 || type == emr::PolyPolygon16;
        const bool closed = type == emr::PolyPolygon || type == emr::PolyPolygon16;
        r.skip(16);
        const quint32 polys = r.u32(), total = r.u32();
        r.need(polys, 4);
        QList<quint32> counts;
        for (quint32 i = 0; i < polys; ++i)
            counts.append(r.u32());
        r.need(total, small ? 4 : 8);
        QByteArray d;
        // The counts stand first, then the points of the figures in one run. Each figure opens
        // with its own M inside one path element, so with the even-odd rule an inner polygon cuts
        // a hole in an outer one; separate elements would cover each other.
        for (quint32 count : counts) {
            for (quint32 i = 0; i < count && i < total; ++i) {
                const QPointF p = readPoint(r, small);
                d += (i == 0 ? " M" : " L") + TSVGCanvas::Number(GX(p.x())) + ',' +
                     TSVGCanvas::Number(GY(p.y()));
            }
            if (closed)
                d += " Z";
        }
        m_canvas.Path(d.trimmed(), closed && m_sel.evenOdd);
        closed ? pFillAndStroke() : pStroke();
        return;
    }
    case emr::MoveToEx:
        m_sel.pos = readPoint(r, false);
        return;
    case emr::LineTo: {
        const QPointF p = readPoint(r, false);
        // m_sel.pos is kept unmapped and goes through GX and GY when used.
        m_canvas.MoveTo(GX(m_sel.pos.x()), GY(m_sel.pos.y()));
        m_canvas.LineTo(GX(p.x()), GY(p.y()));
        m_sel.pos = p;
        pStroke();
        return;
    }
    case emr::Rectangle:
    case emr::Ellipse:
    case emr::RoundRect: {
        const QRectF box = readRect(r);
        // The recorded right and bottom edges lie just outside the rectangle, so one unit is taken
        // off before mapping: a box from 0 to 10 is drawn from 0 to 9 at scale 1.
        if (type == emr::Rectangle)
            m_canvas.Rectangle(GX(box.left()), GY(box.top()), GX(box.right() - 1), GY(box.bottom() - 1));
        else if (type == emr::Ellipse)
            m_canvas.Ellipse(GX(box.left()), GY(box.top()), GX(box.right()), GY(box.bottom()));
        else {
            const int cx = r.i32(), cy = r.i32();
            // cx and cy are sizes, not positions, so they are scaled without the offset.
            m_canvas.RoundRect(int(std::lround(GX(box.left()))), int(std::lround(GY(box.top()))),
                               int(std::lround(GX(box.right()))), int(std::lround(GY(box.bottom()))),
                               int(std::lround(cx * m_sel.xScale)), int(std::lround(cy * m_sel.yScale)));
        }
        pFillAndStroke();
        return;
    }
    case emr::Arc:
    case emr::Chord:
    case emr::Pie: {
        const QRectF box = readRect(r);
        QPointF start = readPoint(r, false), end = readPoint(r, false);
        // The canvas is given the ends in counter-clockwise order; a clockwise arc covers the same
        // stretch once its ends are swapped.
        if (!m_sel.counterClockwise)
            std::swap(start, end);
        const double a[] = {GX(box.left()), GY(box.top()), GX(box.right()), GY(box.bottom()),
                            GX(start.x()),  GY(start.y()), GX(end.x()),     GY(end.y())};
        m_canvas.CurrentNode = nullptr;
        if (type == emr::Arc)
            m_canvas.Arc(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        else
            m_canvas.Pie(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        // Cleared above, the node is still null if the canvas added no arc. The test keeps the
        // paint calls from restyling an earlier element.
        if (m_canvas.CurrentNode)
            type == emr::Arc ? pStroke() : pFillAndStroke();
        return;
    }
    case emr::ArcTo: {
        const QRectF box = readRect(r);
        const QPointF start = readPoint(r, false), end = readPoint(r, false);
        // The ends are not swapped here, since the direction is passed along. The path is built in
        // logical coordinates, and figure maps it.
        figure(EmfArcPath(type, box.normalized(), start, end, !m_sel.counterClockwise, m_sel.pos));
        return;
    }
    case emr::AngleArc:
        figure(EmfAngleArcPath(r, m_sel.pos));
        return;
    case emr::PolyDraw:
    case emr::PolyDraw16:
        figure(EmfPolyDrawPath(r, type == emr::PolyDraw16, m_sel.pos));
        return;
    case emr::BeginPath:
        m_inPath = true;
        m_path.clear();
        return;
    case emr::FillPath:
    case emr::StrokePath:
    case emr::StrokeAndFillPath: {
        // Painting uses the path up, so a second paint record without a new path draws nothing.
        if (m_path.isEmpty())
            return;
        m_canvas.Path(m_path.trimmed(), m_sel.evenOdd);
        m_path.clear();
        if (type == emr::StrokePath)
            pStroke();
        else if (type == emr::StrokeAndFillPath)
            pFillAndStroke();
        else if (m_nullBrush)
            m_canvas.CurrentNode->setAttribute("fill", "none");
        else {
            m_canvas.Fill();
            m_canvas.CurrentNode->setAttribute("stroke", "none");
        }
        return;
    }
    case emr::SelectClipPath:
    case emr::AbortPath:
        m_path.clear();
        return;
    default:
        return;
    }
}

// Collects path data in m_path while a path is open. Each piece starts with a space, which is
// trimmed off the front when the path is drawn.
void TEMWParser::pathRecord(quint32 type, TLeReader &r)
{
    auto at = [](const QPointF &p) { return TSVGCanvas::Number(p.x()) + ',' + TSVGCanvas::Number(p.y()); };
    // Path data must begin with a move, so a path that opens with a line or curve starts at the
    // current position.
    auto begin = [&] {
        if (m_path.isEmpty())
            m_path = " M" + at(QPointF(GX(m_sel.pos.x()), GY(m_sel.pos.y())));
    };
    switch (type) {
    case emr::MoveToEx:
        m_sel.pos = readPoint(r, false);
        m_path += " M" + at(QPointF(GX(m_sel.pos.x()), GY(m_sel.pos.y())));
        return;
    case emr::LineTo:
        begin();
        m_sel.pos = readPoint(r, false);
        m_path += " L" + at(QPointF(GX(m_sel.pos.x()), GY(m_sel.pos.y())));
        return;
    case emr::PolylineTo:
    case emr::PolylineTo16:
    case emr::PolyBezierTo:
    case emr::PolyBezierTo16: {
        const bool small = type == emr::PolylineTo16 || type == emr::PolyBezierTo16;
        const bool curve = type == emr::PolyBezierTo || type == emr::PolyBezierTo16;
        const QList<QPointF> list = points(r, small);
        // Must run before m_sel.pos changes, since it writes the old position as the start.
        begin();
        // A curve takes one C for three points: of six points, 0 and 3 get the letter and the
        // others only a space.
        for (qsizetype i = 0; i < list.size(); ++i)
            m_path += QByteArray(curve ? (i % 3 == 0 ? " C" : " ") : " L") + at(list[i]);
        if (!list.isEmpty())
            m_sel.pos = list.last();
        return;
    }
    case emr::Polyline:
    case emr::Polyline16:
    case emr::Polygon:
    case emr::Polygon16: {
        const QList<QPointF> list = points(r, type == emr::Polyline16 || type == emr::Polygon16);
        for (qsizetype i = 0; i < list.size(); ++i)
            m_path += (i == 0 ? " M" : " L") + at(list[i]);
        if (!list.isEmpty() && (type == emr::Polygon || type == emr::Polygon16))
            m_path += " Z";
        return;
    }
    case emr::Rectangle: {
        const QRectF b = readRect(r);
        m_path += " M" + at(QPointF(GX(b.left()), GY(b.top()))) + " L" +
                  at(QPointF(GX(b.right()), GY(b.top()))) + " L" +
                  at(QPointF(GX(b.right()), GY(b.bottom()))) + " L" +
                  at(QPointF(GX(b.left()), GY(b.bottom()))) + " Z";
        return;
    }
    case emr::CloseFigure:
        m_path += " Z";
        return;
    case emr::ArcTo:
    case emr::AngleArc:
    case emr::PolyDraw:
    case emr::PolyDraw16:
        // shape builds these through figure, which sees m_inPath still set and adds them to
        // m_path.
        shape(type, r);
        return;
    case emr::EndPath:
        // Keeps m_path, because the record that fills or strokes it comes afterwards.
        m_inPath = false;
        return;
    case emr::FillPath:
    case emr::StrokePath:
    case emr::StrokeAndFillPath:
    case emr::AbortPath:
    case emr::SelectClipPath:
        // Such a record ends an open path as well as using it; the flag is cleared first so that
        // the records after it draw again.
        m_inPath = false;
        shape(type, r);
        return;
    case emr::BeginPath:
        m_path.clear();
        return;
    default:
        return;
    }
}

namespace
{
// SVG path data of a path; continues leaves out a first move to `from` (where the open path
// already stands).
QByteArray svgPathData(const QPainterPath &path, bool continues, const QPointF &from = QPointF())
{
    QByteArray d;
    const auto at = [](const QPointF &p) {
        return TSVGCanvas::Number(p.x()) + ',' + TSVGCanvas::Number(p.y());
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!(continues && i == 0 && QPointF(e) == from))
                d += " M" + at(e);
        } else if (e.isLineTo()) {
            d += " L" + at(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // QPainterPath stores a curve as three elements, the first control point and two data
            // elements. All three are written here, and the loop skips the two already used.
            d += " C" + at(e) + ' ' + at(path.elementAt(i + 1)) + ' ' + at(path.elementAt(i + 2));
            i += 2;
        }
    }
    return d;
}
} // namespace

// Takes a path in logical coordinates, moves the current position to its end, and adds it to the
// open path or else draws it as an outline.
void TEMWParser::figure(const QPainterPath &logical)
{
    const QPainterPath mapped = world().map(logical);
    // Taken before the next line moves m_sel.pos, as it says where the open path stands now.
    const QPointF from = world().map(m_sel.pos);
    m_sel.pos = logical.currentPosition();
    if (m_inPath) {
        // With m_path empty, the first move is written in any case, since nothing before it sets a
        // start.
        m_path += svgPathData(mapped, !m_path.isEmpty(), from);
        return;
    }
    const QByteArray d = svgPathData(mapped, false).trimmed();
    if (d.isEmpty())
        return;
    m_canvas.Path(d, m_sel.evenOdd);
    pStroke();
}

void TEMWParser::setClip(const std::optional<QPainterPath> &clip)
{
    if (clip == m_sel.clip)
        return;
    m_sel.clip = clip;
    // A clip that leaves nothing still clips: an empty path would end the clipping.
    QByteArray d = clip ? svgPathData(*clip, false).trimmed() : QByteArray();
    // A single move encloses no area, so the canvas gets a clip that hides what follows.
    if (clip && d.isEmpty())
        d = "M0,0";
    m_canvas.SetClip(d, clip && clip->fillRule() == Qt::OddEvenFill);
}

void TEMWParser::clipRecord(quint32 type, TLeReader &r)
{
    switch (type) {
    case emr::IntersectClipRect:
    case emr::ExcludeClipRect: {
        QPainterPath box;
        // The clip is kept in mapped coordinates, so a later change of transform leaves it where
        // it is.
        box.addPolygon(world().map(QPolygonF(readRect(r).normalized())));
        // 1 intersects the clip with the box, 4 cuts the box out of it.
        setClip(CombineEmfClip(m_sel.clip, box, type == emr::IntersectClipRect ? 1 : 4));
        return;
    }
    case emr::OffsetClipRgn:
        if (m_sel.clip)
            setClip(m_sel.clip->translated(readPoint(r, false)));
        return;
    case emr::ExtSelectClipRgn: {
        const quint32 size = r.u32(), mode = r.u32();
        // Without region data, mode 5 (copy) removes the clip; other modes change nothing.
        if (size == 0) {
            if (mode == 5)
                setClip(std::nullopt);
            return;
        }
        // Regions are recorded in device units, so unlike the rectangles above this one is not
        // mapped.
        setClip(CombineEmfClip(m_sel.clip, ReadEmfRegion(r, size), int(mode)));
        return;
    }
    default:
        return;
    }
}

void TEMWParser::text(TLeReader &r, bool wide)
{
    r.skip(16);
    r.u32();
    r.f32();
    r.f32();
    const QPointF ref = readPoint(r, false);
    const quint32 chars = r.u32(), offString = r.u32(), options = r.u32();
    const QRectF box = readRect(r);
    // The string's offset counts from the start of the record, including 8 bytes of type and size
    // that the reader's data lacks. An offset of 76 is thus 68 in the data, and one below 8 would
    // be negative.
    if (chars == 0 || offString < 8)
        return;
    // Option 2 asks for an opaque background: the box is filled first so that it lies under the
    // text, then the text colour is put back for the letters.
    if ((options & 2) && !m_inPath && box.isValid()) {
        passFill(m_sel.bkColor);
        m_canvas.Rectangle(GX(box.left()), GY(box.top()), GX(box.right()), GY(box.bottom()));
        m_canvas.Fill();
        m_canvas.CurrentNode->setAttribute("stroke", "none");
        passFill(m_sel.textColor);
    }
    r.seek(qsizetype(offString) - 8);
    QString text;
    if (wide) {
        r.need(chars, 2);
        text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.here()), qsizetype(chars));
    } else {
        r.need(chars, 1);
        text = DecodeCodePage(QByteArrayView(r.here(), qsizetype(chars)), 1252);
    }
    setCurFont();
    // For top alignment the whole font height serves as the distance down to the baseline; for
    // bottom and baseline, y is the baseline itself.
    const double ascent = m_sel.vert == 2 ? 0 : std::abs(m_font.height * m_sel.yScale);
    const QByteArray anchor = m_sel.hor == 1 ? "middle" : m_sel.hor == 2 ? "end" : "";
    // The escapement is in tenths of a degree: 900 turns the text by 90 degrees.
    m_canvas.TextOut(text, GX(ref.x()), GY(ref.y()), m_font.escapement / 10.0, ascent, anchor);
}

void TEMWParser::picture(const TEmfRecord &rec, TLeReader &r)
{
    r.skip(16);
    QRectF dest;
    QRect source;
    quint32 extra = 0;
    if (rec.type == emr::StretchDIBits || rec.type == emr::SetDIBitsToDevice) {
        const QPointF at = readPoint(r, false);
        const int xs = r.i32(), ys = r.i32(), cxs = r.i32(), cys = r.i32();
        source = QRect(xs, ys, cxs, cys);
        r.skip(20);
        if (rec.type == emr::StretchDIBits) {
            r.u32();
            const double cx = r.i32(), cy = r.i32();
            dest = QRectF(at, QSizeF(cx, cy));
        } else {
            // This kind stores no target size; the picture is drawn at the size of its source
            // part.
            dest = QRectF(at, QSizeF(cxs, cys));
        }
    } else {
        const double x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
        dest = QRectF(x, y, cx, cy);
        // For TransparentBlt this field is the colour to be left out; for the other kinds it goes
        // unused.
        extra = r.u32();
    }
    const QRectF mapped(QPointF(GX(dest.left()), GY(dest.top())),
                        QPointF(GX(dest.right()), GY(dest.bottom())));
    // A BitBlt without a picture fills its area with the brush; other kinds without one draw
    // nothing.
    if (rec.image.isNull()) {
        if (rec.type != emr::BitBlt)
            return;
        const bool wasInText = m_inText;
        // Puts the brush colour in place as the fill. The mode is entered again afterwards, since
        // Execute does not leave it for a BitBlt.
        if (wasInText)
            setInText(false);
        m_canvas.Rectangle(mapped.left(), mapped.top(), mapped.right(), mapped.bottom());
        m_canvas.Fill();
        m_canvas.CurrentNode->setAttribute("stroke", "none");
        if (wasInText)
            setInText(true);
        return;
    }
    QImage image = rec.image;
    // Crops only to a part that lies wholly inside the picture; otherwise the whole picture is
    // drawn into the target.
    if (!source.isEmpty() && image.rect().contains(source) && source != image.rect())
        image = image.copy(source);
    if (rec.type == emr::TransparentBlt)
        image = WithoutKeyColour(image, ColorRefToColor(extra).rgb());
    m_canvas.ShowImage(image, mapped.left(), mapped.top(), mapped.width(), mapped.height());
}
