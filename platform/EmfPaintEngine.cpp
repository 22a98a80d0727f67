#include "platform/EmfPaintEngine.h"

#include "platform/FontAdvances.h"

#include "platform/EmfPaintDevice.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr int kTransparent = 1, kOpaque = 2;
constexpr int kAlternate = 1, kWinding = 2;
constexpr quint32 kRgnCopy = 5;

quint32 PenStyleOf(Qt::PenStyle style)
{
    switch (style) {
    case Qt::NoPen:
        return 5;
    case Qt::DashLine:
        return 1;
    case Qt::DotLine:
        return 2;
    case Qt::DashDotLine:
        return 3;
    case Qt::DashDotDotLine:
        return 4;
    default:
        return 0;
    }
}

QColor SolidColourOf(const QBrush &brush)
{
    if (const QGradient *g = brush.gradient(); g && !g->stops().isEmpty())
        return g->stops().at(g->stops().size() / 2).second;
    return brush.color();
}

QByteArray Utf16Padded(const QString &text)
{
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    while (bytes.size() % 4)
        bytes.append('\0');
    return bytes;
}

} // namespace

TEmfPaintEngine::TEmfPaintEngine(TEmfPaintDevice *device) : QPaintEngine(AllFeatures), m_device(device) {}

bool TEmfPaintEngine::begin(QPaintDevice *)
{
    const TReferenceDevice &ref = m_device->reference();
    metafile = TMetafile();
    metafile.exactBounds = true;
    metafile.deviceSize = ref.pageSize;
    metafile.deviceMicrometres = QSize(qRound(ref.pageSize.width() * 25400.0 / ref.dpiX),
                                       qRound(ref.pageSize.height() * 25400.0 / ref.dpiY));
    const QSize size = m_device->size();
    metafile.frame = QRect(QPoint(0, 0), QPoint(qRound(size.width() * 2540.0 / ref.dpiX),
                                                qRound(size.height() * 2540.0 / ref.dpiY)));
    m_bounds = QRect();
    for (int &h : m_objectHandle)
        h = 0;
    m_fillMode = m_bkMode = 0;
    m_bkColor = m_textColor = 0xFFFFFFFF;
    TLeWriter w;
    w.u32(24); // baseline, left
    add(emr::SetTextAlign, w.bytes);
    TLeWriter s;
    s.u32(4); // halftone stretching
    add(emr::SetStretchBltMode, s.bytes);
    setActive(true);
    return true;
}

bool TEmfPaintEngine::end()
{
    metafile.bounds = m_bounds;
    setActive(false);
    return true;
}

void TEmfPaintEngine::add(quint32 type, const QByteArray &data, const QRect &bounds, const QImage &image)
{
    add(TEmfRecord{type, data, image, bounds});
}

void TEmfPaintEngine::add(TEmfRecord rec)
{
    if (!rec.bounds.isNull())
        m_bounds = m_bounds.isNull() ? rec.bounds : m_bounds.united(rec.bounds);
    metafile.records.append(std::move(rec));
}

void TEmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen)
        m_pen = state.pen();
    if (flags & DirtyBrush)
        m_brush = state.brush();
    if (flags & DirtyFont)
        m_font = state.font();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    if (flags & DirtyBackgroundMode)
        m_bgMode = state.backgroundMode();
    if (flags & DirtyBackground)
        m_bgBrush = state.backgroundBrush();
    if (flags & DirtyOpacity)
        m_opacity = state.opacity();
    if (flags & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
        writeClip();
}

void TEmfPaintEngine::writeClip()
{
    TLeWriter w;
    QPainter *p = painter();
    if (!p || !p->hasClipping()) {
        w.u32(0);
        w.u32(kRgnCopy);
        add(emr::ExtSelectClipRgn, w.bytes);
        return;
    }
    const QPainterPath clip = p->combinedTransform().map(p->clipPath());
    const QRegion region(clip.toFillPolygon().toPolygon(), clip.fillRule());
    const QRect b = region.boundingRect();
    w.u32(quint32(32 + 16 * region.rectCount()));
    w.u32(kRgnCopy);
    w.u32(32);
    w.u32(1);
    w.u32(quint32(region.rectCount()));
    w.u32(quint32(16 * region.rectCount()));
    w.i32(b.left());
    w.i32(b.top());
    w.i32(b.right() + 1);
    w.i32(b.bottom() + 1);
    for (const QRect &r : region) {
        w.i32(r.left());
        w.i32(r.top());
        w.i32(r.right() + 1);
        w.i32(r.bottom() + 1);
    }
    add(emr::ExtSelectClipRgn, w.bytes);
}

