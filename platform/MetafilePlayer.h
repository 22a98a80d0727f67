// Plays metafiles (EMF records, also those read from WMF files) onto any QPainter: screen,
// printer, PDF or image. The picture is scaled from its reference device to the target, and
// records that lie outside the painted area are skipped when their bounds are exact.
#pragma once

#include "platform/Metafile.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;
class TMetafileIndex;

/// Plays the metafile so that its frame fills the target rectangle (painter coordinates). An
/// index made of the metafile lets a player that shows a small part of it visit only that part's
/// records (the pixels come out the same).
void PlayMetafile(QPainter &painter, const TMetafile &metafile, const QRectF &target,
                  const TMetafileIndex *index = nullptr);
/// Plays the metafile at its own size for the resolution of the painter's device, with its
/// top-left corner at topLeft (so a page recorded for one printer prints at its size on another).
void PlayMetafileAt(QPainter &painter, const TMetafile &metafile, const QPointF &topLeft,
                    const TMetafileIndex *index = nullptr);
/// The metafile drawn onto an image of the given size (stretched whole) over the background.
QImage RenderMetafile(const TMetafile &metafile, QSize size, const QColor &background = Qt::white);
