#include "managers/ManagerCommands.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/WindowCommands.h"
#include "managers/Adressen.h"
#include "managers/Autotasks.h"
#include "managers/PersonResultsForm.h"
#include "managers/Quellenverwaltung.h"
#include "managers/Tasks.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "reports/ListCommands.h"

#include <QAction>

namespace
{

/// Opens the editor at the person picked in a manager, at the node given, else on the page.
void openPicked(TMainForm *form, TPerson *person, TMyData *node, int startPage = StartPageNone)
{
    CurrentFamily().MoveCurrentPerson(person);
    EditPersonCommand(form, person, startPage, node);
}

void afterManager(TMainForm *form)
{
    if (form) {
        form->UpdateCaptionAndStatusBar();
        form->UpdateMenuStates();
    }
}

void registerCommand(const char *name, void (*handler)(TMainForm *))
{
    const TWindowCommand command{[handler](TMainForm &form, QAction *) { handler(&form); }, {}};
    RegisterWindowCommand(QString::fromLatin1(name), command);
    RegisterWindowCommand(QStringLiteral("TB") + QString::fromLatin1(name), command);
}

} // namespace

void QuellenverwaltungClick(TMainForm *form)
{
    TQuellenverwaltungForm &window = QuellenverwaltungForm();
    window.LoadSourceList();
    if (window.SourceCount() == 0) {
        ShowAppMessageBox(GetLangText("NoSourcesInFamily"), MB_ICONINFORMATION);
        return;
    }
    if (form)
        form->CloseStartupWindows();
    window.ListPreloaded = true;
    window.exec();
    TPerson *person = window.PersonToOpen;
    window.PersonToOpen = nullptr;
    if (person && window.ResultSource) {
        const QString xref = QString::fromLatin1(window.ResultSource->GetXref());
        TMyData *node =
            person->GetIndiNode() ? person->GetIndiNode()->FindDescendantWithValue("SOUR", xref) : nullptr;
        openPicked(form, person, node);
    } else if (person) {
        openPicked(form, person, nullptr);
    } else {
        afterManager(form);
    }
}

void AdressverwaltungClick(TMainForm *form)
{
    if (form)
        form->CloseStartupWindows();
    TAdressenForm &window = AdressenForm();
    window.FillAddressTree();
    if (TPerson *person = window.SelectedPerson) {
        window.SelectedPerson = nullptr;
        openPicked(form, person, window.CurrentAddress);
    } else {
        afterManager(form);
        if (window.PrintList && form)
            RunListCommandOn(*form, 16);
    }
}

void AufgabenverwaltungClick(TMainForm *form)
{
    if (form)
        form->CloseStartupWindows();
    TTasksForm &window = TasksForm();
    window.FillTaskTree();
    if (TPerson *person = window.SelectedPerson) {
        window.SelectedPerson = nullptr;
        openPicked(form, person, nullptr, StartPageTasks);
    } else {
        afterManager(form);
        if (window.PrintList && form)
            RunListCommandOn(*form, 8);
    }
}

void AutoAufgabenClick(TMainForm *form)
{
    TAutoTasksForm &window = AutoTasksForm();
    TPerson *centre = nullptr;
    if (form && form->NavigatorPanel && form->NavigatorPanel->Model().NaviPersons.size() > 1)
        centre = form->NavigatorPanel->Model().Centre();
    window.SetStartPerson(centre);
    window.exec();
    afterManager(form);
}

namespace
{

/// The editor's sources page: the window on the cited source, or on a new one.
TMyData *showSourceForEditor(TMyData *fixedSource)
{
    TQuellenverwaltungForm &window = QuellenverwaltungForm();
    window.FixedSource = fixedSource;
    window.StartWithNewSource = !fixedSource;
    window.OpenPersonAllowed = false;
    const bool ok = window.exec() == QDialog::Accepted;
    return ok ? window.ResultSource : nullptr;
}

} // namespace

void InstallRecordManagers()
{
    registerCommand("Quellenverwaltung", &QuellenverwaltungClick);
    registerCommand("Adressverwaltung", &AdressverwaltungClick);
    registerCommand("Aufgabenverwaltung", &AufgabenverwaltungClick);
    const TWindowCommand autoTasks{[](TMainForm &form, QAction *) { AutoAufgabenClick(&form); }, {}};
    RegisterWindowCommand(QStringLiteral("AutoAufgaben"), autoTasks);
    SetEditorSourceManager(&showSourceForEditor);
    SetFactSourceHooks({&showSourceForEditor});
}

void ReleaseRecordManagers()
{
    SetEditorSourceManager({});
    SetFactSourceHooks({});
    ReleaseQuellenverwaltungForm();
    ReleaseAdressenForm();
    ReleaseTasksForm();
    ReleaseAutoTasksForm();
    ReleasePersonResultsForm();
}
