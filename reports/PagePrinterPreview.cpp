// The page printer's preview: screen sizes of the zoomed sheet, zoom to width, height and page,
// scroll ranges, and painting the sheet with its shadow, the page and the dotted margins.
#include "reports/PagePrinterPreview.h"

#include "platform/MetafilePlayer.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace
{
// Rounds to the nearest integer, with halves going to the even one in the default rounding mode:
// 2.5 gives 2 and 3.5 gives 4. The clamp keeps huge values within int before the conversion.
int PagePrinterPreviewRoundHalfEven(double value)
{
    return int(std::clamp(std::nearbyint(value), -1e9, 1e9));
}

double ScreenDpi(const QWidget *widget, bool across)
{
    // The result is used as a divisor, so a screen that reports no resolution counts as 96 dpi.
    const double dpi = across ? widget->logicalDpiX() : widget->logicalDpiY();
    return dpi > 0 ? dpi : 96;
}
} // namespace

// Finds the largest whole percentage at which the sheet, its shadow on both sides and a one-pixel
// edge fit. With client 1000, scroll bar 16, shadow 5, scale factor 6.25 and 5100 page pixels, the
// room is 972 and the zoom 119.1, cut to 119. Truncating, not rounding up, keeps the sheet inside
// the room.
int ZoomForClientExtent(int client, int scrollBar, int shadowOffset, double scaleFactor, int pagePixels)
{
    const qint64 room = qint64(client) - scrollBar - 2 * (qint64(shadowOffset) + 1);
    // No page size or no room gives the smallest zoom, which also avoids dividing by zero.
    if (pagePixels <= 0 || room <= 0)
        return 1;
    const double zoom = std::trunc(100.0 * double(room) * scaleFactor / pagePixels);
    return int(std::clamp(zoom, 1.0, double(MaxZoomPercent)));
}

TPreviewBox::TPreviewBox(TPagePrinter &owner) : QWidget(&owner), m_owner(owner)
{
    setObjectName(QStringLiteral("_PreviewBox"));
    // Tells Qt not to erase the background first, so PaintPreview has to cover the whole exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_owner.PaintPreview(painter, event->rect());
}

void FillGradient(QPainter &painter, const QRect &rect, const QColor &begin, const QColor &end,
                  TGradientOrientation orientation, const QRect &visible)
{
    const bool vertical = orientation == goVertical;
    // n is the number of steps between the first and last stripe and also the divisor of the
    // blend, hence the early return at zero.
    const int n = (vertical ? rect.height() : rect.width()) - 1;
    if (n <= 0)
        return;
    int from = 0, to = n;
    // A null rectangle, the default argument, means that all stripes are painted.
    if (!visible.isNull()) {
        from = std::max(0, vertical ? visible.top() - rect.top() : visible.left() - rect.left());
        to = std::min(n, vertical ? visible.bottom() - rect.top() : visible.right() - rect.left());
    }
    for (int i = from; i <= to; ++i) {
        // Weighted mean in integers: with n = 4, going from 0 to 100, stripe 1 gets (3 * 0 + 1 *
        // 100) / 4 = 25. Stripe 0 is exactly the begin colour and stripe n the end colour.
        auto part = [&](int b, int e) { return ((n - i) * b + i * e) / n; };
        const QColor colour(part(begin.red(), end.red()), part(begin.green(), end.green()),
                            part(begin.blue(), end.blue()));
        if (orientation == goVertical)
            painter.fillRect(QRect(rect.left(), rect.top() + i, rect.width(), 1), colour);
        else
            painter.fillRect(QRect(rect.left() + i, rect.top(), 1, rect.height()), colour);
    }
}

QWidget *TPagePrinter::PreviewBox() const
{
    return m_box;
}

int TPagePrinter::MeasureUnitsToScreenPixels(double length, bool across) const
{
    return PagePrinterPreviewRoundHalfEven(Inches(length) * ScreenDpi(m_box, across));
}

int TPagePrinter::ScaleValue(double length, bool across) const
{
    // Rounds twice, first to unzoomed screen pixels and then after the zoom. A quarter inch at 96
    // dpi is 24 pixels, and 36 at 150 percent.
    return PagePrinterPreviewRoundHalfEven(double(MeasureUnitsToScreenPixels(length, across)) * m_zoomPercent / 100.0);
}

