// The source manager: every source record of the open family in a sorted list, with its
// titles, author and publication, the quoted text, the note, the media links and the persons
// that cite it. Edits go into the record when another source is chosen, on "Übernehmen" and
// on OK; Cancel drops the edits of the shown source only; media changes are written at once.
// Full mode lists all sources; the person editor opens it on one source (FixedSource) or on a
// new one (StartWithNewSource). The clean-up buttons remove sources nobody cites, sources
// without long title, or every quoted text.
#pragma once

#include "foundation/ui/TntForm.h"

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMediaPage;
class TMyData;
class TPerson;

class TQuellenverwaltungForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TQuellenverwaltungForm(QWidget *parent = nullptr);
    ~TQuellenverwaltungForm() override;

    // ---- controls (object names as the language files know them)
    QGroupBox *QuellenGroupBox = nullptr;
    QListWidget *QuellenListBox = nullptr; ///< object name "_QuellenListBox": display texts, sorted
    QToolButton *SourceAdd = nullptr;
    QToolButton *SourceDel = nullptr;
    QToolButton *SourceUnusedDel = nullptr;
    QToolButton *SourceEmptyTitleDel = nullptr;
    QToolButton *SourceCitationDel = nullptr;
    QLabel *Treffer = nullptr;
    QLabel *_SourcesCount = nullptr;
    QTabWidget *SourcePageControl = nullptr;
    QWidget *SourceSourceTabSheet = nullptr;
    QWidget *SourceCitationTabSheet = nullptr;
    QWidget *SourceNoteTabSheet = nullptr;
    QWidget *SourcePicsTabSheet = nullptr;
    QWidget *SourcePersonsTabSheet = nullptr;
    QLineEdit *QuelleTitelEdit = nullptr;
    QPlainTextEdit *QuelleTitelMemo = nullptr;
    QLineEdit *QuelleAutorEdit = nullptr;
    QLineEdit *QuellePublikationEdit = nullptr;
    QLabel *NameListInfo = nullptr;
    QPlainTextEdit *SourceCitationMemo = nullptr;
    QPlainTextEdit *SourceNoteMemo = nullptr;
    TMediaPage *MediaPage = nullptr;
    QTreeWidget *PersonsTree = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Uebernahme = nullptr;

    // ---- what callers set before showing (cleared when the window closes)
    TMyData *FixedSource = nullptr;  ///< only this source, without the list
    bool StartWithNewSource = false; ///< opens on a new, empty source
    bool ListPreloaded = false;      ///< the caller ran LoadSourceList just before
    bool OpenPersonAllowed = true;   ///< a click on a citing person closes the window for it
    // ---- what callers read afterwards
    TMyData *ResultSource = nullptr; ///< the stored source after OK; null otherwise
    TPerson *PersonToOpen = nullptr; ///< the citing person clicked
    /// Whether a Shift key is down as the window opens (shows the two hidden clean-ups).
    std::function<bool()> ShiftHeld;
    /// The source the pages show; null for none or a new source not stored yet.
    TMyData *CurrentSource = nullptr;

    /// The list entry the pages hold: -1 none, the number of entries for a new source.
    int ShownIndex() const { return m_shownIndex; }
    int SourceCount() const;
    /// The record of list entry i, or null.
    TMyData *SourceAt(int i) const;

    /// Fills the list from the database and keeps the shown source selected.
    void LoadSourceList();
    /// Stores the edits of the shown source, then shows the record (null: empty pages).
    /// False (nothing switched) when a new source has typed fields but no title.
    bool ShowSource(TMyData *record);
    /// Writes the edits back; the stored record, or null (a new source without title).
    TMyData *StoreSource();
    bool IsSourceModified() const;

    // ---- handlers
    void FormShow();
    void SourceAddClick();
    void QuellenListBoxClick();
    void OKClick();
    void AbbruchClick();
    void UebernahmeClick();
    void PersonsTreeFocusChanged(QTreeWidgetItem *item);
    // clean-ups
    void SourceDelClick();
    void SourceUnusedDelClick();
    void SourceCitationDelClick();
    void SourceEmptyTitleDelClick();
    /// After a media link was added to the source: a PDF becomes a document, and a source
    /// without short title takes the file's title.
    void SourceMediaAdded(TMyData *record, int n, const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void accept() override;

private:
    QWidget *buildListPanel();
    QWidget *buildSourcePage();
    QWidget *buildMemoPage(const char *name, QPlainTextEdit *&memo, const char *memoName);
    void showFields(TMyData *record);
    void fillPersonsTree();
    void updateTabIcons();
    void updateDeleteButtons();
    void updateCountLabel();
    void clearListRow();
    void selectRecord(TMyData *record);
    void clearModifiedFlags();
    static const TMyData *firstRealNote(const TMyData *record);
    static bool isEmptyNote(const TMyData *note);
    static void dropEmptyNotesInFront(TMyData *record);
    bool titlesEmpty() const;
    bool newSourceWithoutTitle() const;
    void warnMissingTitle();
    TMyData *ensureSourceRecord();
    TMyData *createNewSource();
    void storeFields(TMyData *record);
    void focusFirstField();
    /// Deletes the records, removing every link to them; returns how many went.
    int deleteSources(const QList<TMyData *> &records);
    /// Shows the source after a clean-up: the one kept, else the first, else nothing.
    void showAfterCleanup(TMyData *kept);

    int m_shownIndex = -1;
    int m_normalWidth = -1;
    bool m_cancelMeansOk = false;
    // The short title shown is the long title's first line, for a source without one: it is
    // written as the short title only when the source is stored for an edit.
    bool m_shortTitleDerived = false;
};

/// The window of the program (made on first use).
TQuellenverwaltungForm &QuellenverwaltungForm();
TQuellenverwaltungForm *QuellenverwaltungFormIfMade();
void ReleaseQuellenverwaltungForm();
