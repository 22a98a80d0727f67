/*
 * Runs the modal dialog in which a person of the open family is edited.
 * CurrentFamily().CurrentPerson is the state everything turns on: ShowPerson() fills the tab
 * pages, the relatives tree and the header from it, and StorePersonEx() writes the pages back into
 * it. The input mode decides which pages are visible and which store steps run. Changing the input
 * mode and closing go through a store first, and a false result keeps the user where they are. An
 * opening sets the target and start page, fills the form from the show event and then turns to the
 * wanted page; FormClose() lets go of that state again.
 */
#include "editor/EingabeForm.h"

#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/FavouriteFacts.h"
#include "editor/MediaPage.h"
#include "editor/PersonMediaPage.h"
#include "editor/TaskPage.h"

#include "editor/FormInstance.h"

#include "editor/ChangeGuard.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/TypingFocus.h"
#include "foundation/ui/WhisperSplitter.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "model/PersonRelations.h"
#include "model/PlaceIndex.h"
#include "model/ProgramFiles.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
constexpr int kHelpTopic = 320;

// A function-local static is built at the first call, so the check can be set from any place
// without depending on the order in which globals are initialised. It stays empty until
// SetEntryPlausibilityCheck() is called, and StorePersonEx() tests for that before calling it.
TEntryCheck &entryCheck()
{
    static TEntryCheck check;
    return check;
}

// The one holder behind EingabeForm(), EingabeFormIfMade() and ReleaseEingabeForm(), so all three
// speak of the same editor.
TFormInstance<TEingabeForm> &editorInstance()
{
    static TFormInstance<TEingabeForm> form;
    return form;
}

// Null while there is no main window; callers have to test the result.
TNavigatorView *navigator()
{
    TMainForm *main = MainWindow();
    return main ? main->NavigatorPanel : nullptr;
}

// A family of at most one entry that holds more than its partners' bare links: lines of
// another program, or lines below a partner's link, which removing the family would lose.
bool sparseFamilyWithContent(const TMyData *family)
{
    // StorePersonEx() removes only families that pass this same test, so larger ones need no
    // protection.
    if (!family->HasAtMostOneEntry())
        return false;
    for (int i = 0; i < family->GetChildCount(); ++i) {
        const TMyData *c = family->GetChild(i);
        // The change date and the record number are bookkeeping and do not count as content.
        if (!c || c->GetTag() == "CHAN" || c->GetTag() == "RIN")
            continue;
        const bool partner = c->GetTag() == "HUSB" || c->GetTag() == "WIFE";
        // A partner's link counts only through the lines below it: a bare HUSB gives nothing to
        // lose, a HUSB with a line below it does. Of the other lines, one whose tag starts with an
        // underscore counts even when empty, while an ordinary one such as MARR must hold
        // something.
        if (partner ? c->GetChildCount() > 0 : c->GetTag().startsWith('_') || !c->IsEmpty())
            return true;
    }
    return false;
}
} // namespace

// Replaces the check that StorePersonEx() runs on an entry. Passing an empty function switches it
// off.
void SetEntryPlausibilityCheck(TEntryCheck check)
{
    entryCheck() = std::move(check);
}

TEingabeForm &EingabeForm()
{
    return editorInstance().Get();
}

TEingabeForm *EingabeFormIfMade()
{
    return editorInstance().IfMade();
}

void ReleaseEingabeForm()
{
    editorInstance().Release();
}

TEingabeForm::TEingabeForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("EingabeForm"));
    setWindowTitle(QStringLiteral("Person"));
    SetHelpContext(kHelpTopic);
    setMinimumSize(636, 460);
    resize(884, 700);
    setSizeGripEnabled(true);
    // The three helpers after this call are handed the whole form, so the widgets have to exist by
    // then.
    BuildForm();
    KeepIconButtonsOutOfTabOrder(this);
    LetTabLeaveMemos(this);
    PrepareForm(this);
    // A person that leaves the file is never shown or made current by the editor again.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonRemoving, this,
            [this](TPerson *gone, TPerson *replacement) { ForgetPerson(gone, replacement); });
}

// ---- building ------------------------------------------------------------------------------

