// The recording paint device: a QPaintDevice with the reference device's resolution whose paint
// engine records everything drawn as EMF records (transforms applied, so every record is in
// device pixels), giving a TMetafile that can be replayed or saved as EMF or WMF.
#pragma once

#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

#include <QPaintDevice>
#include <QRgb>

#include <memory>

class QPainter;
class TEmfPaintEngine;

class TEmfPaintDevice : public QPaintDevice
{
public:
    /// A recording of size pixels (of the reference device) made for the reference device.
    explicit TEmfPaintDevice(QSize size, const TReferenceDevice &reference = GetReferenceDevice());
    ~TEmfPaintDevice() override;

    QPaintEngine *paintEngine() const override;
    /// What was recorded so far (complete once the painter has ended).
    const TMetafile &metafile() const;
    QSize size() const { return m_size; }
    const TReferenceDevice &reference() const { return m_reference; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    TReferenceDevice m_reference;
    std::unique_ptr<TEmfPaintEngine> m_engine;
};

/// Draws the image into the rectangle with the pixels of the key colour left out (the
/// magenta-keyed frame pictures). On a recording this is one transparent-blit record; on any
/// other device the key colour is made transparent first.
void DrawKeyedImage(QPainter &painter, const QRectF &target, const QImage &image, QRgb key);
