/*
 * Runs the commands that tidy the whole family or search across it: they close the startup
 * windows, ask in a modal dialog, work on the current family and refresh the main window.
 * InstallBulkTools ties the handlers to the names of menu and toolbar items and lends two of the
 * dialogs to the personal sheets and the pair charts through hooks. The current person and the
 * person group are program-wide state, which is why the island command drops the group it made
 * once the editor has returned.
 */
#include "tools/BulkCommands.h"

#include "charts/ChartPreview.h"
#include "charts/PairCharts.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/WindowCommands.h"
#include "model/DataSort.h"
#include "model/Islands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "reports/ListCommands.h"
#include "reports/ListDispatch.h"
#include "tools/DatenangleicherForm.h"
#include "tools/FamilySortForm.h"
#include "tools/GLoeschenForm.h"
#include "tools/GVAuswahlForm.h"
#include "tools/GemVorfahrForm.h"
#include "tools/GruppenLoeschFrage.h"
#include "tools/HistorieForm.h"
#include "tools/InselnForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

void DatenangleichenClick(TMainForm &form)
{
    form.CloseStartupWindows();
    TDatenangleicherForm &dialog = DatenangleicherForm();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int changed = dialog.EqualizeData();
    // The dialog stored its choices before it was accepted, so the setting is already the one just
    // used. 1 means surnames were left alone; with another value the cached texts may show old
    // surnames and are dropped.
    if (Settings().Datenangleicher.Geburtsnamen != 1)
        NaviRenderCache().InvalidateAllNaviTexts();
    TOpenFamily &family = CurrentFamily();
    if (!family.CurrentPerson)
        family.MoveCurrentPerson(FindDefaultStartPerson(family.PersonChainHead));
    form.ShowPerson(family.CurrentPerson);
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
    // 0 and 1 have texts of their own; a count of 5, say, goes into the text with a number.
    ShowAppMessageBox(changed == 0   ? GetLangText("DataEqualizedNone")
                      : changed == 1 ? GetLangText("DataEqualizedOne")
                                     : FormatLangTextCount("DataEqualizedX", changed),
                      MB_OK | MB_ICONINFORMATION);
}

void BearbeitenFamiliesortierenClick(TMainForm &form)
{
    form.CloseStartupWindows();
    if (FamilySortForm().exec() != QDialog::Accepted)
        return;
    // Unlike the clean-up, no result is reported here: the notice setting goes along to the sort.
    SortData(CurrentFamily(), false, Settings().Allgemein.EndOfSortInfo);
    form.ShowPerson(CurrentFamily().CurrentPerson);
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
}

void InselnZeigenClick(TMainForm &form)
{
    form.CloseStartupWindows();
    TOpenFamily &family = CurrentFamily();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<TIsland> islands = FindIslands(family);
    QApplication::restoreOverrideCursor();
    TInselnForm &window = InselnForm();
    window.Fill(islands);
    if (window.exec() != QDialog::Accepted || !window.ChosenPerson())
        return;
    TPerson *chosen = window.ChosenPerson();
    // Dropped in either case: without the closed-group option the editor must not be held to an
    // earlier group.
    ClearPersonGroup(CurrentFamily());
    const bool closedGroup = window.GeschlosseneGruppe->isChecked();
    if (closedGroup) {
        // The editor steps through the group only; it starts at the chosen person's node.
        TPersonGroupNode *last = nullptr;
        TPersonGroupNode *chosenNode = nullptr;
        // Each append returns the new node, which the next one continues from; the first starts
        // from null. With members A, B, C and B chosen, the head becomes B's node; were the chosen
        // person not among them, it would be the last node.
        for (TPerson *member : IslandMembers(family, window.SelectedGroup())) {
            last = AppendToPersonGroup(last, member);
            if (member == chosen)
                chosenNode = last;
        }
        family.PersonGroupHead = chosenNode ? chosenNode : last;
    }
    family.MoveCurrentPerson(chosen);
    // The hook may be unset; the chosen person then still becomes the current one.
    if (EditorHooks().EditPerson)
        EditorHooks().EditPerson(chosen);
    ClearPersonGroup(CurrentFamily());
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
    // The editor can step to other persons, so the current person is shown and not the one chosen
    // at first.
    form.ShowPerson(family.CurrentPerson);
}

