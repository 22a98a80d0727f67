// The list dialog: the user picks one of the twenty-one lists in the side list and sets
// its options on the list's page; OK stores every choice (section "Druck" and a few values
// kept while the program runs) for the list dispatcher. The dialog also builds the main
// window's "Liste" submenu, one entry per list kind.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TCheckGroupBox;
class TRadioGroup;

/// Choices of the list dialog that are kept while the program runs, never stored.
struct TListRuntimeChoices {
    int EventPersons = 0;         ///< event list: 0 all, 1 living, 2 deceased
    bool EventPlaces = true;      ///< event list: places shown
    bool EventShortPlaces = true; ///< event list: only the first part of a place
    bool EventAllEvents = false;  ///< event list: not limited to the chosen events
    bool EventByMonths = true;    ///< event list: sorted by months, not years
    bool TaskFullText = false;    ///< task list: full-text search on
    QString TaskSearchText;
    bool TaskWithinPerson = false;
};
TListRuntimeChoices &ListRuntimeChoices();

class TListDruckForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TListDruckForm(QWidget *parent = nullptr);

    QListWidget *NaviList = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // Ahnenliste
    TRadioGroup *ALSortierung = nullptr;
    QPushButton *ALOptionen = nullptr;
    // Stammliste
    TRadioGroup *Angeheiratete = nullptr;
    QComboBox *ZuDruckendeNF = nullptr;
    // Familienliste
    TRadioGroup *Stammreihenfolge = nullptr;
    TCheckGroupBox *FilterGroupBox = nullptr;
    QPushButton *ChooseSurnames = nullptr, *ChoosePlaces = nullptr, *ChooseEvents = nullptr;
    QLabel *SurnamesInfo = nullptr, *PlacesInfo = nullptr, *EventsInfo = nullptr;
    // Ereignisliste
    QCheckBox *GLKurznamen = nullptr;
    TRadioGroup *GLPersonen = nullptr;
    TCheckGroupBox *GLOrte = nullptr;
    QCheckBox *GLOrteKuerzen = nullptr;
    TCheckGroupBox *GLAusgewaehlt = nullptr;
    QCheckBox *GlGeburtstage = nullptr, *GlHochzeitstage = nullptr, *GlTodestage = nullptr;
    TRadioGroup *GLSortierung = nullptr;
    // Personenblätter
    QCheckBox *PbPrintPics = nullptr, *PbDate = nullptr, *PbAuthor = nullptr;
    // Ortsliste
    QCheckBox *OLOrtsDetails = nullptr;
    TRadioGroup *OLOption = nullptr;
    // Namensliste
    QCheckBox *NLYears = nullptr, *NLPlaces = nullptr;
    // Familienfakten
    TRadioGroup *FamilyFactsDetails = nullptr;
    QCheckBox *FamilyFactsGraphic = nullptr;
    // Aufgabenliste
    TCheckGroupBox *TLVolltext = nullptr;
    QLineEdit *TLSearchText = nullptr;
    TRadioGroup *TLSearchWhere = nullptr;
    QPushButton *TLSearchOptions = nullptr;
    QCheckBox *TLOffen = nullptr, *TLInArbeit = nullptr, *TLErledigt = nullptr;
    QComboBox *TLSort = nullptr;
    // Spitzenahnen
    QSpinBox *GenLast = nullptr;
    // Stammlinie, Mutterstamm
    QCheckBox *SLGeschwisterauch = nullptr, *MSGeschwisterauch = nullptr;
    // Ahnenwertung
    TRadioGroup *VAPersonenSumme = nullptr;
    TCheckGroupBox *VAGenerationen = nullptr;
    QSpinBox *VAMaxAnzGen = nullptr;
    QCheckBox *VAFarben = nullptr;
    TRadioGroup *VADoppelte = nullptr;
    // Taufpaten, Trauzeugen, Todesursachen, Adressen, Quellen, Änderungshistorie, Religionen
    TRadioGroup *TPSort = nullptr, *TZSort = nullptr, *TUSort = nullptr, *AdrSort = nullptr,
                *SrcSort = nullptr;
    QCheckBox *AdrLastAddresses = nullptr, *AdrLivingPersons = nullptr;
    QComboBox *MaxHistorie = nullptr;
    TRadioGroup *HistSort = nullptr, *RelSort = nullptr;
    // Zusammenfassung Nachfahren
    QCheckBox *SNPersonendaten = nullptr, *SNFarben = nullptr;
    // outside the pages
    QGroupBox *Inklusive = nullptr;
    QCheckBox *Zusaetze = nullptr, *Quellen = nullptr, *Ueberschrift = nullptr;
    QPushButton *ErstellerButton = nullptr;
    TCheckGroupBox *cgbPageCount = nullptr;
    QSpinBox *seStartPage = nullptr;
    QPushButton *Optionen2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbrechen = nullptr;

    /// The list kind of the active page.
    int ActiveKind() const;
    /// Makes the page of the kind active (the side list follows).
    void SetActiveKind(int kind);
    /// The page captions, in kind order.
    QStringList PageCaptions() const;

    void FormShow();
    void OKClick();
    void Optionen2Click();
    void OptionenClick();
    void PageControl1Change();
    void NaviListClick();
    void TLSearchOptionsClick();
    void ChooseSurnamesClick();
    void ChoosePlacesClick();
    void ChooseEventsClick();
    void ErstellerButtonClick();
    /// Fills the menu with one entry per list kind ("Caption..."; data: kind + 1).
    void BuildListMenu(QMenu *menu);
    void RecolourInfoTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *addPage(const char *name, const QString &caption, const QString &info);
    void buildPages();
    void buildPages2();
    void loadControls();
    void storeControls();
    void updateFilterHints();
    QList<QLabel *> m_infoTexts;
};

/// The program's list dialog, made on first use.
TListDruckForm &ListDruckForm();
/// The dialog when it has been made, else null.
TListDruckForm *ListDruckFormIfMade();
