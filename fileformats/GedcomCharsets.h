// Byte-level character sets of family files: ANSEL and Macintosh decoding,
// and the OEM conversions of the Tiny Tafel export.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

/// Decodes ANSEL (ANSI Z39.47, with sharp s at C7/CF and the euro sign at C8).
/// A byte 0 ends the text. Combining marks, which ANSEL puts before their
/// letter, come after it in the result; a mark on one of the letters the table
/// lists gives the precomposed letter (E8 'u' gives U+00FC), any other base
/// keeps base plus combining mark. Several marks before one base all attach
/// to that base (the first one composes when it can), and the base itself is
/// decoded (E2 B2 gives U+00F8 U+0301). Marks at the very end of the text are
/// kept as combining characters. The result never has more characters than
/// the input has bytes.
QString AnselToWide(QByteArrayView ansel);

/// Same as `AnselToWide`, replacing the contents of `out` (its capacity is
/// reused, so a caller decoding line after line allocates nothing).
void AnselToWideInto(QByteArrayView ansel, QString &out);

/// True for the ANSEL bytes that are combining marks (E0-FB and FE).
constexpr bool IsAnselMark(unsigned char b)
{
    return (b >= 0xE0 && b <= 0xFB) || b == 0xFE;
}

/// The Unicode combining character of an ANSEL mark byte, 0 for other bytes.
char16_t AnselMarkToUnicode(unsigned char b);

/// Converts Macintosh bytes to Windows-1252 bytes of the same length with the
/// program's fixed table: Icelandic letters at A0 and DC-E0, the currency sign
/// for DB, and a full stop for every character the table has no ANSI byte for.
/// Bytes below 0x80 stay. A byte 0 ends the input.
QByteArray MacToAnsi(QByteArrayView mac);

/// `MacToAnsi` from a NUL-terminated source into `dest`, which holds at least
/// the source's length plus one; writes the closing NUL.
void MacToAnsiChars(char *dest, const char *source);

/// The wide character of one Macintosh byte as the GEDCOM reader decodes it:
/// the letter of the `MacToAnsi` table, and for the bytes that table turns into
/// a full stop the Macintosh Roman character itself (dagger, bullet, quotes,
/// dashes, Œ ...), so that nothing is lost.
char16_t MacToWideChar(unsigned char b);

/// Decodes Macintosh text with `MacToWideChar`, replacing the contents of `out`.
void MacToWideInto(QByteArrayView mac, QString &out);

/// Wide text to the OEM code page (850) by way of Windows-1252, as the
/// Windows conversion pair did: characters without an ANSI form, and ANSI
/// characters without an OEM form, become "?".
QByteArray WideToOem(const QString &text);

/// Converts a NUL-terminated Windows-1252 buffer to the OEM code page (850) in
/// place; returns true (the Windows function this stands in for never fails
/// on a valid buffer). A null buffer gives false.
bool CharToOemInPlace(char *buffer);
