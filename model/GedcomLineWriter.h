// Writing GEDCOM lines: level, tag and value, with CONT lines for line breaks and CONC lines
// for long values, in UTF-8 or the ANSI code page.
#pragma once

#include <QByteArrayView>
#include <QString>

class QIODevice;

/// The longest GEDCOM line written, in characters, without the line end.
inline constexpr int GedcomMaxLineLength = 252;

/// The deepest level a GEDCOM line may have (two digits).
inline constexpr int GedcomMaxLevel = 99;

/// Writes one GEDCOM line "level tag value" (just "level tag" for an empty value), each line
/// ending in CR LF. A value that is not a cross-reference id has each "@" doubled, except
/// inside escapes such as "@#DJULIAN@". Every line break of the value continues it on a CONT
/// line one level deeper; a line longer than GedcomMaxLineLength is continued on CONC lines one
/// level deeper, split where neither side of the split is a blank (but never before the 20th
/// character), and never inside a doubled "@", an escape or a surrogate pair. Values of any length are
/// written whole. Write errors are left to the device's state.
void WriteGedcomLine(QIODevice *file, int level, QByteArrayView tag, const QString &value, bool utf8);

/// The same, appending the encoded lines to a buffer instead of a device.
void AppendGedcomLine(QByteArray &out, int level, QByteArrayView tag, const QString &value, bool utf8);

/// AppendGedcomLine for a value held as 8-bit Latin-1 text, without making a wide copy: true when
/// the line was written, false (nothing written) when the value needs the full writer (characters
/// beyond ASCII, an "@" outside a pointer, a line break, or a line too long for one physical
/// line).
bool AppendPlainGedcomLine(QByteArray &out, int level, QByteArrayView tag, QLatin1StringView value);

/// The current time as "hh:mm:ss".
QString GetNowGedcomTime();
