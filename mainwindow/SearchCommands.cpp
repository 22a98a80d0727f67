/*
 * Ties the search menu entries and tool buttons to the search dialog and the data-file finder. The
 * registered commands hand over to SuchNachForm, to ChooseFamilyFileOnComputer or to
 * SearchAgainCommand. The last of these skips the dialog when the open family already has search
 * terms, runs the search and makes the first hit the current person. The hits live in the family's
 * person group, which has to be cleared once it has served.
 */
#include "mainwindow/SearchCommands.h"

#include "localisation/Settings.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/SearchFilesForm.h"
#include "mainwindow/SuchNachForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"
#include "model/SearchRun.h"

namespace
{

void searchCommand(TMainForm &form, bool searchOnly, bool identifier)
{
    form.CloseStartupWindows();
    TSuchNachForm &dialog = SuchNachForm();
    // The flag has to be set before Execute, because the dialog reads it while it is being shown
    // and drops it on closing.
    dialog.ShowIdentifierPage = identifier;
    dialog.Execute(searchOnly);
}

} // namespace

void SearchAgainCommand(TMainForm &form)
{
    form.CloseStartupWindows();
    const TAllData *db = CurrentFamily().Database;
    if (!db || db->SearchTerms.isEmpty()) {
        searchCommand(form, true, false);
        return;
    }
    // Without a hit the current person stays as it was and no editor opens.
    if (RunSearch(CurrentFamily()) == 0)
        return;
    TOpenFamily &family = CurrentFamily();
    TPersonGroupNode *first = RewindPersonGroup(CurrentFamily());
    // The person is read from the first node before the group is cleared below.
    family.MoveCurrentPerson(first ? first->Person : nullptr);
    // An open group is cleared before the editor is called, a closed one only at the end, so that
    // the hits stay grouped during that call.
    const bool closedGroup = Settings().Allgemein.GeschlosseneSuchgruppe;
    if (!closedGroup)
        ClearPersonGroup(CurrentFamily());
    if (EditorHooks().EditPerson && family.CurrentPerson)
        EditorHooks().EditPerson(family.CurrentPerson);
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
    if (closedGroup)
        ClearPersonGroup(CurrentFamily());
}

void InstallSearchCommands()
{
    const TWindowCommand search{[](TMainForm &form, QAction *) { searchCommand(form, true, false); }, {}};
    RegisterWindowCommand(QStringLiteral("SuchenSuchennach"), search);
    RegisterWindowCommand(QStringLiteral("TBSuchenNach"), search);
    RegisterWindowCommand(QStringLiteral("SuchenErsetzen"),
                          {[](TMainForm &form, QAction *) { searchCommand(form, false, false); }, {}});
    const TWindowCommand identifier{[](TMainForm &form, QAction *) { searchCommand(form, true, true); }, {}};
    RegisterWindowCommand(QStringLiteral("SuchenKennzeichen"), identifier);
    RegisterWindowCommand(QStringLiteral("TBKennzeichen"), identifier);
    // File, "Suchen...": the data-file finder, also without an open family.
    RegisterWindowCommand(QStringLiteral("DateiSuchen"), {[](TMainForm &form, QAction *) {
                                                              form.CloseStartupWindows();
                                                              const QString file =
                                                                  ChooseFamilyFileOnComputer();
                                                              if (!file.isEmpty())
                                                                  form.OpenFileByName(file);
                                                          },
                                                          [](const TMainForm &) { return true; }});
    RegisterWindowCommand(QStringLiteral("SuchenSuchenwiederholen"),
                          {[](TMainForm &form, QAction *) { SearchAgainCommand(form); }, {}});
}

void ReleaseSearchCommands()
{
    ReleaseSuchNachForm();
}
