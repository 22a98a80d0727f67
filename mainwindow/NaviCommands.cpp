/*
 * Builds the navigator's context menus, ties them and the matching main menu items to handlers,
 * and carries out what they ask: moving to a person, editing, deleting, display options, pictures
 * and colour coding. The handlers work on shared state, namely the open family, the general
 * settings and the render cache. A typical one changes that state, drops the cached texts that no
 * longer fit, redraws the view and then calls finish(), so that caption, status bar and menus
 * follow. Editors are reached through hooks that may be empty. An application-wide key filter
 * passes Ctrl keys to the view.
 */
#include "mainwindow/NaviCommands.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/EditorHooks.h"

#include "foundation/ColorUtils.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/PicView.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/ClipboardNotice.h"
#include "localisation/ui/OptionenBuild.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDelete.h"
#include "model/PersonDisplayTexts.h"
#include "model/PersonRelations.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>

namespace
{
// The instance made last, handed out by NaviCommands(); null before the first is built and again
// after it is destroyed.
TNaviCommands *g_commands = nullptr;

// The Ctrl keys of the navigator, for the whole application while the main window is the
// active window and none of the windows with keys of their own shows.
class TNaviKeyHook : public QObject
{
public:
    // The form is the QObject parent, so the filter is deleted with it and the bare pointer
    // doesn't outlive its target.
    explicit TNaviKeyHook(TMainForm *form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning false lets the key travel on to the focused widget. Number pad keys are left
        // alone, and so is the press of Ctrl itself, which arrives before the digit does.
        if (!(key->modifiers() & Qt::ControlModifier) || (key->modifiers() & Qt::KeypadModifier) ||
            key->key() == Qt::Key_Control)
            return false;
        TNavigatorView *view = m_form->NavigatorPanel;
        if (!view || !view->isVisible() || !m_form->isActiveWindow() || !view->Model().Centre())
            return false;
        // A visible window with one of these object names keeps its own Ctrl keys, even when the
        // main window is the active one.
        for (const char *name : {"EingabeForm", "OrtsverwaltungForm", "QuellenverwaltungForm"})
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String(name))
                    return false;
        // True swallows the key, so the focused widget doesn't get it as well.
        return view->HandleCtrlKey(key->key());
    }

private:
    TMainForm *m_form;
};

// Points the media at the files of the folder (copy: copies them beside the family) under the
// progress window.
void relinkMedia(TAllData &db, const QString &folder, bool copy, int &found, int &copyable)
{
    TWaitCursor wait;
    TProgressRun run(GetLangText(copy ? "CopyPics" : "SearchPics"), 1000);
    db.RelinkMediaFromFolder(folder, copy, found, copyable, [&run](qint64 done, qint64 total) {
        // Scales the progress to the 1000 steps of the run: 50 of 200 gives step 250. The
        // multiplication comes before the division, as integer division first would give 0 until
        // the end. The lower bound of 1 keeps an empty run from dividing by zero.
        run.Step(int(done * 1000 / qMax<qint64>(total, 1)));
    });
}
} // namespace

TNaviCommands *NaviCommands()
{
    return g_commands;
}

