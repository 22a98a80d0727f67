// The address book: every residence ("RESI") of every person and family of the open file in
// one sortable table, and the selected one edited on the pages "Adresse", "Kontakt", "Daten"
// and "Notizen". Moving to another row, OK, "Übernehmen", adding and going to the person store
// the shown residence; Cancel drops what was typed since. The web and mail fields open as
// http(s) and "mailto:" links only.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QUrl>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TLookupEdit;
class TMyData;
class TPerson;

class TAdressenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TAdressenForm(QWidget *parent = nullptr);
    ~TAdressenForm() override;

    QTreeWidget *AddressDataTree = nullptr;
    QTabWidget *AddressPageControl = nullptr;
    QWidget *AddressTabSheet = nullptr;
    QWidget *ContactTabSheet = nullptr;
    QWidget *FactTabSheet = nullptr;
    QWidget *NotesTabSheet = nullptr;
    QPlainTextEdit *StrassenMemo = nullptr;
    QWidget *OtherAddressPanel = nullptr;
    QLineEdit *_AddrPlaceEdit = nullptr;
    QLineEdit *_AddrZipEdit = nullptr;
    QLineEdit *_AddrStateEdit = nullptr;
    QLineEdit *_AddrCountryEdit = nullptr;
    QLineEdit *_TelefonEdit = nullptr;
    QLineEdit *_FaxEdit = nullptr;
    QLineEdit *_EmailEdit = nullptr;
    QLineEdit *_WebsiteEdit = nullptr;
    QToolButton *MailLink = nullptr;
    QToolButton *WebLink = nullptr;
    QLabel *_FaktLabel = nullptr;
    QLabel *FaktDateLabel = nullptr;
    QLabel *FaktPlaceLabel = nullptr;
    QLineEdit *_FaktDate = nullptr;
    TLookupEdit *_FaktPlace = nullptr;
    QCheckBox *NoKnownData = nullptr;
    QPlainTextEdit *FactNoteMemo = nullptr;
    QListWidget *FactNoteList = nullptr;
    QToolButton *FactNoteAdd = nullptr;
    QToolButton *FactNoteDel = nullptr;
    QToolButton *FactNoteUp = nullptr;
    QToolButton *FactNoteDown = nullptr;
    QToolButton *AddressAdd = nullptr;
    QToolButton *AddressDel = nullptr;
    QToolButton *GotoPerson = nullptr;
    QToolButton *PrintThisList = nullptr; ///< closes the window asking for the address list
    QLabel *Treffer = nullptr;
    QLabel *_AddressCount = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Uebernahme = nullptr;

    /// The person choice (caption; with a person: its partners only); null for none chosen.
    std::function<TPerson *(const QString &caption, TPerson *partnersOf)> ChoosePerson;

    TMyData *CurrentAddress = nullptr;
    TPerson *SelectedPerson = nullptr;
    bool PrintList = false;

    /// Fills the table and shows the window modally (asks to add one when there is none).
    void FillAddressTree();
    /// Fills the table only (what FillAddressTree does before showing).
    void FillRows();
    int RowCount() const;
    TMyData *AddressAt(int row) const;
    void SelectAddress(TMyData *node);
    void ShowAddress(TMyData *node);
    void StoreAddress(TMyData *node);

    // ---- handlers
    void AddressAddClick();
    void AddressDelClick();
    void GotoPersonClick();
    void OKClick();
    void UebernahmeClick();
    void AbbruchClick();
    void MailLinkClick();
    void WebLinkClick();
    void FaktChange();
    void FactNoteListClick();
    void FactNoteAddClick();
    void FactNoteDelClick();
    void FactNoteMove(int step);

protected:
    void showEvent(QShowEvent *event) override;
    /// Every way out (OK, Cancel, Escape, the list, going to the person) takes the addresses
    /// added in this window and left empty out again; the one the go-to opens stays.
    void done(int result) override;

private:
    QWidget *buildAddressPage();
    QWidget *buildContactPage();
    QWidget *buildFactPage();
    QWidget *buildNotesPage();
    QTreeWidgetItem *addRow(TMyData *node);
    void refreshRow(QTreeWidgetItem *item);
    QTreeWidgetItem *rowOf(const TMyData *node) const;
    void updateCount();
    void rowChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void markOwnersChanged(TMyData *node, bool stamp);
    void storeNoteBeingEdited();
    void loadNote(int index);
    void updateNoteButtons();
    void fillNoteList(TMyData *node);
    bool setField(TMyData *node, QByteArrayView path, QLineEdit *edit);
    void clearModified();
    /// Whether a field of the shown address was edited since it was shown.
    bool fieldsEdited() const;

    bool m_filling = false;
    bool m_firstShow = true;
    int m_noteEditing = -1;
    bool m_changed = false; ///< a store of the shown address changed its data
    // What the address was shown with and is written only when it is stored for an edit: the
    // residence's own value as its place, and the state of "date and place unknown".
    bool m_derivedPlace = false;
    bool m_noKnownDataShown = false;
    QList<TMyData *> m_added; ///< addresses added since the window was filled
};

/// The family record of a family's residence; null for a person's.
TMyData *AddressFamily(const TMyData *node);

TAdressenForm &AdressenForm();
TAdressenForm *AdressenFormIfMade();
void ReleaseAdressenForm();
