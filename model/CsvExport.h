// Fields of the CSV export of persons: quoted, separated, in UTF-16 or the ANSI code page.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

class QIODevice;
class TAllData;
class TPerson;

/// Writes the separator (unless it is 0), then the text as a CSV field: enclosed in double
/// quotes with inner quotes doubled and every line break (CR LF, LF or CR) as CR LF. The
/// text CR LF with separator 0 is written bare: the end of the line. With `unicode` as UTF-16
/// (little endian), else in the ANSI code page. Write errors are left to the device's state.
void WriteCsvField(QIODevice *file, QChar separator, const QString &text, bool unicode);

/// The line end of a CSV line.
inline void WriteCsvLineEnd(QIODevice *file, bool unicode)
{
    WriteCsvField(file, QChar(), QStringLiteral("\r\n"), unicode);
}

/// The persons from `first` on in the order a CSV file lists them: the chain's order, but the
/// children of each family in the family's order, which the import, adding children in the order
/// of their rows, keeps. `unordered` (may be null) gets the number of families whose child order
/// no order of rows keeps (children of two families in opposite orders).
std::vector<TPerson *> CsvRowOrder(TPerson *first, const TAllData &data, int *unordered);
