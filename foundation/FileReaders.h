// Readers of text lines and CSV records on an open file (read without text
// translation), line ends LF, CR, CR LF and LF CR alike.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

/// Reads one line of at most `maximum` bytes (-1: no limit; 0: reads nothing);
/// the line end is not part of the result. A longer line comes back in pieces.
/// At the end of the device every call returns an empty text; test `atEnd()`.
QByteArray ReadFileLineLimited(QIODevice &device, qsizetype maximum);
/// One whole line, however long (the GEDCOM reader's line reader).
QByteArray ReadFileLine(QIODevice &device);

/// One CSV record of an 8-bit file: a line end inside a quoted stretch belongs
/// to the record; the record's own line end is dropped. The caller skips a
/// UTF-8 BOM before the first record.
QByteArray ReadCsvRecordAnsi(QIODevice &device);
/// One CSV record of a UTF-16 little-endian file (after its BOM), by the same
/// rules on 16-bit characters.
QString ReadCsvRecordWide(QIODevice &device);