// Printer pixels per screen pixel, for example 600 / 96 = 6.25. It is 1 when the reference device
// has no resolution, so callers can divide by it.
double TPagePrinter::GetScaleFactor(bool across) const
{
    const int printer = across ? Reference().dpiX : Reference().dpiY;
    if (printer <= 0)
        return 1;
    return printer / ScreenDpi(m_box, across);
}

int TPagePrinter::GetPreviewPagePixels(bool across) const
{
    const TReferenceDevice &d = Reference();
    const int p = across ? d.pageSize.width() : d.pageSize.height();
    // Without a page size from the device the preview assumes A4 in millimetres or Letter in
    // inches, so there is still a sheet to show.
    if (p <= 0) {
        const bool mm = m_measureUnit == muMillimeters;
        const double paper = across ? (mm ? 210 : 8.5) : (mm ? 297 : 11);
        return PagePrinterPreviewRoundHalfEven(MeasureUnitsToScreenPixels(paper, across) * double(m_zoomPercent) / 100.0);
    }
    // 5100 printer pixels at scale factor 6.25 and 50 percent zoom give 408 screen pixels.
    return PagePrinterPreviewRoundHalfEven(double(p) * m_zoomPercent / GetScaleFactor(across) / 100.0);
}

void TPagePrinter::SetZoomPercent(int percent)
{
    m_zoomPercent = std::clamp(percent, 0, MaxZoomPercent);
    // The box size depends on the zoom, so it is brought up to date before the repaint is asked
    // for.
    UpdatePagePreviewSize();
    Invalidate();
}

void TPagePrinter::ZoomToWidth()
{
    // A visible scroll bar is already missing from the viewport width. A hidden one may appear
    // after zooming, so its width is set aside.
    const int bar = verticalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetZoomPercent(ZoomForClientExtent(viewport()->width(), bar, m_shadowOffset, GetScaleFactor(true),
                                       MeasureUnitsToPixelsH(GetPhysicalPageWidth())));
}

void TPagePrinter::ZoomToHeight()
{
    const int bar = horizontalScrollBar()->isVisible() ? 0 : style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    SetZoomPercent(ZoomForClientExtent(viewport()->height(), bar, m_shadowOffset, GetScaleFactor(false),
                                       MeasureUnitsToPixelsV(GetPhysicalPageHeight())));
}

void TPagePrinter::ZoomToFit()
{
    // Compares width to height of sheet and viewport. A sheet of 816 by 1056 (0.77) in a viewport
    // of 1000 by 700 (1.43) is limited by height, so the height decides the zoom. The lower bound
    // of 1 avoids division by zero.
    const double sheet = double(GetPreviewPagePixelsH()) / std::max(1, GetPreviewPagePixelsV());
    const double client = double(viewport()->width()) / std::max(1, viewport()->height());
    if (sheet > client)
        ZoomToWidth();
    else
        ZoomToHeight();
}

void TPagePrinter::UpdatePagePreviewSize()
{
    if (!m_box)
        return;
    const QScrollBar *h = horizontalScrollBar();
    const QScrollBar *v = verticalScrollBar();
    // Read before the resize, because a new box size can change the scroll ranges and so the
    // values.
    const int oldX = h->value(), oldY = v->value();
    // Room for the sheet, a shadow's width on both sides and one pixel at each edge, matching what
    // ZoomForClientExtent sets aside.
    const QSize range(GetPreviewPagePixelsH() + 2 * m_shadowOffset + 2,
                      GetPreviewPagePixelsV() + 2 * m_shadowOffset + 2);
    // The box is at least as large as the viewport, so a small sheet can be centred with
    // background all round.
    m_box->resize(range.expandedTo(viewport()->size()));
    const QSize client = viewport()->size();
    switch (ZoomLocation) {
    case zlTopLeft:
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        break;
    case zlTopCenter:
        // If the range is narrower than the viewport this is negative, and the scroll bar limits
        // it to its minimum.
        horizontalScrollBar()->setValue((range.width() - client.width()) / 2);
        verticalScrollBar()->setValue(0);
        break;
    case zlCenter:
        horizontalScrollBar()->setValue((range.width() - client.width()) / 2);
        verticalScrollBar()->setValue((range.height() - client.height()) / 2);
        break;
    case zlDefault:
        horizontalScrollBar()->setValue(oldX);
        verticalScrollBar()->setValue(oldY);
        break;
    }
}

