// Colour values as the program stores them (Windows order 0x00BBGGRR, system colours
// 0x800000nn), their conversion to QColor, colour arithmetic and the HLS colour model.
#pragma once

#include <QColor>
#include <QtGlobal>

/// A colour in Windows order: red in the lowest byte, blue in the third. Values with the high
/// bit set (0x80000000 + index) name a system colour.
using TWinColor = quint32;

constexpr TWinColor WinRGB(int red, int green, int blue)
{
    return TWinColor(red & 0xFF) | (TWinColor(green & 0xFF) << 8) | (TWinColor(blue & 0xFF) << 16);
}
constexpr int WinRed(TWinColor c)
{
    return int(c & 0xFF);
}
constexpr int WinGreen(TWinColor c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int WinBlue(TWinColor c)
{
    return int((c >> 16) & 0xFF);
}

// A few named values the program's controls use.
constexpr TWinColor clBlack = 0x000000;
constexpr TWinColor clWhite = 0xFFFFFF;
constexpr TWinColor clGray = 0x808080;
constexpr TWinColor clSilver = 0xC0C0C0;
constexpr TWinColor clLime = 0x00FF00;
constexpr TWinColor clSystemColorFlag = 0x80000000;
// System colours (0x80000000 + the system colour index).
constexpr TWinColor clWindow = 0x80000005;
constexpr TWinColor clWindowText = 0x80000008;
constexpr TWinColor clHighlight = 0x8000000D;
constexpr TWinColor clHighlightText = 0x8000000E;
constexpr TWinColor clBtnFace = 0x8000000F;
constexpr TWinColor clBtnShadow = 0x80000010;
constexpr TWinColor clGrayText = 0x80000011;
constexpr TWinColor clBtnText = 0x80000012;
constexpr TWinColor clBtnHighlight = 0x80000014;
constexpr TWinColor clInfoText = 0x80000017;
constexpr TWinColor clInfoBk = 0x80000018;

/// The plain RGB value of a colour: system colours are taken from the application palette,
/// other values keep their three colour bytes.
TWinColor ColorToRGB(TWinColor color);
/// The colour as QColor (system colours resolved).
QColor WinColorToQColor(TWinColor color);
/// A QColor as a plain RGB value (alpha dropped).
TWinColor QColorToWinColor(const QColor &color);

/// Exchanges the lowest and the third byte (RGB order to BGR order and back).
TWinColor SwapRedBlue(TWinColor color);
/// Adds delta to red, green and blue, each clamped to 0..255; system colours are resolved.
TWinColor ShiftColorBrightness(TWinColor color, int delta);

/// Hue, lightness and saturation, each 0..240.
struct THLS {
    int hue = 0;
    int lightness = 0;
    int saturation = 0;
    bool operator==(const THLS &) const = default;
};

/// RGB to HLS in the integer arithmetic of the Windows colour dialog; grey has hue 160.
THLS RGBtoHLS(TWinColor rgb);
/// HLS back to RGB.
TWinColor HLStoRGB(int hue, int lightness, int saturation);
