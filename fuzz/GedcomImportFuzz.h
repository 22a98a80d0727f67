// What the GEDCOM import fuzz target does with one input; shared by the
// libFuzzer build (fuzz_gedcom_import.cpp) and the test that replays the corpus.
#pragma once

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/ImportReport.h"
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

/// Imports the input as a GEDCOM file, opened and then added a second time,
/// answering every question with yes (no when the first byte is odd, so the
/// paths that refuse a file run too), then adds it to a small family through
/// File → Add's road. Returns the first broken promise (persons listed and
/// chained disagree, a refused file leaves data or a file name behind ...),
/// nullptr when all hold.
inline const char *FuzzGedcomImport(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("input"));
    if (!file.Ok)
        return nullptr; // nothing to test without a file
    const int answer = size > 0 && (data[0] & 1) ? IDNO : IDYES;
    const TMessageBoxHandler previous = SetMessageBoxHandler([answer](const TMessageBoxRequest &request) {
        return (request.flags & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    });
    // Web media are counted and asked about, never fetched.
    GedcomImportHooks().DownloadMediaFiles = [](TAllData &, const QString &, QStringList *) { return 0; };
    GedcomImportHooks().GetMediaFolder = [](const QString &) { return QString(); };
    struct Restore {
        TMessageBoxHandler handler;
        TAllData *data;
        ~Restore()
        {
            GedcomImportHooks().DownloadMediaFiles = nullptr;
            GedcomImportHooks().GetMediaFolder = nullptr;
            CloseFamilyData(CurrentFamily());
            CurrentFamily().StartPerson = nullptr;
            CurrentFamily().ColourCodingPerson = nullptr;
            SetDataFileName(CurrentFamily(), QString());
            AttachDatabase(CurrentFamily(), data);
            SetMessageBoxHandler(handler);
        }
    };
    TProgramDatabase db;
    Restore restore{previous, CurrentFamily().Database};
    AttachDatabase(CurrentFamily(), &db);
    ImportReport().ClearReport();

    const int opened = ImportGedcomFile(CurrentFamily(), file.Path, TGedcomImportMode::Open, false);
    if (opened != 0 && opened != 1)
        return "result neither 0 nor 1";
    const int persons = db.GetPersonCount();
    if (CountPersonsInChain(CurrentFamily()) != persons)
        return "persons listed and chained differ after opening";
    if (opened == 0 && (persons != 0 || db.GetRecordTypeCount() != 0 || !DataFileName(CurrentFamily()).isEmpty()))
        return "a file not opened left data or a file name";
    if (opened == 1 && DataFileName(CurrentFamily()) != file.Path)
        return "an opened file is not the family's file";

    const int added = ImportGedcomFile(CurrentFamily(), file.Path, TGedcomImportMode::Add, false);
    const int after = db.GetPersonCount();
    if (CountPersonsInChain(CurrentFamily()) != after)
        return "persons listed and chained differ after adding";
    if (added == 0 && after != persons)
        return "a file not added changed the family";
    if (added == 1 && opened == 1 && after != 2 * persons)
        return "adding a file twice did not double its persons";
    return AddToOpenFamily(file.WriteAs(QStringLiteral("added.ged")), answer);
}

} // namespace wzhfuzz
