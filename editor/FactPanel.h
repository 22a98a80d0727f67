// The fact editor of the person editor: a tree of the facts of one record beside the buttons
// that add, delete and replace facts, and below it the sub-pages that show one fact at a time
// (value, date and place, names, sex, association, address, contact, godparents or witnesses,
// notes, source citations, privacy, marriage markers). The same panel serves the person's
// facts page and the family facts of the partner page; which sub-pages a fact shows is read
// from the tag catalogue. A fact is written back only when the user leaves it: another row,
// another page of the editor, closing the editor, or adding and replacing a fact.
//
// A panel never holds a freed node: whatever frees its record, its shown fact or the fact of a
// row (removing a relative, a deleted association, a tool), the node's watch (model/NodeWatch.h)
// tells the panel first, which lets go of it and shows nothing there until it is shown anew.
//
// Where the members of TFactPanel are defined:
//   FactPanelBuild.cpp    building the tree, its buttons and the sub-pages
//   FactPanelShow.cpp     the fact tree and filling the sub-pages from one fact
//   FactPanelStore.cpp    writing the sub-pages back into the fact
//   FactPanelActions.cpp  adding, deleting and replacing facts
//   FactPanelName.cpp     the name page
//   FactPanelLists.cpp    the list editors (notes, citations, godparents, links)
//   FactPanelLinks.cpp    godparents, witnesses and the associated person; going to them
//   FactPanelMedia.cpp    the media of the fact and of its citation
//   FactPanelCopy.cpp     copying a medium or a citation to other facts and persons
//   FactPanelMarkers.cpp  the markers on the tabs that hold data
#pragma once

#include "foundation/WebLinks.h" // SafeWebUrl, SafeMailUrl
#include "model/GedcomTagInfo.h" // TagFlag
#include "model/NodeWatch.h"
#include "model/OpenFamily.h" // CurrentFamily
#include "mainwindow/ProgramFamily.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QToolButton;
class QTreeView;
class TLookupEdit;
class TMediaPage;
class TMyData;
class TPerson;

/// The completion lists of the editor (owned by it; null: no completion).
struct TFactLookupLists {
    QStringList *Surnames = nullptr;
    QStringList *Places = nullptr;
    QStringList *Religions = nullptr;
    QStringList *Occupations = nullptr;
};

/// Whose facts a panel edits.
enum class TFactOwner { Person, Family };

/// The source manager as the fact pages need it: opened on one record alone (a linked
/// citation's, or the new record a text citation became), or with null to start a new one;
/// returns the record chosen or stored after OK, null for Cancel.
struct TFactSourceHooks {
    std::function<TMyData *(TMyData *record)> ShowSource;
};
/// Installs the source manager for the fact pages (empty: its buttons stay hidden).
void SetFactSourceHooks(TFactSourceHooks hooks);
const TFactSourceHooks &FactSourceHooks();

/// Opens a web or mail address from a link icon; the default opens it on the desktop.
/// Tests record instead.
using TOpenUrlHook = std::function<void(const QUrl &url)>;
void SetFactUrlOpener(TOpenUrlHook hook);

class TFactPanel : public QWidget
{
    Q_OBJECT
public:
    TFactPanel(TFactOwner owner, QWidget *parent = nullptr);

    TFactOwner Owner() const { return m_owner; }
    bool ForFamily() const { return m_owner == TFactOwner::Family; }

    // ---- what the panel edits
    /// Person mode: fills the tree with the person's facts and shows the fact with the
    /// remembered tag (else the first name, else the first row).
    void ShowPersonFacts(TPerson *person);
    /// Family mode: the facts of the person's family with the index (-1 or none: empty).
    void ShowFamilyFacts(TPerson *person, int familyIndex);
    /// Shows or hides the fact list with its buttons (the details dialog shows one fact).
    void SetTreeShown(bool shown);
    /// Forgets person, record and current fact (the person is gone or the editor closes).
    void Clear();
    TPerson *Person() const { return m_person; }
    TMyData *Record() const { return m_record; }
    int FamilyIndex() const { return m_familyIndex; }
    TMyData *CurrentFact() const { return m_fact; }
    TFactLookupLists LookupLists;
    /// The editor's date correction, run on a date field the user leaves.
    std::function<void(QLineEdit *edit)> DateExit;
    /// Tag of the fact shown when the facts were last stored (the next person opens there).
    QByteArray FactTagToSelect;
    /// The details dialog's rules: every empty value field of FACT, IDNO and EVEN is refused,
    /// an EVEN's value field that shows its type writes the type, and emptying date and place
    /// of a stored fact ticks "Datum und Ort unbekannt".
    bool DetailsRules = false;
    /// Presses the sex button of the GEDCOM sex value (none for an empty value).
    void ShowSexButtons(const QString &value);