void TPagePrinter::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Grows the box with the viewport, so that no strip is left outside the painted surface.
    if (m_box)
        m_box->resize(m_box->size().expandedTo(viewport()->size()));
}

void TPagePrinter::changeEvent(QEvent *event)
{
    QScrollArea::changeEvent(event);
    // The background comes from the palette, so a new palette needs a repaint.
    if (event->type() == QEvent::PaletteChange)
        Invalidate();
}

void TPagePrinter::PaintPreview(QPainter &painter, const QRect &area)
{
    const QColor background = palette().color(QPalette::Dark);
    // The gradient spans the whole box while the exposed area only selects stripes. Partial
    // repaints therefore match the colours already on screen.
    if (m_gradientBackground)
        FillGradient(painter, m_box->rect(), Qt::black, background, goVertical, area);
    else
        painter.fillRect(area, background);
    const int w = GetPreviewPagePixelsH(), h = GetPreviewPagePixelsV();
    const int left = (m_box->width() - w) / 2, top = (m_box->height() - h) / 2;
    const QRect sheet(left, top, w, h);
    const int s = m_shadowOffset;
    if (s > 0) {
        // QRect's right and bottom are the last pixels inside, so the shadow starts one further
        // on. It is drawn as two strips beside and below the sheet.
        painter.fillRect(QRect(sheet.right() + 1, top + s, s, h), m_shadowColor);
        painter.fillRect(QRect(left + s, sheet.bottom() + 1, w, s), m_shadowColor);
    }
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    // An outline drawn with a thin pen reaches one pixel beyond the rectangle's width and height,
    // so both are reduced by one.
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    // With no valid page selected, the sheet stays blank.
    if (m_pageNumber >= 1 && m_pageNumber <= GetPageCount()) {
        const TMetafile &page = GetPages(m_pageNumber);
        const QRectF frame = page.deviceFrame();
        // Screen pixels per printer pixel, taken separately for each direction and used to scale
        // the recorded frame.
        const double scaleX = double(w) / std::max(1, Reference().pageSize.width());
        const double scaleY = double(h) / std::max(1, Reference().pageSize.height());
        // The recording starts at the printable corner, so the target is moved in from the sheet's
        // edge by the gutters, plus one pixel for the outline.
        const QRectF target(left + ScaleValue(GetGutterLeft(), true) + 1,
                            top + ScaleValue(GetGutterTop(), false) + 1, frame.width() * scaleX,
                            frame.height() * scaleY);
        // Only the exposed part of the page is replayed, so a large zoom stays quick.
        painter.save();
        // Clipping to the sheet as well stops page content from running over the shadow or
        // background. The restore afterwards lifts the clip before the margins are drawn.
        painter.setClipRect(area.intersected(sheet));
        PlayMetafile(painter, page, target);
        painter.restore();
    }
    if (m_showMargins) {
        painter.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            QRect(QPoint(left + ScaleValue(m_marginLeft, true), top + ScaleValue(m_marginTop, false)),
                  QPoint(sheet.right() - ScaleValue(m_marginRight, true),
                         sheet.bottom() - ScaleValue(m_marginBottom, false))));
    }
}

void TPagePrinter::SetShadowColor(const QColor &colour)
{
    if (colour == m_shadowColor)
        return;
    m_shadowColor = colour;
    Invalidate();
}

void TPagePrinter::SetShadowOffset(int offset)
{
    if (offset == m_shadowOffset)
        return;
    // A negative offset is stored as zero, which means no shadow.
    m_shadowOffset = std::max(0, offset);
    // The shadow takes part in the box size, so a repaint alone would not be enough.
    UpdatePagePreviewSize();
    Invalidate();
}

void TPagePrinter::SetShowMargins(bool on)
{
    if (on == m_showMargins)
        return;
    m_showMargins = on;
    Invalidate();
}

void TPagePrinter::SetGradientBackground(bool on)
{
    if (on == m_gradientBackground)
        return;
    m_gradientBackground = on;
    Invalidate();
}

void TPagePrinter::Invalidate()
{
    // While an update is in progress the repaint is skipped; EndUpdate asks for it once at the
    // end.
    if (m_updateCount == 0 && m_box)
        m_box->update();
}

void TPagePrinter::EndUpdate()
{
    // Only the outermost call of a nested series repaints. A surplus call is ignored, so the count
    // cannot go below zero.
    if (m_updateCount > 0 && --m_updateCount == 0)
        Invalidate();
}
