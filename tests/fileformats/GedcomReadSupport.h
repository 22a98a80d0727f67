// Test helpers for the GEDCOM reader: read a whole text into comparable lines,
// and encode fixtures in every character set with the program's own tables.
#pragma once

#include "fileformats/GedcomLineReader.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <ostream>
#include <vector>

/// Readable QString values in test failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace gedtest
{

/// One delivered line with the path it had.
struct Seen {
    int Number = 0;
    int Level = -1;
    QByteArray Xref;
    QByteArray Tag;
    QString Value;
    QByteArray Path;
    bool operator==(const Seen &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Seen &s);

/// Reads everything the reader delivers; when `followCharset` is set, a
/// level-1 CHAR line switches the encoding the way the import does.
std::vector<Seen> readAll(TGedcomLineReader &reader, bool followCharset = true);

/// Reads bytes from memory (readSize 0) or through a device that hands out
/// `readSize` bytes at a time, after detecting the start.
std::vector<Seen> readBytes(const QByteArray &data, qsizetype readSize = 0, bool followCharset = true);

/// Fixture text encodings.
enum class Charset { Utf8, Utf8Bom, Utf16LE, Utf16LEBom, Utf16BE, Utf16BEBom, Ansi, Oem, Ansel, Mac };

/// The HEAD.CHAR value that goes with a charset.
const char *charsetName(Charset c);

/// Encodes wide text; characters the charset lacks make the test fail.
QByteArray encode(const QString &text, Charset c);

/// Level-0 record lines "0 @id@ INDI|FAM|SOUR" per record type, counted on the file's
/// text itself (UTF-16 turned into text first, nothing else decoded), as a count
/// independent of the reader; `withoutXref` counts "0 INDI" lines too.
std::map<QByteArray, int> CountRecordLines(const QString &path, bool withoutXref);

} // namespace gedtest