void TEmfPaintEngine::selectObject(Slot slot, quint32 createType, const QByteArray &create)
{
    if (m_objectHandle[slot] && m_currentObject[slot] == create)
        return;
    const int base = 1 + 2 * int(slot);
    const int old = m_objectHandle[slot];
    const int handle = old == base ? base + 1 : base;
    TLeWriter c;
    c.u32(quint32(handle));
    c.bytes += create;
    add(createType, c.bytes);
    TLeWriter s;
    s.u32(quint32(handle));
    add(emr::SelectObject, s.bytes);
    if (old) {
        TLeWriter d;
        d.u32(quint32(old));
        add(emr::DeleteObject, d.bytes);
    }
    m_objectHandle[slot] = handle;
    m_currentObject[slot] = create;
}

void TEmfPaintEngine::ensurePen()
{
    TLeWriter w;
    const quint32 color = ColorToColorRef(SolidColourOf(m_pen.brush()));
    const quint32 style = PenStyleOf(m_pen.style());
    const double width =
        m_pen.isCosmetic() ? m_pen.widthF() : m_pen.widthF() * std::sqrt(std::abs(m_transform.determinant()));
    if (m_pen.widthF() <= 0 || m_pen.style() == Qt::NoPen || width < 1.5) {
        w.u32(style);
        w.i32(m_pen.widthF() <= 0 ? 0 : 1);
        w.i32(0);
        w.u32(color);
        selectObject(PenSlot, emr::CreatePen, w.bytes);
        return;
    }
    quint32 geometric = 0x10000 | style;
    geometric |= m_pen.capStyle() == Qt::FlatCap ? 0x200 : m_pen.capStyle() == Qt::SquareCap ? 0x100 : 0;
    geometric |= m_pen.joinStyle() == Qt::BevelJoin   ? 0x1000
                 : m_pen.joinStyle() == Qt::RoundJoin ? 0
                                                      : 0x2000;
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.u32(geometric);
    w.u32(quint32(qRound(width)));
    w.u32(0); // solid brush
    w.u32(color);
    w.u32(0);
    w.u32(0);
    selectObject(PenSlot, emr::ExtCreatePen, w.bytes);
}

void TEmfPaintEngine::ensureBrush()
{
    TLeWriter w;
    const QColor c = SolidColourOf(m_brush);
    const bool none = m_brush.style() == Qt::NoBrush || c.alpha() == 0;
    w.u32(none ? 1 : 0);
    w.u32(none ? 0 : ColorToColorRef(c));
    w.u32(0);
    selectObject(BrushSlot, emr::CreateBrushIndirect, w.bytes);
}

void TEmfPaintEngine::ensureFillMode(Qt::FillRule rule)
{
    const int mode = rule == Qt::WindingFill ? kWinding : kAlternate;
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    TLeWriter w;
    w.u32(quint32(mode));
    add(emr::SetPolyFillMode, w.bytes);
}

QPoint TEmfPaintEngine::map(const QPointF &p) const
{
    return m_transform.map(p).toPoint();
}

bool TEmfPaintEngine::axisAligned() const
{
    return m_transform.type() <= QTransform::TxScale;
}

double TEmfPaintEngine::penReach() const
{
    if (m_pen.style() == Qt::NoPen)
        return 0;
    const double w =
        m_pen.isCosmetic() ? m_pen.widthF() : m_pen.widthF() * std::sqrt(std::abs(m_transform.determinant()));
    return std::max(1.0, w / 2 + 1);
}

QRect TEmfPaintEngine::boundsOf(const QList<QPoint> &points) const
{
    if (points.isEmpty())
        return QRect();
    int l = points[0].x(), r = l, t = points[0].y(), b = t;
    for (const QPoint &p : points) {
        l = std::min(l, p.x());
        r = std::max(r, p.x());
        t = std::min(t, p.y());
        b = std::max(b, p.y());
    }
    const int reach = int(std::ceil(penReach()));
    return QRect(QPoint(l - reach, t - reach), QPoint(r + reach, b + reach));
}

