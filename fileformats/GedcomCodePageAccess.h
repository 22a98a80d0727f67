// Single-byte code page tables as the GEDCOM reader and the OEM conversions
// use them: one 256-entry table per code page, built once and shared.
#pragma once

#include <QtGlobal>

namespace gedcomcp
{

/// The 256 wide characters of a single-byte code page (Windows number: 1252,
/// 1250, 850, 437, 10000 ...), or nullptr when the code page is unknown or
/// uses more than one byte per character. Tables live until the program ends;
/// any thread may ask.
const char16_t *SingleByteTable(int codePage);

/// True when `codePage` is a known code page with more than one byte per
/// character (932, 936, 949, 950 ...), decoded through Qt's codecs.
bool IsMultiByteCodePage(int codePage);

/// The name under which Qt's codecs know a Windows code page number, empty
/// when there is none.
const char *CodecNameForCodePage(int codePage);

char16_t Windows1252ToUnicode(unsigned char b);
/// The Windows-1252 byte of a character, -1 when it has none.
int UnicodeToWindows1252(char16_t c);
char16_t MacRomanToUnicode(unsigned char b);
/// The byte of a character in an OEM code page (850 or 437), -1 when it has none.
int UnicodeToOem(char16_t c, int codePage);

} // namespace gedcomcp
