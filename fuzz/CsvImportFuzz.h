// What the CSV import fuzz target does with one input; shared by the libFuzzer build
// (fuzz_csv_import.cpp) and the test that replays the corpus.
//
// Promises checked: the import either takes the file or leaves the open family as it was; the
// persons it lists are the chain it hands over. Added through File → Add's road, as a CSV file and
// as a backup (which every reader tries in turn), the input leaves the open family as it was.
#pragma once

#include "fileformats/CsvImport.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/MessageBox.h"
#include "fuzz/FileAddFuzz.h"
#include "fuzz/FuzzFile.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"

#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzCsvImport(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("input"));
    if (!file.Ok)
        return nullptr; // nothing to test without a file
    const TMessageBoxHandler previous =
        SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDOK; });
    TProgramDatabase db;
    TAllData *before = CurrentFamily().Database;
    AttachDatabase(CurrentFamily(), &db);
    const char *broken = nullptr;
    const bool read = ImportCsvFile(CurrentFamily(), file.Path, true);
    const int persons = db.GetPersonCount();
    if (CountPersonsInChain(CurrentFamily()) != persons)
        broken = "persons listed and chained differ";
    else if (!read && (persons != 0 || !DataFileName(CurrentFamily()).isEmpty()))
        broken = "a file not read left persons or a file name";
    else if (read && DataFileName(CurrentFamily()) != file.Path)
        broken = "a file read is not the family's file";
    CloseFamilyData(CurrentFamily());
    SetDataFileName(CurrentFamily(), QString());
    for (const char *name : {"added.csv", "added.bak"}) {
        if (!broken)
            broken = AddToOpenFamily(file.WriteAs(QLatin1String(name)), IDNO);
    }
    AttachDatabase(CurrentFamily(), before);
    SetMessageBoxHandler(previous);
    return broken;
}

} // namespace wzhfuzz
