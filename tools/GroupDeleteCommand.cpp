// Edit, "Gruppe löschen...": the person selection, the confirmation list, and
// the deletion of the confirmed persons in one go.
#include "tools/BulkCommands.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "model/PersonRelations.h"
#include "tools/GLoeschenForm.h"
#include "tools/GruppenLoeschFrage.h"

#include <QListWidget>

// The person group carries the selection from the selection form to the confirmation list. It is
// emptied at the start, on cancelling and once the ticked persons have been read, so nothing is
// left over for a later command.
void BearbeitenGruppelschenClick(TMainForm &form)
{
    form.CloseStartupWindows();
    TOpenFamily &family = CurrentFamily();
    if (!family.PersonChainHead) {
        ShowAppMessageBox(GetLangText("NoFamilyAvailable"), MB_ICONINFORMATION);
        return;
    }
    ClearPersonGroup(CurrentFamily());
    TGLoeschenForm &selection = GLoeschenForm();
    if (!selection.SelectPersons(GetLangText("DeleteGroup"))) {
        ClearPersonGroup(CurrentFamily());
        return;
    }
    if (!family.PersonGroupHead) {
        ShowAppMessageBox(GetLangText("NoDelPersons"), MB_ICONINFORMATION);
        return;
    }
    TGruppenLoeschFrage &question = GruppenLoeschFrage();
    question.Fill(Settings().Allgemein.GLFlag, selection.ReferencePerson());
    const int answer = question.Execute();
    // The lines carry their persons: exactly the ticked ones go, in one walk over
    // the file.
    const QList<TPerson *> confirmed = answer == IDYES ? question.ConfirmedPersons() : QList<TPerson *>();
    // The confirmation form outlives this call and its lines hold plain person pointers, so lines
    // and group are emptied before anything is deleted. ConfirmedPersons must be read before this
    // clear, or it would return an empty list.
    question.LBPersonen->clear();
    ClearPersonGroup(CurrentFamily());
    if (answer != IDYES)
        return;
    int deleted = 0;
    // "Ja" with no line ticked deletes nothing and shows no progress, yet the view is refreshed
    // and a count of 0 is reported.
    if (!confirmed.isEmpty()) {
        TProgressRun progress(GetLangText("DeletePersons"), int(confirmed.size()));
        deleted = DeletePersons(CurrentFamily(), confirmed);
    }
    // When no current person is left, a start person is picked from the remaining chain before the
    // view is redrawn.
    if (!family.CurrentPerson)
        family.MoveCurrentPerson(FindDefaultStartPerson(family.PersonChainHead));
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
    form.ShowPerson(family.PersonChainHead ? family.CurrentPerson : nullptr);
    ShowAppMessageBox(FormatLangTextOneOrMany("1PersonDeleted", "XPersonsDeleted", deleted),
                      MB_ICONINFORMATION);
}
