// Code pages as the GEDCOM reader uses them: a 256-entry table per single-byte
// code page, taken once from the program's code page conversions and shared.
#pragma once

#include <QtGlobal>

namespace gedcomcp
{

/// The 256 wide characters of a single-byte code page (Windows number: 1252,
/// 1250, 850, 437, 10000 ...), or nullptr when the code page is not available
/// or uses more than one byte per character. Tables live until the program
/// ends; any thread may ask.
const char16_t *SingleByteTable(int codePage);

/// True for the available code pages with more than one byte per character
/// (932, 936, 949, 950 ...).
bool IsMultiByteCodePage(int codePage);

char16_t Windows1252ToUnicode(unsigned char b);
/// The Windows-1252 byte of a character, -1 when it has none.
int UnicodeToWindows1252(char16_t c);
char16_t MacRomanToUnicode(unsigned char b);
/// The byte of a character in a single-byte code page (850, 437 ...), -1 when
/// it has none.
int UnicodeToCodePage(char16_t c, int codePage);

} // namespace gedcomcp
