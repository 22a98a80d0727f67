/*
 * Checks the colour helpers against exact values: the brightness shift, the red and blue swap, the
 * QColor conversions and the HLS model. Just the trip through HLS and back allows a tolerance.
 */
#include <gtest/gtest.h>

#include "foundation/ColorUtils.h"

TEST(ColorUtils, BrightnessShiftClampsEachPart)
{
    // Each part is clamped by itself: blue 255 + 64 stops at 255, and in the next check green 17 -
    // 255 stops at 0.
    EXPECT_EQ(ShiftColorBrightness(WinRGB(0, 128, 255), 64), WinRGB(64, 192, 255));
    EXPECT_EQ(ShiftColorBrightness(WinRGB(200, 17, 99), -255), clBlack);
    EXPECT_EQ(ShiftColorBrightness(WinRGB(250, 0, 3), 0), WinRGB(250, 0, 3));
    // A system colour is resolved first; the result carries no system-colour bits.
    EXPECT_EQ(ShiftColorBrightness(clBtnFace, 0) & clSystemColorFlag, 0u);
}

TEST(ColorUtils, SwapRedBlueAndConversions)
{
    EXPECT_EQ(SwapRedBlue(WinRGB(0x12, 0x34, 0x56)), WinRGB(0x56, 0x34, 0x12));
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x00ABCDEF)), 0x00ABCDEFu);
    EXPECT_EQ(WinColorToQColor(WinRGB(255, 0, 170)), QColor(255, 0, 170));
    EXPECT_EQ(QColorToWinColor(QColor(1, 2, 3, 4)), WinRGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(0x00AAFFFF), 0x00AAFFFFu);
}

TEST(ColorUtils, HlsOfPrimariesGreyAndRoundTrip)
{
    // The HLS scale runs to 240, so red, green and blue sit at hues 0, 80 and 160. The extra
    // parentheses keep the macro from splitting at the commas in the braces.
    EXPECT_EQ(RGBtoHLS(WinRGB(255, 0, 0)), (THLS{0, 120, 240}));
    // Greys have no hue of their own; 160 is the fixed value expected with saturation 0.
    EXPECT_EQ(RGBtoHLS(clWhite), (THLS{160, 240, 0}));
    EXPECT_EQ(RGBtoHLS(clBlack), (THLS{160, 0, 0}));
    EXPECT_EQ(RGBtoHLS(WinRGB(0, 255, 0)), (THLS{80, 120, 240}));
    EXPECT_EQ(RGBtoHLS(WinRGB(0, 0, 255)), (THLS{160, 120, 240}));
    EXPECT_EQ(HLStoRGB(0, 120, 240), WinRGB(255, 0, 0));
    EXPECT_EQ(HLStoRGB(160, 240, 0), clWhite);
    EXPECT_EQ(HLStoRGB(80, 120, 240), WinRGB(0, 255, 0));
    // Colours survive the round trip within the model's rounding.
    for (TWinColor c : {WinRGB(0, 60, 116), WinRGB(200, 100, 50), WinRGB(12, 250, 99)}) {
        const THLS hls = RGBtoHLS(c);
        const TWinColor back = HLStoRGB(hls.hue, hls.lightness, hls.saturation);
        EXPECT_NEAR(WinRed(back), WinRed(c), 3);
        EXPECT_NEAR(WinGreen(back), WinGreen(c), 3);
        EXPECT_NEAR(WinBlue(back), WinBlue(c), 3);
    }
}
