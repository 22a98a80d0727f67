/*
 * Writes tables as CSV, either rows of texts into a byte array or the persons of a family into a
 * file. Both ways start with BeginCsvFile, whose returned separator must be used for the fields
 * that follow, since the Unicode form fixes its own.
 */
#include "fileformats/CsvFile.h"

#include "fileformats/FamilyFileState.h"
#include "foundation/TextEncoding.h"
#include "platform/SaveFiles.h"

#include "model/AllData.h"
#include "model/CsvExport.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QBuffer>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>

QChar CsvListSeparator()
{
    // Where the comma is the decimal sign it cannot part the fields as well: 3,5 would fall into
    // two cells.
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

QChar BeginCsvFile(QIODevice *file, bool unicode, QChar separator)
{
    if (unicode) {
        // These two bytes are the UTF-16 little-endian byte order mark. The tab then replaces any
        // separator the caller asked for.
        file->write("\xFF\xFE", 2);
        return u'\t';
    }
    return separator.isNull() ? CsvListSeparator() : separator;
}

QByteArray CsvTableBytes(const QList<QStringList> &rows)
{
    bool unicode = false;
    // The whole table is searched before the first byte is written, because the mark at the start
    // settles the encoding for all rows.
    for (const QStringList &row : rows)
        unicode = unicode || std::any_of(row.begin(), row.end(), TextNeedsUnicode);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QChar separator = BeginCsvFile(&buffer, unicode);
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i)
            WriteCsvField(&buffer, i == 0 ? QChar() : separator, row[i], unicode);
        WriteCsvLineEnd(&buffer, unicode);
    }
    return bytes;
}

bool ExportCsvFile(const TOpenFamily &family, const QString &path, bool unicode, QChar separator)
{
    TAllData *data = family.Database;
    // QSaveFile writes beside the target and replaces it only on commit, so an export that breaks
    // off keeps the old file.
    QSaveFile file(path);
    if (!data || !file.open(QIODevice::WriteOnly)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    separator = BeginCsvFile(&file, unicode, separator);

    TCsvColumns columns = data->CollectCsvTagPaths();
    const TDateContext dates = family.Dates.Context();
    // Only the address is stored, so dates must live until the last row is written.
    columns.Dates = &dates;
    // The persons are numbered for the file; their own numbers come back afterwards.
    const TWorkNumberKeeper keeper(family);
    int maxParents = 0, maxFamilies = 0, maxMedia = 0, number = 0;
    TPerson *first = GetFirstPersonInChain(family);
    for (TPerson *person = first; person; person = person->GetNext()) {
        // The largest counts over all persons fix the number of repeated columns. Header and rows
        // get the same three values, or the cells would not line up.
        maxParents = std::max(maxParents, person->CountParentFamilies());
        maxFamilies = std::max(maxFamilies, person->GetFamilyCount());
        maxMedia = std::max(maxMedia, person->GetMediaCount());
        person->WorkNumber = ++number;
    }
    TAllData::WriteCsvHeader(&file, columns, separator, unicode, family.CsvUsesHashRefn, maxFamilies,
                             maxMedia, maxParents);
    for (TPerson *person : CsvRowOrder(first, *data, nullptr))
        person->WriteCsvRow(&file, columns, separator, unicode, maxFamilies, maxMedia, maxParents, path);

    // A failed write anywhere leaves the old file in place and is reported, never passed as done.
    if (file.error() != QFileDevice::NoError || !CommitSaveFile(file)) {
        file.cancelWriting();
        ShowSavingProblemMessage(path);
        return false;
    }
    return true;
}
