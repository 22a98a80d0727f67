#include <gtest/gtest.h>

#include "foundation/ImageUtils.h"

namespace
{
QImage Filled(int w, int h, QColor c)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}
} // namespace

TEST(ImageUtils, SepiaAndGreyOfKnownColours)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 255, 255));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(2, 0, qRgb(10, 20, 60));
    QImage grey = image;
    ConvertBitmapToSepia(image);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(68, 34, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(98, 64, 30));
    ConvertBitmapToGrayscale(grey);
    EXPECT_EQ(grey.pixel(2, 0), qRgb(30, 30, 30));
    QImage empty;
    ConvertBitmapToSepia(empty);
    EXPECT_TRUE(empty.isNull());
}

TEST(ImageUtils, HorizontalLineBetweenPixelCentres)
{
    QImage map = CanvasToPixmap(Filled(12, 5, Qt::white));
    DrawAntialisedLineOnPixmap(map, 0.5, 2, 10.5, 2, Qt::black);
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(map.pixel(x, 2), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(map.pixel(10, 2), qRgb(255, 255, 255));
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(map.pixel(x, 3), qRgb(255, 255, 255)) << x;
}

TEST(ImageUtils, LineBlendsByCoverageAndStaysInsideTheMap)
{
    // Half-way between two rows both get half the colour.
    QImage map = Filled(8, 4, Qt::white);
    DrawAntialisedLineOnPixmap(map, 1, 1.5, 6, 1.5, QColor(0, 0, 0));
    EXPECT_EQ(map.pixel(3, 1), qRgb(128, 128, 128)); // 127.5 rounds to even
    EXPECT_EQ(map.pixel(3, 2), qRgb(128, 128, 128));

    // A steep line running out of the map changes only pixels inside.
    QImage small = Filled(4, 4, Qt::white);
    DrawAntialisedLineOnPixmap(small, 1, -5, 2, 20, Qt::red);
    int changed = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            changed += small.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(changed, 0);

    // Both ends on one point: one pixel.
    QImage dot = Filled(4, 4, Qt::white);
    DrawAntialisedLineOnPixmap(dot, 2, 2, 2, 2, Qt::black);
    EXPECT_EQ(dot.pixel(2, 2), qRgb(0, 0, 0));
}

TEST(ImageUtils, BitmapAsRtfPicture)
{
    QImage indexed(1, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(0x11, 0x22, 0x33)});
    indexed.setPixel(0, 0, 1);
    indexed.setDotsPerMeterX(0);
    indexed.setDotsPerMeterY(0);
    const QByteArray rtf = BitmapToRTF(indexed);
    ASSERT_TRUE(rtf.startsWith(" {\\pict\\dibitmap0 "));
    ASSERT_TRUE(rtf.endsWith(" }"));
    const QByteArray hex = rtf.mid(18, rtf.size() - 20);
    // 40 bytes of header, 2 colours of 4 bytes, one row of 4 bytes.
    EXPECT_EQ(hex.size(), 2 * (40 + 8 + 4));
    EXPECT_TRUE(hex.startsWith("28000000010000000100000001000800"));
    EXPECT_EQ(hex.mid(2 * 40), QByteArray("00000000332211000100000"
                                          "0"));
    EXPECT_EQ(hex, hex.toUpper());

    QImage rgb = Filled(2, 1, QColor(0xAA, 0xBB, 0xCC));
    const QByteArray hex24 = BitmapToRTF(rgb).mid(18);
    EXPECT_EQ(hex24.mid(28, 4), QByteArray("1800")); // 24 bits per pixel
    EXPECT_TRUE(hex24.mid(2 * 40).startsWith("CCBBAACCBBAA0000"));
}
