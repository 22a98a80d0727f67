// The person editor: the one window in which the user creates and changes persons. It edits
// the live data of the open family person by person (there is no working copy and no undo):
// every page is filled from the current person by the show cycle and written back by the
// store cycle whenever the user leaves a page, moves to another person or closes the window.
//
// Pointers it holds: the current person is the program-wide CurrentPerson; FLastPersons and
// the person remembered for the navigator point at persons of the open family and are
// cleared by the notice that a person is gone (PersonDelete.h), never left dangling.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class TFactPanel;
class TFamilyFactsPanel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class TLookupEdit;
class TMyData;
class TPerson;

/// Start-page requests of the editor (FStartPage).
enum TEditorStartPage {
    StartPageNone = 0,
    StartPageBasics = 1,
    StartPageParents = 2,
    StartPagePartners = 3,
    StartPageNotes = 6,
    StartPageSources = 7,
    StartPageMedia = 8,
    StartPageTasks = 9,
    StartPageFacts = 10,
    StartPageTimeline = 11,
};

/// Page indexes of PageControlMain (a page keeps its index while its tab is hidden).
enum TEditorPage {
    PageBasics = 0,
    PageFacts = 1,
    PageParents = 2,
    PagePartners = 3,
    PageNotes = 4,
    PageSources = 5,
    PageMedia = 6,
    PageTasks = 7,
    PageTimeline = 8,
};

/// One marriage group of the quick-entry page: group 0 is designed, the others are built
/// for the further families of the person.
struct TMarriageGroup {
    QGroupBox *Box = nullptr;
    QLineEdit *DateEdit = nullptr;
    TLookupEdit *PlaceEdit = nullptr;
    QToolButton *PlaceIcon = nullptr;
    QToolButton *More = nullptr;
};

/// The check while entering: runs on the stored person and returns false when the user
/// chose to go back and correct it ("Back"); true goes on ("Ignore", or nothing found).
using TEntryCheck = std::function<bool(TPerson *person)>;
/// Installs the check while entering (empty: nothing is ever reported).
void SetEntryPlausibilityCheck(TEntryCheck check);
/// The place manager opened on a place text; returns the person chosen there to go to, or null.
using TPlaceManagerHook = std::function<TPerson *(const QString &place)>;
/// Installs the place manager (empty: the place icons of the editor stay hidden).
void SetEditorPlaceManager(TPlaceManagerHook hook);
bool EditorPlaceManagerInstalled();

class TEingabeForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TEingabeForm(QWidget *parent = nullptr);
    ~TEingabeForm() override;

    // ---- opening (the caller sets CurrentPerson first)
    /// Start-page request read once by the next showing.
    int FStartPage = StartPageNone;
    /// Node to open the editor at (see ShowPersonAt).
    TMyData *FTargetNode = nullptr;
    /// Closing moves the navigator to the current person (the caller refreshes it when off).
    bool FRefreshNavigatorOnClose = true;
    /// Makes the person current and shows the editor modally on the page of the node, a
    /// node of any record; without node on the start page (TEditorStartPage; none: the
    /// usual page). Returns the dialog's result.
    int ShowPersonAt(TPerson *person, TMyData *node, int startPage = StartPageNone);
    /// The start page ShowPersonAt chooses for the node in the current input mode; a node
    /// of another record becomes the person's node that links to it (written to node).
    int StartPageForNode(TPerson *person, TMyData *&node) const;

    // ---- show and store cycle
    void ShowPerson();
    bool StorePerson(bool ask = true) { return StorePersonEx(ask, true); }
    bool StorePersonEx(bool ask, bool removeEmpty);
    bool StoreCurrentPage();
    void ApplyInputMode();
    /// Leaving a page (by index): stores it; false keeps the user on it.
    bool PageControlMainChanging(int leaving);
    /// A page was opened: fills it.
    void PageControlMainChange(int index);
    void inputmodeClick();

    // ---- navigation, header, last persons
    void SBtnZZZurueckClick();
    void SBtnVVVorClick();
    void SBtnZurueckMouseUp();
    void SBtnVorMouseUp();
    void SBtnZZurueckClick();
    void SBtnVVorClick();
    void UpdateNavigationButtons();
    void UpdateCaption();
    void SBtnDeleteClick();
    void SBtnPersonUndoClick();
    void LastPersonClick(int n);
    void RememberLastPerson(TPerson *person);
    bool AskOpenNewPerson();
    const QList<TPerson *> &LastPersons() const { return FLastPersons; }

    // ---- options and status bar
    void UpdateOptionsMenuChecks();
    void DatumExit(QLineEdit *edit);

    // ---- quick entry and marriage groups
    void ShowBasics();
    void StoreBasics();
    void BasicNameChange();
    void OpenPlaceManager(const QString &place);
    int MarriageGroupCount() const { return int(MarriageGroups.size()); }
    const TMarriageGroup &MarriageGroup(int i) const { return MarriageGroups[size_t(i)]; }

    // ---- notes and sources
    void ShowNotes();
    void StoreNotes();
    void ShowPersonSourceMemo();
    void StoreSources();

    // ---- the facts page and the family facts of the partner page (EingabeFacts.cpp)
    /// Fills both fact panels with the current person (complete input mode).
    void ShowFactPages();
    /// Stores the facts shown on both pages; false keeps the user on the page named.
    bool StoreFactPages();
    bool StorePersonFact();
    bool StoreFamilyFact();
    /// The index of the family the partner page shows (-1 none).
    int SelectedFamilyIndex() const;
    TFactPanel *FactsPanel = nullptr;
    TFamilyFactsPanel *PartnerFactsPanel = nullptr;
    QWidget *PartnerFactsArea = nullptr;
    QComboBox *_PartnerChoice = nullptr;

    // ---- controls, by their object names
    QLabel *_Fullname = nullptr;
    QLabel *_Hint = nullptr;
    QLabel *ColorCoding = nullptr;
    QSplitter *BasicSplitter = nullptr;
    QWidget *BasicPersonsPanel = nullptr;
    QTabWidget *PageControlMain = nullptr;
    QWidget *TSBasics = nullptr;
    QWidget *TSDaten = nullptr;
    QWidget *TSEltern = nullptr;
    QWidget *TSPartner = nullptr;
    QWidget *TSAnmerkungen = nullptr;
    QWidget *TSQuellen = nullptr;
    QWidget *TSBilder = nullptr;
    QWidget *TSTasks = nullptr;
    QWidget *TSLebenslauf = nullptr;
    QToolButton *SBtnDelete = nullptr;
    QToolButton *SBtnZZZurueck = nullptr;
    QToolButton *SBtnZurueck = nullptr;
    QToolButton *SBtnVor = nullptr;
    QToolButton *SBtnVVVor = nullptr;
    QToolButton *SBtnOptions = nullptr;
    QToolButton *SBtnPersonUndo = nullptr;
    QPushButton *SBtnOK = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *_StatusChange = nullptr;
    QLabel *_StatusMode = nullptr;
    QMenu *PopupMenuLastPersons = nullptr;
    QMenu *OptionsMenu = nullptr;

    QScrollArea *BasicScrollBox = nullptr;
    QGroupBox *BasicsNameBox = nullptr;
    TLookupEdit *GeburtsnameEdit = nullptr;
    QLineEdit *VornamenEdit = nullptr;
    QGroupBox *BasicsBirthBox = nullptr;
    QLineEdit *GeburtDatumEdit = nullptr;
    TLookupEdit *GeburtOrtEdit = nullptr;
    QToolButton *OrtsOvBirth = nullptr;
    QGroupBox *BasicsReligionBox = nullptr;
    TLookupEdit *ReligionEdit = nullptr;
    QGroupBox *BasicsChristeningBox = nullptr;
    QLineEdit *TaufDatumEdit = nullptr;
    TLookupEdit *TaufOrtEdit = nullptr;
    QToolButton *OrtsOvChristening = nullptr;
    QGroupBox *BasicsJobBox = nullptr;
    TLookupEdit *JobEdit = nullptr;
    QGroupBox *BasicsMarriageBox = nullptr;
    QLineEdit *MarriageDatumEdit = nullptr;
    TLookupEdit *MarriageOrtEdit = nullptr;
    QToolButton *OrtsOvMarriage = nullptr;
    QGroupBox *BasicsDeathBox = nullptr;
    QLineEdit *TodDatumEdit = nullptr;
    TLookupEdit *TodOrtEdit = nullptr;
    QToolButton *OrtsOvDeath = nullptr;
    QGroupBox *BasicsBurialBox = nullptr;
    QLineEdit *GrabDatumEdit = nullptr;
    TLookupEdit *GrabOrtEdit = nullptr;
    QToolButton *OrtsOvBurial = nullptr;

    QPlainTextEdit *NoteMemo = nullptr;
    QToolButton *NoteDetails = nullptr;
    QPlainTextEdit *SourceMemo = nullptr;
    QToolButton *SourceDetails = nullptr;
    QToolButton *SourceEdit = nullptr;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// The form sees every key first (Escape, Ctrl+I, PageUp and PageDown) and the clicks of
    /// the status bar's input-mode panel.
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Escape, Ctrl+I, PageUp and PageDown; true when the key was the form's.
    bool HandleFormKey(QKeyEvent *event);
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void BuildForm();
    QWidget *BuildBottomPanel();
    void BuildOptionsMenu();
    QWidget *BuildBasicsPage();
    QWidget *BuildNotesPage();
    QWidget *BuildSourcesPage();
    QWidget *BuildFactsPage();
    QWidget *BuildPartnerPage();
    void FillPartnerChoice();
    void PartnerChoiceChange(int index);
    QGroupBox *AddGroupBox(QVBoxLayout *layout, const char *name, const QString &caption);
    TMarriageGroup BuildMarriageGroup(int number, QGroupBox *box);
    void AddMarriageGroup(int number);
    void ShowMarriageGroups();
    void StoreMarriageGroups();
    void FillMarriageGroup(int number, TMyData *family);
    void UpdatePlaceIcons();
    void AttachCompletionLists();

    void FormShow();
    void FormClose();
    /// Applies the start page request after the person was shown.
    void ApplyStartPage();
    bool CanClose();
    void SetPageImage(QWidget *page, bool filled);
    void UpdateStatusMode();
    /// The common frame of the navigation handlers: store, move, show.
    void Navigate(const std::function<void()> &move);
    void ForgetPerson(TPerson *gone, TPerson *replacement);
    /// After an option changed: store and show again when the option changes what is shown.
    void AfterOptionChange(bool storeAndShow);

    std::vector<TMarriageGroup> MarriageGroups;
    QList<TPerson *> FLastPersons;
    QList<QAction *> m_lastPersonItems;
    QList<QAction *> m_optionItems;
    bool FBusy = false;
    bool FSizeRestored = false;
    bool m_closing = false;
    bool m_shownOnce = false;
    int FShownLeft = 0;
    int FShownTop = 0;
    int m_showCounter = 0;
    /// Completion lists copied from the program's value lists (rebuilt when those grew).
    QStringList m_surnames, m_places, m_religions, m_occupations;
    size_t m_surnameCount = size_t(-1), m_placeCount = size_t(-1), m_religionCount = size_t(-1),
           m_occupationCount = size_t(-1);
};

/// The program's one person editor, made on first use.
TEingabeForm &EingabeForm();
/// Frees the editor (program end, tests).
/// The dialog when it has been made, else null.
TEingabeForm *EingabeFormIfMade();
void ReleaseEingabeForm();
