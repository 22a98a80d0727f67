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
    EXPECT_LT(error / (120 * 80 * 3), 10.0);
    EXPECT_LT(worst, 3 * 48);
    EXPECT_EQ(qAlpha(back.pixel(5, 5)), 255);
}

TEST(GifWriter, AWhiteToYellowBackgroundAndAPhotoKeepTheirColoursWithoutBands)
{
    // A chart's white-to-yellow background above a photo-like band: far more than 256 colours.
    QImage image(512, 96, QImage::Format_RGB32);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 512; ++x)
            image.setPixel(
                x, y, y < 64 ? qRgb(255, 255, 255 - x / 2) : qRgb(x / 2, (x + 3 * y) % 256, 255 - x / 3));
    const QImage back = ReadBack(EncodeGif(image));
    ASSERT_EQ(back.size(), image.size());
    int greyPixels = 0;
    double worstBlock[2] = {0, 0}; // the background, the photo
    for (int by = 0; by < 96; by += 16)
        for (int bx = 0; bx < 512; bx += 16) {
            // Dithering keeps the mean colour of every small block.
            double sum[2][3] = {};
            for (int y = by; y < by + 16; ++y)
                for (int x = bx; x < bx + 16; ++x) {
                    const QRgb a = image.pixel(x, y), b = back.pixel(x, y);
                    const int ca[3] = {qRed(a), qGreen(a), qBlue(a)}, cb[3] = {qRed(b), qGreen(b), qBlue(b)};
                    for (int c = 0; c < 3; ++c) {
                        sum[0][c] += ca[c];
                        sum[1][c] += cb[c];
                    }
                    greyPixels += y < 64 && (qRed(b) < 250 || qGreen(b) < 250) ? 1 : 0;
                }
            for (int c = 0; c < 3; ++c)
                worstBlock[by < 64 ? 0 : 1] =
                    std::max(worstBlock[by < 64 ? 0 : 1], std::abs(sum[0][c] - sum[1][c]) / 256);
        }
    EXPECT_EQ(greyPixels, 0) << "the white-to-yellow background has grey pixels";
    EXPECT_LT(worstBlock[0], 2.0) << "a block's mean colour moved: the background bands";
    EXPECT_LT(worstBlock[1], 8.0) << "a block's mean colour moved: the photo posterises";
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