void TEingabeForm::BuildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("TopPanel"));
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(4, 2, 4, 2);
    ColorCoding = new QLabel(top);
    ColorCoding->setObjectName(QStringLiteral("ColorCoding"));
    ColorCoding->setFixedSize(14, 14);
    ColorCoding->hide();
    _Fullname = new QLabel(top);
    _Fullname->setObjectName(QStringLiteral("_Fullname"));
    QFont big = _Fullname->font();
    // A form font of 10 points gives a name of 14 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    _Fullname->setFont(big);
    // A name that contains characters such as < or & is shown as typed and not read as rich text.
    _Fullname->setTextFormat(Qt::PlainText);
    _Hint = new QLabel(top);
    _Hint->setObjectName(QStringLiteral("_Hint"));
    topLayout->addWidget(ColorCoding);
    topLayout->addWidget(_Fullname, 1);
    topLayout->addWidget(_Hint);
    ProfileImage = new QLabel(top);
    ProfileImage->setObjectName(QStringLiteral("ProfileImage"));
    ProfileImage->setFixedSize(38, 48);
    ProfileImage->setAlignment(Qt::AlignCenter);
    // A QLabel has no clicked signal, so eventFilter() turns a mouse release on the picture into
    // ProfileImageClick().
    ProfileImage->installEventFilter(this);
    topLayout->addWidget(ProfileImage);
    layout->addWidget(top);

    BasicSplitter = new TWhisperSplitter(Qt::Horizontal, this);
    BasicSplitter->setObjectName(QStringLiteral("BasicSplitter"));
    PageControlMain = new QTabWidget(BasicSplitter);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    // Wraps the content in a sheet without margins and appends it as a tab. The tab's index comes
    // from the order of these calls, and PageBasics, PageFacts and the other page constants are
    // used as such indices, so a new or moved call must be matched there.
    auto page = [this](const char *name, const QString &caption, QWidget *content) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(name));
        if (content) {
            auto *fill = new QVBoxLayout(sheet);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(content);
        }
        PageControlMain->addTab(sheet, caption);
        return sheet;
    };
    // Pages of the later parts of the editor start empty.
    TSBasics = page("TSBasics", QStringLiteral("Daten"), BuildBasicsPage());
    TSDaten = page("TSDaten", QStringLiteral("Daten"), BuildFactsPage());
    TSEltern = page("TSEltern", QStringLiteral("Eltern/Geschwister"), BuildParentsPage());
    TSPartner = page("TSPartner", QStringLiteral("Partner/Kinder"), BuildPartnersPage());
    BuildFamilyFactsPanel();
    TSAnmerkungen = page("TSAnmerkungen", QStringLiteral("Notizen"), BuildNotesPage());
    TSQuellen = page("TSQuellen", QStringLiteral("Quellen"), BuildSourcesPage());
    TSBilder = page("TSBilder", QStringLiteral("Medien"), BuildMediaPage());
    TSTasks = page("TSTasks", QStringLiteral("Aufgaben"), BuildTasksPage());
    TSLebenslauf = page("TSLebenslauf", QStringLiteral("Lebenslauf"), BuildTimelinePage());
    // currentChanged comes when the new page is already current, so it can fill that page but
    // cannot hold back the change. Storing the page being left therefore goes through the guard.
    // Both are hooked up after the tabs are added, because adding the first tab already emits
    // currentChanged.
    TChangeGuard::GuardPages(PageControlMain,
                             [this](int leaving) { return PageControlMainChanging(leaving); });
    connect(PageControlMain, &QTabWidget::currentChanged, this, &TEingabeForm::PageControlMainChange);
    // The relatives panel stands on the right of every page.
    BasicPersonsPanel = new QWidget(BasicSplitter);
    BasicPersonsPanel->setObjectName(QStringLiteral("BasicPersonsPanel"));
    BuildRelativesPanel();
    // Index 0 is the tab control, since a splitter takes its children in the order they are made.
    // It receives the extra room when the form grows, and the relatives panel keeps its width.
    BasicSplitter->setStretchFactor(0, 1);
    BasicSplitter->setSizes({600, 200});
    // The panel is never narrower than its button row needs in the language shown (its layout's
    // minimum, which a fixed minimum width would override).
    // A width the user drags is kept for the next start.
    connect(BasicSplitter, &QSplitter::splitterMoved, this, [this] {
        // splitterMoved comes from dragging the handle and not from setSizes(), so the widths set
        // by ApplyRelativesPanelWidth() do not overwrite the user's value.
        Settings().Allgemein.InputFormSplitterPos = BasicPersonsPanel->width();
        InputFormSplitterChanged = true;
    });
    layout->addWidget(BasicSplitter, 1);

    layout->addWidget(BuildBottomPanel());
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    _StatusChange = new QLabel(StatusBar);
    _StatusChange->setObjectName(QStringLiteral("_StatusChange"));
    _StatusChange->setMinimumWidth(350);
    _StatusMode = new QLabel(StatusBar);
    _StatusMode->setObjectName(QStringLiteral("_StatusMode"));
    _StatusMode->setMinimumWidth(200);
    _StatusMode->setCursor(Qt::PointingHandCursor);
    // This label works as a button too: a mouse release on it opens the input mode dialog through
    // eventFilter().
    _StatusMode->installEventFilter(this);
    StatusBar->addWidget(_StatusChange);
    StatusBar->addWidget(_StatusMode);
    layout->addWidget(StatusBar);
    BuildOptionsMenu();
}

