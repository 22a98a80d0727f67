// Small null-safe C-string and wide-text helpers and raw block allocation with a
// message on failure, shared by the file readers, writers and checks.
#pragma once

#include "foundation/TextUtils.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstddef>

/// Copies the source into a buffer of bufferSize bytes, cutting it to fit and always
/// ending it with a zero. A null source makes the buffer empty; a null buffer or a
/// size of 0 is left alone. Returns the buffer.
char *SafeStrCopy(char *buffer, std::size_t bufferSize, const char *source);

/// Length of a C string; 0 for null.
std::size_t SafeStrLen(const char *text);

/// First occurrence of the character; null for a null or empty string or when absent.
const char *SafeStrChr(const char *text, char c);

/// The string itself, or an empty string for null.
const char *NullToEmptyCString(const char *text);

/// 0 when both are null or empty, -1 when only a is, 1 when only b is; otherwise
/// a compared with b without regard to case over the length of b (a beginning with b gives 0).
int CompareCStringPrefixNoCase(const char *a, const char *b);

/// Case-sensitive comparison in the user's locale: negative, 0 or positive.
int CompareWideTextExact(const QString &a, const QString &b);

qsizetype WideTextLength(const QString &text);
// FirstWideChar, LastWideChar and CountCharInText are text helpers (foundation/TextUtils.h).

/// Windows-1252 text converted to the OEM code page 850; empty when memory runs out.
QByteArray AnsiToOemString(const QByteArray &ansi);

/// A new uninitialised block; on failure shows "Malloc-Fehler!" and returns null.
void *CheckedMalloc(std::size_t size);

/// A new zero-filled block of count x size bytes; on failure (also when the product
/// overflows) shows "Calloc-Fehler!" and returns null.
void *CheckedCalloc(std::size_t count, std::size_t size);

/// Frees a block of CheckedMalloc or CheckedCalloc; null is ignored.
void SafeFree(void *block);

/// Index of the Tiny Tafel writer's default D-line text: always 4.
int GetTinyTafelDefaultIndex(int ignored);
