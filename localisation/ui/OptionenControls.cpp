/*
 * Gives the options dialog a label that behaves like a link and a box that paints a picture scaled
 * to fit. Both report a left click through their clicked signal when the button is released, and
 * the label also answers to the keyboard.
 */
#include "localisation/ui/OptionenControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TOptionsLinkLabel::TOptionsLinkLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // A QLabel takes no focus by default, and without it keyPressEvent would not be reached.
    setFocusPolicy(Qt::TabFocus);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetHighContrast(false);
}

void TOptionsLinkLabel::SetHighContrast(bool highContrast)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               highContrast ? palette().color(QPalette::Text) : palette().color(QPalette::Link));
    setPalette(p);
}

void TOptionsLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TOptionsLinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

TOptionsPictureBox::TOptionsPictureBox(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(72, 72);
}

void TOptionsPictureBox::SetPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void TOptionsPictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Leaves the box plain white and avoids dividing by zero below.
    if (m_picture.isNull() || m_picture.width() < 1 || m_picture.height() < 1)
        return;
    // The largest rectangle of the picture's proportions, centred.
    const double scale = std::min(double(width()) / m_picture.width(), double(height()) / m_picture.height());
    // In a 96 x 96 box a 200 x 100 picture gets the scale 0.48, so 96 x 48 pixels starting at (0,
    // 24).
    const int w = int(m_picture.width() * scale + 0.5);
    const int h = int(m_picture.height() * scale + 0.5);
    const QRect target((width() - w + 1) / 2, (height() - h + 1) / 2, w, h);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_picture);
}

void TOptionsPictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
