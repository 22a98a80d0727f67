// The options dialog: most user settings on eighteen pages chosen through a tree. Showing it
// fills the controls from the settings in memory without changing any; OK checks every page
// first, then copies the controls back and saves; Cancel leaves every setting as it was.
//
// Where the members of TOptionenForm are defined:
//   OptionenForm.cpp        the form, its tree and page control, the handlers
//   OptionenPages.cpp       the general pages
//   OptionenPrintPages.cpp  the print and chart pages
//   OptionenFill.cpp        filling the controls, the checks and OK
#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>

#include "foundation/ColorUtils.h"
#include "foundation/ui/TntForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCheckGroupBox;
class TRadioGroup;
class TOptionsLinkLabel;
class TOptionsPictureBox;

/// The pages, in the order of the page control and of the tree.
enum class TOptionenPage : int {
    Allgemein = 0,
    Verzeichnisse,
    Suche,
    Drucken,
    ListenDesign,
    ListenDaten,
    Tafeln,
    Hintergrund,
    Bilder,
    AhnentafelPoster,
    StammtafelPoster,
    Gedcom,
    Datenschutz,
    Dateiverknuepfung,
    Plausi,
    Textbausteine,
    Internet,
    Namensdarstellung,
};
constexpr int OptionenPageCount = 18;

/// What the dialog needs of the main window and of the chart layer. A hook left empty falls
/// back as its comment says.
struct TOptionenFormLinks {
    /// Shows (true) or hides the recent files in the File menu; no hook: nothing.
    std::function<void(bool shown)> showRecentFiles;
    /// The main window's recovery-save timer; no hook (or null): nothing.
    std::function<QTimer *()> autoSaveTimer;
    /// The list print preview's margin display; no hooks: Druck/ShowMargins in memory.
    std::function<bool()> getShowMargins;
    std::function<void(bool)> setShowMargins;
    /// Whether the Internet tool button shows, and its toggle command (which also records the
    /// state); no hooks: the dialog's box shows unchecked and nothing is toggled.
    std::function<bool()> internetButtonVisible;
    std::function<void()> toggleInternetButton;
    /// Opens the file-properties dialog on its originator page; no hook: nothing.
    std::function<void()> showOriginatorProperties;
    /// Loads a picture for the default-picture previews (the chart layer adds metafiles);
    /// no hook: QImageReader.
    std::function<QImage(const QString &path)> loadPicture;
};
/// The process-wide hooks; the main window fills them when it is created.
TOptionenFormLinks &OptionenFormLinks();

/// Colour and font choices go through replaceable functions, so tests choose without a
/// dialog on screen. nullopt: the user cancelled.
using TColorChooser = std::function<std::optional<QColor>(QWidget *owner, const QColor &initial)>;
using TFontChooser = std::function<std::optional<QFont>(QWidget *owner, const QFont &initial)>;
/// Install a chooser (empty: the dialog on screen); each returns the one before.
TColorChooser SetColorChooser(TColorChooser chooser);
TFontChooser SetFontChooser(TFontChooser chooser);

class TOptionenForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TOptionenForm(QWidget *parent = nullptr);
    ~TOptionenForm() override;

    /// The page to open at the next showing; -1 = the page shown last. Each showing uses it up.
    int StartPageIndex = -1;

    /// Index of a page by its component name ("Tafeln" is "DruckenTafeln"); -1 when unknown.
    int PageIndexOf(const QString &pageName) const;
    int CurrentPageIndex() const;
    /// Shows the page, selects its tree node and runs the page change.
    void ShowPage(int index);
    QStackedWidget *PageControl() const { return m_pages; }
    QTreeWidget *TabTreeView() const { return m_tree; }

    /// Fills every control from the settings in memory (each showing does it).
    void FormShow();
    /// OK: checks every page, copies the controls into the settings and saves them; the
    /// dialog closes with OK. A failed check shows why, leaves the dialog open on the
    /// offending field and changes nothing.
    void OKClick();

    /// The GEDCOM-import date format being edited.
    QChar GedcomDateSeparator() const { return m_gedcomSeparator; }
    QString GedcomShortDateFormat() const { return m_gedcomFormat; }

    /// The picture sets found (display names as listed, files and sections parallel).
    QStringList PictureSetNames() const;
    const QStringList &PictureSetFiles() const { return m_pictureSetFiles; }
    const QStringList &PictureSetSections() const { return m_pictureSetSections; }
    /// Adds the picture sets of every "*.ini" file of a folder.
    void LoadPictureSets(const QString &folder);

    /// The working copies that OK writes back.
    TWinColor WorkingBackgroundColor1() const { return m_bgColor1; }
    TWinColor WorkingBackgroundColor2() const { return m_bgColor2; }
    TWinColor WorkingLineColor() const { return m_lineColor; }
    QString WorkingBackgroundPicture() const { return m_backgroundPicture; }
    QString WorkingMalePicture() const { return m_malePicture; }
    QString WorkingFemalePicture() const { return m_femalePicture; }
    TWinColor WorkingNavigatorColor(int index) const { return m_navColors[index]; }

    /// Changes counted on the poster pages since the dialog was shown.
    int AncestorPosterChanges() const;
    int DescendantPosterChanges() const;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Building the pages.
    void BuildForm();
    QWidget *NewPage(TOptionenPage page, const char *name, const QString &title, int helpContext);
    void BuildAllgemeinPage();
    void BuildVerzeichnissePage();
    void BuildSuchePage();
    void BuildDruckenPage();
    void BuildListenDesignPage();
    void BuildListenDatenPage();
    void BuildTafelnPage();
    void BuildHintergrundPage();
    void BuildBilderPage();
    void BuildAhnentafelPosterPage();
    void BuildStammtafelPosterPage();
    void BuildGedcomPage();
    void BuildDatenschutzPage();
    void BuildDateiverknuepfungPage();
    void BuildPlausiPage();
    void BuildTextbausteinePage();
    void BuildInternetPage();
    void BuildNamensdarstellungPage();
    void FormCreate();

    // Filling.
    void FillGeneralPages();
    void FillPrintPages();

    // Checks and copying back (OK).
    bool CheckPages();
    void CopyGeneralPages();
    void CopyPrintPages();

    // Handlers of the general pages.
    void TabTreeViewClick();
    void PageControlChange();
    void SelectNavColorClick(int index);
    void StandardNavColsClick();
    void SelectFolderClick(QLineEdit *edit, QLabel *description);
    void cbAutoSpeichernClick();
    void MarkAlleClick();
    void MarkKeineClick();
    void FormatChange();
    void StandardDateClick();
    void LinkWzhClick();
    void LinkGedClick();
    void bTBSStandardClick();
    void DatatransmissionToInternetClick();
    void IsNeverClick();
    void IsSearchWhenOpenClick();
    void IsInternetOffClick();
    void NameKennzeichenChange();
    void ApplyContrastColors();

    // Handlers and helpers of the print and chart pages.
    void UnterkategorieClick(int distance);
    void FontwhlenClick();
    void ChartLinesClick();
    void ChooseChartColor(TWinColor &color);
    void ColorSwapClick();
    void ShiftBackgroundColor(int delta);
    void UseBackgroundColorCBCheckBoxClick();
    void UseBackgroundPictureCBCheckBoxClick();
    void SelectBackgroundPictureClick();
    void SelectProfilePictureClick(bool male);
    void DefProfwahlChange();
    void StepPictureSet(int step);
    void NichtAlleGenATClick();
    void GwNichtAlleGenATClick();
    void GeschwisterATCheckBoxClick();
    void NichtAlleGenSTClick();
    void DruckenOptionChanged(QObject *sender);
    void ShowMalePicture();
    void ShowFemalePicture();
    void ShowProfilePicture(TOptionsPictureBox *box, QLabel *missing, const QString &path);
    void DrawChartColorButtons();
    void DrawNavigatorSwatches();
    QString ChoosePictureFile(const QString &title, const QString &folder);

    // The GEDCOM-import date format.
    void LoadGedcomDateFormat();
    void ShowGedcomDateFormat();
    void ShowDateExample();
    void SaveGedcomDateFormat();

    /// True while FormShow fills the controls: handlers then change nothing.
    bool m_filling = false;

    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QTreeWidgetItem *> m_nodes; // in page order
    QHash<QString, int> m_pageIndex;

    // Working state.
    QChar m_gedcomSeparator;
    QString m_gedcomFormat;
    TWinColor m_navColors[5] = {};
    TWinColor m_bgColor1 = 0;
    TWinColor m_bgColor2 = 0;
    TWinColor m_lineColor = 0;
    QString m_backgroundPicture;
    QString m_malePicture;
    QString m_femalePicture;
    QStringList m_pictureSetFiles;
    QStringList m_pictureSetSections;
    bool m_initialShowSplash = true;

    // Page 0.
    QToolButton *m_navColorButtons[5] = {};
    QPushButton *StandardNavCols = nullptr;
    QListWidget *AllgemeineOptionen = nullptr;
    // Page 1.
    QLabel *WzhPathDescription = nullptr, *SBPathDescription = nullptr, *TxtPathDescription = nullptr,
           *PicPathDescription = nullptr;
    QLineEdit *WzhPath = nullptr, *SBPath = nullptr, *TxtPath = nullptr, *PicPath = nullptr;
    QPushButton *SelectWzhPath = nullptr, *SelectSBPath = nullptr, *SelectTxtPath = nullptr,
                *SelectPicPath = nullptr;
    QLabel *PortableWarning = nullptr;
    QSpinBox *SichKopie = nullptr;
    QCheckBox *InfoText = nullptr, *cbAutoSpeichern = nullptr, *cbUseWzhfileDir = nullptr;
    QSpinBox *seAutoSpeichern = nullptr;
    QLabel *lAutoSpeichern = nullptr;
    // Page 2.
    TCheckGroupBox *Suchbereich = nullptr;
    QWidget *SuchbereichPanel = nullptr;
    QCheckBox *VorGeburtsnamen = nullptr, *Beruf = nullptr, *Datumsfelder = nullptr, *Ortsfelder = nullptr,
              *Quellen = nullptr, *Zustze = nullptr, *Eltern = nullptr, *Geschwister = nullptr,
              *Partner = nullptr, *Kinder = nullptr;
    QRadioButton *alleSuchbegriffe = nullptr, *mindestenseinSuchbegriff = nullptr;
    QCheckBox *nurganzeWrter = nullptr, *GroKleinschreibung = nullptr;
    // Page 4.
    QLineEdit *ROben = nullptr, *RRechts = nullptr, *RUnten = nullptr, *RLinks = nullptr;
    QCheckBox *ShowMarginsCheckBox = nullptr, *cbPreviewLines = nullptr;
    QLineEdit *FontName = nullptr, *FontSize = nullptr;
    // Page 5.
    QCheckBox *ReplaceNewlines = nullptr;
    QRadioButton *rbOrtDatum = nullptr, *rbDatumOrt = nullptr;
    TCheckGroupBox *PrintAllDataCheckBox = nullptr;
    QCheckBox *PrintPlacesDetailsCheckBox = nullptr, *NoPrintPrivacyCheckBox = nullptr,
              *cbListNotes = nullptr, *cbListSources = nullptr, *cbHeaderDate = nullptr,
              *cbHeaderAuthor = nullptr, *cbListNoteSourceAtEnd = nullptr;
    // Page 6.
    TCheckGroupBox *TafelUeberschriftCB = nullptr, *FooterCB = nullptr;
    QRadioButton *RBStandard = nullptr, *RBEigene = nullptr;
    QLineEdit *TafelUeberschriftEdit = nullptr;
    QSpinBox *GroesseUeberschriftSpinEdit = nullptr, *LinienDicke = nullptr, *AbstandZwischenRahmen = nullptr,
             *MindestRandAbstand = nullptr, *TextVerkleinerAnteilSpinEdit = nullptr,
             *ChartLinesUserDefinedValueEdit = nullptr;
    QRadioButton *RBLineColorLikeHeader = nullptr, *RBOwnLineColor = nullptr, *RBChartLinesCompact = nullptr,
                 *RBChartLinesUserDefined = nullptr;
    QToolButton *BtnLineColor = nullptr;
    QCheckBox *NoChildrenMarkerCB = nullptr;
    QCheckBox *CBFooterDate = nullptr, *CBFooterTime = nullptr, *CBFooterPersons = nullptr,
              *CBFooterFile = nullptr, *CBFooterProgram = nullptr, *CBFooterGenerations = nullptr,
              *CBFooterAuthor = nullptr;
    // Page 7.
    TCheckGroupBox *UseBackgroundColorCB = nullptr, *BackgroundColorGradientCB = nullptr,
                   *UseBackgroundPictureCB = nullptr, *BackgroundPictureProportionalCB = nullptr;
    QToolButton *BgColor1 = nullptr, *BgColor2 = nullptr;
    QPushButton *ColorSwap = nullptr, *ColorPropose = nullptr;
    QMenu *ColorSuggestPopup = nullptr;
    QLineEdit *BackgroundPictureNameEdit = nullptr;
    QCheckBox *BackgroundPictureCutOffCB = nullptr;
    QRadioButton *RBBehindChart = nullptr, *RBCompleteCanvas = nullptr;
    // Page 8.
    TCheckGroupBox *MitBildCGB = nullptr, *UseDefaultPicsCGB = nullptr;
    QComboBox *TafelbilderCB = nullptr;
    QCheckBox *BilderInnerhalbRahmenCB = nullptr, *BilderQuadratischCB = nullptr, *BilderMitRandCB = nullptr,
              *DefPicBgTransparentCB = nullptr;
    TOptionsPictureBox *ImageM = nullptr, *ImageW = nullptr;
    QLabel *NoFileTextM = nullptr, *NoFileTextW = nullptr;
    QComboBox *DefProfwahl = nullptr;
    // Page 9.
    QScrollArea *AhnentafelBox = nullptr;
    QCheckBox *NichtAlleGenAT = nullptr, *GwNichtAlleGenAT = nullptr, *GwNachkommenAT = nullptr,
              *GwPartnerAT = nullptr, *ProbandPartnerVorfahrenAT = nullptr, *PartnerPartnerAT = nullptr,
              *StiefgeschwisterAT = nullptr, *MehrVorfahrenAT = nullptr, *MehrNachkommenAT = nullptr;
    QSpinBox *MaxAnzGenAT = nullptr, *GwMaxAnzGenAT = nullptr;
    TCheckGroupBox *GeschwisterAT = nullptr, *PartnerAT = nullptr, *StiefelternAT = nullptr;
    // Page 10.
    QScrollArea *StammtafelBox = nullptr;
    QCheckBox *NichtAlleGenST = nullptr, *ProbandenGeschwisterST = nullptr, *PartnerSTNFL = nullptr,
              *PartnerPartnerST = nullptr, *MehrVorfahrenST = nullptr, *MehrNachkommenST = nullptr;
    QSpinBox *MaxAnzGenST = nullptr;
    TRadioGroup *ZuDruckendeNF = nullptr;
    TCheckGroupBox *PartnerST = nullptr;
    // Page 11.
    QLineEdit *Datumsbeispiel = nullptr;
    QComboBox *cbDatumsformat = nullptr, *cbDatumstrenner = nullptr;
    QCheckBox *cbDateSeparatorAtEnd = nullptr;
    // Page 12.
    TCheckGroupBox *GBDSLebende = nullptr;
    QRadioButton *RBDSLnurName = nullptr, *RBDSLBeruf = nullptr, *RBDSLohneDatum = nullptr,
                 *RBDSLalleFelder = nullptr, *RBDSValleFelder = nullptr, *RBDSVwieLebende = nullptr;
    QCheckBox *CBDSLAnmerkungen = nullptr, *CBDSLQuellen = nullptr, *CBDSLBilder = nullptr;
    QLineEdit *EditDSmaxAlter = nullptr, *EditDSVJahretot = nullptr;
    // Page 13.
    TRadioGroup *RGWzhDatei = nullptr, *RGGedDatei = nullptr;
    QPushButton *LinkWzh = nullptr, *LinkGed = nullptr;
    // Page 14.
    QListWidget *PlausiOptionen = nullptr;
    QLineEdit *EditPlausiMinAlterGeburt = nullptr, *EditPlausiMaxAlterGeburtM = nullptr,
              *EditPlausiMaxAlterGeburtW = nullptr, *EditPlausiMinAlterEhe = nullptr,
              *EditPlausiMaxDiffPartner = nullptr, *EditPlausiMaxDiffGeschwister = nullptr,
              *EditPlausiMaxAlter = nullptr;
    // Page 15.
    QLineEdit *TBSGeboren = nullptr, *TBSGetauft = nullptr, *TBSEingesegnet = nullptr,
              *TBSGeheiratet = nullptr, *TBSUnverheiratet = nullptr, *TBSGeschieden = nullptr,
              *TBSGestorben = nullptr, *TBSBegraben = nullptr, *TBSGeburtsname = nullptr;
    // Page 16.
    TCheckGroupBox *IsSearchWhenOpen = nullptr;
    QLineEdit *EditIsPersonCount = nullptr, *EditIsDayInterval = nullptr, *IsMyHeritageEmail = nullptr;
    QRadioButton *IsMyHeritageRM = nullptr, *IsMyHeritageSM = nullptr, *IsMyHeritageAll = nullptr;
    TRadioGroup *IsPersonButton = nullptr;
    QRadioButton *IsNever = nullptr, *IsAsk = nullptr, *IsAlways = nullptr;
    QCheckBox *IsNotLivingPersons = nullptr, *IsShowInternetSymbol = nullptr, *AutoUpdateOption = nullptr;
    // Page 17.
    QRadioButton *rbFNBIRTH = nullptr, *rbFNMARR = nullptr, *rbFNMARRBIRTH = nullptr;
    QComboBox *NameKennzeichen = nullptr;
    QCheckBox *cbNumInOutputs = nullptr, *cbNumInNavigator = nullptr, *cbShortenRINs = nullptr;

    QList<TOptionsLinkLabel *> m_linkLabels;
    QList<QScrollArea *> m_scrollBoxes;
};