    // ---- show and store
    /// Fills the sub-pages from the node (null hides them all).
    void ShowFact(TMyData *node);
    /// The family got or lost children outside the panel: a shown childless box follows it.
    void FamilyChildrenChanged(const TMyData *family);
    /// Writes the sub-pages into the current fact; false when the user must correct a field
    /// (the focus stands in it).
    bool StoreFact();
    /// Brings the fact into view: its row (appended when missing) selected and shown, the
    /// previous fact stored first.
    void SelectFact(TMyData *node);
    /// Shows the fact of the person with the tag (appended when missing; the primary
    /// occupation for OCCU); empty or "INDI": the person's General row.
    void ShowFactByTag(const QByteArray &tag);
    /// Selects the fact and brings the sub-page of the target (a node at or below the fact)
    /// to the front; a note or citation target is chosen in its list.
    void ShowFactAt(TMyData *fact, TMyData *target);
    /// The node of a tree row (null when out of range).
    TMyData *RowNode(int row) const;
    int RowOf(const TMyData *node) const;
    int RowCount() const;
    /// Re-reads the tree from the record, keeps the current fact selected and sorts.
    void RebuildTree();
    /// Sorts by the column (toggling the direction when it is the sort column already).
    void HeaderClick(int column);
    /// Gives the columns of marks (age, addresses, notes, sources, media, privacy) the smallest
    /// width of the tree's columns (at least kMarkColumnWidth), the sort column 20 more.
    void FitTreeColumns();
    static constexpr int kMarkColumnWidth = 22;
    /// Gives the text columns (fact, date, place or description) the tree's width beside the
    /// marks: each what its texts need where there is room, the rest to the place column; in
    /// too little room each a share by its need.
    void StretchTextColumns();
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_ascending; }

    // ---- the buttons beside the tree
    void FactAddClick();
    /// Deletes the current fact; with ask the user confirms first.
    void FactDelClick(bool ask = true);
    void FactReplaceClick();

    // ---- list editors of the sub-pages
    void FactNoteListClick();
    void FactNoteAddClick();
    void FactNoteMemoChange();
    void FactNoteDelClick();
    void FactNoteMove(int step);
    void FactSourceListClick();
    void FactSourceNewClick();
    void FactSourceDelClick();
    void FactSourceMove(int step);
    void FactSourceAddClick() { FactSourceAddAction(true); }
    /// Links the shown citation to a source record: interactive through the source manager;
    /// otherwise a text citation becomes a new record at once. False when nothing was linked.
    bool FactSourceAddAction(bool interactive);
    // ---- copying to other facts and persons (FactPanelCopy.cpp)
    /// The selected medium of the shown fact (family mode: of the partner page's node).
    void FactPicCopyClick();
    /// The shown citation.
    void FactSourceCopyClick();
    /// The editor's fact-add command for the copy dialog's further-fact button: returns the
    /// fact added (null: none).
    std::function<TMyData *()> AddPersonFact;
    void FactSourceEditClick();
    void GodparentAddClick();
    void GodparentDelClick();
    void GodparentMove(int step);
    /// The association's person field or its go-to button: goes to the associated person
    /// (the fact stored first), or lets the user choose one while it names nobody.
    void FactAssoPersonEditClick();
    /// Lets the user choose the associated person (the association's choose button).
    void ChooseAssoPerson();
    /// Gives the associated person an association back to the edited person, with the
    /// relation the user confirms.
    void FactPersonAddAssoClick();
    /// The go-to button of the godparent or witness list: to the selected entry's person.
    void TaufpatenGoToClick();
    /// The popup of the events where the person is godparent (or marriage witness).
    void ShowBackReferenceMenu(bool witness);
    /// "mehr" and "weniger" of the name and citation sub-pages: show or hide the rarely
    /// used name parts and citation fields.
    void MoreNameClick();
    void LessNameClick();
    // ---- the name page (FactPanelName.cpp)
    /// Ticked: the shown name becomes the person's first (primary) name at once; the box
    /// cannot be unticked.
    void cbPrimNameClick();
    /// A typed name hides married name, nickname and call name, and labels the surname.
    void NameTypeComboBoxChange();
    /// "Geburtsname:" for a birth name (or the only name without type), else "Nachname:".
    void UpdateSurnameLabel();
    /// The header follows the primary name while it is typed.
    void NameChange();
    /// The header follows a user-defined id (REFN) while it is typed, when names show it.
    void FaktValueChange();
    /// Shows on every sub-page's tab whether it holds data for the shown fact or citation.
    void UpdateTabMarkers();
    void WebLinkClick();
    void MailLinkClick();
    void SourceWebLinkClick();

    // ---- controls, by their object names (family mode: the partner page's names)
    QTreeView *Tree = nullptr;
    QStandardItemModel *Model = nullptr;
    QToolButton *FactAdd = nullptr, *FactDel = nullptr, *FactReplace = nullptr;
    /// "Taufpate bei ..." and "Trauzeuge bei ...": shown while the person is godparent or
    /// marriage witness somewhere (person mode only).
    QToolButton *GodparentAt = nullptr, *WitnessAt = nullptr;
    QMenu *PopupMenuPateZeuge = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *NameTab = nullptr, *SexTab = nullptr, *AssoTab = nullptr, *FactTab = nullptr,
            *AddressTab = nullptr, *ContactTab = nullptr, *GodParentsTab = nullptr, *NotesTab = nullptr,
            *SourcesTab = nullptr, *PicTab = nullptr, *PrivacyTab = nullptr, *MoreTab = nullptr;
    // "Daten"
    QLabel *FaktLabel = nullptr, *DateLabel = nullptr, *PlaceLabel = nullptr, *ReliLabel = nullptr,
           *CauseLabel = nullptr, *TypeLabel = nullptr;
    TLookupEdit *FaktValue = nullptr, *FaktPlace = nullptr, *FaktReli = nullptr;
    QLineEdit *FaktDate = nullptr, *FaktCause = nullptr, *FaktType = nullptr;
    QToolButton *OrtsOv = nullptr;
    QCheckBox *NoKnownData = nullptr, *cbPrimJob = nullptr, *ReliCheckBox = nullptr, *CivilCheckBox = nullptr;
    // "Name"
    QCheckBox *cbPrimName = nullptr;
    TLookupEdit *EditGeburtsname = nullptr, *EditMARNM = nullptr;
    QLineEdit *EditVornamen = nullptr, *EditRufname = nullptr, *EditNICK = nullptr, *EditNPFX = nullptr,
              *EditSPFX = nullptr, *EditNSFX = nullptr;
    QLabel *LabelNameType = nullptr;
    QLabel *LabelGN = nullptr, *LabelFN = nullptr; ///< the surname's label: birth name or surname
    QPushButton *MoreName = nullptr, *MoreNamePlus = nullptr, *LessName = nullptr;
    QComboBox *NameTypeComboBox = nullptr;
    // "Geschlecht"
    QRadioButton *MaleButton = nullptr, *FemaleButton = nullptr, *UnknownButton = nullptr;
    // "Beziehung"
    QLineEdit *FactAssoPersonEdit = nullptr, *FactAssoRelaEdit = nullptr;
    QToolButton *FactAssoChoose = nullptr, *GoToAssoButton = nullptr;
    QPushButton *FactPersonAddAsso = nullptr;
    // "Adresse", "Kontakt"
    QPlainTextEdit *StrassenMemo = nullptr;
    QLineEdit *AddrPlaceEdit = nullptr, *AddrZipEdit = nullptr, *AddrStateEdit = nullptr,
              *AddrCountryEdit = nullptr;
    QToolButton *AddrPlaceCopy = nullptr;
    QLineEdit *TelefonEdit = nullptr, *FaxEdit = nullptr, *EmailEdit = nullptr, *WebsiteEdit = nullptr;
    QToolButton *MailLink = nullptr, *WebLink = nullptr;
    // "Paten" (person) or "Trauzeugen" (family)
    QTabWidget *GodParentsPageControl = nullptr;
    QWidget *TextPatenTab = nullptr, *PersonenPatenTab = nullptr;
    QPlainTextEdit *Taufpaten = nullptr;
    QListWidget *TaufpatenList = nullptr;
    QToolButton *TaufpateAdd = nullptr, *TaufpateDel = nullptr, *TaufpateUp = nullptr,
                *TaufpateDown = nullptr, *TaufpateGoTo = nullptr;
    QLabel *TaufpatenInfoImage = nullptr, *TaufpatenInfoText = nullptr; ///< shown while persons are linked
    // "Notizen"
    QPlainTextEdit *FactNoteMemo = nullptr;
    QListWidget *FactNoteList = nullptr;
    QToolButton *FactNoteAdd = nullptr, *FactNoteDel = nullptr, *FactNoteUp = nullptr,
                *FactNoteDown = nullptr;
    // "Quellen"
    QListWidget *FactSourceList = nullptr;
    QToolButton *FactSourceNew = nullptr, *FactSourceDel = nullptr, *FactSourceUp = nullptr,
                *FactSourceDown = nullptr, *FactSourceCopy = nullptr, *FactSourceAdd2 = nullptr,
                *FactSourceEdit = nullptr;
    QTabWidget *FactSourcePageControl = nullptr;
    QWidget *SourcesTextTab = nullptr, *SourcesSourceTab = nullptr, *SourcesCitationTab = nullptr,
            *SourcesNoteTab = nullptr, *SourcesQualityTab = nullptr;
    QPlainTextEdit *FactSourceMemo = nullptr, *FactSourceCitationMemo = nullptr,
                   *FactSourceNoteMemo = nullptr;
    QLineEdit *QuelleTitelEdit = nullptr, *QuelleSeiteEdit = nullptr, *QuelleDatumEdit = nullptr,
              *QuelleInternetEdit = nullptr;
    QToolButton *SourceWebLink = nullptr;
    QPushButton *MoreSourceInfos = nullptr, *MoreSourceInfosPlus = nullptr, *LessSourceInfos = nullptr;
    QComboBox *FactSourceQualityComboBox = nullptr;
    // "Medien" of the fact and of its citation (family mode: of the family record or fact)
    TMediaPage *FactMedia = nullptr;
    TMediaPage *FactSourceMedia = nullptr;
    QWidget *SourcesPicsTab = nullptr;
    // "Vertraulich", "Sonstiges"
    QCheckBox *PrivacyCheckBox = nullptr, *PrivacyPersonCheckBox = nullptr;
    QCheckBox *UnmarriedCheckBox = nullptr, *SameSexCheckBox = nullptr, *NoChildrenCheckBox = nullptr;

    /// The name a control has in this panel's mode (the partner page's twins are prefixed).
    QString ControlName(const char *personName) const;

