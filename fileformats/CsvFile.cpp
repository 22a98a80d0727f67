#include "fileformats/CsvFile.h"

#include "fileformats/FamilyFileState.h"
#include "platform/SaveFiles.h"

#include "model/AllData.h"
#include "model/CsvExport.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>

QChar CsvListSeparator()
{
    return QLocale::system().decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

bool ExportCsvFile(const TOpenFamily &family, const QString &path, bool unicode, QChar separator)
{
    TAllData *data = family.Database;
    QSaveFile file(path);
    if (!data || !file.open(QIODevice::WriteOnly)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    if (unicode) {
        file.write("\xFF\xFE", 2);
        separator = u'\t';
    } else if (separator.isNull()) {
        separator = CsvListSeparator();
    }

    TCsvColumns columns = data->CollectCsvTagPaths();
    // The persons are numbered for the file; their own numbers come back afterwards.
    const TWorkNumberKeeper keeper(family);
    int maxParents = 0, maxFamilies = 0, maxMedia = 0, number = 0;
    TPerson *first = GetFirstPersonInChain(family);
    for (TPerson *person = first; person; person = person->GetNext()) {
        maxParents = std::max(maxParents, person->CountParentFamilies());
        maxFamilies = std::max(maxFamilies, person->GetFamilyCount());
        maxMedia = std::max(maxMedia, person->GetMediaCount());
        person->WorkNumber = ++number;
    }
    TAllData::WriteCsvHeader(&file, columns, separator, unicode, family.CsvUsesHashRefn, maxFamilies,
                             maxMedia, maxParents);
    for (TPerson *person = first; person; person = person->GetNext())
        person->WriteCsvRow(&file, columns, separator, unicode, maxFamilies, maxMedia, maxParents, path);

    // A failed write anywhere leaves the old file in place and is reported, never passed as done.
    if (file.error() != QFileDevice::NoError || !CommitSaveFile(file)) {
        file.cancelWriting();
        ShowSavingProblemMessage(path);
        return false;
    }
    return true;
}
