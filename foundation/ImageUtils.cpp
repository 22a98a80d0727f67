/*
 * Recolours images, copies them between formats, draws smooth lines and writes images as RTF
 * pictures. The pixel routines access rows directly as 32-bit values, so each brings the image
 * into such a format first. The line drawing spreads every step over two neighbouring pixels and
 * leaves clipping and blending to one helper. The RTF export builds a device-independent bitmap in
 * memory and appends it as hexadecimal text.
 */
#include "foundation/ImageUtils.h"

#include <QtEndian>

#include <cmath>

namespace
{

void EnsureRgb32(QImage &image)
{
    // ARGB32 is left alone, since converting it to RGB32 would lose its transparency.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
}

template <typename PixelFunction> void ForEachPixel(QImage &bitmap, PixelFunction function)
{
    if (bitmap.isNull())
        return;
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            line[x] = function(line[x]);
    }
}

// Rounds to the nearest integer, halves to even.
double RoundEven(double value)
{
    // Follows the floating-point rounding mode of the process; halves go to even only in the
    // default mode.
    return std::nearbyint(value);
}

double FractionalPart(double value)
{
    // Using floor keeps the result from 0 up to below 1 for negative values too: -0.25 gives 0.75.
    return value - std::floor(value);
}

void Plot(QImage &map, int x, int y, double weight, const QColor &color)
{
    // Clips here, so that lines may run beyond the image without the callers checking.
    if (x < 0 || y < 0 || x >= map.width() || y >= map.height())
        return;
    weight = std::clamp(weight, 0.0, 1.0);
    auto *line = reinterpret_cast<QRgb *>(map.scanLine(y));
    const QRgb old = line[x];
    auto blend = [weight](int oldPart, int newPart) {
        return int(RoundEven((1.0 - weight) * oldPart + weight * newPart));
    };
    line[x] = qRgba(blend(qRed(old), color.red()), blend(qGreen(old), color.green()),
                    blend(qBlue(old), color.blue()), qAlpha(old));
}

void AppendLE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendLE16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

void ConvertBitmapToSepia(QImage &bitmap)
{
    ForEachPixel(bitmap, [](QRgb pixel) {
        // The mean of the channels is tinted by fixed steps: (100, 150, 200) has the mean 150 and
        // becomes (218, 184, 150). The limit of 255 keeps bright pixels from overflowing.
        const int g = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
        return qRgb(std::min(g + 68, 255), std::min(g + 34, 255), g);
    });
}