void AnzeigenGemeinsamerVorfahrClick(TMainForm &form)
{
    form.CloseStartupWindows();
    TGVAuswahlForm &choice = GVAuswahlForm();
    if (choice.Execute(GetLangText("CommonAncestor"), 461, true) != QDialog::Accepted)
        return;
    TPerson *first = choice.FirstPerson;
    TPerson *second = choice.SecondPerson;
    const TCommonAncestor common = SearchNearestCommonAncestor(first, second);
    if (!common.Ancestor) {
        ShowAppMessageBox(GetLangText("NoCommonAncestor"), MB_OK);
        return;
    }
    TGemVorfahrForm &window = GemVorfahrForm();
    window.SetPersons(first, second, common.Ancestor, common.Generations[0], common.Generations[1]);
    // "Tafel..." draws the common-ancestor chart of the pair when the chart preview is there.
    window.Tafel->setVisible(MainChartPreview() != nullptr);
    // The chart button ends the dialog with a result of its own; the current person then stays as
    // it was.
    if (window.exec() == TGemVorfahrForm::ChartResult && MainChartPreview()) {
        MainChartPreview()->ShowPairChart(4, first, second);
        return;
    }
    TOpenFamily &family = CurrentFamily();
    if (window.ClickedPerson())
        family.MoveCurrentPerson(window.ClickedPerson());
    if (!family.CurrentPerson)
        family.MoveCurrentPerson(FindDefaultStartPerson(family.PersonChainHead));
    form.ShowPerson(family.CurrentPerson);
    form.UpdateCaptionAndStatusBar();
}

void AenderungshistorieClick(TMainForm &form)
{
    form.CloseStartupWindows();
    THistorieForm &window = HistorieForm();
    // The dialog is reused from call to call, so a print request from last time must be cleared.
    window.PrintList = false;
    window.exec();
    // How the dialog was closed is not asked: the flag and the chosen person tell what is wanted,
    // with printing going first.
    if (window.PrintList) {
        RunListCommandOn(form, 18);
        return;
    }
    TPerson *chosen = window.ChosenPerson();
    if (!chosen)
        return;
    CurrentFamily().MoveCurrentPerson(chosen);
    if (EditorHooks().EditPerson)
        EditorHooks().EditPerson(chosen);
    form.UpdateCaptionAndStatusBar();
    form.UpdateMenuStates();
    form.ShowPerson(CurrentFamily().CurrentPerson);
}

void InstallBulkTools()
{
    // One command under two names, so the menu item and the toolbar button run the same code.
    const TWindowCommand cleanup{[](TMainForm &form, QAction *) { DatenangleichenClick(form); }, {}};
    RegisterWindowCommand(QStringLiteral("Datenangleichen"), cleanup);
    RegisterWindowCommand(QStringLiteral("TBAngleichen"), cleanup);
    const TWindowCommand sort{[](TMainForm &form, QAction *) { BearbeitenFamiliesortierenClick(form); }, {}};
    RegisterWindowCommand(QStringLiteral("BearbeitenFamiliesortieren"), sort);
    RegisterWindowCommand(QStringLiteral("TBSortieren"), sort);
    RegisterWindowCommand(QStringLiteral("BearbeitenGruppelschen"),
                          {[](TMainForm &form, QAction *) { BearbeitenGruppelschenClick(form); }, {}});
    RegisterWindowCommand(QStringLiteral("AnzeigenGemeinsamerVorfahr"),
                          {[](TMainForm &form, QAction *) { AnzeigenGemeinsamerVorfahrClick(form); }, {}});
    RegisterWindowCommand(QStringLiteral("Aenderungshistorie"),
                          {[](TMainForm &form, QAction *) { AenderungshistorieClick(form); }, {}});
    RegisterWindowCommand(QStringLiteral("InselnZeigen"),
                          {[](TMainForm &form, QAction *) { InselnZeigenClick(form); }, {}});
    // The personal sheets choose their persons as the group delete does, then tick them.
    SetPersonGroupSelection([](const QString &title) { return GLoeschenForm().SelectPersons(title); });
    // The common-ancestor and relationship charts take their pair from the two-person choice.
    ChartPairChoiceHook() = [](const QString &caption, int helpContext, TPerson *&first, TPerson *&second) {
        // Cancelling leaves the caller's two pointers as they were. After OK both are written, and
        // the result is still false if one of them is null.
        TGVAuswahlForm &choice = GVAuswahlForm();
        if (choice.Execute(caption, helpContext, true) != QDialog::Accepted)
            return false;
        first = choice.FirstPerson;
        second = choice.SecondPerson;
        return first && second;
    };
}

// Clears the hooks before the dialogs go, since the hooks reach for such dialogs when called.
// Registered commands stay; the tests remove them with ClearWindowCommands.
void ReleaseBulkTools()
{
    SetPersonGroupSelection(nullptr);
    ChartPairChoiceHook() = nullptr;
    ReleaseDatenangleicherForm();
    ReleaseFamilySortForm();
    ReleaseInselnForm();
    ReleaseGemVorfahrForm();
    ReleaseHistorieForm();
    ReleaseGLoeschenForm();
    ReleaseGruppenLoeschFrage();
}