QWidget *TEingabeForm::BuildBottomPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("BottomPanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 4, 0, 4);
    // Makes one flat icon button. A null handler leaves the click unconnected, as for SBtnOptions,
    // whose menu does not exist until BuildOptionsMenu() runs.
    auto button = [this, panel](const char *name, QStyle::StandardPixmap icon, const QString &hint,
                                void (TEingabeForm::*handler)()) {
        auto *b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setAutoRaise(true);
        b->setToolTip(hint);
        // A click leaves the keyboard focus in the field being edited, so the user can go on
        // typing there.
        b->setFocusPolicy(Qt::NoFocus);
        if (handler)
            connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    SBtnDelete = button("SBtnDelete", QStyle::SP_TrashIcon, QStringLiteral("Person löschen"),
                        &TEingabeForm::SBtnDeleteClick);
    SBtnZZZurueck = button("SBtnZZZurueck", QStyle::SP_MediaSkipBackward, QStringLiteral("zur ersten Person"),
                           &TEingabeForm::SBtnZZZurueckClick);
    SBtnZurueck = button("SBtnZurueck", QStyle::SP_MediaSeekBackward, QStringLiteral("eine Person zurück"),
                         &TEingabeForm::SBtnZurueckMouseUp);
    SBtnVor = button("SBtnVor", QStyle::SP_MediaSeekForward, QStringLiteral("eine Person vor"),
                     &TEingabeForm::SBtnVorMouseUp);
    SBtnVVVor = button("SBtnVVVor", QStyle::SP_MediaSkipForward, QStringLiteral("zur letzten Person"),
                       &TEingabeForm::SBtnVVVorClick);
    SBtnPersonUndo = button("SBtnPersonUndo", QStyle::SP_ArrowBack, QStringLiteral("letzte Personen"),
                            &TEingabeForm::SBtnPersonUndoClick);
    SBtnOptions =
        button("SBtnOptions", QStyle::SP_FileDialogDetailedView, QStringLiteral("Optionen"), nullptr);
    SBtnClipboard = button("SBtnClipboard", QStyle::SP_FileDialogContentsView,
                           QStringLiteral("Personendaten als Text\nin Zwischenablage kopieren"),
                           &TEingabeForm::SBtnClipboardClick);
    // The row filled below also takes SBtnInternet and SBtnInternetFound, which are not assigned
    // in this method, so this call has to come before it.
    BuildInternetButtons(panel);
    SBtnTask = button("SBtnTask", QStyle::SP_FileDialogInfoView, QStringLiteral("Aufgabe erstellen"),
                      &TEingabeForm::SBtnTaskClick);
    SBtnOK = new QPushButton(QStringLiteral("Schließen"), panel);
    SBtnOK->setObjectName(QStringLiteral("SBtnOK"));
    // Push buttons in a dialog are auto-default, and Enter in a line edit would otherwise press
    // this one and close the editor.
    SBtnOK->setAutoDefault(false);
    // accept() ends in done(), which stores the person first and may leave the editor open.
    connect(SBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    // This list sets the order on screen, which differs from the order of creation: the two
    // internet buttons stand before SBtnPersonUndo. The casts give the mixed button types one
    // common pointer type for the list.
    for (QWidget *w : {static_cast<QWidget *>(SBtnDelete), static_cast<QWidget *>(SBtnZZZurueck),
                       static_cast<QWidget *>(SBtnZurueck), static_cast<QWidget *>(SBtnVor),
                       static_cast<QWidget *>(SBtnVVVor), static_cast<QWidget *>(SBtnInternet),
                       static_cast<QWidget *>(SBtnInternetFound), static_cast<QWidget *>(SBtnPersonUndo),
                       static_cast<QWidget *>(SBtnOptions), static_cast<QWidget *>(SBtnClipboard),
                       static_cast<QWidget *>(SBtnTask)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(SBtnOK);

    PopupMenuLastPersons = new QMenu(this);
    PopupMenuLastPersons->setObjectName(QStringLiteral("PopupMenuLastPersons"));
    // Counting down puts _P5 at the top of the menu and _P1 at the bottom, next to the button row.
    // Prepending turns the order round again for the list.
    for (int n = 5; n >= 1; --n) {
        QAction *item = PopupMenuLastPersons->addAction(QString());
        item->setObjectName(QStringLiteral("_P%1").arg(n));
        connect(item, &QAction::triggered, this, [this, n] { LastPersonClick(n); });
        m_lastPersonItems.prepend(item); // index n - 1 is _Pn
    }
    return panel;
}

void TEingabeForm::BuildOptionsMenu()
{
    OptionsMenu = new QMenu(this);
    OptionsMenu->setObjectName(QStringLiteral("OptionsMenu"));
    // Held as a reference, because the option handlers below change the live settings through it
    // long after this method has returned.
    TGeneralSettings &s = Settings().Allgemein;
    // Every item made here is also appended to m_optionItems. UpdateOptionsMenuChecks() finds the
    // tick of an item by its position, so an option added, removed or moved here needs the same
    // change in the array there.
    auto option = [this](const char *name, const QString &caption, auto handler) {
        QAction *item = OptionsMenu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, handler);
        m_optionItems.append(item);
        return item;
    };
    // Builds a handler that flips one setting. The setting is captured by reference so the stored
    // field itself changes. With storeAndShow the person is also stored and shown again, for
    // options that alter how the pages look or work.
    auto toggle = [this](bool &setting, bool storeAndShow) {
        return [this, &setting, storeAndShow] {
            setting = !setting;
            AfterOptionChange(storeAndShow);
        };
    };
    option("RelativesShortName", QStringLiteral("Namen in Kurzform bei Verwandten"), [this, &s] {
        // One menu item stands for two settings. If either is on, the item counts as ticked and a
        // click turns both off; with RufnameOnly on and NoSurname3 off the result is off and off.
        // Only from off and off does a click turn both on.
        const bool checked = s.RufnameOnly || s.NoSurname3;
        s.RufnameOnly = s.NoSurname3 = !checked;
        AfterOptionChange(true);
    });
    option("VornamenZuerst", QStringLiteral("Vornamen zuerst anzeigen"),
           toggle(s.VornamenZuerstImNavigator, true));
    option("RufnameMustPartOfGivenNames", QStringLiteral("Rufname muss einer der Vornamen sein"),
           toggle(s.RufnameInVornamen, false));
    option("TablesShortenPlaces", QStringLiteral("Orte in Kurzform in Tabellen"),
           toggle(s.InputShortenPlaces, true));
    option("CorrectDatesWhileEntering", QStringLiteral("Datumskorrektur während der Eingabe"),
           toggle(s.AutoRepairDates, false));
    option("PlausiCheckWhileInput", QStringLiteral("Plausibilitätsprüfung während der Eingabe"),
           toggle(s.PlausiBeiEingabe, false));
    option("AutoCompleteWhileEntering", QStringLiteral("Vervollständigung während der Eingabe"),
           toggle(s.UseLookupLists, true));
    option("QuestionCopyToMediaDir",
           QStringLiteral("Nachfrage, ob Dateien in Media-Ordner kopiert werden sollen"),
           [this] { QuestionCopyToMediaDirClick(); });
    option("QuestionNewPersonChange",
           QStringLiteral("Nachfrage, ob neu angelegter Verwandter direkt aufgerufen werden soll"),
           toggle(s.AskNewPersonChange, false));
    // This action is not in m_optionItems, so UpdateOptionsMenuChecks() leaves its tick alone.
    OptionsMenu->addAction(ShowInternetIcon);
    OptionsMenu->addSeparator();
    QAction *mode = OptionsMenu->addAction(QStringLiteral("Eingabemodus festlegen..."));
    mode->setObjectName(QStringLiteral("inputmode"));
    connect(mode, &QAction::triggered, this, &TEingabeForm::inputmodeClick);
    connect(OptionsMenu, &QMenu::aboutToShow, this, &TEingabeForm::UpdateOptionsMenuChecks);
    connect(OptionsMenu, &QMenu::aboutToShow, this, &TEingabeForm::UpdateInternetButtons);
    connect(SBtnOptions, &QToolButton::clicked, this, [this] {
        // The button stands at the foot of the form, so the menu opens upwards: its top is placed
        // one menu height above the button, which brings its lower edge to the button's upper
        // edge.
        OptionsMenu->popup(SBtnOptions->mapToGlobal(QPoint(0, -OptionsMenu->sizeHint().height())));
    });
}

void TEingabeForm::AfterOptionChange(bool storeAndShow)
{
    // The caller has already changed the setting, so the store runs under the new value, and a
    // refused store does not take the change back.
    if (storeAndShow) {
        // A refused store keeps the typed text on the page: the page is not refilled then.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (StorePerson())
            ShowPerson();
        QApplication::restoreOverrideCursor();
    }
    UpdateOptionsMenuChecks();
}

void TEingabeForm::UpdateOptionsMenuChecks()
{
    const TGeneralSettings &s = Settings().Allgemein;
    // The order must match the option() calls in BuildOptionsMenu() one for one, since the loop
    // below pairs them by index.
    const bool ticks[] = {s.RufnameOnly || s.NoSurname3,
                          s.VornamenZuerstImNavigator,
                          s.RufnameInVornamen,
                          s.InputShortenPlaces,
                          s.AutoRepairDates,
                          s.PlausiBeiEingabe,
                          s.UseLookupLists,
                          s.AskCopyToMediaDir,
                          s.AskNewPersonChange};
    for (int i = 0; i < m_optionItems.size(); ++i)
        m_optionItems[i]->setChecked(ticks[i]);
}

// ---- input mode ------------------------------------------------------------------------------

void TEingabeForm::ApplyInputMode()
{
    // Mode 1 shows the quick-entry page, mode 2 the full set of pages without it, and both show
    // notes, sources and media. In mode 0 the timeline alone remains. StartPageForNode() and
    // StorePersonEx() read these tab visibilities, so they rely on this having run for the current
    // mode.
    const int mode = Settings().Allgemein.InputMode;
    const bool simple = mode == 1;
    const bool complete = mode == 2;
    PageControlMain->setTabVisible(PageBasics, simple);
    for (int page : {PageFacts, PageParents, PagePartners, PageTasks})
        PageControlMain->setTabVisible(page, complete);
    for (int page : {PageNotes, PageSources, PageMedia})
        PageControlMain->setTabVisible(page, simple || complete);
    PageControlMain->setTabVisible(PageTimeline, true);
    // The task button belongs to the tasks page, copying media to the facts of the full page.
    SBtnTask->setVisible(complete);
    PersonMedia->Media->SetCopyVisible(complete);
    if (!PageControlMain->isTabVisible(PageControlMain->currentIndex())) {
        // The first visible page in this order wins: quick entry in mode 1, facts in mode 2, the
        // timeline in mode 0.
        for (int page : {PageBasics, PageFacts, PageTimeline}) {
            if (PageControlMain->isTabVisible(page)) {
                // The change handler would fill the page now, although ShowPerson() calls this
                // method before it fills the pages itself.
                QSignalBlocker block(PageControlMain);
                PageControlMain->setCurrentIndex(page);
                break;
            }
        }
    }
}

void TEingabeForm::UpdateStatusMode()
{
    _StatusMode->setText(GetInputModeText());
}

void TEingabeForm::inputmodeClick()
{
    if (FBusy)
        return; // a navigation step runs; the switch is declined
    const int oldMode = Settings().Allgemein.InputMode;
    TInputmodeForm form(this);
    if (form.exec() != QDialog::Accepted || Settings().Allgemein.InputMode == oldMode)
        return;
    const int newMode = Settings().Allgemein.InputMode;
    FBusy = true;
    // The dialog has already written the new mode to the settings, but the pages on screen belong
    // to the old one. StorePersonEx() reads the mode to decide on the gender question and the
    // plausibility check, so the old value goes back until the store is done. If the store is
    // refused, the old mode simply stays in force.
    Settings().Allgemein.InputMode = oldMode;
    if (StorePersonEx(true, false)) {
        Settings().Allgemein.InputMode = newMode;
        ApplyInputMode();
        const int page = newMode == 0 ? PageTimeline : newMode == 1 ? PageBasics : PageFacts;
        {
            // ShowPerson() below fills everything, so the change handler must not fill the page a
            // first time for nothing.
            QSignalBlocker block(PageControlMain);
            PageControlMain->setCurrentIndex(page);
        }
        UpdateStatusMode();
        ShowPerson();
    }
    FBusy = false;
}

void TEingabeForm::ShowInputModePage(int mode)
{
    // The visible tabs follow the stored setting; the argument chooses just the page to turn to.
    // Values other than 0 and 1 leave the current page as it is.
    ApplyInputMode();
    if (mode != 0 && mode != 1)
        return;
    QSignalBlocker block(PageControlMain);
    PageControlMain->setCurrentIndex(mode == 0 ? PageTimeline : PageBasics);
}

// ---- show and store ----------------------------------------------------------------------------

void TEingabeForm::SetPageImage(QWidget *page, bool filled)
{
    const int index = PageControlMain->indexOf(page);
    // The icon marks a page that holds something; an empty QIcon takes the mark away.
    PageControlMain->setTabIcon(index, filled ? style()->standardIcon(QStyle::SP_FileIcon) : QIcon());
}

void TEingabeForm::ShowPerson()
{
    // Numbers each run so that an outer one notices a show started from within it. If this run is
    // 7 and an inner run sets the counter to 8, the outer run finds 8 at the end and leaves the
    // header alone. The number wraps from 255 to 0.
    m_showCounter = (m_showCounter + 1) % 256;
    const int counter = m_showCounter;
    TPerson *person = CurrentFamily().CurrentPerson;
    if (person && !person->GetNthTagNode("SEX", 0))
        person->AddNodeAtPath("SEX");
    ApplyInputMode();
    const int mode = Settings().Allgemein.InputMode;
    m_sparseFamiliesShown.clear();
    if (person && !person->IsEmpty()) {
        // From here on IsChanged() tells of edits made since this show, and StorePersonEx() stamps
        // the change date by it.
        person->ClearChangedFlag();
        for (const TMyData *family : person->GetFamilies())
            if (family && sparseFamilyWithContent(family))
                m_sparseFamiliesShown.append({family, family->GetXref()});
        // Empty rows offer the favourite facts; a store removes those left empty.
        if (mode == 2)
            AddFavouritePlaceholders(person);
        if (mode != 0) {
            ShowNotes();
            ShowPersonSourceMemo();
            ShowPersonMedia();
        }
        ShowBasics();
        if (mode == 2)
            ShowFactPages();
    }
    // Unlike the fact pages above, these two are filled for a person without any data as well.
    if (person && mode == 2) {
        ShowParentsPage();
        ShowPartnersPage();
    }
    // Outside mode 2 the task page gets no person, so it does not hold on to the one shown before.
    TaskPage->ShowPerson(person && mode == 2 ? person : nullptr);
    RefreshTimeline();
    FillRelativesTree();
    UpdateNavigationButtons();
    UpdateInternetButtons();
    SBtnDelete->setEnabled(person);
    if (counter != m_showCounter)
        return; // a show started from inside this one has filled the header
    UpdateCaption();
    const QString changed = person ? person->GetLastChangeText() : QString();
    _StatusChange->setText(changed.isEmpty() ? QString() : GetLangText("LastChange") + u' ' + changed);
    // A colour code of -1 means that no colour is set.
    ColorCoding->setVisible(person && person->ColourCode != -1);
    ShowPrimaryPicture(true);
}

bool TEingabeForm::StoreCurrentPage()
{
    // The quick-entry page is stored whenever it exists, also after the program itself turned
    // to another page: it writes only what differs from the person's data.
    StoreBasics();
    // Of the two steps, this one alone can refuse the store.
    return StoreFactPages();
}

bool TEingabeForm::StorePersonEx(bool ask, bool removeEmpty)
{
    // Writes all pages into the current person and returns false at the first step that refuses.
    // What earlier steps wrote stays in the person, so a later call runs over the same data again.
    // Without a current person one is made and put into the chain, so that typed data has
    // somewhere to go.
    if (!CurrentFamily().CurrentPerson) {
        CurrentFamily().MoveCurrentPerson(new TPerson(CurrentFamily().Database));
        InsertPersonIntoChainSorted(CurrentFamily(), CurrentFamily().CurrentPerson);
    }
    TPerson *person = CurrentFamily().CurrentPerson;
    if (!StoreCurrentPage())
        return false;
    const int mode = Settings().Allgemein.InputMode;
    // Yes turns to the SEX row and refuses the store, so the user can fill it in; with any other
    // answer the store goes on without a gender.
    if (ask && mode == 2 && person->GetSex() == SexNone) {
        const int answer = ShowAppMessageBox(GetLangText("MissingGender"), MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) {
            PageControlMain->setCurrentIndex(PageFacts);
            FactsPanel->ShowFactByTag("SEX"); // made when the person has none
            return false;
        }
    }
    if (PageControlMain->isTabVisible(PageTasks) && !TaskPage->StoreTask())
        return false;
    StoreNotes();
    StoreSources();
    StorePersonMedia();
    StoreParentStatuses();
    // Comes after the pages are written, so that newly typed values reach the lookup lists too.
    if (Settings().Allgemein.UseLookupLists)
        AddPersonToIndexLists(CurrentFamily(), person);
    // The check sees the person with the new values already in it. Its refusal keeps the editor on
    // this person but does not undo what was written.
    if (ask && mode != 0 && Settings().Allgemein.PlausiBeiEingabe && entryCheck() && !entryCheck()(person))
        return false;
    if (removeEmpty) {
        // Empty facts and families go: the fact pages let go of what they show.
        FactsPanel->Clear();
        PartnerFactsPanel->Clear();
        person->DeleteEmptyNodes(nullptr, nullptr);
        // The families are listed once, and again only after a removal.
        QList<TMyData *> families = person->GetFamilies();
        // Counting down keeps the indices still to visit valid when DeleteFamily(i) takes one out:
        // with three families, removing 2 leaves 0 and 1 in place. The size is tested again
        // because the list is fetched anew after each removal and may have become shorter than i.
        for (int i = int(families.size()) - 1; i >= 0; --i) {
            TMyData *family = i < int(families.size()) ? families[i] : nullptr;
            const std::pair<const TMyData *, QByteArray> shown(family, family ? family->GetXref() : QByteArray());
            // A family goes if it has at most one entry and was not noted by ShowPerson() as
            // holding content.
            if (family && family->HasAtMostOneEntry() && !m_sparseFamiliesShown.contains(shown)) {
                person->DeleteFamily(i);
                families = person->GetFamilies();
            }
        }
    }
    // Without edits the order of events and the change date stay as they are.
    if (person->IsChanged()) {
        person->SortEventsByDate();
        person->StampChangeDate();
    }
    // Reached only after a complete store, so a refused one leaves the list of last persons
    // unchanged.
    RememberLastPerson(person);
    return true;
}

bool TEingabeForm::PageControlMainChanging(int leaving)
{
    // Stores just the page being left and answers whether it may be left. The fact, partner and
    // task pages can refuse; the others store and let the user go.
    switch (leaving) {
    case PageBasics:
        StoreBasics();
        break;
    case PageFacts:
        return StorePersonFact();
    case PagePartners:
        return StoreFamilyFact();
    case PageNotes:
        StoreNotes();
        // Leaving a page does not run ShowPerson(), so the tab's mark is brought up to date from
        // the text here.
        SetPageImage(TSAnmerkungen, !NoteMemo->toPlainText().isEmpty());
        break;
    case PageSources:
        StoreSources();
        SetPageImage(TSQuellen, !SourceMemo->toPlainText().isEmpty());
        break;
    case PageParents:
        StoreParentStatuses();
        break;
    case PageMedia:
        StorePersonMedia();
        break;
    case PageTasks:
        return TaskPage->StoreTask();
    default:
        break;
    }
    return true;
}

void TEingabeForm::PageControlMainChange(int index)
{
    // While the form is hidden there is nothing to fill, because FormShow() shows the whole person
    // on opening.
    if (!CurrentFamily().CurrentPerson || !isVisible())
        return;
    if (index == PageBasics) {
        ShowBasics();
        if (GeburtsnameEdit->isVisible())
            GeburtsnameEdit->setFocus();
    } else if (index == PageNotes) {
        ShowNotes();
    } else if (index == PageSources) {
        ShowPersonSourceMemo();
    } else if ((index == PageFacts || index == PagePartners) &&
               FactsPanel->Person() != CurrentFamily().CurrentPerson) {
        // FactsPanel still holds someone else, so its fact cannot simply be shown again and the
        // fact pages are filled from the start.
        ShowFactPages();
    } else if (index == PageFacts) {
        // The notes and sources pages may have changed what the shown fact holds; it was
        // stored when the user left the page.
        FactsPanel->ShowFact(FactsPanel->CurrentFact());
    } else if (index == PagePartners) {
        PartnerFactsPanel->ShowFact(PartnerFactsPanel->CurrentFact());
    }
}

// ---- opening and closing -----------------------------------------------------------------------

int TEingabeForm::StartPageForNode(TPerson *person, TMyData *&node) const
{
    // Finds the page on which a node can be shown and may change the caller's pointer: to the
    // person's own line that links to the node's record, or to null when the page found cannot
    // show a target.
    if (!node || !person)
        return StartPageNone;
    TMyData *record = node->GetRoot();
    const QByteArray tag = record ? record->GetTag() : QByteArray();
    // The node lies in a record of its own, such as a source. The editor shows the link to it and
    // not the record, so for a SOUR record the person's SOUR line with that record's xref becomes
    // the target.
    if (record && tag != "INDI" && tag != "FAM") {
        const QString link =
            record->GetXref().isEmpty() ? record->GetValue() : QString::fromLatin1(record->GetXref());
        if (TMyData *found = person->FindDescendantWithValue(tag, link))
            node = found;
    }
    // The target may have been replaced above, so its record is looked up again.
    record = node->GetRoot();
    const QByteArray recordTag = record ? record->GetTag() : QByteArray();
    const bool facts = PageControlMain->isTabVisible(PageFacts);
    const bool basics = PageControlMain->isTabVisible(PageBasics);
    int page = StartPageTimeline;
    // The record must be the shown person's own; a node of another person falls through to the
    // quick-entry page or the timeline.
    if (recordTag == "INDI" && record == person->GetIndiNode() && facts)
        return StartPageFacts;
    if (recordTag == "FAM" && PageControlMain->isTabVisible(PagePartners))
        return StartPagePartners;
    if (basics)
        page = StartPageBasics;
    node = nullptr; // the quick-entry page and the timeline open without a target
    return page;
}

int TEingabeForm::ShowPersonAt(TPerson *person, TMyData *node, int startPage)
{
    CurrentFamily().MoveCurrentPerson(person);
    // Both fields are handed over to ApplyStartPage(), which runs from the show event inside
    // exec(), so they have to be set before that call.
    FTargetNode = node;
    FStartPage = startPage;
    if (node && startPage == StartPageNone) {
        // StartPageForNode() asks which tabs are visible, and these may still be those of an
        // earlier mode.
        ApplyInputMode();
        FStartPage = StartPageForNode(person, FTargetNode);
    }
    return exec();
}

void TEingabeForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. Running FormShow() then would refill the pages over unsaved typing. The
    // application-wide filter is in place from here until done() removes it.
    if (!event->spontaneous()) {
        qApp->installEventFilter(this);
        FormShow();
    }
}

void TEingabeForm::FormShow()
{
    FBusy = false;
    TGeneralSettings &s = Settings().Allgemein;
    // The mode has to be settled before ShowPerson(), which chooses the pages by it.
    if (!s.InputmodeQuestion)
        ChooseInputModeForced(this);
    // The stored size is applied at the first opening of this form object; later openings keep the
    // size it has.
    if (!FSizeRestored) {
        FSizeRestored = true;
        const QRect screen =
            (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                              : QRect(0, 0, 1280, 1024));
        resize(qMin(screen.width(), s.InputFormWidth), qMin(screen.height(), s.InputFormHeight));
        layout()->activate(); // the splitter has its real width before the panel gets its own
        ApplyRelativesPanelWidth(s.InputFormSplitterPos);
    }
    QWidget *main = MainWindow();
    // A value of -1 in either coordinate stands for no stored place. Stored values are offsets
    // from the main window, so without a visible main window they cannot be used.
    if (s.InputFormLeft == -1 || s.InputFormTop == -1 || !main || !main->isVisible()) {
        CenterOnMainForm(this);
    } else {
        const QRect area = main->screen() ? main->screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
        MoveToOffsetFrom(this, main, QPoint(s.InputFormLeft, s.InputFormTop), area);
    }
    // Taken after the form has been placed, so FormClose() can tell whether the user moved it.
    FShownPlace = geometry().topLeft();
    ShowPerson();
    ApplyStartPage();
    UpdateOptionsMenuChecks();
    FLastPersons.clear();
    SBtnPersonUndo->setEnabled(false);
    UpdateStatusMode();
    // done() sets this flag, and the same form object may be opened again.
    m_closing = false;
}

void TEingabeForm::ApplyRelativesPanelWidth(int width)
{
    // Gives the panel the wanted width, at least its own minimum, and the tabs the rest: sizes of
    // 600 and 200 with a width of 250 become 550 and 250. If the sum does not exceed the width,
    // the splitter's own width is used instead, and the tabs get at least 1 pixel.
    const QList<int> sizes = BasicSplitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    width = qMax(width, BasicPersonsPanel->minimumSizeHint().width());
    if (total > width)
        BasicSplitter->setSizes({total - width, width});
    else
        BasicSplitter->setSizes({qMax(1, BasicSplitter->width() - width), width});
}

void TEingabeForm::ApplyStartPage()
{
    // Turns the requested start page into a tab that exists in the current mode. In mode 1 basics,
    // facts and partners all lead to the quick-entry page; mode 0 ignores the request.
    const int mode = Settings().Allgemein.InputMode;
    int page = -1;
    if (FStartPage != StartPageNone && mode != 0) {
        switch (FStartPage) {
        case StartPageBasics:
        case StartPageFacts:
            page = mode == 1 ? PageBasics : PageFacts;
            break;
        case StartPageParents:
        case StartPageTasks: {
            const int wanted = FStartPage == StartPageParents ? PageParents : PageTasks;
            // In mode 1 the wanted tab is hidden, so the quick-entry page stands in for it.
            page = PageControlMain->isTabVisible(wanted)       ? wanted
                   : PageControlMain->isTabVisible(PageBasics) ? PageBasics
                                                               : PageTimeline;
            break;
        }
        case StartPagePartners:
            page = mode == 1 ? PageBasics : PagePartners;
            break;
        case StartPageNotes:
            page = PageNotes;
            break;
        case StartPageSources:
            page = PageSources;
            break;
        case StartPageMedia:
            page = PageMedia;
            break;
        case StartPageTimeline:
            page = PageTimeline;
            break;
        default:
            break;
        }
    }
    // Both fields serve a single opening and are cleared before the page turns, so they cannot
    // affect the next one.
    FStartPage = StartPageNone;
    TMyData *target = FTargetNode;
    FTargetNode = nullptr;
    // Setting the index that is already current emits no signal, so in that case the handler is
    // called directly.
    if (page >= 0 && page != PageControlMain->currentIndex())
        PageControlMain->setCurrentIndex(page); // fills the page
    else
        PageControlMainChange(PageControlMain->currentIndex());
    // The target can be selected only after the page has been filled above.
    if (target && page == PageFacts)
        ShowTargetFact(target);
    else if (target && page == PagePartners)
        ShowTargetFamilyFact(target);
    QWidget *first = PageControlMain->currentWidget();
    if (first)
        FocusFirstEditField(first);
}

bool TEingabeForm::CanClose()
{
    // Once closing is under way the person has been stored, and a second question must not store
    // again.
    if (m_closing)
        return true;
    // The test for a current person matters because StorePersonEx() makes a new person when there
    // is none; closing an empty editor would add one to the chain.
    if (isVisible() && CurrentFamily().CurrentPerson && !StorePerson())
        return false;
    return true;
}

void TEingabeForm::done(int result)
{
    // The close button, Escape and the close box all arrive here, so this is the single place
    // where closing can be refused.
    if (!CanClose())
        return;
    m_closing = true;
    qApp->removeEventFilter(this);
    setResult(result); // FormClose tells the close box (Cancel) from the close button
    FormClose();
    TTntForm::done(result);
}

void TEingabeForm::closeEvent(QCloseEvent *event)
{
    // The close box ends the editor with Cancel; done() stores first and may refuse.
    TTntForm::closeEvent(event);
}

void TEingabeForm::FormClose()
{
    ClearPersonGroup(CurrentFamily());
    TNavigatorView *navi = navigator();
    const bool chainHasPersons = CurrentFamily().PersonChainHead != nullptr;
    // After a cancel the navigator's centre becomes current again, or a default start person if
    // there is still none. With the close button the person last edited stays current. The
    // person's edits were stored in both cases.
    if (result() != QDialog::Accepted && chainHasPersons) {
        TPerson *centre = navi ? navi->Model().Centre() : nullptr;
        if (centre)
            CurrentFamily().MoveCurrentPerson(centre);
        if (!CurrentFamily().CurrentPerson)
            CurrentFamily().MoveCurrentPerson(FindDefaultStartPerson(CurrentFamily().PersonChainHead));
    }
    if (chainHasPersons && FRefreshNavigatorOnClose) {
        if (TMainForm *main = MainWindow()) {
            main->ShowPerson(CurrentFamily().CurrentPerson);
            main->UpdateStatusBar();
        }
    }
    FStartPage = StartPageNone;
    // The flag can suppress the refresh for one closing only; it is set again for the next.
    FRefreshNavigatorOnClose = true;
    FLastPersons.clear();
    // The form object may outlive this closing, and the panels must not keep facts that could be
    // deleted meanwhile.
    FactsPanel->Clear();
    PartnerFactsPanel->Clear();
    TGeneralSettings &s = Settings().Allgemein;
    // An unmoved form leaves the stored place alone, so a form that was centred stays centred next
    // time.
    if (geometry().topLeft() != FShownPlace) {
        if (QWidget *main = MainWindow()) {
            const QPoint offset = WindowOffsetFrom(this, main);
            s.InputFormLeft = offset.x();
            s.InputFormTop = offset.y();
            InputFormPositionChanged = true;
        }
    }
}

void TEingabeForm::resizeEvent(QResizeEvent *event)
{
    TTntForm::resizeEvent(event);
    // Sizes from before the stored size was applied, or while hidden, are not the user's and must
    // not overwrite it.
    if (!FSizeRestored || !isVisible())
        return;
    Settings().Allgemein.InputFormWidth = width();
    Settings().Allgemein.InputFormHeight = height();
    InputFormSizeChanged = true;
}

void TEingabeForm::moveEvent(QMoveEvent *event)
{
    TTntForm::moveEvent(event);
}

void TEingabeForm::keyPressEvent(QKeyEvent *event)
{
    // The form's own keys come first: QDialog would take Escape as a reject, whereas here it
    // closes like the close button.
    if (!HandleFormKey(event))
        TTntForm::keyPressEvent(event);
}

void TEingabeForm::changeEvent(QEvent *event)
{
    TTntForm::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetextMarriageGroups();
}

bool TEingabeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _StatusMode && event->type() == QEvent::MouseButtonRelease) {
        inputmodeClick();
        return true;
    }
    if (watched == ProfileImage && event->type() == QEvent::MouseButtonRelease) {
        ProfileImageClick();
        return true;
    }
    // The filter sees the events of the whole application. With another dialog open on top, that
    // one is the active modal widget and its keys are left alone.
    if (event->type() != QEvent::KeyPress || !isVisible() || QApplication::activeModalWidget() != this)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The form's keys take precedence over passing typing on to the next field. A true result
    // stops the event from reaching the widget.
    return HandleFormKey(key) || PassTypingOnToNextField(widget, key);
}

