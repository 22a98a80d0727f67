#include <gtest/gtest.h>

#include "foundation/PictureGeometry.h"

TEST(PictureGeometry, FitCentresWithEqualMarginsAndEnlarges)
{
    EXPECT_EQ(FitPictureRect(QRect(0, 0, 100, 100), QSize(200, 100)), QRect(0, 25, 100, 50));
    EXPECT_EQ(FitPictureRect(QRect(0, 0, 100, 200), QSize(50, 50)), QRect(0, 50, 100, 100));
    EXPECT_EQ(FitPictureRect(QRect(10, 20, 30, 30), QSize(30, 30)), QRect(10, 20, 30, 30));
    // Odd margins round half up on both sides: 101 - 2 x 33 wide.
    EXPECT_EQ(FitPictureRect(QRect(0, 0, 101, 50), QSize(70, 100)), QRect(33, 0, 35, 50));
    EXPECT_EQ(FitPictureRect(QRect(0, 0, 40, 40), QSize(0, 10)), QRect(0, 0, 40, 40));
}

TEST(PictureGeometry, CropKeepsTheMiddlePart)
{
    EXPECT_EQ(CropPictureSourceRect(QRect(0, 0, 100, 100), QSize(200, 100)), QRect(50, 0, 100, 100));
    EXPECT_EQ(CropPictureSourceRect(QRect(0, 0, 100, 50), QSize(100, 100)), QRect(0, 25, 100, 50));
    EXPECT_EQ(CropPictureSourceRect(QRect(0, 0, 0, 50), QSize(10, 10)), QRect(0, 0, 10, 10));
}

TEST(PictureGeometry, LineAngles)
{
    struct Case {
        int x1, y1, x2, y2, angle;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 45},   {0, 0, -10, 10, 135}, {0, 0, -10, -10, 225}, {0, 0, 0, -5, 270},
        {3, 3, 3, 3, -1},     {0, 0, 0, 5, 90},     {0, 0, 5, 0, 0},       {0, 0, -5, 0, 180},
        {0, 0, 10, -10, 315}, {0, 0, 10, 1, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetLineAngleDegrees(c.x1, c.y1, c.x2, c.y2), c.angle) << c.x2 << "," << c.y2;
}

TEST(PictureGeometry, DecipointsToPixels)
{
    EXPECT_EQ(DecipointsToPixels(8, 720), 8);
    EXPECT_EQ(DecipointsToPixels(8, 96), 1);
    EXPECT_EQ(DecipointsToPixels(45, 96), 6); // 5.999 -> 6
    EXPECT_EQ(DecipointsToPixels(0, 600), 0);
}

TEST(PictureGeometry, GradientOfThreeColoursMeetsInTheMiddleColour)
{
    const QColor red(255, 0, 0), white(255, 255, 255), blue(0, 0, 255);
    const auto lines = GradientLines(100, {red, white, blue});
    ASSERT_EQ(lines.size(), 51 + 50);
    EXPECT_EQ(lines.first(), (TGradientLine{0, red}));
    EXPECT_EQ(lines.at(50), (TGradientLine{50, white}));
    EXPECT_EQ(lines.at(51), (TGradientLine{50, white}));
    EXPECT_EQ(lines.last(), (TGradientLine{99, blue}));
    EXPECT_EQ(lines.at(25).color, QColor(255, 127, 127)); // halfway, truncated
    EXPECT_TRUE(GradientLines(100, {red}).isEmpty());
}