void TEmfPaintEngine::poly(quint32 type, const QList<QPoint> &points)
{
    const QRect bounds = boundsOf(points);
    TLeWriter w;
    w.rect(bounds);
    w.u32(quint32(points.size()));
    for (const QPoint &p : points) {
        w.i32(p.x());
        w.i32(p.y());
    }
    add(type, w.bytes, bounds);
}

void TEmfPaintEngine::drawRects(const QRectF *rects, int rectCount)
{
    if (!axisAligned()) {
        for (int i = 0; i < rectCount; ++i) {
            const QPointF corners[4] = {rects[i].topLeft(), rects[i].topRight(), rects[i].bottomRight(),
                                        rects[i].bottomLeft()};
            drawPolygon(corners, 4, ConvexMode);
        }
        return;
    }
    ensurePen();
    ensureBrush();
    for (int i = 0; i < rectCount; ++i) {
        const QRect box = m_transform.mapRect(rects[i]).toRect();
        TLeWriter w;
        w.i32(box.left());
        w.i32(box.top());
        w.i32(box.left() + box.width());
        w.i32(box.top() + box.height());
        add(emr::Rectangle, w.bytes, boundsOf({box.topLeft(), box.bottomRight() + QPoint(1, 1)}));
    }
}

void TEmfPaintEngine::drawLines(const QLineF *lines, int lineCount)
{
    ensurePen();
    for (int i = 0; i < lineCount; ++i)
        poly(emr::Polyline, {map(lines[i].p1()), map(lines[i].p2())});
}

void TEmfPaintEngine::drawEllipse(const QRectF &rect)
{
    if (!axisAligned()) {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
        return;
    }
    ensurePen();
    ensureBrush();
    const QRect box = m_transform.mapRect(rect).toRect();
    TLeWriter w;
    w.i32(box.left());
    w.i32(box.top());
    w.i32(box.left() + box.width());
    w.i32(box.top() + box.height());
    add(emr::Ellipse, w.bytes, boundsOf({box.topLeft(), box.bottomRight() + QPoint(1, 1)}));
}

void TEmfPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    QList<QPoint> mapped;
    mapped.reserve(pointCount);
    for (int i = 0; i < pointCount; ++i)
        mapped.append(map(points[i]));
    ensurePen();
    if (mode == PolylineMode) {
        poly(emr::Polyline, mapped);
        return;
    }
    ensureBrush();
    ensureFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    poly(emr::Polygon, mapped);
}

void TEmfPaintEngine::drawPath(const QPainterPath &path)
{
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if (path.isEmpty() || (!fill && !stroke))
        return;
    writePath(path, fill, stroke);
}

void TEmfPaintEngine::writePath(const QPainterPath &path, bool fill, bool stroke)
{
    ensurePen();
    ensureBrush();
    ensureFillMode(path.fillRule());
    add(emr::BeginPath, {});
    QList<QPoint> all;
    QList<QPoint> run;
    quint32 runType = 0;
    QPoint start;
    const auto flush = [&]() {
        if (!run.isEmpty())
            poly(runType, run);
        run.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPoint p = map(QPointF(e.x, e.y));
        all.append(p);
        if (e.isMoveTo()) {
            flush();
            if (i > 1 && all.at(all.size() - 2) == start)
                add(emr::CloseFigure, {});
            TLeWriter w;
            w.i32(p.x());
            w.i32(p.y());
            add(emr::MoveToEx, w.bytes);
            start = p;
            continue;
        }
        const quint32 type = e.isLineTo() ? emr::PolylineTo : emr::PolyBezierTo;
        if (type != runType)
            flush();
        runType = type;
        run.append(p);
    }
    flush();
    if (path.elementCount() > 1 && all.last() == start)
        add(emr::CloseFigure, {});
    add(emr::EndPath, {});
    const QRect bounds = boundsOf(all);
    TLeWriter w;
    w.rect(bounds);
    add(fill && stroke ? emr::StrokeAndFillPath : fill ? emr::FillPath : emr::StrokePath, w.bytes, bounds);
}

