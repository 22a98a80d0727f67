/*
 * Keeps pixmaps of one common size and paints them by index; an index outside the list yields a
 * null pixmap, which drawing skips.
 */
#include "foundation/ui/ImageList.h"

#include <QIcon>
#include <QPainter>

TImageList::TImageList(int width, int height) : m_width(std::max(1, width)), m_height(std::max(1, height)) {}

int TImageList::Add(const QPixmap &picture)
{
    // A null picture is stored as it is, so it still takes an index and the ones after it keep
    // their places.
    QPixmap image = picture;
    if (!image.isNull() && image.size() != QSize(m_width, m_height))
        image = image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(image);
    return Count() - 1;
}

QPixmap TImageList::GetBitmap(int index) const
{
    return index >= 0 && index < Count() ? m_images.at(index) : QPixmap();
}

void TImageList::Draw(QPainter &painter, int x, int y, int index, bool enabled) const
{
    const QPixmap image = GetBitmap(index);
    if (image.isNull())
        return;
    if (enabled)
        painter.drawPixmap(x, y, image);
    else
        painter.drawPixmap(x, y, QIcon(image).pixmap(image.size(), QIcon::Disabled));
}
