// The chart dialog "Erstellen einer Tafel": the chart kinds in a list, the options of each
// kind, the data items of a person frame, the frame style and the two fonts. It is made once
// and lives as long as the program; besides its controls it holds the working state of the
// chart engine (TChartState) and the finished chart's recording, which the preview, print and
// export replay.
#pragma once

#include <memory>

#include <QList>

#include "charts/ChartOptions.h"
#include "charts/ChartState.h"
#include "charts/FrameStyles.h"
#include "foundation/ColorUtils.h"
#include "foundation/ui/TntForm.h"
#include "platform/Metafile.h"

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
class QToolButton;
class TIniFile;

class TTafelDruckForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TTafelDruckForm(QWidget *parent = nullptr);
    ~TTafelDruckForm() override;

    // ---- controls (object names are the component names)
    QListWidget *NaviList = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QGroupBox *PosterGroupBox = nullptr;
    QSpinBox *RahmenBreite = nullptr;
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheetDarstellung = nullptr;
    QWidget *TabSheetDaten = nullptr;
    QPushButton *SwitchButton = nullptr; ///< "_SwitchButton"
    QPushButton *Optionen2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Abbruch = nullptr;
    // chart pages
    QComboBox *StartPosAT = nullptr, *ATStilCB = nullptr;
    QComboBox *StartPosST = nullptr, *STStilCB = nullptr;
    QComboBox *StartPosSU = nullptr, *SUATStilCB = nullptr, *SUSTStilCB = nullptr;
    QSpinBox *AnzGen = nullptr, *MaxAnzGen = nullptr;
    QCheckBox *NichtAlleGen = nullptr;
    QComboBox *StartPosGV = nullptr;
    QCheckBox *GVAlleGeschwistercb = nullptr, *GVAlleElterncb = nullptr;
    QComboBox *StartPosVerwandt = nullptr;
    QCheckBox *VAlleElterncb = nullptr;
    QComboBox *StartPosVS = nullptr, *StartPosMS = nullptr, *StartPosAV = nullptr;
    QCheckBox *VSAlleGeschwistercb = nullptr, *VSAlleElterncb = nullptr;
    QCheckBox *MSAlleGeschwistercb = nullptr, *MSAlleElterncb = nullptr;
    QCheckBox *AVAlleGeschwistercb = nullptr, *AVAlleElterncb = nullptr;
    QComboBox *StartPosVWT = nullptr, *VarianteVWT = nullptr;
    // look
    QComboBox *Kastenwahl = nullptr; ///< "_Kastenwahl"
    QToolButton *PRLinks = nullptr;  ///< "_PRLinks"
    QToolButton *PRRechts = nullptr; ///< "_PRRechts"
    QLabel *ImageM = nullptr, *ImageW = nullptr;
    QLabel *NoFileTextM = nullptr, *NoFileTextW = nullptr;
    QLineEdit *HeaderFont = nullptr, *FrameFont = nullptr;
    QToolButton *SelectHF = nullptr, *SelectHC = nullptr; ///< "_SelectHF", "_SelectHC"
    QToolButton *SelectFF = nullptr, *SelectFC = nullptr; ///< "_SelectFF", "_SelectFC"
    // data
    QListWidget *TafelDatenListe = nullptr;
    QCheckBox *OrtstexteKuerzen = nullptr, *NurErsterVorname = nullptr, *NurJahreszahlen = nullptr;
    QCheckBox *MitBild = nullptr, *AlternativKirchdatum = nullptr, *UnbekanntesDatum = nullptr;
    QCheckBox *TitelInklusive = nullptr, *GeburtsnameZuerst = nullptr;

    // ---- state
    TChartState State;
    TMetafile ChartMetafile;
    TWinColor HeaderColor = 0;
    int LastChartPageIndex = 0;
    QList<TFrameStyleEntry> Styles;

    /// The chart kind (Tag) of the active page; -1 without one.
    int ActiveChartKind() const;
    /// The Tag of a page of PageControl1.
    int PageTag(int index) const;
    void SetActivePage(int index);

    // ---- handlers
    void FormShow();
    void UpdateOptionControls(bool reloadDataItems);
    /// Checks, stores the options and closes with OK (or stays open after a No).
    void OKClick();
    void Optionen2Click();
    void ApplyChartStyles();
    void KastenwahlChange();
    void PRLinksClick();
    void PRRechtsClick();
    void NaviListClick();
    void PageControl1Change();
    void SwitchButtonClick();
    void NichtAlleGenClick();
    void SelectHFClick();
    void SelectFFClick();
    void SelectHCClick();
    void SelectFCClick();
    void ATStilCBChange();
    void STStilCBChange();
    void SUATStilCBChange();
    void SUSTStilCBChange();
    /// Puts the data items back into their design order (every closing).
    void TntFormClose();
    /// Brings the data items into display order, each keeping its tick.
    void ShowDataItemsInDisplayOrder();
    void ApplySystemColors();
    /// The menu of chart kinds: one entry per page, Tag = page index + 1, text caption + "...".
    void BuildChartMenu(QMenu *menu);

    /// The field codes of the checked data items, in display order.
    QList<int> CheckedDataCodes() const;

    static void SetColorButtonGlyph(QToolButton *button, TWinColor colour);

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildPages();
    void BuildLook(QWidget *page);
    void BuildData(QWidget *page);
    void LoadOptions();
    void ApplyDataSelection(const QByteArray &selection);
    void FillStyleList();
    void ShowPreview(QLabel *image, QLabel *noFile, const QString &file);
    void SelectVariant(QComboBox *box, int &stored);
    void SyncPair(QComboBox *from, QComboBox *to);
    void WriteOptions(TIniFile &ini) const;
    void orderDataItems(const std::array<int, chartitems::Count> &codes);
    bool m_inDisplayOrder = false;
};

/// The program's one chart dialog (made on first use, parented to the main window).
TTafelDruckForm &ChartDialog();
/// Frees it (program end, tests).
void ReleaseChartDialog();
