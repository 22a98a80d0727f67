// A small metafile picture for the tests and pictures of metafile profile pictures.
#pragma once

#include "platform/EmfPaintDevice.h"

#include <QColor>
#include <QPainter>

/// A medallion: a golden oval frame with a grey head and shoulders, 1.2 x 1.5 inches.
inline TMetafile MedallionPicture(const QColor &colour)
{
    TEmfPaintDevice device(QSize(720, 900), TReferenceDevice::Fixed());
    QPainter p(&device);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(190, 150, 40), 30));
    p.setBrush(colour);
    p.drawEllipse(QRectF(30, 30, 660, 840));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 110));
    p.drawEllipse(QRectF(250, 200, 220, 260));
    p.drawChord(QRectF(140, 480, 440, 500), 0, 180 * 16);
    p.end();
    return device.metafile();
}
