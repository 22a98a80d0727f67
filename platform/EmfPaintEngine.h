// The paint engine of the recording device: turns QPainter calls into EMF records in device
// pixels, creating pens, brushes and fonts as GDI objects when they change.
#pragma once

#include "platform/Metafile.h"

#include <QBrush>
#include <QFont>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <map>
#include <tuple>

class TEmfPaintDevice;

class TEmfPaintEngine : public QPaintEngine
{
public:
    explicit TEmfPaintEngine(TEmfPaintDevice *device);

    bool begin(QPaintDevice *pdev) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawEllipse(const QRectF &rect) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &pm, const QRectF &sr,
                   Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    Type type() const override { return QPaintEngine::User; }

    /// Records the text at the baseline point with each character at its own advance,
    /// without shaping it first (text of surrogates or combining marks is laid out whole).
    /// The caller brings the engine's state up to date (syncState) before.
    void drawPlainText(const QPointF &p, const QString &text, const QFont &font, double shapedWidth = -1);

    /// One transparent-blit record: the image into a rectangle of device pixels with the key
    /// colour left out.
    void drawKeyedImage(const QRectF &deviceRect, const QImage &image, QRgb key);
    TMetafile metafile;

private:
    enum Slot { PenSlot, BrushSlot, FontSlot };
    void add(quint32 type, const QByteArray &data, const QRect &bounds = QRect(),
             const QImage &image = QImage());
    void add(TEmfRecord rec);
    void selectObject(Slot slot, quint32 createType, const QByteArray &create);
    void ensurePen();
    void ensureBrush();
    void ensureFillMode(Qt::FillRule rule);
    void ensureFont(const QFont &font);
    void ensureTextState();
    void writeClip();
    QPoint map(const QPointF &p) const;
    bool axisAligned() const;
    double penReach() const;
    QRect boundsOf(const QList<QPoint> &points) const;
    void poly(quint32 type, const QList<QPoint> &points);
    void writePath(const QPainterPath &path, bool fill, bool stroke);
    void blit(quint32 type, const QRectF &r, const QImage &image, quint32 rasterOrBlend, bool mapped = false);
    /// The image no larger than `drawn` device pixels, the same copy for every call.
    QImage atDrawnSize(const QImage &image, QSize drawn, bool smooth);

    TEmfPaintDevice *m_device;
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    Qt::BGMode m_bgMode = Qt::TransparentMode;
    QBrush m_bgBrush;
    double m_opacity = 1.0;
    QByteArray m_currentObject[3];
    int m_objectHandle[3] = {0, 0, 0};
    int m_nextHandle = 1;
    int m_fillMode = 0;
    int m_bkMode = 0;
    quint32 m_bkColor = 0xFFFFFFFF;
    quint32 m_textColor = 0xFFFFFFFF;
    QRect m_bounds;
    std::map<std::tuple<qint64, int, int, bool>, QImage> m_drawnPictures;
};
