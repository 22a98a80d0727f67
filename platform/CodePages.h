// Conversion between 8-bit text in a Windows code page (named by its number) and wide text.
// Windows-1252, the OEM code pages 850 and 437 and Macintosh Roman use tables of our own, so
// their round trips are exact; any other code page goes through Qt's converters by name.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// The program's "system ANSI code page": a constant, never the locale of the machine.
constexpr int kAnsiCodePage = 1252;
/// The program's OEM code page (that of a German DOS or console), used for "OEM" files.
constexpr int kOemCodePage = 850;
/// The OEM code page of US DOS.
constexpr int kOemUsCodePage = 437;
/// Macintosh Roman.
constexpr int kMacRomanCodePage = 10000;
/// UTF-8 and UTF-16 (little endian) under their Windows numbers.
constexpr int kUtf8CodePage = 65001;
constexpr int kUtf16CodePage = 1200;

/// The byte written for a character that a code page lacks.
constexpr char kDefaultAnsiChar = '?';

/// True when text in this code page can be converted here (own table or one of Qt's converters).
bool IsCodePageAvailable(int codePage);

/// The converter name under which the code page is looked up in Qt (empty when none is known).
QByteArray CodePageConverterName(int codePage);

/// Bytes in the code page to wide text. A code page that is not available is read as
/// Windows-1252, so no text is ever lost to an unknown number.
QString DecodeCodePage(QByteArrayView bytes, int codePage);

/// Wide text to bytes in the code page; a letter given as base letter and combining mark is
/// written as the code page's letter where it has one, every other character the code page lacks
/// becomes kDefaultAnsiChar. *lossless (when given) tells whether decoding the result gives the text back.
/// A code page that is not available is written as Windows-1252.
QByteArray EncodeCodePage(QStringView text, int codePage, bool *lossless = nullptr);

/// True when the text survives a round trip through the code page unchanged.
bool EncodesLossless(QStringView text, int codePage);

/// Windows-1252 shortcuts (the ANSI code page of the program).
QString AnsiToWide(QByteArrayView bytes);
QByteArray WideToAnsi(QStringView text, bool *lossless = nullptr);

/// One wide character of a Windows-1252 byte, and the byte of a wide character (-1 when the
/// code page lacks it).
char16_t AnsiByteToWide(unsigned char byte);
int WideCharToAnsiByte(char16_t ch);