TNaviCommands::TNaviCommands(TMainForm *form) : QObject(form), m_form(form)
{
    setObjectName(QStringLiteral("NaviCommands"));
    // Set before the menus are built, so code called from here on can already find the object.
    g_commands = this;
    connect(this, &QObject::destroyed, [] { g_commands = nullptr; });
    TNavigatorView *navi = view();

    // Items of the main window's menus.
    auto on = [this](const char *name, auto slot) {
        // An item missing from the form is skipped. The wzhBuilt mark matters as much as the
        // connection: UpdateMenuStates keeps an item without it disabled.
        if (QAction *action = m_form->Item(name)) {
            connect(action, &QAction::triggered, this, slot);
            action->setProperty("wzhBuilt", true);
        }
    };
    on("zurStartpersongehen1", &TNaviCommands::zurStartpersongehenClick);
    on("TBStartperson", &TNaviCommands::zurStartpersongehenClick);
    on("GotoColorCodingPerson2", &TNaviCommands::GotoColorCodingPersonClick);
    on("Vornamenzuerstanzeigen1", &TNaviCommands::VornamenzuerstanzeigenClick);
    on("nurRufnamenanzeigen1", &TNaviCommands::nurRufnamenanzeigenClick);
    on("Bildausblenden1", &TNaviCommands::BildausblendenClick);
    on("PersonentextinKurzform1", &TNaviCommands::PersonentextinKurzform1Click);
    on("Personentextkopieren", &TNaviCommands::PersonentextkopierenClick);
    on("NavigatorfarbeFestlegen1", &TNaviCommands::NavigatorfarbeFestlegenClick);
    on("ShowMiniPics2", &TNaviCommands::ShowMiniPicsClick);
    on("SetNewColorCoding2", &TNaviCommands::SetNewColorCodingClick);
    on("RemoveAllColorCoding2", &TNaviCommands::RemoveAllColorCodingClick);
    on("Bildersuchen1", &TNaviCommands::Bildersuchen1Click);
    // Two items share one handler, so the action is passed along for it to tell them apart.
    for (const char *name : {"AlleBilderzeigen", "AlleProfilbilderzeigen"}) {
        if (QAction *action = m_form->Item(name)) {
            connect(action, &QAction::triggered, this, [this, action] { AlleBilderzeigenClick(action); });
            action->setProperty("wzhBuilt", true);
        }
    }

    // The box menu.
    QMenu *boxes = navi->PersonPopupMenu();
    auto item = [this](QMenu *menu, const char *name, const char *key, auto slot, bool checkable = false) {
        QAction *action = menu->addAction(GetLangText(key));
        action->setObjectName(QString::fromLatin1(name));
        // The key is kept on the action because the text is looked up anew each time the menu
        // opens. The object name is needed as well, since the popup handlers find their entries by
        // it.
        action->setProperty("langKey", QByteArray(key));
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(boxes, "alsStartpersonfestlegen", "NaviMenuStartPerson",
         &TNaviCommands::alsStartpersonfestlegenClick, true);
    // The person editor opens from these two (enabled once the editor is installed).
    item(boxes, "Personaufrufen1", "NaviMenuEdit", [this] { editPerson(view()->PopupPerson(), false); });
    item(boxes, "LoeschePerson", "NaviMenuDelete", &TNaviCommands::LoeschePersonClick);
    // The personal sheet is a list command: it runs the View menu's command for the box's person.
    item(boxes, "Personenblattdrucken", "NaviMenuPersonSheet", [this, boxes] {
        // Looked up at the click, not here, so the command may be registered after this
        // constructor has run. The menu's own action goes along as the sender.
        if (const TWindowCommand *command = FindWindowCommand(QStringLiteral("Personenblattdrucken1")))
            command->run(*m_form, boxes->findChild<QAction *>(QStringLiteral("Personenblattdrucken")));
    });
    boxes->addSeparator();
    item(boxes, "zurStartpersongehen", "NaviMenuGotoStart", &TNaviCommands::zurStartpersongehenClick);
    item(boxes, "GotoColorCodingPerson", "NaviMenuGotoColour", &TNaviCommands::GotoColorCodingPersonClick);
    boxes->addSeparator();
    item(boxes, "Vornamenzuerstanzeigen", "NaviMenuGivenFirst", &TNaviCommands::VornamenzuerstanzeigenClick,
         true);
    item(boxes, "nurRufnamenanzeigen", "NaviMenuCallNames", &TNaviCommands::nurRufnamenanzeigenClick, true);
    item(boxes, "PersonentextinKurzform", "NaviMenuShortText", &TNaviCommands::PersonentextinKurzform1Click,
         true);
    item(boxes, "ShowMiniPics", "NaviMenuMiniPics", &TNaviCommands::ShowMiniPicsClick, true);
    boxes->addSeparator();
    item(boxes, "Navigatordrucken", "NaviMenuPrint", [this] { m_form->NavigatordruckenClick(); });
    item(boxes, "NavigatorfarbeFestlegen", "NaviMenuColour", &TNaviCommands::NavigatorfarbeFestlegenClick);
    connect(boxes, &QMenu::aboutToShow, this, &TNaviCommands::PersonPopupMenuPopup);

    QMenu *picture = navi->BildPopupMenu();
    item(picture, "Personaufrufen2", "NaviMenuOpenPerson",
         [this] { editPerson(view()->Model().Centre(), true); });
    // Requests from the view itself, which share their handlers with the menus where both exist.
    // The last argument of editPerson chooses the media hook.
    connect(navi, &TNavigatorView::EditRequested, this,
            [this](TPerson *person) { editPerson(person, false); });
    connect(navi, &TNavigatorView::PictureEditRequested, this,
            [this](TPerson *person) { editPerson(person, true); });
    connect(navi, &TNavigatorView::AddRelativeRequested, this, &TNaviCommands::AddRelativeClick);
    connect(navi, &TNavigatorView::AddPartnerRequested, this, &TNaviCommands::AddEheClick);
    connect(navi, &TNavigatorView::AddChildRequested, this, &TNaviCommands::AddChildClick);
    item(picture, "Bildausblenden", "NaviMenuHidePicture", &TNaviCommands::BildausblendenClick, true);
    connect(picture, &QMenu::aboutToShow, this, &TNaviCommands::BildPopupMenuPopup);

    QMenu *colours = navi->ColorCodingPopupMenu();
    item(colours, "SetNewColorCoding", "NaviMenuNewColourCoding", &TNaviCommands::SetNewColorCodingClick);
    item(colours, "RemoveAllColorCoding", "NaviMenuRemoveColourCoding",
         &TNaviCommands::RemoveAllColorCodingClick);
    connect(colours, &QMenu::aboutToShow, this, &TNaviCommands::ColorCodingPopupMenuPopup);

    // Installed on the application, because a filter on the form alone would miss keys sent to its
    // child widgets.
    qApp->installEventFilter(new TNaviKeyHook(form));
    // Comes last: the items marked as built above are enabled only by a fresh pass over the menu
    // states.
    m_form->UpdateMenuStates();
}

void TNaviCommands::editPerson(TPerson *person, bool mediaPage)
{
    const TEditorHooks &hooks = EditorHooks();
    // Bound by reference to one of the two hooks. A null person or an empty hook makes the call do
    // nothing, so callers needn't test either.
    const auto &open = mediaPage ? hooks.EditPersonMedia : hooks.EditPerson;
    if (person && open)
        open(person);
}

TNavigatorView *TNaviCommands::view() const
{
    return m_form->NavigatorPanel;
}

void TNaviCommands::finish()
{
    // Callers run this after their change is complete, since both calls read the family and the
    // settings as they are now.
    m_form->UpdateCaptionAndStatusBar();
    m_form->UpdateMenuStates();
}

void TNaviCommands::UpdateNaviMenuStates()
{
    m_form->UpdateMenuStates();
}

// ---- box menu ---------------------------------------------------------------------------------

void TNaviCommands::PersonPopupMenuPopup()
{
    QMenu *menu = view()->PersonPopupMenu();
    // Renews the texts, so the menu follows a change of language. Separators have no langKey and
    // are passed over.
    for (QAction *action : menu->actions()) {
        const QByteArray key = action->property("langKey").toByteArray();
        if (!key.isEmpty())
            action->setText(GetLangText(key));
    }
    auto find = [menu](const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); };
    TPerson *person = view()->PopupPerson();
    // A start person counts as chosen only in mode 2. In other modes StartPerson may be set and
    // the entries still show none.
    const bool chosenStart = CurrentFamily().StartPersonMode == 2 && CurrentFamily().StartPerson;
    QAction *start = find("alsStartpersonfestlegen");
    // Entries that act on one person vanish when the menu was opened without one; the display
    // options further down stay.
    start->setVisible(person);
    start->setChecked(chosenStart && CurrentFamily().StartPerson == person);
    find("Personaufrufen1")->setVisible(person);
    // Tested at each opening, as the editor's hook may be installed after the menu was built.
    find("Personaufrufen1")->setEnabled(bool(EditorHooks().EditPerson));
    find("LoeschePerson")->setVisible(person);
    // The program's printer falls back to a PDF file, so a sheet can always be made.
    find("Personenblattdrucken")->setVisible(person);
    find("Personenblattdrucken")->setEnabled(FindWindowCommand(QStringLiteral("Personenblattdrucken1")));
    // A jump is offered only when it leads somewhere else than the current person.
    find("zurStartpersongehen")
        ->setVisible(chosenStart && CurrentFamily().StartPerson != CurrentFamily().CurrentPerson);
    find("GotoColorCodingPerson")
        ->setVisible(CurrentFamily().ColourCodingPerson &&
                     CurrentFamily().ColourCodingPerson != CurrentFamily().CurrentPerson);
    const TGeneralSettings &s = Settings().Allgemein;
    find("Vornamenzuerstanzeigen")->setChecked(s.VornamenZuerstImNavigator);
    find("nurRufnamenanzeigen")->setChecked(s.NurRufnamenImNavigator);
    find("PersonentextinKurzform")->setChecked(s.NavigatorTextKurz);
    find("ShowMiniPics")->setChecked(s.NaviShowMiniPics);
}

