// The CSV family file: the whole-file export of every person (header and one line each) and the
// state the CSV import and export share.
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

#include "model/OpenFamily.h"

// CsvUsesHashRefn (the identifier columns are named "#REFN" or "REFN"; every CSV import sets it
// from its header) is a member of the open family (model/OpenFamily.h).

/// The list separator of the user's regional settings: ";" where the decimal point is a comma,
/// else ",".
QChar CsvListSeparator();

/// Starts a CSV file: in Unicode the byte-order mark FF FE, and TAB between the fields; else no
/// mark and `separator` (0: CsvListSeparator). Returns the separator the fields take.
QChar BeginCsvFile(QIODevice *file, bool unicode, QChar separator = QChar());

/// A table as a CSV file the way the family export writes one: in Unicode when a text needs it
/// (the ANSI code page lacks a letter of it), every field quoted, every record ended by CR LF.
QByteArray CsvTableBytes(const QList<QStringList> &rows);

/// Writes every person of the family, in chain order, into `path` (replaced only when the
/// whole file was written); the family stays as it is. Unicode: UTF-16 LE after FF FE with TAB
/// between fields; else the ANSI code page with `separator` (0: CsvListSeparator). False, after
/// the saving-problem message, when the file could not be created or written.
bool ExportCsvFile(const TOpenFamily &family, const QString &path, bool unicode, QChar separator = QChar());