QImage TEmfPaintEngine::atDrawnSize(const QImage &image, QSize drawn, bool smooth)
{
    const QSize size(std::clamp(drawn.width(), 1, image.width()),
                     std::clamp(drawn.height(), 1, image.height()));
    if (size == image.size())
        return image;
    const auto key = std::make_tuple(image.cacheKey(), size.width(), size.height(), smooth);
    auto it = m_drawnPictures.find(key);
    if (it == m_drawnPictures.end())
        it = m_drawnPictures
                 .emplace(key, image.scaled(size, Qt::IgnoreAspectRatio,
                                            smooth ? Qt::SmoothTransformation : Qt::FastTransformation))
                 .first;
    return it->second;
}

void TEmfPaintEngine::blit(quint32 type, const QRectF &r, const QImage &drawnImage, quint32 rasterOrBlend,
                           bool mapped)
{
    const QRect dest = (mapped ? r : m_transform.mapRect(r)).toRect();
    const QRect bounds(dest.topLeft(), dest.size().expandedTo(QSize(1, 1)));
    // A picture is kept at most at the size it is drawn, once for each picture and size: a
    // chart draws its frame picture into every frame. Key colours and masks keep their exact
    // pixels; other pictures are scaled smoothly.
    const bool smooth = type == emr::AlphaBlend || (type == emr::StretchDIBits && rasterOrBlend == kSrcCopy);
    const QImage image = atDrawnSize(drawnImage, dest.size(), smooth);
    if (type == emr::StretchDIBits) {
        add(StretchDibRecord(dest, bounds, image, rasterOrBlend));
        return;
    }
    TLeWriter w;
    w.rect(bounds);
    w.i32(dest.left());
    w.i32(dest.top());
    w.i32(dest.width());
    w.i32(dest.height());
    w.u32(rasterOrBlend);
    w.i32(0);
    w.i32(0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        w.f32(f);
    w.u32(0);
    w.u32(0);
    for (int i = 0; i < 4; ++i)
        w.u32(0);
    w.i32(image.width());
    w.i32(image.height());
    add(type, w.bytes, bounds, image);
}

void TEmfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr,
                                Qt::ImageConversionFlags)
{
    if (image.isNull())
        return;
    const QImage source = sr.toRect() == image.rect() ? image : image.copy(sr.toRect());
    if (source.hasAlphaChannel() || m_opacity < 1.0) {
        const quint32 blend = 0x01000000u | (quint32(qBound(0, qRound(m_opacity * 255), 255)) << 16);
        blit(emr::AlphaBlend, r, source, blend);
    } else {
        blit(emr::StretchDIBits, r, source, kSrcCopy);
    }
}

void TEmfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void TEmfPaintEngine::drawKeyedImage(const QRectF &deviceRect, const QImage &image, QRgb key)
{
    blit(emr::TransparentBlt, deviceRect, image, ColorToColorRef(QColor(key)), true);
}

void TEmfPaintEngine::ensureFont(const QFont &font)
{
    const double scaleY = std::hypot(m_transform.m21(), m_transform.m22());
    const double angle = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
    const double em =
        font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_device->logicalDpiY() / 72.0;
    TLeWriter w;
    w.i32(-qMax(1, qRound(em * scaleY)));
    w.i32(0);
    const int escapement = qRound(-angle * 10);
    w.i32(escapement);
    w.i32(escapement);
    w.i32(qBound(1, int(font.weight()), 1000));
    w.u8(font.italic() ? 1 : 0);
    w.u8(font.underline() ? 1 : 0);
    w.u8(font.strikeOut() ? 1 : 0);
    w.u8(1); // default character set: the text is Unicode
    w.u8(0);
    w.u8(0);
    w.u8(4); // antialiased
    w.u8(0);
    QString face = font.family().left(31);
    QByteArray faceBytes(reinterpret_cast<const char *>(face.utf16()), face.size() * 2);
    faceBytes.resize(64, '\0');
    w.bytes += faceBytes;
    w.bytes.resize(320, '\0'); // the rest of the panose form, unused
    selectObject(FontSlot, emr::ExtCreateFontIndirectW, w.bytes);
}

