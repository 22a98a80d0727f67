/*
 * Answers the main window's questions about the open family through a table of replaceable
 * functions. The default entries read and write CurrentFamily() directly, and the free functions
 * at the end go through whatever the table holds at the moment of the call. The file name is the
 * exception: it bypasses the table and is kept in the family itself.
 */
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileState.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include <QFileInfo>

namespace
{
// The model's own state of the open family.
TFamilyDataLinks defaultLinks()
{
    // Each entry asks CurrentFamily() anew when called and captures nothing, so the table holds no
    // pointer to a family. recoverySnapshot stays empty here, so a caller must test it before
    // calling.
    TFamilyDataLinks links;
    links.personCount = [] {
        TAllData *data = CurrentFamily().Database;
        return data ? data->GetPersonCount() : 0;
    };
    links.dataChanged = [] { return CurrentFamily().DataChanged; };
    // Only a change to true goes through SetDataChanged; clearing writes the one flag and leaves
    // ChangedSinceRecoverySave as it is.
    links.setDataChanged = [](bool changed) {
        if (changed)
            SetDataChanged(CurrentFamily(), true);
        else
            CurrentFamily().DataChanged = false;
    };
    links.deletedPersonCount = [] { return int(CurrentFamily().DeletedPersonCount); };
    links.setDeletedPersonCount = [](int count) { CurrentFamily().DeletedPersonCount = count; };
    links.closeData = [] { CloseFamilyData(CurrentFamily()); };
    links.backgroundSaveRunning = [] { return false; };
    links.changedSinceRecoverySave = [] { return CurrentFamily().ChangedSinceRecoverySave; };
    links.setChangedSinceRecoverySave = [](bool changed) {
        CurrentFamily().ChangedSinceRecoverySave = changed;
    };
    return links;
}
} // namespace

TFamilyDataLinks &FamilyDataLinks()
{
    // Built on the first call and handed out by reference, so replacing an entry takes effect for
    // every later caller.
    static TFamilyDataLinks links = defaultLinks();
    return links;
}

void ResetFamilyDataLinks()
{
    FamilyDataLinks() = defaultLinks();
}

QString OpenFamilyFileName()
{
    return CurrentFamilyFileName();
}

void SetOpenFamilyFileName(const QString &path)
{
    SetDataFileName(CurrentFamily(), path);
    CurrentFamily().FamilyFilePath = path;
}

int FamilyPersonCount()
{
    // An entry may be empty, and calling an empty std::function throws; without one the count is
    // 0.
    return FamilyDataLinks().personCount ? FamilyDataLinks().personCount() : 0;
}

bool FamilyHasPersons()
{
    return FamilyPersonCount() > 0;
}

bool FamilyDataChanged()
{
    return FamilyDataLinks().dataChanged && FamilyDataLinks().dataChanged();
}

void SetFamilyDataChanged(bool changed)
{
    if (FamilyDataLinks().setDataChanged)
        FamilyDataLinks().setDataChanged(changed);
}

int FamilyDeletedPersonCount()
{
    return FamilyDataLinks().deletedPersonCount ? FamilyDataLinks().deletedPersonCount() : 0;
}

void SetFamilyDeletedPersonCount(int count)
{
    if (FamilyDataLinks().setDeletedPersonCount)
        FamilyDataLinks().setDeletedPersonCount(count);
}
