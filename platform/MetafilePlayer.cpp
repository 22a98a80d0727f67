/*
 * Fits a metafile's picture onto a painter by mapping its device frame to a target rectangle and
 * handing the records to a TMetafilePlayer. Drawing at the picture's own size and rendering to an
 * image only work out a target and go through PlayMetafile().
 */
#include "platform/MetafilePlayer.h"

#include "platform/MetafileState.h"

#include <QPainter>

void PlayMetafile(QPainter &painter, const TMetafile &metafile, const QRectF &target,
                  const TMetafileIndex *index)
{
    if (metafile.isEmpty() || target.width() == 0 || target.height() == 0)
        return;
    const QRectF frame = metafile.deviceFrame();
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    // The last call acts on a point first: the frame's corner goes to the origin, then the size is
    // scaled, then the target's corner is added. A frame 200 wide from 10 on a target 100 wide
    // from 50 takes x = 110 to 100.
    QTransform toTarget;
    toTarget.translate(target.left(), target.top());
    toTarget.scale(target.width() / frame.width(), target.height() / frame.height());
    toTarget.translate(-frame.left(), -frame.top());
    painter.save();
    TMetafilePlayer player(painter, metafile, toTarget * painter.transform(), index);
    player.play();
    painter.restore();
}

void PlayMetafileAt(QPainter &painter, const TMetafile &metafile, const QPointF &topLeft,
                    const TMetafileIndex *index)
{
    const QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 96;
    const double dpiY = device ? device->logicalDpiY() : 96;
    PlayMetafile(painter, metafile, QRectF(topLeft, metafile.sizeAt(dpiX, dpiY)), index);
}

QImage RenderMetafile(const TMetafile &metafile, QSize size, const QColor &background)
{
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PlayMetafile(painter, metafile, QRectF(0, 0, size.width(), size.height()));
    return image;
}