void TEmfPaintEngine::ensureTextState()
{
    const int mode = m_bgMode == Qt::OpaqueMode ? kOpaque : kTransparent;
    if (mode != m_bkMode) {
        m_bkMode = mode;
        TLeWriter w;
        w.u32(quint32(mode));
        add(emr::SetBkMode, w.bytes);
    }
    const quint32 bk = ColorToColorRef(m_bgBrush.color());
    if (mode == kOpaque && bk != m_bkColor) {
        m_bkColor = bk;
        TLeWriter w;
        w.u32(bk);
        add(emr::SetBkColor, w.bytes);
    }
    const quint32 text = ColorToColorRef(SolidColourOf(m_pen.brush()));
    if (text != m_textColor) {
        m_textColor = text;
        TLeWriter w;
        w.u32(text);
        add(emr::SetTextColor, w.bytes);
    }
}

void TEmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    drawPlainText(p, textItem.text(), textItem.font(), textItem.width());
}

void TEmfPaintEngine::drawPlainText(const QPointF &p, const QString &text, const QFont &font,
                                    double shapedWidth)
{
    if (text.isEmpty())
        return;
    ensureFont(font);
    ensureTextState();
    const std::shared_ptr<TFontAdvances> advances = TFontAdvances::For(font, m_device);
    const QFontMetricsF &metrics = advances->Metrics();
    const double scaleX = std::hypot(m_transform.m11(), m_transform.m12());
    QList<qint32> dx(text.size(), 0);
    // Each character's end position: from the characters' own advances when they add up to the
    // shaped width (no kerning or joining), else from the text shaped once as a line. So the
    // advances always sum to the whole width, in time linear in the text.
    std::vector<double> ends;
    const bool additive =
        advances->Ends(text, ends) && (shapedWidth < 0 || std::abs(ends.back() - shapedWidth) <= 0.5);
    std::optional<QTextLayout> layout;
    QTextLine line;
    if (!additive) {
        layout.emplace(text, font, m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        line = layout->createLine();
        layout->endLayout();
    }
    int previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate() && i > 0)
            continue;
        const qsizetype end = i + (text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
        const double x = additive         ? ends[size_t(end)]
                         : line.isValid() ? line.cursorToX(int(end))
                                          : metrics.horizontalAdvance(text.left(end));
        // Text recorded at an absurd scale keeps its advances within what the record's ints hold.
        const double scaled = x * scaleX;
        const int position = std::isfinite(scaled) ? int(std::lround(std::clamp(scaled, -1.0e9, 1.0e9))) : previous;
        dx[i] = position - previous;
        previous = position;
    }
    const double width = additive         ? ends.back()
                         : line.isValid() ? line.naturalTextWidth()
                                          : metrics.horizontalAdvance(text);
    const QPolygonF boxF = m_transform.map(
        QPolygonF(QRectF(p.x(), p.y() - metrics.ascent(), width, metrics.ascent() + metrics.descent())));
    // Text whose box lies beyond the coordinates a record holds is left out, as when it is played.
    const QRectF reach = boxF.boundingRect();
    constexpr double kFarthest = 1.0e9;
    if (!(std::abs(reach.left()) < kFarthest && std::abs(reach.right()) < kFarthest &&
          std::abs(reach.top()) < kFarthest && std::abs(reach.bottom()) < kFarthest))
        return;
    const QPoint ref = map(p);
    const QPolygon box = boxF.toPolygon();
    const QRect bounds = box.boundingRect().adjusted(-1, -1, 1, 1);
    TLeWriter w;
    w.rect(bounds);
    w.u32(1); // compatible graphics mode
    w.f32(0);
    w.f32(0);
    w.i32(ref.x());
    w.i32(ref.y());
    w.u32(quint32(text.size()));
    const QByteArray chars = Utf16Padded(text);
    const quint32 offString = 8 + 68;
    w.u32(offString);
    w.u32(0); // options
    w.rect(QRect(QPoint(0, 0), QPoint(-1, -1)));
    w.u32(offString + quint32(chars.size()));
    w.bytes += chars;
    for (qint32 d : dx)
        w.i32(d);
    add(emr::ExtTextOutW, w.bytes, bounds);
}
