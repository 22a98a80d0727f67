// The person editor: the one window in which the user creates and changes persons. It edits
// the live data of the open family person by person (there is no working copy and no undo):
// every page is filled from the current person by the show cycle and written back by the
// store cycle whenever the user leaves a page, moves to another person or closes the window.
//
// Pointers it holds: the current person is the program-wide CurrentPerson; FLastPersons and
// the person remembered for the navigator point at persons of the open family and are
// cleared by the notice that a person is gone (PersonDelete.h), never left dangling.
//
// Where the members of TEingabeForm are defined:
//   EingabeForm.cpp             building the window, showing it, page changes, the store cycle, closing
//   EingabeNavigation.cpp       moving between persons, the header, deleting the person, persons edited last
//   EingabeBasics.cpp           the quick-entry page
//   EingabeFacts.cpp            the facts page and the family facts (fact panels) in the show and store cycle
//   EingabeParents.cpp          the parents page
//   EingabePartners.cpp         the partner page with its families and children
//   EingabeNotes.cpp            the notes and sources pages
//   EingabeMedia.cpp            the media page and the profile picture
//   EingabeTasks.cpp            the tasks page and the task button
//   EingabeTimeline.cpp         the timeline page
//   EingabeInternet.cpp         the online-match buttons
//   EingabeRelativesPanel.cpp   the relatives panel beside the pages, its menus
//   EingabeRelativeChoice.cpp   asking for a new or existing relative
//   EingabeAddParent.cpp        adding a father or a mother
//   EingabeAddRelatives.cpp     adding a partner, a child or a sibling
//   EingabeRemoveRelatives.cpp  removing the links to relatives
//   EingabeSmallCommands.cpp    small commands of the bottom bar and the options menu
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class TDetailsForm;
class TFactPanel;
class TFamilyFactsPanel;
class QGroupBox;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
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
class TPersonMediaPage;
class TTaskPage;
class TTimelinePage;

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
/// The source manager opened on one source (fixedSource) or on a new one (null); returns the
/// source stored there after OK, or null.
using TSourceManagerHook = std::function<TMyData *(TMyData *fixedSource)>;
/// Installs the source manager (empty: the sources page's edit button stays hidden).
void SetEditorSourceManager(TSourceManagerHook hook);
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
    /// After the input mode was chosen from the main window: read only (0) opens on the
    /// timeline, simple (1) on quick entry; complete (2) keeps the page.
    void ShowInputModePage(int mode);

    /// Stores the edited person and shows the target in its place; false when the store
    /// refused (the target is not shown then). The edited person itself only stays. In a
    /// closed person group only a person of the group is shown, whose node becomes current.
    bool GoToPerson(TPerson *target);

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
    /// Shows the online-match button by the setting "InternetPersonButton" and the person's
    /// stored match count; hides both without the online search.
    void UpdateInternetButtons();
    /// Shows the button for the count (-1: never searched) with the count drawn on it.
    void ShowMatchCount(int count);
    /// Stores the person, asks the matching service about it and shows the new count.
    void SBtnInternetClick();
    void ShowInternetIconClick();
    void DatumExit(QLineEdit *edit);
    /// Copies the person's summary text to the clipboard (with the notice while it is on).
    void SBtnClipboardClick();
    /// Switches the media-folder question on, or off after asking for the standing answer.
    void QuestionCopyToMediaDirClick();

    // ---- quick entry and marriage groups
    void ShowBasics();
    void StoreBasics();
    void BasicNameChange();
    void OpenPlaceManager(const QString &place);
    /// A group's "Details" button: the person's fact with the tag on the full facts page
    /// while that page is there, else in the details dialog.
    void BasicsMoreClick(QGroupBox *box, const QByteArray &tag);
    /// A marriage group's "Details" button: the marriage of family g, on the partner page
    /// while the full facts page is there, else in the details dialog.
    void BasicsMarriageMoreClick(int g);
    /// Shows the person's fact with the tag (empty or "INDI": its General row) on the full
    /// facts page, which comes to the front.
    void ShowIndiData(const QByteArray &tag);
    int MarriageGroupCount() const { return int(MarriageGroups.size()); }
    const TMarriageGroup &MarriageGroup(int i) const { return MarriageGroups[size_t(i)]; }

    // ---- notes and sources
    void ShowNotes();
    void StoreNotes();
    void ShowPersonSourceMemo();
    void StoreSources();
    /// The sources page's edit button: the source manager on the cited source, or on a new
    /// source the person then cites.
    void EditPersonSource();
    /// The notes and sources pages' "Details" buttons: the person's own notes or citations
    /// on the full facts page.
    void NoteDetailsClick();
    void SourceDetailsClick();

    // ---- new and existing relatives (EingabeRelativeChoice.cpp, EingabeAdd*.cpp)
    /// Shows the new-person dialog and finds the first person of the typed name and the
    /// chosen sex (not the edited person); false when the dialog was cancelled.
    bool AskNewPersonName(TPerson *&candidate);
    /// Offers the persons of the typed name from the candidate on in the person chooser and
    /// sets the candidate to the chosen one, or to null for a new person; false on cancel.
    bool OfferMatchingPersons(TPerson *&candidate, TPerson *relative, bool anyRelation, int sex);
    /// Gives the person a father (which 76) or a mother (78); the person itself on cancel.
    TPerson *AddParent(TPerson *person, const QString &name, bool ask, int which);
    /// Gives the person a partner in the family at the index (-1 a new one); the person on cancel.
    TPerson *AddPartner(TPerson *person, int familyIndex);
    /// Gives the person a child with the other parent; the person itself on cancel.
    TPerson *AddChild(TPerson *person, TPerson *otherParent, int sexPreset, int position);
    /// Gives the person a brother or sister; the person itself on cancel or when nothing linked.
    TPerson *AddSibling(TPerson *person, int position, int sexPreset);
    /// After a relative was added: asks whether to open it and does so.
    void AfterAdding(TPerson *relative);

    // ---- removing relatives (EingabeRemoveRelatives.cpp)
    void RemoveParentClick(int which);
    void ChildDelDoit(int familyIndex, int childIndex);
    void SpouseDelDoit(int familyIndex);
    void SiblingDelDoit(int siblingIndex);
    /// Removes the parent (1 father, 2 mother) of the person's parent pair k after a question.
    void MoreElternLoeschenDoit(int pair, int which);
    /// A remove-menu entry: kind (0 child, 1 sibling, 2 partner, 76 father, 78 mother) and index.
    void DelVerwandte(int kind, int index);

    // ---- relatives panel and new-relative menus (EingabeRelativesPanel.cpp)
    void FillRelativesTree();
    /// Fills the remove menu for the shown person, as its opening does.
    void FillRemoveRelativesMenu();
    void PopupMenuVerwandtePopup();
    /// A new-relative menu entry: 76 father, 78 mother, 1 sibling, 2 partner, 0 child; sex s.
    void NewRelativeClick(int kind, int sex);
    /// The sex menu: what (1 child, 2 sibling) and the sex chosen.
    void GeschlechtClick(int what, int sex);

    // ---- parents page and parent pairs (EingabeParents.cpp)
    void ShowParentsPage();
    void StoreParentStatuses();
    int GetParentStatus(int pair, const QByteArray &tag) const;
    void SetParentStatus(int pair, const QByteArray &tag, int index);
    QString GetParentPairText(TMyData *family) const;
    void FillSiblingList();
    /// The hint of a parent's label: go to the parent when there is one, else enter a new one.
    static QString GetGotoOrNewPersonText(bool exists);
    void ParentButtonClick(int which);
    void IndiParentsListClick();
    void ParentsAddClick();
    void ParentsDelClick();
    void SetPrimParentsClick();
    void MoreElternButtonClick(int which);

    // ---- partner page (EingabePartners.cpp)
    void ShowPartnersPage();
    void FillSpouseList();
    void IndiSpouseListClick();
    void SpouseAddClick();
    void SpouseMove(int delta);
    void ChildMove(int delta);
    void FillFamilyChildList();
    /// The family the partner list selects (its index among the person's families); -1 without.
    int SelectedFamilyIndex() const;
    /// Runs whenever the partner list selects another family (the index, -1 for none).
    std::function<void(int familyIndex)> SelectedFamilyChanged;

    // ---- the person's media and the profile picture (EingabeMedia.cpp)
    void ShowPersonMedia();
    void StorePersonMedia();
    /// Shows the primary picture in the profile image (force: also when it shows that entry).
    void ShowPrimaryPicture(bool force = false);
    /// The profile image was clicked: the media page on the primary picture.
    void ProfileImageClick();
    /// Copies the selected medium of the person to other facts and persons; a copy into the
    /// person's own facts or families moves it there.
    void PicCopyClick();
    TPersonMediaPage *PersonMedia = nullptr;
    QLabel *ProfileImage = nullptr;

    // ---- the tasks page and the task button (EingabeTasks.cpp)
    /// The bottom bar's task button: a new task noting where the user is working.
    void SBtnTaskClick();
    /// Where in the editor the user is working, as the new task's note names it.
    QString TaskContextLabel() const;
    TTaskPage *TaskPage = nullptr;
    QToolButton *SBtnTask = nullptr;

    // ---- the timeline page (EingabeTimeline.cpp)
    /// Fills the timeline with the current person's life chronology.
    void RefreshTimeline();
    /// A timeline row was clicked: to the target person (stored first), then to the event's
    /// page unless the person column was clicked.
    void FollowTimelineRow(TPerson *target, TMyData *event, bool personColumn);
    TTimelinePage *Timeline = nullptr;

    // ---- the facts page and the family facts of the partner page (EingabeFacts.cpp)
    /// Fills both fact panels with the current person (complete input mode).
    void ShowFactPages();
    /// Stores the facts shown on both pages; false keeps the user on the page named.
    bool StoreFactPages();
    bool StorePersonFact();
    bool StoreFamilyFact();
    /// The fact-add command for the copy dialog: the fact added to the person, or null.
    TMyData *AddFactForCopy();
    /// An event where the person is godparent (or marriage witness) was chosen: to the person
    /// whose event it is (stored first), on the event's godparents (or witnesses).
    void PateZeugeClick(bool witness, int index);
    TFactPanel *FactsPanel = nullptr;
    TFamilyFactsPanel *PartnerFactsPanel = nullptr;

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
    QToolButton *SBtnClipboard = nullptr;
    QToolButton *SBtnPersonUndo = nullptr;
    /// The online-match buttons: the plain one and the one for a person with matches.
    QToolButton *SBtnInternet = nullptr;
    QToolButton *SBtnInternetFound = nullptr;
    QAction *ShowInternetIcon = nullptr;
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

    // relatives panel
    QTreeWidget *BasicPersonsTree = nullptr;
    QPushButton *BasicPersonsButton = nullptr;
    QToolButton *BasicPersonsDelButton = nullptr;
    QMenu *PopupMenuVerwandte = nullptr;
    QMenu *PopupMenuDelVerwandte = nullptr;
    QMenu *PopupMenuGeschlecht = nullptr;
    // parents page
    QPushButton *VaterButton = nullptr;
    QLineEdit *Vater = nullptr;
    QComboBox *VaterStatus = nullptr;
    QToolButton *VaterLoeschen = nullptr;
    QPushButton *MutterButton = nullptr;
    QLineEdit *Mutter = nullptr;
    QComboBox *MutterStatus = nullptr;
    QToolButton *MutterLoeschen = nullptr;
    QTabWidget *ParentsSiblingsPageControl = nullptr;
    QWidget *SiblingsTabSheet = nullptr;
    QWidget *ParentsTabSheet = nullptr;
    QListWidget *IndiSiblingList = nullptr;
    QToolButton *SiblingAdd = nullptr;
    QToolButton *SiblingDel = nullptr;
    QListWidget *IndiParentsList = nullptr;
    QToolButton *ParentsAdd = nullptr;
    QToolButton *ParentsDel = nullptr;
    QGroupBox *ParentsGroupBox = nullptr;
    QPushButton *MoreVaterButton = nullptr;
    QLineEdit *MoreVater = nullptr;
    QComboBox *MoreVaterStatus = nullptr;
    QToolButton *MoreVaterLoeschen = nullptr;
    QPushButton *MoreMutterButton = nullptr;
    QLineEdit *MoreMutter = nullptr;
    QComboBox *MoreMutterStatus = nullptr;
    QToolButton *MoreMutterLoeschen = nullptr;
    QPushButton *SetPrimParents = nullptr;
    // partner page
    QListWidget *IndiSpouseList = nullptr;
    QToolButton *SpouseAdd = nullptr;
    QToolButton *SpouseDel = nullptr;
    QToolButton *SpouseUp = nullptr;
    QToolButton *SpouseDown = nullptr;
    QListWidget *KinderChildList = nullptr;
    QToolButton *KinderChildAdd = nullptr;
    QToolButton *KinderChildDel = nullptr;
    QToolButton *KinderChildUp = nullptr;
    QToolButton *KinderChildDown = nullptr;
    QWidget *PartnerFactsArea = nullptr;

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
    void changeEvent(QEvent *event) override;
    /// The form sees every key first (Escape, Ctrl+I, PageUp and PageDown) and the clicks of
    /// the status bar's input-mode panel.
    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Escape, Ctrl+I, PageUp and PageDown; true when the key was the form's.
    bool HandleFormKey(QKeyEvent *event);
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void BuildForm();
    /// After the details dialog: to the person chosen there (stored first).
    void goToChosenPerson(const TDetailsForm &details);
    QWidget *BuildBottomPanel();
    void BuildInternetButtons(QWidget *panel);
    void BuildOptionsMenu();
    QWidget *BuildBasicsPage();
    QWidget *BuildNotesPage();
    QWidget *BuildSourcesPage();
    QWidget *BuildMediaPage();
    QWidget *BuildTasksPage();
    void BuildRelativesPanel();
    QWidget *BuildParentsPage();
    QWidget *BuildPartnersPage();
    void RelativeRowClicked(QTreeWidgetItem *item);
    /// Creation steps after the relative was asked for: takes the chosen person's names, marks
    /// the edited person changed and creates a new person (sex) when none was chosen.
    TPerson *TakeOrCreateRelative(TPerson *person, TPerson *chosen, int sex);
    /// The after-adding frame of the menus: changed flag, panel, caption, open question.
    void AfterRelativeAdded(TPerson *person, TPerson *relative);
    void RefreshRelatives();
    void UpdateSpouseListButtons();
    void UpdateChildListButtons();
    void UpdateSiblingButtons();
    void UpdateParentPairButtons();
    void ShowParentPair(int entry);
    void StorePairStatuses(int pair, QComboBox *father, QComboBox *mother);
    void SetRoleLabels(TMyData *family, QPushButton *fatherLabel, QPushButton *motherLabel);
    QWidget *BuildFactsPage();
    /// The family facts panel in the partner page's area below the partner and child lists.
    void BuildFamilyFactsPanel();
    QWidget *BuildTimelinePage();
    /// Stores the shown family fact and shows the family of the index; false (the partner
    /// list back on the shown family) when the store was refused.
    bool PartnerFamilyChange(int index);
    QGroupBox *AddGroupBox(QVBoxLayout *layout, const char *name, const QString &caption);
    TMarriageGroup BuildMarriageGroup(int number, QGroupBox *box);
    void AddMarriageGroup(int number);
    /// The groups of a person's first families are built when the person is shown, the
    /// further ones as they come into view (scrolled to, or the focus near them): a person of
    /// thousands of families costs no more than the groups seen. The placeholder below the
    /// groups built stands in for the others, as high as they would be.
    void ShowMarriageGroups();
    void BuildMarriagePlaceholder(QVBoxLayout *layout);
    void ShowMarriageGroupsUpTo(int count);
    void ShowMarriageGroupsInView();
    void UpdateMarriagePlaceholder();
    void StoreMarriageGroups();
    void FillMarriageGroup(int number, TMyData *family);
    QString MarriageGroupCaption(int number, TMyData *family) const;
    void CopyMarriageLabels(QGroupBox *copy);
    /// The labels and titles of the marriage groups in the language now loaded.
    void RetextMarriageGroups();
    void UpdatePlaceIcons();
    void AttachCompletionLists();

    void FormShow();
    void FormClose();
    /// Gives the relatives panel beside the pages this width (at least its minimum).
    void ApplyRelativesPanelWidth(int width);
    /// Applies the start page request after the person was shown.
    void ApplyStartPage();
    /// The facts page (or the partner page's family facts) on the fact that holds the
    /// target, with the target's sub-page and note or citation chosen.
    void ShowTargetFact(TMyData *target);
    void ShowTargetFamilyFact(TMyData *target);
    bool CanClose();
    void SetPageImage(QWidget *page, bool filled);
    void UpdateStatusMode();
    /// The common frame of the navigation handlers: store, move, show.
    void Navigate(const std::function<void()> &move);
    void ForgetPerson(TPerson *gone, TPerson *replacement);
    /// After an option changed: store and show again when the option changes what is shown.
    void AfterOptionChange(bool storeAndShow);

    std::vector<TMarriageGroup> MarriageGroups;
    QWidget *MarriagePlaceholder = nullptr;
    /// The watch on the focus that builds the next marriage groups; let go before the form's
    /// children are destroyed, whose focus changes must not reach a form half taken down.
    QMetaObject::Connection m_marriageFocusWatch;
    int m_marriageFamilies = 0;    ///< families of the person shown
    int m_marriageGroupsShown = 0; ///< of them, those with a filled group
    /// The person's families that held at most one entry, and lines of another program or below
    /// a partner, when it was shown (by record and xref): the store leaves them as they came
    /// and removes only the families that editing emptied or that hold nothing to lose.
    QList<std::pair<const TMyData *, QByteArray>> m_sparseFamiliesShown;
    /// The parent pair whose statuses the group box shows (-1 none).
    int m_shownPair = -1;
    /// The media entry the profile image shows (-1 none, -2 load again).
    int m_profileIndex = -2;
    bool m_fillingRelatives = false;
    QList<TPerson *> FLastPersons;
    QList<QAction *> m_lastPersonItems;
    QList<QAction *> m_optionItems;
    bool FBusy = false;
    bool FSizeRestored = false;
    bool m_closing = false;
    bool m_shownOnce = false;
    /// Where the client area stood when the editor was shown.
    QPoint FShownPlace;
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
