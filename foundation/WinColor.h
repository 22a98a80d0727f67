// Windows colour values as the settings file keeps them (0x00BBGGRR, or a system
// colour with 0xFF in the high byte) and their conversion to and from QColor.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QtGlobal>

class QPalette;

/// A colour as stored in settings: red in the lowest byte, then green, then blue;
/// a high byte of 0xFF names a system colour by its index in the low byte.
using TWinColor = quint32;

/// The system colour of button faces, as older settings files hold it.
constexpr TWinColor WinColorBtnFace = 0xFF00000Fu;

constexpr TWinColor MakeWinColor(int red, int green, int blue)
{
    return TWinColor(red & 0xFF) | (TWinColor(green & 0xFF) << 8) | (TWinColor(blue & 0xFF) << 16);
}

constexpr bool IsSystemWinColor(TWinColor color)
{
    return (color >> 24) == 0xFFu;
}

/// The QColor of a colour value. A system colour is taken from the palette given,
/// else from the application's palette; an unknown system index gives grey.
QColor WinColorToQColor(TWinColor color, const QPalette *palette = nullptr);

/// The colour value of a QColor (alpha is dropped); an invalid colour gives black.
TWinColor QColorToWinColor(const QColor &color);

/// The text a colour is written as: "0x" and at least six hexadecimal digits,
/// lower-case unless upperCase is set.
QByteArray FormatWinColor(TWinColor color, bool upperCase = false);