void ConvertBitmapToGrayscale(QImage &bitmap)
{
    ForEachPixel(bitmap, [](QRgb pixel) {
        const int g = (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3;
        return qRgb(g, g, g);
    });
}

QImage CanvasToPixmap(const QImage &bitmap)
{
    return bitmap.convertToFormat(QImage::Format_RGB32);
}

void PixmapToCanvas(QImage &bitmap, const QImage &pixmap)
{
    if (bitmap.size() == pixmap.size() && bitmap.format() == pixmap.format()) {
        bitmap = pixmap;
        return;
    }
    // The canvas keeps its own size and format. Only the common upper left part is overwritten,
    // without scaling, and the smaller row length keeps the copy inside both buffers.
    const QImage converted = pixmap.convertToFormat(bitmap.format());
    for (int y = 0; y < std::min(bitmap.height(), converted.height()); ++y)
        std::memcpy(bitmap.scanLine(y), converted.constScanLine(y),
                    size_t(std::min(bitmap.bytesPerLine(), converted.bytesPerLine())));
}

void DrawAntialisedLineOnPixmap(QImage &pixmap, double x1, double y1, double x2, double y2,
                                const QColor &color)
{
    if (pixmap.isNull())
        return;
    EnsureRgb32(pixmap);
    double dx = x2 - x1;
    double dy = y2 - y1;
    // Steep lines are drawn with the axes swapped, so that the loop always steps along the longer
    // direction and leaves no gaps. The plot helper swaps the coordinates back.
    const bool steep = !(std::abs(dy) < std::abs(dx));
    if (steep) {
        std::swap(x1, y1);
        std::swap(x2, y2);
        std::swap(dx, dy);
    }
    auto plot = [&](int major, int minor, double weight) {
        if (steep)
            Plot(pixmap, minor, major, weight, color);
        else
            Plot(pixmap, major, minor, weight, color);
    };
    // After the swap dx is the larger of the two distances, so 0 means that dy is 0 as well; this
    // also protects the division below.
    if (dx == 0.0) {
        // Both ends fall on one point: a single pixel.
        plot(int(RoundEven(x1)), int(RoundEven(y1)), 1.0);
        return;
    }
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double gradient = dy / dx;

    const double xEnd1 = RoundEven(x1);
    const double yEnd1 = y1 + gradient * (xEnd1 - x1);
    // The share of the end pixel that the line covers: from 2.3 on, pixel 2, which reaches to 2.5,
    // is covered by 0.2. At the other end an x2 of 7.3 covers 0.8 of pixel 7.
    const double gap1 = 1.0 - FractionalPart(x1 + 0.5);
    const int major1 = int(xEnd1);
    plot(major1, int(std::floor(yEnd1)), (1.0 - FractionalPart(yEnd1)) * gap1);
    plot(major1, int(std::floor(yEnd1)) + 1, FractionalPart(yEnd1) * gap1);
    double minor = yEnd1 + gradient;

    const double xEnd2 = RoundEven(x2);
    const double yEnd2 = y2 + gradient * (xEnd2 - x2);
    const double gap2 = FractionalPart(x2 + 0.5);
    const int major2 = int(xEnd2);
    plot(major2, int(std::floor(yEnd2)), (1.0 - FractionalPart(yEnd2)) * gap2);
    plot(major2, int(std::floor(yEnd2)) + 1, FractionalPart(yEnd2) * gap2);

    for (int m = major1 + 1; m < major2; ++m) {
        // The two weights add up to 1: at 4.25 pixel 4 gets 0.75 and pixel 5 gets 0.25.
        plot(m, int(std::floor(minor)), 1.0 - FractionalPart(minor));
        plot(m, int(std::floor(minor)) + 1, FractionalPart(minor));
        minor += gradient;
    }
}

QByteArray BitmapToRTF(const QImage &bitmap)
{
    QByteArray dib;
    if (!bitmap.isNull()) {
        QImage image = bitmap;
        int bits = 24;
        if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
            // MonoLSB has its bits in the reverse order; the bitmap needs the leftmost pixel in
            // the highest bit.
            image = image.convertToFormat(QImage::Format_Mono);
            bits = 1;
        } else if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256) {
            bits = 8;
        } else {
            image = image.convertToFormat(QImage::Format_RGB888);
        }
        const QList<QRgb> table = bits == 24 ? QList<QRgb>() : image.colorTable();
        const int width = image.width(), height = image.height();
        // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits need 15 bytes and take
        // (120 + 31) / 32 * 4 = 16.
        const int rowBytes = ((width * bits + 31) / 32) * 4;
        // The 40-byte header follows; its fields have to be written in exactly this order and
        // width.
        AppendLE32(dib, 40);
        AppendLE32(dib, quint32(width));
        AppendLE32(dib, quint32(height));
        AppendLE16(dib, 1);
        AppendLE16(dib, quint16(bits));
        AppendLE32(dib, 0); // uncompressed
        AppendLE32(dib, quint32(rowBytes * height));
        AppendLE32(dib, quint32(std::max(0, image.dotsPerMeterX())));
        AppendLE32(dib, quint32(std::max(0, image.dotsPerMeterY())));
        AppendLE32(dib, quint32(table.size()));
        AppendLE32(dib, 0);
        for (QRgb entry : table) {
            dib.append(char(qBlue(entry)));
            dib.append(char(qGreen(entry)));
            dib.append(char(qRed(entry)));
            dib.append(char(0));
        }
        // A positive height in the header means that the bottom row comes first.
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(rowBytes, '\0');
            const uchar *source = image.constScanLine(y);
            if (bits == 24) {
                for (int x = 0; x < width; ++x) {
                    // RGB888 stores red first, the bitmap blue first.
                    row[3 * x] = char(source[3 * x + 2]);
                    row[3 * x + 1] = char(source[3 * x + 1]);
                    row[3 * x + 2] = char(source[3 * x]);
                }
            } else {
                // Only the bytes that hold pixels are copied; the padding stays zero.
                std::memcpy(row.data(), source, size_t((width * bits + 7) / 8));
            }
            dib.append(row);
        }
    }
    // A null image gives a picture group without data.
    return QByteArrayLiteral(" {\\pict\\dibitmap0 ") + dib.toHex().toUpper() + QByteArrayLiteral(" }");
}
