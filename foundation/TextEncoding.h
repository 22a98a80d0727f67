// Wide text and its 8-bit forms: the stored-text rule (ANSI when lossless, else UTF-8), code-page
// input of imported files, the Unicode test of exports, JSON string escaping and LaTeX markup.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// --- UTF-8 tests ---------------------------------------------------------------------------

/// True when every byte sequence is well-formed UTF-8 (shortest forms only, no surrogates, nothing
/// above U+10FFFF, nothing cut off at the end). Pure ASCII passes.
bool IsWellFormedUtf8(QByteArrayView bytes);

/// The test of the stored-text rule: well-formed UTF-8 holding at least one byte 0x80 or above.
/// Pure ASCII is not UTF-8 by this test (it reads the same either way).
bool IsUtf8WithNonAscii(QByteArrayView bytes);

// --- Stored 8-bit text -------------------------------------------------------------------------

/// Storage form of a wide text: ANSI (Windows-1252) when that loses nothing and the bytes cannot
/// be taken for UTF-8, otherwise UTF-8. Empty for an empty text.
QByteArray WideToAnsiOrUtf8(const QString &text);

/// The same as WideToAnsiOrUtf8 (the entry the file writers use).
QByteArray WideToUtf8(const QString &text);

/// Reads a stored 8-bit text: UTF-8 when IsUtf8WithNonAscii holds, else ANSI. Reading what
/// WideToAnsiOrUtf8 wrote gives the text back unchanged.
QString AnsiOrUtf8ToWide(QByteArrayView bytes);

/// AnsiOrUtf8ToWide of the text.
QString Utf8ToWide(QByteArrayView bytes);

/// AnsiOrUtf8ToWide of a zero-terminated text; empty for no pointer.
QString PCharToWide(const char *text);

/// A stored 8-bit text (UTF-8 or ANSI) as ANSI; characters ANSI lacks become '?'.
QByteArray Utf8ToAnsi(const char *text);
QByteArray Utf8ToAnsi(QByteArrayView bytes);

/// The bytes converted from the given code page (a code page that is not available is read
/// as Windows-1252).
QString AnsiToWideCodePage(QByteArrayView bytes, int codePage);

/// Empty for empty bytes; the UTF-8 decoding when the bytes are well-formed UTF-8 (ASCII reads
/// as itself); otherwise the bytes converted from the code page.
QString Utf8OrCodePageToWide(QByteArrayView bytes, int codePage);

/// UTF-8 when utf8 is set, else ANSI (characters ANSI lacks become '?').
QByteArray EncodeTextUtf8OrAnsi(const QString &text, bool utf8);

/// True when the text cannot be written in ANSI: a character is missing from Windows-1252, or
/// the text holds U+00FF (the character of byte 0xFF). False for an empty text.
bool TextNeedsUnicode(const QString &text);

/// True when the zero-terminated ANSI text holds one of the German umlauts or the sharp s of
/// Windows-1252 (bytes E4 F6 FC C4 D6 DC DF); false for no pointer.
bool ContainsAnsiUmlauts(const char *text);

// --- JSON --------------------------------------------------------------------------------------

/// The text escaped for use inside a JSON string literal: backslash, double quote, the short
/// escapes \t \r \n \f \b and \u00XX for every other character below U+0020.
QString EscapeJsonString(const QString &text);

// --- LaTeX -------------------------------------------------------------------------------------

/// A display text as ASCII LaTeX source: characters 1/2 become bold on/off, 5/6 underline on/off
/// (the call-name marks), LaTeX special characters are escaped, non-ASCII characters of the table
/// become LaTeX commands, other control characters (and DEL) blanks; Cyrillic letters become the
/// letters of the T2A encoding in groups that switch to it (LatexCyrillic.h), Greek letters the
/// table lacks are written in Latin letters (LatinTransliteration), other accented letters as their
/// base letter under accent commands, and what is left of the non-ASCII characters "?".
/// The text ends at a character 0.
QByteArray TextToLatex(const QString &text);

/// Number of characters the LaTeX conversion knows.
int LatexTableSize();
/// The preamble lines that make the Greek letters of TextToLatex (\\textalpha, ...) text letters
/// in the weight around them (the textalpha package), or, where TeX lacks that package, the
/// letters in math mode, and the same for the Cyrillic letters (LatexCyrillicPreamble); CR LF
/// after each line.
QByteArray LatexScriptsPreamble();
