// A fuzz input added to an open family the way File → Add reads a file (ReadFamilyFile with its
// readers, messages and after-load steps); shared by the fuzz targets of the readers that add.
//
// Promise checked: an addition either takes the file, with its persons listed and chained alike,
// or leaves the open family as it was: its records, chain, changed mark and what it noted of its
// file.
#pragma once

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/WzhReader.h"
#include "fileformats/WzhWriter.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"

#include <QByteArray>
#include <QString>

namespace wzhfuzz
{

/// A small open family to add inputs to: two persons of the own format.
inline QByteArray smallFamily()
{
    QByteArray f("qz\x6d\x00\x02", 5);
    const auto item = [&f](quint8 code, const QByteArray &data) {
        f += char(code);
        f += char(data.size() & 0xFF);
        f += char(data.size() >> 8);
        f += data;
    };
    item(204, QByteArray("\x02\x00", 2));
    f += '\x01';
    for (const char *x : {"@I1@", "@I2@"}) {
        f += '\x03';
        item(191, QByteArray(1, '\0'));
        item(192, QByteArray("INDI", 5));
        item(193, QByteArray(x, 5));
        item(191, QByteArray(1, '\1'));
        item(192, QByteArray("NAME", 5));
        item(194, QByteArray("Anna /Muster/", 14));
        f += '\x01';
    }
    f += '\x63';
    return f;
}

/// What an addition must leave as it was when it is refused.
inline QByteArray openFamilyState(const TOpenFamily &family)
{
    TWzhWriteOptions options;
    options.dateSeparator = QLatin1Char('.');
    options.shortDateFormat = "dd.MM.yyyy";
    QByteArray state;
    SerializeWzhFile(family, family.PersonChainHead, options, state);
    const TAllData *db = family.Database;
    state += QByteArray::number(db ? db->GetPersonCount() : -1) + ' ' +
             QByteArray::number(db ? db->GetRecordTypeCount() : -1) + ' ' +
             QByteArray::number(CountPersonsInChain(family)) + ' ' + QByteArray::number(family.DataChanged) +
             ' ' + QByteArray::number(family.StartPersonMode) + ' ' +
             QByteArray::number(family.CurrentFileKind) + ' ' + family.ImportSourceId + '|' +
             family.ImportSourceText + '|' + family.OwnFileCreatorText + '|' + family.OrigSourceIds + '|' +
             family.OrigSourceNames + '|' + family.OrigSourceVersions + '|' + DataFileName(family).toUtf8();
    return state;
}

/// Opens the small family in the program's family (whose database the caller attached), adds
/// the file at `path` through File → Add's road, answering every question with `answer` (OK
/// where there is nothing to choose), and empties the family again. Null when the promise held.
inline const char *AddToOpenFamily(const QString &path, int answer)
{
    if (path.isEmpty())
        return nullptr; // nothing to add without a file
    TOpenFamily &family = CurrentFamily();
    CloseFamilyData(family);
    TWzhReadResult open;
    if (ReadWzhBytes(family, smallFamily(), false, QString(), &open) <= 0)
        return "the small family does not open";
    family.PersonChainHead = open.firstPerson;
    ClearDataChanged(family);
    const QByteArray before = openFamilyState(family);
    const TMessageBoxHandler previous = SetMessageBoxHandler([answer](const TMessageBoxRequest &request) {
        const int buttons = request.flags & MB_TYPEMASK;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? answer : IDOK;
    });
    const int added = ReadFamilyFile(family, path, true);
    SetMessageBoxHandler(previous);
    const char *broken = nullptr;
    if (added < 0 && openFamilyState(family) != before)
        broken = "a refused addition changed the open family";
    else if (added >= 0 && family.Database &&
             CountPersonsInChain(family) != family.Database->GetPersonCount())
        broken = "persons listed and chained differ after adding";
    CloseFamilyData(family);
    family.StartPerson = nullptr;
    family.ColourCodingPerson = nullptr;
    family.StartPersonMode = 0;
    SetDataFileName(family, QString());
    ClearDataChanged(family);
    return broken;
}

} // namespace wzhfuzz
