/*
 * Opens the person editor and its dialogs for the main window, the navigator, the picture viewer
 * and the clipboard, which reach it through function objects filled in here. A command closes the
 * startup windows, runs a dialog on the current family and then brings caption, menus and
 * navigator up to date. The current family carries the picked names and the current person from
 * one step to the next, so the order of the steps matters. Installing also subscribes to the
 * family's notices, and releasing resets the hooks before it lets go of the dialogs they would
 * use.
 */
#include "editor/EditorCommands.h"
#include "editor/DetailsForm.h"

#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/KinderForm.h"
#include "editor/MediaPage.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersSuche2Form.h"
#include "editor/PersSuche3Form.h"
#include "editor/PersonMediaPage.h"
#include "editor/PersonenauswahlForm.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/ClipboardPicture.h"
#include "foundation/ui/PicView.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/InputForm.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/RelativeHooks.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{

/// Owner of the connections to the family notices; deleting it ends them.
QObject *&noticeContext()
{
    // Null until the first install. The reference lets callers delete the object and put a new
    // pointer, or null, in its place.
    static QObject *context = nullptr;
    return context;
}
bool familyHasPersons()
{
    return CurrentFamily().PersonChainHead != nullptr;
}

// The navigator follows the data: the current person (else the default start person).
void refreshNavigator(TMainForm *form)
{
    if (!form)
        return;
    // A person is looked up only when none is current, so an existing choice survives. The search
    // starts at the head of the chain, hence the test for an empty family.
    if (!CurrentFamily().CurrentPerson && familyHasPersons())
        CurrentFamily().MoveCurrentPerson(FindDefaultStartPerson(GetFirstPersonInChain(CurrentFamily())));
    form->ShowPerson(familyHasPersons() ? CurrentFamily().CurrentPerson : nullptr);
}

// Common end of the editing commands. The caption comes last because refreshNavigator may have
// moved the current person.
void afterEditing(TMainForm *form)
{
    if (!form)
        return;
    form->UpdateCaptionAndStatusBar();
    form->UpdateMenuStates();
    if (familyHasPersons())
        refreshNavigator(form);
    form->UpdateCaption();
}
} // namespace

// A null person ends the command before any window is closed; GoToCommand passes the current
// person on without a test of its own. Without a main window the editor still opens and only the
// window updates fall away.
void EditPersonCommand(TMainForm *form, TPerson *person, int startPage, TMyData *node)
{
    if (!person)
        return;
    if (form)
        form->CloseStartupWindows();
    EingabeForm().ShowPersonAt(person, node, startPage);
    afterEditing(form);
}

void NewPersonCommand(TMainForm *form, bool askFirst)
{
    if (form)
        form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    if (askFirst && familyHasPersons() && s.NewPersonInfo) {
        const TMsgBoxAnswer answer = AskMsgBoxQuestion(true, GetLangText("AlreadyPersonsEntered"));
        // The "show again" choice is stored before the answer is looked at, so it holds even when
        // the user then declines.
        StoreShowAgainAnswer(TShowAgainFlag::NewPersonInfo, answer.showAgain);
        s.NewPersonInfo = answer.showAgain;
        if (answer.answer != IDYES)
            return;
    }
    // The relatives' dialogs leave their prefills in these same fields, so they are emptied first.
    // After the dialog they hold the name for the new person.
    CurrentFamily().PickedSurname.clear();
    CurrentFamily().PickedGivenNames.clear();
    TPersSuche1Form &dialog = PersSuche1Form();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Made only after the dialog was accepted, so cancelling leaves no person behind. Name and sex
    // are set before the sorted insert, which then sees the finished person.
    auto *person = new TPerson(CurrentFamily().Database);
    person->SetSurname(CurrentFamily().PickedSurname);
    person->SetGivenNames(CurrentFamily().PickedGivenNames);
    person->SetSex(dialog.GetGender());
    InsertPersonIntoChainSorted(CurrentFamily(), person);
    // The editor is started below without being told a person, so the new one has to be current by
    // then.
    CurrentFamily().MoveCurrentPerson(person);
    if (form)
        form->UpdateCaptionAndStatusBar();
    // A new person is not entered read only.
    if (s.InputMode == 0)
        ChooseInputModeForced(form);
    TEingabeForm &editor = EingabeForm();
    editor.FStartPage = StartPageBasics;
    editor.exec();
    afterEditing(form);
}

void GoToCommand(TMainForm *form)
{
    if (form)
        form->CloseStartupWindows();
    TPersSuche2Form &dialog = PersSuche2Form();
    dialog.FillList();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog is not asked for a person here: navigator and editor both take the current person
    // of the family. Cancelling has already returned, with group and menus untouched.
    ClearPersonGroup(CurrentFamily());
    refreshNavigator(form);
    if (form)
        form->UpdateMenuStates();
    // The dialog's box counts only while the navigator is visible.
    if (form && form->NavigatorPanel && form->NavigatorPanel->isVisible() &&
        dialog.EingabedialogOeffnen->isChecked())
        EditPersonCommand(form, CurrentFamily().CurrentPerson, StartPageNone);
}