bool TEingabeForm::HandleFormKey(QKeyEvent *event)
{
    // Returns true when the key is used up, including page keys that lead nowhere.
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Escape) {
        accept(); // closes like the close button
        return true;
    }
    if (key == Qt::Key_I && (modifiers & Qt::ControlModifier)) {
        inputmodeClick();
        return true;
    }
    // Page keys with Ctrl are not the form's and go on to the focused widget.
    if ((key != Qt::Key_PageUp && key != Qt::Key_PageDown) || (modifiers & Qt::ControlModifier))
        return false;
    TPerson *person = CurrentFamily().CurrentPerson;
    const bool up = key == Qt::Key_PageUp;
    // At the end of the chain, or during a running step, the key is swallowed so that the focused
    // field does not scroll instead.
    if (FBusy || !person || !(up ? person->GetPrev() : person->GetNext()))
        return true;
    const bool shift = modifiers & Qt::ShiftModifier;
    if (up)
        shift ? SBtnZZurueckClick() : SBtnZurueckMouseUp();
    else
        shift ? SBtnVVorClick() : SBtnVorMouseUp();
    // Draws at once instead of waiting for the event loop, so each person appears while the key is
    // held down.
    repaint();
    return true;
}

void TEingabeForm::ForgetPerson(TPerson *gone, TPerson *replacement)
{
    // Counting down keeps the remaining indices valid after removeAt(). With the list A, B and B
    // replaced by C the result is A, C; if C is already listed, the entry for B is dropped, so no
    // person appears twice.
    for (qsizetype i = FLastPersons.size() - 1; i >= 0; --i) {
        if (FLastPersons[i] != gone)
            continue;
        if (replacement && !FLastPersons.contains(replacement))
            FLastPersons[i] = replacement;
        else
            FLastPersons.removeAt(i);
    }
    SBtnPersonUndo->setEnabled(!FLastPersons.isEmpty());
    // These pages keep a pointer to their person, which must go before the person does.
    if (PersonMedia->Person() == gone)
        PersonMedia->ShowPerson(nullptr);
    if (TaskPage->Person() == gone)
        TaskPage->ShowPerson(nullptr);
}

TEingabeForm::~TEingabeForm()
{
    // Child widgets are destroyed after this body, in the base class, and must not set off the
    // watch on a form that is already partly gone.
    disconnect(m_marriageFocusWatch);
}
