#include "foundation/ColorUtils.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace
{

// The Windows default of a system colour, used when no application palette exists (core
// code and tools without a user interface).
QColor DefaultSystemColor(int index)
{
    switch (index) {
    case 5:  // window
    case 14: // highlight text
    case 20: // button highlight
        return QColor(255, 255, 255);
    case 6:  // window frame
    case 7:  // menu text
    case 8:  // window text
    case 18: // button text
    case 23: // info text
        return QColor(0, 0, 0);
    case 13: // highlight
        return QColor(0, 120, 215);
    case 16: // button shadow
    case 17: // grey text
        return QColor(160, 160, 160);
    case 21: // 3-D dark shadow
        return QColor(105, 105, 105);
    case 24: // info background
        return QColor(255, 255, 225);
    default:
        return QColor(240, 240, 240);
    }
}

// The palette colour that stands in for a Windows system colour index.
QColor SystemColor(int index)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return DefaultSystemColor(index);
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 1:  // desktop
    case 12: // application work space
        return palette.color(QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
    case 26: // hot light
    case 27: // active caption gradient
    case 29: // menu highlight
        return palette.color(QPalette::Highlight);
    case 3:  // inactive caption
    case 28: // inactive caption gradient
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case 5: // window
        return palette.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3-D dark shadow
        return palette.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return palette.color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlight text
        return palette.color(QPalette::HighlightedText);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 19: // inactive caption text
        return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    case 22: // 3-D light
        return palette.color(QPalette::Midlight);
    case 23: // info text
        return palette.color(QPalette::ToolTipText);
    case 24: // info background
        return palette.color(QPalette::ToolTipBase);
    default: // scroll bar, menu, borders, button face, menu bar
        return palette.color(QPalette::Button);
    }
}

int Clamp255(int value)
{
    return std::clamp(value, 0, 255);
}

int HueToComponent(int m1, int m2, int hue)
{
    if (hue < 0)
        hue += 240;
    if (hue > 240)
        hue -= 240;
    if (hue < 40)
        return m1 + ((m2 - m1) * hue + 20) / 40;
    if (hue < 120)
        return m2;
    if (hue < 160)
        return m1 + ((m2 - m1) * (160 - hue) + 20) / 40;
    return m1;
}

} // namespace

TWinColor ColorToRGB(TWinColor color)
{
    if (color & clSystemColorFlag)
        return QColorToWinColor(SystemColor(int(color & 0xFF)));
    return color & 0xFFFFFF;
}

QColor WinColorToQColor(TWinColor color)
{
    const TWinColor rgb = ColorToRGB(color);
    return QColor(WinRed(rgb), WinGreen(rgb), WinBlue(rgb));
}

TWinColor QColorToWinColor(const QColor &color)
{
    return WinRGB(color.red(), color.green(), color.blue());
}

TWinColor SwapRedBlue(TWinColor color)
{
    return (color & 0xFF00FF00) | ((color & 0xFF) << 16) | ((color >> 16) & 0xFF);
}

TWinColor ShiftColorBrightness(TWinColor color, int delta)
{
    const TWinColor rgb = ColorToRGB(color);
    return WinRGB(Clamp255(WinRed(rgb) + delta), Clamp255(WinGreen(rgb) + delta),
                  Clamp255(WinBlue(rgb) + delta));
}

THLS RGBtoHLS(TWinColor rgb)
{
    const int r = WinRed(rgb), g = WinGreen(rgb), b = WinBlue(rgb);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    THLS hls;
    hls.lightness = ((mx + mn) * 240 + 255) / 510;
    if (mx == mn) {
        hls.saturation = 0;
        hls.hue = 160;
        return hls;
    }
    const int d = mx - mn;
    if (hls.lightness <= 120)
        hls.saturation = (d * 240 + (mx + mn) / 2) / (mx + mn);
    else
        hls.saturation = (d * 240 + (510 - mx - mn) / 2) / (510 - mx - mn);
    const int rd = ((mx - r) * 40 + d / 2) / d;
    const int gd = ((mx - g) * 40 + d / 2) / d;
    const int bd = ((mx - b) * 40 + d / 2) / d;
    if (r == mx)
        hls.hue = bd - gd;
    else if (g == mx)
        hls.hue = 80 + rd - bd;
    else
        hls.hue = 160 + gd - rd;
    if (hls.hue < 0)
        hls.hue += 240;
    if (hls.hue > 240)
        hls.hue -= 240;
    return hls;
}

TWinColor HLStoRGB(int hue, int lightness, int saturation)
{
    if (saturation == 0) {
        const int v = lightness * 255 / 240;
        return WinRGB(v, v, v);
    }
    const int m2 = lightness <= 120 ? (lightness * (240 + saturation) + 120) / 240
                                    : lightness + saturation - (lightness * saturation + 120) / 240;
    const int m1 = 2 * lightness - m2;
    const int r = (HueToComponent(m1, m2, hue + 80) * 255 + 120) / 240;
    const int g = (HueToComponent(m1, m2, hue) * 255 + 120) / 240;
    const int b = (HueToComponent(m1, m2, hue - 80) * 255 + 120) / 240;
    return WinRGB(Clamp255(r), Clamp255(g), Clamp255(b));
}