void TNaviCommands::alsStartpersonfestlegenClick()
{
    TPerson *person = view()->PopupPerson();
    if (!person)
        return;
    // Compares with the old values, so it must stand before the two assignments. Choosing the same
    // start person again doesn't mark the family as changed.
    if (!(CurrentFamily().StartPersonMode == 2 && CurrentFamily().StartPerson == person))
        SetDataChanged(CurrentFamily(), true);
    CurrentFamily().StartPersonMode = 2;
    CurrentFamily().StartPerson = person;
    finish();
}

void TNaviCommands::zurStartpersongehenClick()
{
    m_form->CloseStartupWindows();
    if (!CurrentFamily().StartPerson)
        return;
    CurrentFamily().MoveCurrentPerson(CurrentFamily().StartPerson);
    // Shows the current person as the family holds it after the move, not the start person
    // directly.
    m_form->ShowPerson(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::GotoColorCodingPersonClick()
{
    m_form->CloseStartupWindows();
    if (!CurrentFamily().ColourCodingPerson)
        return;
    CurrentFamily().MoveCurrentPerson(CurrentFamily().ColourCodingPerson);
    m_form->ShowPerson(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::LoeschePersonClick()
{
    TNavigatorView *navi = view();
    TPerson *person = navi->PopupPerson();
    if (!person)
        return;
    const QString question = FormatLangTextStr("DeleteThisPerson", person->GetDisplayName());
    // The second button, No, is the default, so pressing Enter by habit deletes nobody.
    if (ShowAppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const TNaviModel &model = navi->Model();
    if (model.Centre())
        navi->StoreNaviBoxes();
    // The successor is chosen before the deletion, while the model's slots still name the
    // relatives. Deleting someone other than the centre keeps the centre.
    TPerson *next = model.Centre();
    if (person == next) {
        // Order of choice when the centre goes: the partner slot, then slots 2 and 3, then the
        // first child on display.
        next = model.SlotPerson(0);
        if (!next)
            next = model.SlotPerson(2);
        if (!next)
            next = model.SlotPerson(3);
        if (!next && !model.NaviChildren.isEmpty())
            next = model.NaviChildren.first();
    }
    // From here on the person pointer must not be used.
    DeletePerson(CurrentFamily(), person);
    CurrentFamily().MoveCurrentPerson(next);
    // No relative was on display but the family still has persons, so the default start person
    // steps in. Without this the navigator would go blank beside a filled family.
    if (!CurrentFamily().CurrentPerson && CurrentFamily().PersonChainHead)
        CurrentFamily().MoveCurrentPerson(FindDefaultStartPerson(GetFirstPersonInChain(CurrentFamily())));
    navi->ShowPersonEx(CurrentFamily().CurrentPerson, false);
    // Hides the navigator once the last person is gone and shows it otherwise.
    navi->setVisible(CurrentFamily().CurrentPerson != nullptr);
    finish();
}

// ---- display options ----------------------------------------------------------------------

void TNaviCommands::PersonentextinKurzform1Click()
{
    m_form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    s.NavigatorTextKurz = !s.NavigatorTextKurz;
    // The short form affects just the info text, so the boxes aren't laid out again.
    view()->ShowPersonInfoText(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::VornamenzuerstanzeigenClick()
{
    m_form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    s.VornamenZuerstImNavigator = !s.VornamenZuerstImNavigator;
    // The name order changes the hints as well as the name lines, as FillNaviBox passes it to
    // both, so more than the main captions must go. This has to happen before ShowPerson, which
    // would otherwise meet the old texts.
    NaviRenderCache().InvalidateAllNaviTexts();
    if (CurrentFamily().CurrentPerson)
        m_form->ShowPerson(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::nurRufnamenanzeigenClick()
{
    m_form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    s.NurRufnamenImNavigator = !s.NurRufnamenImNavigator;
    // Call names enter only the fitted name line, so cached hints and life spans can stay.
    NaviRenderCache().InvalidateNaviMainCaptions();
    if (CurrentFamily().CurrentPerson)
        m_form->ShowPerson(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::ShowMiniPicsClick()
{
    TGeneralSettings &s = Settings().Allgemein;
    s.NaviShowMiniPics = !s.NaviShowMiniPics;
    // A picture takes width from the name, so the fitted captions are dropped before the new
    // layout.
    NaviRenderCache().InvalidateNaviMainCaptions();
    view()->LayoutNavigator();
    finish();
}

void TNaviCommands::NavigatorfarbeFestlegenClick()
{
    m_form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    const std::optional<QColor> chosen = ChooseColor(m_form, WinColorToQColor(s.NavigatorColor));
    // An empty result means that no colour was chosen, and the setting stays as it was.
    if (!chosen)
        return;
    s.NavigatorColor = QColorToWinColor(*chosen);
    view()->LayoutNavigator();
}

void TNaviCommands::PersonentextkopierenClick()
{
    m_form->CloseStartupWindows();
    CopyTextToClipboardWithNotice(view()->PersonInfoText());
}

// ---- picture ------------------------------------------------------------------------------

void TNaviCommands::BildausblendenClick()
{
    m_form->CloseStartupWindows();
    TGeneralSettings &s = Settings().Allgemein;
    s.NavigatorBild = !s.NavigatorBild;
    // Only the main picture depends on this setting. The menus' check marks show the opposite
    // value, as the items are worded as hiding.
    view()->ShowMainPicture(CurrentFamily().CurrentPerson);
    finish();
}

void TNaviCommands::BildPopupMenuPopup()
{
    QMenu *menu = view()->BildPopupMenu();
    for (QAction *action : menu->actions()) {
        const QByteArray key = action->property("langKey").toByteArray();
        if (!key.isEmpty())
            action->setText(GetLangText(key));
    }
    // Opening needs both an installed media editor and a centre person.
    menu->findChild<QAction *>(QStringLiteral("Personaufrufen2"))
        ->setEnabled(bool(EditorHooks().EditPersonMedia) && view()->Model().Centre());
    menu->findChild<QAction *>(QStringLiteral("Bildausblenden"))
        ->setChecked(!Settings().Allgemein.NavigatorBild);
}

// Works in two passes over the same folder. The first points the media at the files found and
// counts those that could be copied; the second runs only if the user agrees, and does the
// copying.
void TNaviCommands::Bildersuchen1Click()
{
    m_form->CloseStartupWindows();
    QString folder = BrowseForFolder(m_form, GetLangText("SelectNewPicFolder"), QString());
    TAllData *db = CurrentFamily().Database;
    // Covers a cancelled folder choice as well as a family without a database.
    if (folder.isEmpty() || !db)
        return;
    // Adds the closing separator unless one of either style is there: "D:/pics" becomes
    // "D:/pics/".
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    int found = 0;
    int copyable = 0;
    relinkMedia(*db, folder, false, found, copyable);
    // Nothing found leaves before the family is marked as changed.
    if (found == 0) {
        ShowAppMessage(GetLangText("NoPicsFound"));
        return;
    }
    SetDataChanged(CurrentFamily(), true);
    ShowAppMessage(FormatLangTextInt("XPicsFound", found));
    // Cached entries still hold the pictures of the old paths, and FillNaviBox prefers them. They
    // must be cleared before the person is shown again.
    NaviRenderCache().ClearNaviCache();
    if (CurrentFamily().CurrentPerson)
        m_form->ShowPerson(CurrentFamily().CurrentPerson);
    if (copyable > 0 && ShowAppMessageBox(FormatLangTextInt("XPicsCanBeCopied", copyable),
                                          MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The second pass gets counters of its own, which aren't read afterwards.
        int again = 0;
        int left = 0;
        relinkMedia(*db, folder, true, again, left);
        SetDataChanged(CurrentFamily(), true);
    }
    finish();
}

void TNaviCommands::AlleBilderzeigenClick(QAction *sender)
{
    m_form->CloseStartupWindows();
    // Tells the two menu items apart by object name: one counts all media of a person, the other
    // just the pictures.
    const bool allMedia = sender && sender->objectName() == QLatin1String("AlleBilderzeigen");
    TPicViewForm form(m_form);
    int listed = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        const int count = allMedia ? p->GetMediaCount() : p->CountPictures();
        if (count <= 0)
            continue;
        const QString life = GetLifeSummaryText(p, false);
        // The label is count, name and, if there is one, the life summary, as in "[3] Name
        // [life]". The person goes along with it, so the entry keeps its link to the data.
        form.AddPerson(QStringLiteral("[%1] ").arg(count) + p->GetFullNameSurnameFirst() +
                           (life.isEmpty() ? QString() : QStringLiteral(" [") + life + u']'),
                       p);
        ++listed;
    }
    // With an empty list the dialog isn't opened at all.
    if (listed == 0) {
        ShowAppMessage(GetLangText("FamilyHasNoPics"));
        return;
    }
    form.SetPersonListMode(true);
    form.ShowPictureAt(0);
    // The current person is read only after the dialog has closed, so a choice made there that
    // moved the family's current person takes effect here.
    if (form.exec() == QDialog::Accepted && CurrentFamily().CurrentPerson) {
        TPerson *chosen = CurrentFamily().CurrentPerson;
        view()->ShowPersonWithPicture(chosen, form.PictureIndex);
        view()->setVisible(true);
        // As a click on the navigator's picture: the editor on the person's media.
        editPerson(chosen, true);
    }
    finish();
}

// ---- colour coding ------------------------------------------------------------------------

void TNaviCommands::ClearColourCoding()
{
    // Resets the whole chain, not just the relatives of the coded person. The value -1 is what
    // FillNaviBox takes as no swatch.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        p->ColourCode = -1;
        p->ColourLevel = 0;
    }
    CurrentFamily().ColourCodingPerson = nullptr;
}

void TNaviCommands::SetColourCodingPerson(TPerson *person)
{
    // Clears first, so nobody outside the new person's relatives keeps an old colour. Passing null
    // therefore just removes the coding.
    ClearColourCoding();
    CurrentFamily().ColourCodingPerson = person;
    if (!person)
        return;
    // The person gets the starting colour and level 0 first, then the colouring spreads down and
    // up from there. Marking the family as changed is left to the caller.
    person->ColourCode = 0x7C5C45;
    person->ColourLevel = 0;
    person->ColourDescendants();
    person->ColourAncestors();
}

void TNaviCommands::ColorCodingPopupMenuPopup()
{
    QMenu *menu = view()->ColorCodingPopupMenu();
    for (QAction *action : menu->actions()) {
        const QByteArray key = action->property("langKey").toByteArray();
        if (!key.isEmpty())
            action->setText(GetLangText(key));
    }
    menu->findChild<QAction *>(QStringLiteral("RemoveAllColorCoding"))
        ->setEnabled(CurrentFamily().ColourCodingPerson != nullptr);
}

void TNaviCommands::SetNewColorCodingClick()
{
    if (!CurrentFamily().CurrentPerson)
        return;
    // Must come before the call below, which overwrites the person compared here. Coding the same
    // person again recomputes the colours without marking the family as changed.
    if (CurrentFamily().CurrentPerson != CurrentFamily().ColourCodingPerson)
        SetDataChanged(CurrentFamily(), true);
    SetColourCodingPerson(CurrentFamily().CurrentPerson);
    // A swatch makes the name area 13 pixels narrower, from 3 to 16 pixels short of the box's
    // right edge, so captions fitted without it are too wide.
    NaviRenderCache().InvalidateNaviMainCaptions();
    view()->LayoutNavigator();
    finish();
}

void TNaviCommands::RemoveAllColorCodingClick()
{
    // Tested before the clearing, which sets the pointer to null. Removing a coding that isn't
    // there leaves the family unchanged.
    if (CurrentFamily().ColourCodingPerson)
        SetDataChanged(CurrentFamily(), true);
    ClearColourCoding();
    NaviRenderCache().InvalidateNaviMainCaptions();
    view()->LayoutNavigator();
    finish();
}

TPerson *TNaviCommands::StartPersonAfterLoad()
{
    // An empty chain has nobody to show, and the null tells the caller so.
    if (!CurrentFamily().PersonChainHead)
        return nullptr;
    // Order of preference: the current person, then the start person, then the default. Both
    // stored pointers are accepted only if the chain holds them, so one left from other data isn't
    // used. StartPersonMode plays no part here.
    if (CurrentFamily().CurrentPerson && IsPersonInChain(CurrentFamily(), CurrentFamily().CurrentPerson))
        return CurrentFamily().CurrentPerson;
    if (CurrentFamily().StartPerson && IsPersonInChain(CurrentFamily(), CurrentFamily().StartPerson))
        return CurrentFamily().StartPerson;
    return FindDefaultStartPerson(GetFirstPersonInChain(CurrentFamily()));
}
