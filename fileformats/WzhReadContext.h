// State of one read of an own family file, shared by the reader and the
// conversion of old files. Not for use outside the own-file units.
#pragma once

#include "fileformats/WzhItemReader.h"
#include "model/ChildLineIndex.h"
#include "model/TagTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TAllData;
class TOpenFamily;
class TMyData;
class TPerson;
class TRecordList;

/// What a person section of an old file leaves for the conversion.
struct TWzhOldPerson {
    QStringList marriageDates;     // items 109, one per marriage
    QStringList marriagePlaces;    // items 110
    QList<TPerson *> spouses;      // items 154 (an entry is cleared once its family pairs)
    QList<QByteArray> familyXrefs; // filled while families are rebuilt
    QList<TPerson *> children;     // items 155, in the family's order
    TPerson *father = nullptr;     // item 151
    TPerson *mother = nullptr;     // item 152
    int nextDate = 0;
    int nextPlace = 0;
    int nextSpouse = 0;
    int nextChild = 0;
    // Picture of items 161 to 164.
    TMyData *picture = nullptr;
    QString pictureName;
    bool pictureWritten = false;
};

/// The number of the tag a tag item holds. An ASCII tag (nearly every one) is looked up by its
/// bytes as they stand, without a copy; others are decoded with the file's code page first.
TagId WzhTagNumber(QByteArrayView data, const TWzhTextDecoder &decoder);

struct TWzhReadContext {
    TOpenFamily *family = nullptr; ///< the family read into
    TAllData *db = nullptr;        ///< the database read into
    /// Adding: the open family's database, which the records read join once the whole file was
    /// read (db is one of the read's own until then). Null when opening.
    TAllData *live = nullptr;
    TWzhItemReader reader{QByteArrayView()};
    TWzhTextDecoder decoder;
    quint16 version = 0;
    bool merge = false;
    bool foldersDiffer = false;
    QString path;
    int xrefPrefix = 0;

    /// Persons by file number; for old files all are made before the first section.
    /// The family's person list, once it is there (looked up once a read, not once a person).
    const TRecordList *persons = nullptr;
    std::vector<TPerson *> table;
    qint64 personCount = 0; // item 204
    bool wideRefs = false;
    int personsRead = 0;
    int oldPersonsExpected = 0; // person sections of an old file

    std::vector<TWzhOldPerson> old; // by file number, old files only
    TChildLineIndex childLines;     // of the families an old file's persons are put in
    QHash<const TPerson *, int> fileNumbers;

    bool OldFormat() const;
    /// The person of a reference item, null for none or out of range.
    TPerson *PersonRef(QByteArrayView data) const;
    /// Wide text of an item, decoded with the file's code page.
    QString Text(QByteArrayView data) const { return decoder.Text(data); }
};

/// One fixed item of an old person section.
void ReadWzhFixedItem(TWzhReadContext &ctx, int fileNumber, const TWzhItem &item);
/// Builds the families of an old file after its last section.
void ConvertOldWzhPersons(TWzhReadContext &ctx);
