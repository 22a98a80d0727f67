// What the own family file fuzz target does with one input; shared by the
// libFuzzer build (fuzz_wzh_read.cpp) and the test that replays the corpus.
//
// Promises checked: the reader gives one of its result codes; the persons it
// reports are the chain it hands over; whatever it read is written again and
// read back with the same persons, and a second save gives the same bytes; an
// input added to an open family either succeeds or leaves it byte for byte as
// it was, read on its own and through File → Add's road (FileAddFuzz.h).
#pragma once

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhReader.h"
#include "fileformats/WzhWriter.h"
#include "fuzz/FileAddFuzz.h"
#include "fuzz/FuzzFile.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

inline TWzhWriteOptions fuzzWriteOptions(const TWzhReadResult &read)
{
    TWzhWriteOptions options;
    options.startPersonMode = read.startPerson ? 2 : 1;
    options.startPerson = read.startPerson;
    options.colourPerson = read.colourPerson;
    options.dateSeparator = QLatin1Char('.');
    options.shortDateFormat = "dd.MM.yyyy";
    return options;
}

inline bool knownResult(int r)
{
    return r >= 0 || r == -1 || r == -4 || r == -5 || r == -7 || r == -8 || r == -9;
}

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzWzhRead(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TProgramDatabase db;
    TAllData *before = CurrentFamily().Database;
    AttachDatabase(CurrentFamily(), &db);
    CurrentFamily().PersonChainHead = nullptr;
    const char *broken = nullptr;

    TWzhReadResult read;
    const int r = ReadWzhBytes(CurrentFamily(), bytes, false, QString(), &read);
    CurrentFamily().PersonChainHead = read.firstPerson;
    if (!knownResult(r))
        broken = "unknown result code";
    else if (r > 0 && CountPersonsInChain(CurrentFamily()) != r)
        broken = "persons read differ from the chain";
    else if (r > 0 && db.GetPersonCount() != r)
        broken = "persons read differ from the database";
    if (!broken && r > 0) {
        QByteArray first;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, fuzzWriteOptions(read), first);
        CloseFamilyData(CurrentFamily());
        TWzhReadResult again;
        const int r2 = ReadWzhBytes(CurrentFamily(), first, false, QString(), &again);
        CurrentFamily().PersonChainHead = again.firstPerson;
        QByteArray second;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, fuzzWriteOptions(again), second);
        if (r2 != r)
            broken = "the written file reads back with other persons";
        else if (second != first)
            broken = "a second save differs from the first";
    }
    CloseFamilyData(CurrentFamily());

    if (!broken) {
        TWzhReadResult open;
        ReadWzhBytes(CurrentFamily(), smallFamily(), false, QString(), &open);
        CurrentFamily().PersonChainHead = open.firstPerson;
        QByteArray family;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, fuzzWriteOptions(open), family);
        TPerson *last = GetLastPersonInChain(CurrentFamily().PersonChainHead);
        TWzhReadResult added;
        const int a = ReadWzhBytes(CurrentFamily(), bytes, true, QString(), &added);
        if (added.firstPerson && last) {
            last->SetNext(added.firstPerson);
            added.firstPerson->SetPrev(last);
        }
        if (!knownResult(a))
            broken = "unknown result code when adding";
        else if (a < 0 && added.firstPerson)
            broken = "a failed addition added persons";
        else if (a < 0) {
            QByteArray after;
            SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, fuzzWriteOptions(open), after);
            if (after != family)
                broken = "a failed addition changed the open family";
        }
        CloseFamilyData(CurrentFamily());
    }
    if (!broken) {
        const TFuzzFile file(data, size, QStringLiteral("added.wzh"));
        // A file of a "newer version" is read or declined by the last byte.
        if (file.Ok)
            broken = AddToOpenFamily(file.Path, size > 0 && (data[size - 1] & 1) ? IDYES : IDNO);
    }
    AttachDatabase(CurrentFamily(), before);
    CurrentFamily().StartPersonMode = 0;
    return broken;
}

} // namespace wzhfuzz
