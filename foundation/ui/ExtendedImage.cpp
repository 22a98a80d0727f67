/*
 * Shows one of two pictures depending on the enabled state and turns mouse events into click
 * signals. m_displayed holds the picture on screen: the setters and ApplyEnabled choose it, and
 * paintEvent fills it in when it is still null. The tool tip is tied to the same state through
 * m_showHint. Size hints come from the normal picture alone, so switching to the disabled one does
 * not shift a layout.
 */
#include "foundation/ui/ExtendedImage.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/PictureGeometry.h"

TTntExtendedImage::TTntExtendedImage(QWidget *parent) : QWidget(parent)
{
    resize(24, 24);
}

void TTntExtendedImage::SetPicture(const QPixmap &picture)
{
    m_picture = picture;
    if (isEnabled()) {
        m_displayed = m_picture;
        update();
    }
    // Needed even while disabled, because sizeHint depends on the normal picture and not on the
    // one displayed.
    updateGeometry();
}

void TTntExtendedImage::SetDisabledPicture(const QPixmap &picture)
{
    m_disabledPicture = picture;
    if (!isEnabled()) {
        m_displayed = m_disabledPicture;
        update();
    }
}

// Without a disabled picture the normal one stays in view. The hint is off in both disabled cases.
void TTntExtendedImage::ApplyEnabled()
{
    if (!isEnabled() && !m_disabledPicture.isNull()) {
        m_displayed = m_disabledPicture;
        m_showHint = false;
    } else {
        m_displayed = m_picture;
        m_showHint = isEnabled();
    }
    update();
}

void TTntExtendedImage::SetCenter(bool center)
{
    m_center = center;
    update();
}

void TTntExtendedImage::SetStretch(bool stretch)
{
    m_stretch = stretch;
    update();
}

void TTntExtendedImage::SetProportional(bool proportional)
{
    m_proportional = proportional;
    update();
}

QSize TTntExtendedImage::sizeHint() const
{
    // Device-independent size allows for high-resolution pictures: 48 by 48 pixels at a ratio of 2
    // count as 24 by 24.
    return m_picture.isNull() ? QSize(24, 24) : m_picture.deviceIndependentSize().toSize();
}

void TTntExtendedImage::paintEvent(QPaintEvent *)
{
    if (m_displayed.isNull()) {
        if (!isEnabled() && !m_disabledPicture.isNull())
            m_displayed = m_disabledPicture;
        else if (!m_picture.isNull())
            m_displayed = m_picture;
        else
            return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_displayed.deviceIndependentSize().toSize();
    QRect target(QPoint(0, 0), size);
    // Stretching wins over centring, and m_proportional matters only when stretching. With
    // neither, the picture sits at the top left in its natural size.
    if (m_stretch)
        target = m_proportional ? FitPictureRect(rect(), size) : rect();
    else if (m_center)
        target.moveCenter(rect().center());
    painter.drawPixmap(target, m_displayed);
}

void TTntExtendedImage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyEnabled();
}

bool TTntExtendedImage::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_showHint) {
        // Returning true keeps QWidget from showing the hint, and ignoring the event lets Qt offer
        // it to the parent widget.
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void TTntExtendedImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TTntExtendedImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button pressed here and released inside the widget; dragging out
    // before the release cancels it. The flag is reset before OnClick, so receivers find the press
    // already finished.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit OnClick();
}

void TTntExtendedImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's version calls mousePressEvent, which sets m_pressed again. A double click
    // therefore gives OnClick, OnDblClick and, on the second release, OnClick once more.
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}
