/*
 * Runs each test on a real main window, built in SetUp and taken down in reverse order in
 * TearDown. The editor hook is swapped for one that records into `edited`, and the kept hook
 * returns first because the recorder points to this fixture. Open and Person work on the
 * program-wide current family.
 */
#include "BulkToolsFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"
#include "tools/BulkCommands.h"

void BulkToolsTest::SetUp()
{
    InstallQuietProgram();
    InstallBulkTools();
    form = ShowQuietMainForm();
    keptEditHook = EditorHooks().EditPerson;
    EditorHooks().EditPerson = [this](TPerson *person) { edited << person; };
}

void BulkToolsTest::TearDown()
{
    EditorHooks().EditPerson = keptEditHook;
    ClearPersonGroup(CurrentFamily());
    SetFamilyDataChanged(false);
    form.reset();
    ClearWindowCommands();
    ReleaseBulkTools();
    ReleaseQuietProgram();
}

void BulkToolsTest::Open(const char *lines)
{
    // Drops the changed mark, so that a second Open in one test meets no unsaved family.
    SetFamilyDataChanged(false);
    wzhtest::OpenGedcomLines(*form, folder.path(), lines);
}

TPerson *BulkToolsTest::Person(const char *xref) const
{
    return CurrentFamily().Database->FindPerson(QByteArrayView(xref));
}
