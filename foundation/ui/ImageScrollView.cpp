/*
 * Paints one image at a zoom percentage inside a scroll area whose bars count scaled pixels. A
 * change of picture, zoom or viewport size goes through UpdateScrollBars, which derives the bar
 * ranges from the scaled size. PictureRect turns the bar values back into a place in the viewport,
 * and paintEvent draws from that. Dragging only moves the bars, and the wheel only changes the
 * zoom.
 */
#include "foundation/ui/ImageScrollView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace
{
constexpr double kMinZoom = 1;
constexpr double kMaxZoom = 3200;
constexpr double kWheelFactor = 1.25;
} // namespace

TImageScrollView::TImageScrollView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::OpenHandCursor);
}

void TImageScrollView::Clear()
{
    m_picture = QImage();
    UpdateScrollBars();
    viewport()->update();
}

void TImageScrollView::SetPicture(const QImage &picture)
{
    m_picture = picture;
    UpdateScrollBars();
    viewport()->update();
}

bool TImageScrollView::LoadFromFile(const QString &path, bool adjustOrientation)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(adjustOrientation);
    const QImage picture = reader.read();
    SetPicture(picture);
    return !picture.isNull();
}

bool TImageScrollView::PasteFromClipboard()
{
    const QImage picture = QGuiApplication::clipboard()->image();
    // Set even when null, so a clipboard without an image empties the view.
    SetPicture(picture);
    return !picture.isNull();
}

void TImageScrollView::SetZoom(double percent)
{
    // NaN has no order, so the limits below could not be relied on to catch it.
    if (!std::isfinite(percent))
        return;
    const double zoom = qBound(kMinZoom, percent, kMaxZoom);
    if (zoom == m_zoom)
        return;
    // Keep the middle of what is seen in the middle.
    const QSize view = viewport()->size();
    // At 100 % with a view 400 wide and the bar at 200, the middle lies at 400. Going to 200 %
    // gives a factor of 2 and cx = 800, so the bar moves to 800 - 200 = 600.
    const double factor = zoom / m_zoom;
    const double cx = (horizontalScrollBar()->value() + view.width() / 2.0) * factor;
    const double cy = (verticalScrollBar()->value() + view.height() / 2.0) * factor;
    m_zoom = zoom;
    // The ranges must be renewed before the values are set, because a scroll bar clamps its value
    // to the range it has.
    UpdateScrollBars();
    horizontalScrollBar()->setValue(int(cx - view.width() / 2.0));
    verticalScrollBar()->setValue(int(cy - view.height() / 2.0));
    viewport()->update();
}

double TImageScrollView::FitZoom() const
{
    if (m_picture.isNull())
        return 100;
    const QSize view = ViewSize();
    // The smaller ratio wins so that both sides fit: a 2000 x 1000 picture in an 800 x 600 view
    // gives min(0.4, 0.6) * 100 = 40.
    return std::min(double(view.width()) / m_picture.width(), double(view.height()) / m_picture.height()) *
           100;
}

void TImageScrollView::Fit()
{
    SetZoom(FitZoom());
}

bool TImageScrollView::IsLargerThanView() const
{
    if (m_picture.isNull())
        return false;
    const QSize view = ViewSize();
    return view.width() < m_picture.width() || view.height() < m_picture.height();
}

QSize TImageScrollView::ScaledSize() const
{
    if (m_picture.isNull())
        return QSize();
    // At least one pixel each way, so a thin picture does not vanish: 20 pixels at 1 % would round
    // to 0.
    return QSize(qMax(1, qRound(m_picture.width() * m_zoom / 100)),
                 qMax(1, qRound(m_picture.height() * m_zoom / 100)));
}

QRect TImageScrollView::PictureRect() const
{
    const QSize scaled = ScaledSize();
    if (scaled.isEmpty())
        return QRect();
    const QSize view = viewport()->size();
    // Each axis decides for itself: centred where the picture is smaller than the viewport,
    // otherwise shifted by the scroll position.
    const int x =
        scaled.width() < view.width() ? (view.width() - scaled.width()) / 2 : -horizontalScrollBar()->value();
    const int y = scaled.height() < view.height() ? (view.height() - scaled.height()) / 2
                                                  : -verticalScrollBar()->value();
    return QRect(QPoint(x, y), scaled);
}

void TImageScrollView::UpdateScrollBars()
{
    const QSize scaled = ScaledSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // A new range can show or hide a bar and so resize the viewport; resizeEvent then calls this
    // again with the new size.
    horizontalScrollBar()->setRange(0, qMax(0, scaled.width() - view.width()));
    verticalScrollBar()->setRange(0, qMax(0, scaled.height() - view.height()));
}

void TImageScrollView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (m_picture.isNull())
        return;
    const QRect target = PictureRect();
    // Only the visible part of the picture is scaled.
    const QRect visible = target.intersected(event->rect());
    if (visible.isEmpty())
        return;
    const double scale = m_zoom / 100;
    // Viewport pixels are turned back into picture pixels: at 200 % a visible part 100 pixels from
    // the target's left edge and 50 wide reads 25 picture pixels from x = 50.
    const QRectF source((visible.left() - target.left()) / scale, (visible.top() - target.top()) / scale,
                        visible.width() / scale, visible.height() / scale);
    // Smoothing is used only when shrinking; enlarged pixels keep their hard edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom < 100);
    painter.drawImage(QRectF(visible), m_picture, source);
}

void TImageScrollView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TImageScrollView::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0 || m_picture.isNull()) {
        event->ignore();
        return;
    }
    const bool away = delta > 0;
    const bool zoomIn = m_wheelInverted ? away : !away;
    // Steps multiply, so one in and one out cancel: 100 to 125 and back to 100, unless SetZoom met
    // a limit between them.
    SetZoom(zoomIn ? m_zoom * kWheelFactor : m_zoom / kWheelFactor);
    event->accept();
    emit ZoomedByWheel(m_zoom);
}

void TImageScrollView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragStart = event->position().toPoint();
        m_scrollStart = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
    emit MouseDown();
}

void TImageScrollView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint moved = event->position().toPoint() - m_dragStart;
    // Measured from the press, not from the last move, so movement beyond the end of a bar does
    // not add up to a drift.
    horizontalScrollBar()->setValue(m_scrollStart.x() - moved.x());
    verticalScrollBar()->setValue(m_scrollStart.y() - moved.y());
}

void TImageScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = false;
        viewport()->setCursor(Qt::OpenHandCursor);
    }
    emit MouseUp();
}

void TImageScrollView::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    emit MouseLeft();
}

void TImageScrollView::scrollContentsBy(int, int)
{
    viewport()->update();
}
