// GIF writing through giflib, read back by Qt.
#include "platform/GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QImage ReadBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(GifWriter, ColoursSurviveWithinTheQuantisersError)
{
    // A smooth photo-like picture with far more than 256 colours.
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    const QImage back = ReadBack(EncodeGif(image));
    ASSERT_EQ(back.size(), image.size());
    double error = 0;
    int worst = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
            const int d =
                std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            error += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(error / (120 * 80 * 3), 10.0); // five bits per channel, then median cut
    EXPECT_LT(worst, 3 * 48);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 255);
}

TEST(GifWriter, FewColoursExactAndTransparencyKept)
{
    QImage image(30, 20, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 0));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 20; ++y) {
            image.setPixel(x, y, qRgb(200, 30, 40));
            image.setPixel(x + 10, y, qRgb(10, 120, 250));
        }
    QTemporaryDir dir;
    const QString path = dir.filePath("t.gif");
    ASSERT_TRUE(WriteGifFile(image, path));
    QImageReader reader(path);
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixel(3, 3), qRgb(200, 30, 40));
    EXPECT_EQ(back.pixel(13, 3), qRgb(10, 120, 250));
    EXPECT_EQ(qAlpha(back.pixel(25, 3)), 0);
    EXPECT_TRUE(EncodeGif(QImage()).isEmpty());
}