signals:
    /// A name of the person was stored: the editor updates its caption and navigation.
    void NameStored();
    /// A refusal needs the panel's page of the editor in front.
    void PageNeeded();
    /// A date or place was stored (the header's age text may change).
    void FactStored();
    /// The header's name while the primary name or the id is typed.
    void HeaderNameTyped(const QString &text);
    /// The user chose the index-th event where the person is godparent (or witness).
    void BackReferenceChosen(bool witness, int index);
    /// The user asked to go to this person (a godparent, witness or associated person).
    void GoToPersonRequested(TPerson *person);

protected:
    /// The fact list's keys and size.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // building (FactPanelBuild.cpp)
    void BuildTree(QWidget *top);
    void BuildFactPage();
    void BuildNamePage();
    void BuildSexPage();
    void BuildAssoPage();
    void BuildAddressPages();
    void BuildGodparentPage();
    void buildGodparentInfo(QWidget *page, QBoxLayout *column);
    void BuildNotesPage();
    void BuildSourcesPage();
    void BuildPrivacyAndMorePages();
    void BuildMediaPages();
    void ConnectNamePage();
    /// Lets the tab markers follow what the user types.
    void ConnectTabMarkers();
    /// The citation the citation's media go to: the shown one, or a new one made for them.
    TMyData *EnsureCitation();
    /// After a file was linked to the citation of a fact without text: asks for the source's
    /// name; false (the link is taken away again) on Cancel.
    bool AskSourceName(TMyData *citation, int n);
    /// Removes the citation (moved elsewhere) from its owner and from the list without a question.
    void RemoveCitation(TMyData *citation);
    /// Shows the fact anew after a copy changed its lines; the tree is refreshed.
    void AfterCopy(bool intoOwnData);
    QWidget *AddPage(QWidget *&page, const char *name, const QString &caption);
    // showing (FactPanelShow.cpp)
    bool Flag(TagFlag::Position position) const;
    bool FlagOf(const TMyData *node, TagFlag::Position position) const;
    void ShowInitialFact(TMyData *fact, TMyData *withoutRows);
    void ShowFactFields(TMyData *n);
    void ShowNameFields(TMyData *n);
    void ShowTypeField(TMyData *n);
    void ShowAddressFields(TMyData *n);
    void ShowGodparents(TMyData *n);
    void ShowNotes(TMyData *n);
    void ShowSources(TMyData *n);
    void ShowMedia(TMyData *n);
    void ShowMarriageMarkers(TMyData *n);
    void ShowChildlessBox(const TMyData *family);
    void ShowCitation(TMyData *citation);
    void UpdateNoKnownData();
    void UpdateListButtons();
    void UpdateSourceCopyButton();
    void FillRow(int row, TMyData *node);
    void ApplyHeaderTexts();
    void SortRows();
    /// Fills every row's texts anew in place (a stored birth date changes the ages of all).
    void RefreshRows();
    void SelectRow(int row);
    void OnCurrentRowChanged(int row, int previous);
    void OnTreeClick(int column);
    /// A printable key or Return in the fact list: the shown fact's first field takes the focus
    /// (and the key). False for other keys, which the list handles.
    bool TypeIntoShownFact(const QKeyEvent *key);
    /// A node of the open family is about to be freed: rows, fact and record that are it let go.
    void NodeGoing(const TMyData *node);
    // storing (FactPanelStore.cpp)
    /// Writes the sub-pages into the current fact (StoreFact adds a family fact's follow-ups).
    bool StoreFactFields();
    bool CheckRequiredFields();
    bool StoreAssociation();
    void StoreSex(bool &sexChanged);
    bool StoreNames();
    void StoreAddressAndContact();
    void StoreNotes();
    void StoreCitation();
    /// The list entry of the text citation shown takes the text as it is typed.
    void ShowTypedCitationText();
    void StoreMarriageMarkers();
    void AskRelativesAfterSexChange();
    bool Write(TMyData *node, QByteArrayView path, const QString &text);
    void MarkChanged(bool changed);
    bool RefuseOn(QWidget *page, QWidget *field, const QString &text);
    // adding and replacing (FactPanelActions.cpp)
    TMyData *FindOrAddFact(const QByteArray &kind);
    bool CanDelete(TMyData *fact) const;
    void AfterAddOrReplace(TMyData *fact, bool typed);
    // godparents, witnesses and associations (FactPanelLinks.cpp)
    void ShowAssoButtons(const TPerson *associated);
    /// The person the shown association names (null: none, or not an association).
    TPerson *AssociatedPerson() const;
    void UpdateGodparentTabs();
    void ApplyMoreOrLess();
    /// Keeps the pages' frame as high as the tallest page shown for the fact needs, the fact
    /// list above giving up the height.
    void FitPagesHeight();
    // notes and citations (FactPanelLists.cpp)
    /// True for a listed note without text, the one Add takes again instead of a new one.
    bool isEmptyNoteEntry(int row) const;

    TFactOwner m_owner;
    TPerson *m_person = nullptr;
    TMyData *m_record = nullptr;
    int m_familyIndex = -1;
    TMyData *m_fact = nullptr;
    TMyData *m_citation = nullptr;
    int m_noteShown = -1;   ///< the note whose text the memo holds (-1: the fact's NOTE path)
    int m_sourceShown = -2; ///< the citation the controls show (-2 nothing, -1 a new one)
    bool m_personAddress = false;
    bool m_filling = false;
    TMyData *m_storedFact = nullptr; ///< stored by the row guard just before the row moves
    const TMyData *m_pageFact = nullptr; ///< the fact whose sub-page is in front (compared only)
    int m_sortColumn = 1;
    bool m_ascending = true;
    bool m_moreShown = false; ///< "mehr" was pressed: the rarely used fields are shown
    QFormLayout *m_nameForm = nullptr, *m_nameFormLeft = nullptr, *m_sourceForm = nullptr;
    QLabel *SourceWebLabel = nullptr;
    TNodeWatch m_watch{CurrentFamily(), [this](const TMyData *node) { NodeGoing(node); }};
};

/// Puts a text into a field as the program's own (the field counts as not modified).
void SetFieldText(QLineEdit *edit, const QString &text);
void SetMemoText(QPlainTextEdit *memo, const QString &text);
/// Marks the tab of the page control as holding data (or takes the mark away).
void SetTabFilled(QTabWidget *control, QWidget *tab, bool filled);
/// A linked person's name as the godparent, witness and association fields show it.
QString LinkedPersonName(const TPerson *person);
