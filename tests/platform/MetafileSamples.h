// A sample drawing for the metafile tests: names in three scripts, lines, an ellipse, a Bézier
// curve, a photo, a half-transparent picture and a magenta-keyed frame picture, drawn on a
// page of the fixed reference device (Letter, 600 dpi).
#pragma once

#include "platform/EmfPaintDevice.h"
#include "platform/Metafile.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace metafiletest
{

inline const QStringList &SampleNames()
{
    static const QStringList names = {QStringLiteral("Łódź"), QStringLiteral("Ελένη"),
                                      QStringLiteral("Петров")};
    return names;
}

/// A 64 x 48 "photo": colour gradients, no alpha.
inline QImage Photo()
{
    static const QImage photo = [] {
        QImage image(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                image.setPixel(x, y, qRgb(x * 4, y * 5, 255 - x * 2));
        return image;
    }();
    return photo;
}

/// A red disc on a half-transparent blue square.
inline QImage HalfTransparent()
{
    static const QImage picture = [] {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 255, 128));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(QRectF(10, 10, 20, 20));
        return image;
    }();
    return picture;
}

/// A green frame on magenta: the magenta is left out when drawn keyed.
inline QImage KeyedFrame()
{
    static const QImage picture = [] {
        QImage image(50, 30, QImage::Format_RGB32);
        image.fill(qRgb(255, 0, 255));
        QPainter p(&image);
        p.fillRect(0, 0, 50, 5, Qt::darkGreen);
        p.fillRect(0, 25, 50, 5, Qt::darkGreen);
        return image;
    }();
    return picture;
}

/// Where the sample writes each name (baseline-left, page pixels) and its font size in pixels.
inline QPointF NamePosition(int i)
{
    return QPointF(400, 700 + i * 500);
}
constexpr int kNamePixels = 180;

/// Draws the sample on a painter whose device has 600 dpi page pixels (5100 x 6600 or its
/// printable part).
inline void DrawSample(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(kNamePixels);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int i = 0; i < 3; ++i)
        p.drawText(NamePosition(i), SampleNames()[i]);
    p.setPen(QPen(Qt::darkBlue, 12));
    p.drawLine(300, 2400, 4500, 2400);
    p.drawLine(300, 2400, 300, 4000);
    p.setPen(QPen(Qt::darkRed, 8));
    p.setBrush(QColor(255, 220, 120));
    p.drawEllipse(QRectF(2600, 400, 1600, 1000));
    QPainterPath curve;
    curve.moveTo(600, 3800);
    curve.cubicTo(1400, 2600, 2600, 5000, 4200, 3600);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::darkGreen, 20));
    p.drawPath(curve);
    p.drawImage(QRectF(600, 4300, 1280, 960), Photo());
    p.drawImage(QRectF(2400, 4300, 800, 800), HalfTransparent());
    DrawKeyedImage(p, QRectF(3400, 4300, 1000, 600), KeyedFrame(), qRgb(255, 0, 255));
}

/// The sample recorded on a Letter page of the fixed device.
inline TMetafile RecordSample()
{
    TEmfPaintDevice device(TReferenceDevice::Fixed().pageSize, TReferenceDevice::Fixed());
    QPainter p(&device);
    DrawSample(p);
    p.end();
    return device.metafile();
}

/// Mean absolute difference per channel (0..255) of two images of the same size.
inline double MeanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace metafiletest
