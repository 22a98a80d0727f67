// The place manager: every place name of the open family with the persons who use it, and
// the place's own record ("_LOC": note, source, postal code, gazetteer id, coordinates,
// media). Renaming a place renames it in the events, two places of one name are joined,
// and places used nowhere can be removed. Full mode lists all places; single-place mode
// (from the person editor) shows one place without the list.
//
// The shown place is an entry of the place-name index of the open family (model/PlaceIndex.h)
// or a new place that is not stored yet. Edits reach the data only through StorePlace, which
// runs when another place is chosen, on "Übernehmen", on the name confirmation and on OK;
// Cancel drops the edits of the shown place only. Media changes are written at once.
//
// Where the members of TOrtsverwaltungForm are defined:
//   Ortsverwaltung.cpp        the window, the place list, the button row, the persons page
//   OrtsverwaltungPlaces.cpp  showing, storing, adding and deleting places
//   OrtsverwaltungCoords.cpp  the coordinates page
#pragma once

#include "foundation/ui/TntForm.h"

#include <QByteArray>
#include <QString>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TMediaPage;
class TMyData;
class TOrteBackList;
class TPerson;

class TOrtsverwaltungForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TOrtsverwaltungForm(QWidget *parent = nullptr);
    ~TOrtsverwaltungForm() override;

    // ---- controls (object names as the language files know them)
    QWidget *LeftPanel = nullptr;
    QLabel *Treffer = nullptr;
    QLabel *_PlacesCount = nullptr;
    QGroupBox *OrteGroupBox = nullptr;
    QToolButton *PlaceAdd = nullptr;
    QToolButton *PlaceDel = nullptr;
    QToolButton *PlaceUnusedDel = nullptr;
    QListWidget *OrteListBox = nullptr; ///< object name "_OrteListBox": the names of the index, in its order
    QGroupBox *OrtsnameGroupBox = nullptr;
    QLineEdit *OrtsnameEdit = nullptr;
    QToolButton *OKImage = nullptr;
    QTabWidget *PageControlMain = nullptr;
    QWidget *TSPersonen = nullptr;
    QWidget *TSAnmerkungen = nullptr;
    QWidget *TSQuellen = nullptr;
    QWidget *TSBilder = nullptr;
    QWidget *TSKoordinaten = nullptr;
    QWidget *TSSonstiges = nullptr;
    QTreeWidget *PersonsTree = nullptr;
    QPlainTextEdit *MemoAnmerk = nullptr;
    QPlainTextEdit *MemoQuell = nullptr;
    QLabel *QuellLinkLabel = nullptr; ///< shown while the source is a linked record (read-only title)
    TMediaPage *MediaPage = nullptr;
    QLineEdit *PLZEdit = nullptr;
    QLineEdit *_GOVEdit = nullptr;
    QPushButton *GOVDetailsWeblink = nullptr;
    QPushButton *GOVSearchWeblink = nullptr;
    // coordinates
    QTabWidget *KoordinatenPageControl = nullptr;
    QLineEdit *BreiteGrad = nullptr;
    QLineEdit *BreiteMinute = nullptr;
    QLineEdit *BreiteSekunde = nullptr;
    QComboBox *NordSuedComboBox = nullptr;
    QLineEdit *LaengeGrad = nullptr;
    QLineEdit *LaengeMinute = nullptr;
    QLineEdit *LaengeSekunde = nullptr;
    QComboBox *OstWestComboBox = nullptr;
    QLineEdit *BreiteDezimalEdit = nullptr;
    QLineEdit *LaengeDezimalEdit = nullptr;
    QPushButton *OpenstreetmapWeblink = nullptr;
    QPushButton *BingmapsWeblink = nullptr;
    QPushButton *GooglemapsWeblink = nullptr;
    QToolButton *GetCoordFromClipboard = nullptr;
    QToolButton *DeleteCoord = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    QPushButton *Uebernahme = nullptr;

    // ---- what callers set and read
    /// Not empty: single-place mode on this name (emptied when the window closes).
    QString FSinglePlaceName;
    /// The person picked on the persons page, and the name of the place then shown.
    TPerson *FPickedPerson = nullptr;
    QString FPickedPlaceName;

    /// The window's state of the shown place: -2 nothing shown since it opened, -1 a new
    /// place not stored yet (or none), else the row of its index entry in the list.
    int ShownPosition() const;
    /// The place record of the shown place, or null.
    TMyData *PlaceRecord() const { return FPlaceRecord; }

    // ---- places (stores first; a refused store keeps the shown place)
    void ShowPlace(const QString &name);
    /// Stores the shown place; false when refused (empty name, bad coordinate).
    bool StorePlace();
    /// Renames the place in the events of every person listed under the old name.
    void RenamePlaceInEvents(const QString &oldName, const QString &newName);
    /// Reloads the list from the index; the shown place then counts as new.
    void RefreshPlaceList();
    bool HasUnsavedChanges() const;
    /// The shown place's record, made (with NAME) when it has none; a new place is stored first.
    TMyData *EnsurePlaceRecord();

    // ---- handlers
    void FormShow();
    void OrteListBoxClick();
    void OKImageClick();
    void OKClick();
    void AbbruchClick();
    void UebernahmeClick();
    void PlaceAddClick();
    void PlaceDelClick();
    void PlaceUnusedDelClick();
    void PersonPicked(QTreeWidgetItem *item);

    // ---- coordinates
    void LatiDegreeCorrection(QLineEdit *edit);
    void LongDegreeCorrection(QLineEdit *edit);
    void MinuteCorrection(QLineEdit *edit);
    void SecondCorrection(QLineEdit *edit);
    void CoordLatiChange(QObject *sender);
    void CoordLongChange();
    void LatiComboBoxChange();
    void LongComboBoxChange();
    void CoordFromDec();
    void KoordinatenPageControlChanging();
    void DeleteCoordClick();
    void GetCoordFromClipboardClick();
    /// Reads a coordinate pair from a text as the clipboard button does; false after the
    /// "IncorrectCoord" message.
    bool TakeCoordinatesFromText(const QString &clipboardText);
    void ShowIncorrectCoord(const QString &text);

    // ---- map and gazetteer links (each opens nothing for a missing or unsafe template)
    void OpenstreetmapWeblinkClick();
    void BingmapsWeblinkClick();
    void GooglemapsWeblinkClick();
    void GOVSearchWeblinkClick();
    void GOVDetailsWeblinkClick();
    /// The address a button opens now; empty when it opens nothing.
    QString MapLinkFor(const QByteArray &section, const QByteArray &key, bool withCoordinates) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;
    void accept() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLeftPanel();
    QWidget *buildPersonsPage();
    QWidget *buildMemoPage(const char *name, QPlainTextEdit *&memo);
    QWidget *buildCoordinatesPage();
    QWidget *buildOtherPage();
    void connectCoordinates();
    /// A key typed on a hemisphere box; true when the box took or refused it.
    bool hemisphereKey(QComboBox *box, const QKeyEvent *key);
    void reloadListItems();
    void selectListName(const QString &name);
    void updateDeleteButtons();
    void updateCountLabel();
    void clearPlaceFields();
    void fillPersonsTree(const TOrteBackList *entry);
    void showRecordFields(TMyData *record);
    void showCoordinate(const QByteArray &stored, bool latitude);
    void updateTabIcons();
    void setTabIcon(QWidget *page, bool on, int kind);
    void activePageChanged();
    int tabsWidth() const;
    bool checkCoordinateRange(QLineEdit *decimal, double limit, const QByteArray &axisKey);
    void storeRecordFields(TMyData *record);
    /// The end of every store: the list on the stored place, the edits no longer modified.
    void finishStore();
    /// A new place typed under a known name: where the known place's record already holds
    /// something else in a typed field, asks whether the typed value replaces it (No keeps
    /// the known value, Cancel keeps the new place on screen: false).
    bool keepTypedFieldsOver(TMyData *existing, const QString &name);
    /// The caption the user sees for a field: its group box, else its page's tab.
    QString fieldCaption(QWidget *control) const;
    void storeCoordinates(TMyData *record);
    bool renameShownPlace(const QString &oldName, const QString &newName, bool &joined);
    TMyData *joinShownPlace(const QString &oldName, const QString &targetName);
    void dropTransientEntry();
    void leaveRemovedPlace();
    void fillDecimalFromDms(bool latitude);
    void fillDmsFromDecimal(bool latitude);
    bool takeDegreeForm(const QString &part, bool latitude);
    void takeDecimalForm(const QString &part, bool latitude);
    void openLink(const QByteArray &section, const QByteArray &key, bool withCoordinates);
    /// No field counts as changed any more (after a place was shown or stored).
    void clearModifiedFlags();

    int m_state = -2;    ///< -2, -1, or 0 while m_entryName names an index entry
    QString m_entryName; ///< the index key of the shown place
    TMyData *FPlaceRecord = nullptr;
    QString FPendingPlaceName;
    bool FHemisphereChanged = false;
    QString m_transientName; ///< an index entry this window added only to show a name
    int m_savedWidth = 0;
    int m_savedMinWidth = 0;
    bool m_showing = false;         ///< the window fills its controls: list clicks are not the user's
    bool m_inShowPlace = false;     ///< the store runs for ShowPlace, which shows the next place
    bool m_applyPending = false;    ///< the store changed the coordinates the events copy
    bool m_closedOnPersons = false; ///< the persons page was active when the window last closed
};

/// The window of the program (made on first use, owned by the main window's side).
TOrtsverwaltungForm &OrtsverwaltungForm();
TOrtsverwaltungForm *OrtsverwaltungFormIfMade();
/// Frees the window (program end, tests).
void ReleaseOrtsverwaltungForm();
