#include "platform/EmfPaintDevice.h"

#include "platform/EmfPaintEngine.h"

#include <QPainter>

TEmfPaintDevice::TEmfPaintDevice(QSize size, const TReferenceDevice &reference)
    : m_size(size), m_reference(reference), m_engine(std::make_unique<TEmfPaintEngine>(this))
{
}

TEmfPaintDevice::~TEmfPaintDevice() = default;

QPaintEngine *TEmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

const TMetafile &TEmfPaintDevice::metafile() const
{
    return m_engine->metafile;
}

int TEmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return qRound(m_size.width() * 25.4 / m_reference.dpiX);
    case PdmHeightMM:
        return qRound(m_size.height() * 25.4 / m_reference.dpiY);
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return m_reference.dpiX;
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return m_reference.dpiY;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

void DrawKeyedImage(QPainter &painter, const QRectF &target, const QImage &image, QRgb key)
{
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::User) {
        if (auto *engine = dynamic_cast<TEmfPaintEngine *>(painter.paintEngine())) {
            engine->drawKeyedImage(painter.combinedTransform().mapRect(target), image, key);
            return;
        }
    }
    const QImage masked = WithoutKeyColour(image, key);
    painter.drawImage(target, masked);
}