void InstallEditor()
{
    // Edit, New person (Ctrl+P) and the tool bar's New work also in an empty family.
    const TWindowCommand newPerson{[](TMainForm &form, QAction *) { NewPersonCommand(&form); },
                                   [](const TMainForm &) { return true; }};
    RegisterWindowCommand(QStringLiteral("BearbeitenPersoneingeben"), newPerson);
    RegisterWindowCommand(QStringLiteral("TBPersonEingeben"), newPerson);
    const TWindowCommand goTo{[](TMainForm &form, QAction *) { GoToCommand(&form); }, {}};
    RegisterWindowCommand(QStringLiteral("BearbeitenGehezu"), goTo);
    RegisterWindowCommand(QStringLiteral("TBGeheZu"), goTo);

    TEditorHooks &hooks = EditorHooks();
    // The main window is looked up at each call instead of being captured, because the hooks are
    // installed before it is built.
    hooks.EditPerson = [](TPerson *person) { EditPersonCommand(MainWindow(), person, StartPageNone); };
    hooks.EditPersonAt = [](TPerson *person, int startPage, TMyData *node) {
        // A node decides the page by itself where the caller named none; on the facts and
        // partner pages the node is chosen.
        EditPersonCommand(MainWindow(), person, startPage, node);
    };
    hooks.EditPersonMedia = [](TPerson *person) { EditPersonCommand(MainWindow(), person, StartPageMedia); };
    hooks.NewFirstPerson = [] { NewPersonCommand(MainWindow(), false); };
    hooks.InputModeChosen = [](int mode) { EingabeForm().ShowInputModePage(mode); };
    // The picture viewer counts the pictures of the editor's media list and draws file icons
    // on the editor's colour.
    TPicViewServices &viewer = PicViewServices();
    // The viewer's question must not build the editor, so only an existing one is asked; without
    // it or its media page the count is 0.
    viewer.editorPictureCount = [] {
        const TEingabeForm *editor = EingabeFormIfMade();
        return editor && editor->PersonMedia ? editor->PersonMedia->Media->Count() : 0;
    };
    viewer.editorWindowColor = [] {
        const TEingabeForm *editor = EingabeFormIfMade();
        return editor ? editor->palette().color(QPalette::Window) : QColor(Qt::white);
    };
    // A picture saved from the clipboard is named after the person being edited, its title
    // asked in the program's one-line input.
    TClipboardPictureServices &clipboard = ClipboardPictureServices();
    // The name is empty unless the editor is on screen and a person is current, so an editor that
    // was made earlier but is hidden does not lend its person's name.
    clipboard.editorPersonName = []() -> QString {
        const TEingabeForm *editor = EingabeFormIfMade();
        TPerson *person = CurrentFamily().CurrentPerson;
        return editor && editor->isVisible() && person ? person->GetDisplayName() : QString();
    };
    // The caller's text is overwritten only on acceptance; after a cancel it keeps its old value.
    clipboard.askTitle = [](QWidget *parent, const QString &caption, QString &text) {
        TInputForm input(parent);
        input.setWindowTitle(caption);
        if (input.exec() != QDialog::Accepted)
            return false;
        text = input._Text->text();
        return true;
    };
    TRelativeHooks &relatives = RelativeHooks();
    relatives.AddParent = [](TPerson *person, int which) {
        // True makes AddParent ask for the parent in the name dialog; the string argument is not
        // used by it.
        return EingabeForm().AddParent(person, QString(), true, which);
    };
    relatives.AddPartner = [](TPerson *person, int familyIndex) {
        return EingabeForm().AddPartner(person, familyIndex);
    };
    relatives.AddChild = [](TPerson *person, TPerson *otherParent, int position) {
        // The -1 means no preset sex, so AddChild leaves the dialog's gender as it is.
        return EingabeForm().AddChild(person, otherParent, -1, position);
    };
    // The person lists of the dialogs follow the data: a change makes them stale, a closed
    // file empties them and forgets the remembered choices. Dialogs not made yet have no list.
    delete noticeContext();
    // With the previous context deleted first, a second install does not connect the notices
    // twice. On the first install the pointer is null and the delete does nothing.
    noticeContext() = new QObject();
    TFamilyNotices *notices = &CurrentFamily().Notices();
    QObject::connect(notices, &TFamilyNotices::PersonListsStale, noticeContext(), [] {
        if (TPersSuche2Form *goTo = PersSuche2FormIfMade())
            goTo->SetListStale();
        if (TPersSuche3Form *choice = PersSuche3FormIfMade())
            choice->SetListStale();
    });
    QObject::connect(notices, &TFamilyNotices::FamilyClosing, noticeContext(), [] {
        if (TPersSuche2Form *goTo = PersSuche2FormIfMade())
            goTo->ClearList();
        if (TPersSuche3Form *choice = PersSuche3FormIfMade())
            choice->ClearList();
        // Runs whether or not the dialogs exist, since the remembered choices are kept apart from
        // their lists.
        ClearChosenPersons();
    });
}

void ReleaseEditor()
{
    // Assigning fresh structures empties the hooks in one go. Of the picture viewer's services
    // only the two members set by the editor are reset; the rest are left alone.
    EditorHooks() = TEditorHooks();
    RelativeHooks() = TRelativeHooks();
    ClipboardPictureServices() = TClipboardPictureServices();
    PicViewServices().editorPictureCount = nullptr;
    PicViewServices().editorWindowColor = nullptr;
    delete noticeContext();
    // Cleared so that a later install or release deletes null and not the old object. The notices
    // have ended by now, before the dialogs they act on are released.
    noticeContext() = nullptr;
    ReleaseDetailsForm();
    ReleaseEingabeForm();
    ReleasePersSuche1Form();
    ReleasePersSuche2Form();
    ReleasePersSuche3Form();
    ReleasePersonenAuswahlForm();
    ReleaseElternForm();
    ReleaseKinderForm();
    ClearChosenPersons();
}
