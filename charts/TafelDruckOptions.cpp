// The chart dialog's options: read from the settings file when the dialog is made, brought
// into the controls at every showing, and written back on OK.
#include "charts/TafelDruckForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "charts/ChartOptions.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"
#include "model/ProgramFiles.h"
#include "platform/IniFile.h"
#include "platform/ReferenceDevice.h"

namespace
{
// One row per chart page that has a start position and kinship ticks. The controls are pointers to
// members, so a static table can serve LoadOptions and WriteOptions alike; siblings may be
// nullptr, parents and position may not, as both loops use them unchecked.
struct TLineOptions {
    const char *section;
    QComboBox *TTafelDruckForm::*position;
    QCheckBox *TTafelDruckForm::*siblings;
    QCheckBox *TTafelDruckForm::*parents;
    int defaultPosition;
};

// The two-person and line chart pages: section, controls and the start position's default.
const TLineOptions kLineOptions[] = {
    {"GemVorfahr", &TTafelDruckForm::StartPosGV, &TTafelDruckForm::GVAlleGeschwistercb,
     &TTafelDruckForm::GVAlleElterncb, 0},
    {"Verwandtschaft", &TTafelDruckForm::StartPosVerwandt, nullptr, &TTafelDruckForm::VAlleElterncb, 0},
    {"VaterStamm", &TTafelDruckForm::StartPosVS, &TTafelDruckForm::VSAlleGeschwistercb,
     &TTafelDruckForm::VSAlleElterncb, 1},
    {"MutterStamm", &TTafelDruckForm::StartPosMS, &TTafelDruckForm::MSAlleGeschwistercb,
     &TTafelDruckForm::MSAlleElterncb, 1},
    {"AeltesterVorfahr", &TTafelDruckForm::StartPosAV, &TTafelDruckForm::AVAlleGeschwistercb,
     &TTafelDruckForm::AVAlleElterncb, 1},
};

// A tick box stored in section "Tafel"; def counts only while the key is absent from the settings
// file.
struct TBoolOption {
    const char *key;
    QCheckBox *TTafelDruckForm::*box;
    bool def;
};

// Read by LoadOptions and written by WriteOptions, so a new row here is both loaded and saved
// without further code.
const TBoolOption kTextOptions[] = {
    {"AlternativKirchdatum", &TTafelDruckForm::AlternativKirchdatum, false},
    {"UnbekanntesDatum", &TTafelDruckForm::UnbekanntesDatum, true},
    {"TitelInklusive", &TTafelDruckForm::TitelInklusive, true},
    {"GeburtsnameZuerst", &TTafelDruckForm::GeburtsnameZuerst, false},
};

// An index outside the list selects nothing instead of a neighbouring entry: 5 in a box of three
// entries becomes -1, and so does a stored -1.
void setIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Keeps the low 24 bits and pads to six digits, so 255 is written as "0x0000ff" and 0 as
// "0x000000".
QByteArray hexColour(TWinColor colour)
{
    return QByteArray("0x") + QByteArray::number(quint32(colour) & 0xFFFFFFu, 16).rightJustified(6, '0');
}
} // namespace

// Fills the controls, State and HeaderColor from the settings file, with a default for each
// missing key. The variant boxes are left to UpdateOptionControls, which takes them from
// Settings().
void TTafelDruckForm::LoadOptions()
{
    const TIniFile ini(GetSettingsFileName(false));
    State.FrameStyleName = ini.ReadString("Tafel", "Rahmen", "Standard");
    HeaderFont->setText(QString::fromUtf8(
        ini.ReadString("Tafel", "SchriftTitel", ValidateFontName(QStringLiteral("Segoe Script")).toUtf8())));
    HeaderColor = ini.ReadColor("Tafel", "HeaderColor", 0);
    FrameFont->setText(QString::fromUtf8(ini.ReadString(
        "Tafel", "SchriftRahmen", ValidateFontName(QStringLiteral("Times New Roman")).toUtf8())));
    State.FrameFontColor = ini.ReadColor("Tafel", "FontColor", 0);
    ApplyDataSelection(ReadDataItemSelection(ini));
    const struct {
        const char *key;
        QCheckBox *box;
        bool def;
    } older[] = {{"OrtstexteKuerzen", OrtstexteKuerzen, true},
                 {"NurErsterVorname", NurErsterVorname, true},
                 {"NurJahreszahlen", NurJahreszahlen, false}};
    // The value in "Tafel" wins, then the one in "Ahnentafel", then the default. With no key in
    // "Tafel" and a false one in "Ahnentafel", OrtstexteKuerzen ends up unticked although its
    // default is true.
    for (const auto &o : older)
        o.box->setChecked(ini.ReadBool("Tafel", o.key, ini.ReadBool("Ahnentafel", o.key, o.def)));
    for (const TBoolOption &o : kTextOptions)
        (this->*o.box)->setChecked(ini.ReadBool("Tafel", o.key, o.def));
    AnzGen->setValue(ini.ReadInteger("Ahnentafel", "AnzGenSeite", 4));
    MitBild->setChecked(Settings().Tafel.RahmenMitBilder);
    MaxAnzGen->setValue(ini.ReadInteger("Ahnentafel", "MaxAnzGen", 4));
    NichtAlleGen->setChecked(ini.ReadBool("Ahnentafel", "NichtAlleGen", false));
    // setChecked emits no clicked signal, so the handler is called directly once the tick has its
    // loaded value.
    NichtAlleGenClick();
    LastChartPageIndex =
        ChartKindToPageIndex(ini.ReadInteger("Ahnentafel", "TafelArt", 1), PageControl1->count());
    // A negative index means that the stored kind has no page; the active page then stays as it
    // is, and FormShow falls back to the first one.
    if (LastChartPageIndex >= 0)
        SetActivePage(LastChartPageIndex);
    RahmenBreite->setValue(ini.ReadInteger("AhnenPoster", "RahmenBreite", 40));
    setIndex(StartPosAT, ini.ReadInteger("AhnenPoster", "StartPos", 0));
    setIndex(StartPosST, ini.ReadInteger("StammPoster", "StartPos", 0));
    setIndex(StartPosSU, ini.ReadInteger("Sanduhr", "StartPos", 0));
    for (const TLineOptions &o : kLineOptions) {
        // The row's default replaces a missing key only; a stored number that is out of range
        // leaves the box without a selection.
        setIndex(this->*o.position, ini.ReadInteger(o.section, "StartPos", o.defaultPosition));
        if (o.siblings)
            (this->*o.siblings)->setChecked(ini.ReadBool(o.section, "AlleGeschwister", false));
        (this->*o.parents)->setChecked(ini.ReadBool(o.section, "AlleEltern", false));
    }
    setIndex(VarianteVWT, ini.ReadInteger("Verwandtschaft", "VarianteVWT", 0));
}

// Matches characters to rows by position, so the rows must stand in the order in which the string
// was saved. "101" on five rows ticks rows 0 and 2, clears row 1 and leaves rows 3 and 4
// untouched; surplus characters are ignored.
void TTafelDruckForm::ApplyDataSelection(const QByteArray &selection)
{
    const int n = std::min<int>(selection.size(), TafelDatenListe->count());
    for (int i = 0; i < n; ++i)
        TafelDatenListe->item(i)->setCheckState(selection[i] == '1' ? Qt::Checked : Qt::Unchecked);
}

// Selects a stored variant. A number outside the list stands for a user-defined one: the entry for
// it is appended once, and stored, a reference into Settings(), is changed to the last index. With
// nine entries and -1, the new entry gets index 9 and stored becomes 9; ApplyChartStyles turns it
// back into -1 by comparing the text.
void TTafelDruckForm::SelectVariant(QComboBox *box, int &stored)
{
    if (stored < 0 || stored >= box->count()) {
        const QString own = GetLangText("UserDefined");
        if (box->findText(own) < 0)
            box->addItem(own);
        stored = box->count() - 1;
    }
    box->setCurrentIndex(stored);
}

// Brings Settings() and the settings file into the controls. FormShow passes true to reread the
// data items; Optionen2Click passes false, so ticks not yet saved survive the visit to the options
// dialog.
void TTafelDruckForm::UpdateOptionControls(bool reloadDataItems)
{
    if (reloadDataItems) {
        // The order comes first because ApplyDataSelection goes by row number, and WriteOptions
        // saves the rows in display order.
        ShowDataItemsInDisplayOrder();
        ApplyDataSelection(ReadDataItemSelection(TIniFile(GetSettingsFileName(false))));
    }
    if (Kastenwahl->currentIndex() < 0)
        FillStyleList();
    KastenwahlChange();
    const TIniFile ini(GetSettingsFileName(false));
    // Only an empty font field is read again, so a font chosen in the dialog is kept.
    if (HeaderFont->text().isEmpty())
        HeaderFont->setText(QString::fromUtf8(ini.ReadString(
            "Tafel", "SchriftTitel", ValidateFontName(QStringLiteral("Segoe Script")).toUtf8())));
    if (FrameFont->text().isEmpty())
        FrameFont->setText(QString::fromUtf8(ini.ReadString(
            "Tafel", "SchriftRahmen", ValidateFontName(QStringLiteral("Times New Roman")).toUtf8())));
    // Both variant boxes must be complete before the loop below copies them, including a
    // user-defined entry that may be added here.
    SelectVariant(ATStilCB, Settings().Ahnenposter.ATStil);
    SelectVariant(STStilCB, Settings().Stammposter.STStil);
    // The second box of each pair mirrors the first. It is cleared before copying, since the
    // dialog is shown repeatedly and the entries would otherwise pile up; a missing selection (-1)
    // is copied too.
    for (auto [from, to] : {std::pair{ATStilCB, SUATStilCB}, std::pair{STStilCB, SUSTStilCB},
                            std::pair{StartPosSU, StartPosVWT}}) {
        to->clear();
        for (int i = 0; i < from->count(); ++i)
            to->addItem(from->itemText(i));
        to->setCurrentIndex(from->currentIndex());
    }
    MitBild->setChecked(Settings().Tafel.RahmenMitBilder);
    SetColorButtonGlyph(SelectHC, HeaderColor);
    SetColorButtonGlyph(SelectFC, State.FrameFontColor);
}

void TTafelDruckForm::FormShow()
{
    ApplySystemColors();
    State.RequestedTotalWidth = 0;
    State.RequestedTotalHeight = 0;
    {
        // Clearing and refilling the list moves its current row; without the blocker its signals
        // would reach the handlers while the list is half built.
        const QSignalBlocker blocker(NaviList);
        NaviList->clear();
        // Pages with a negative Tag are left out, so a list row is not necessarily the page index.
        for (int i = 0; i < PageControl1->count(); ++i)
            if (PageTag(i) >= 0)
                NaviList->addItem(PageControl1->tabText(i));
    }
    UpdateOptionControls(true);
    SetActivePage(LastChartPageIndex >= 0 && LastChartPageIndex < PageControl1->count() ? LastChartPageIndex
                                                                                        : 0);
    OK->setFocus();
}

// Stores the chosen variants in Settings() and keeps the two posters' kinship variants in step.
// Only the pages TabSheet2 and TabSheet3 adjust the other poster's box; from any other page both
// choices are stored as they stand.
void TTafelDruckForm::ApplyChartStyles()
{
    TSettings &s = Settings();
    const QString own = GetLangText("UserDefined");
    // The user-defined entry is stored as -1, whatever its position in the box.
    auto indexOf = [&](QComboBox *box) { return box->currentText() == own ? -1 : box->currentIndex(); };
    // A changed partner box restarts the pass, so that both variants are applied again from the
    // new selection. The next pass normally finds the pair matched and leaves by the break; the
    // limit of three rules out an endless exchange.
    for (int pass = 0; pass < 3; ++pass) {
        s.Ahnenposter.ATStil = indexOf(ATStilCB);
        ApplyAncestorVariant(s.Ahnenposter.ATStil, s);
        const QString page =
            PageControl1->currentWidget() ? PageControl1->currentWidget()->objectName() : QString();
        // The kinship variants of the two posters go together: the complete one with the
        // complete one, the larger with the larger.
        auto couple = [](QComboBox *other, bool all, bool more, int complete) {
            // With complete = 5, "all" raises a partner at 2 to 5 but leaves one at 5 or above
            // alone, while "more" without "all" moves any partner not at 4 to 4. The result -1
            // means no change.
            const int want = all && other->currentIndex() < complete                 ? complete
                             : !all && more && other->currentIndex() != complete - 1 ? complete - 1
                                                                                     : -1;
            if (want >= 0)
                other->setCurrentIndex(want);
            return want >= 0;
        };
        if (page == u"TabSheet2" &&
            couple(STStilCB, s.Ahnenposter.ATAllePersonen, s.Ahnenposter.ATMehrNachkommen, 5)) {
            STStilCBChange();
            continue;
        }
        s.Stammposter.STStil = indexOf(STStilCB);
        ApplyDescendantVariant(s.Stammposter.STStil, s);
        if (page == u"TabSheet3" &&
            couple(ATStilCB, s.Stammposter.STAllePersonen, s.Ahnenposter.STMehrNachkommen, 8)) {
            ATStilCBChange();
            continue;
        }
        break;
    }
    s.Tafel.RahmenMitBilder = MitBild->isChecked();
}

void TTafelDruckForm::WriteOptions(TIniFile &ini) const
{
    ini.WriteString("Tafel", "Rahmen", Kastenwahl->currentText().toUtf8());
    ini.WriteString("Tafel", "SchriftTitel", HeaderFont->text().toUtf8());
    ini.WriteString("Tafel", "HeaderColor", hexColour(HeaderColor));
    ini.WriteString("Tafel", "FontColor", hexColour(State.FrameFontColor));
    ini.WriteString("Tafel", "SchriftRahmen", FrameFont->text().toUtf8());
    QByteArray selection;
    // One character per row, '1' for a tick, in the current row order. It must therefore be
    // written before closing puts the items back into design order.
    for (int i = 0; i < TafelDatenListe->count(); ++i)
        selection.append(TafelDatenListe->item(i)->checkState() == Qt::Checked ? '1' : '0');
    ini.WriteString("Tafel", "TafelDaten3", selection);
    for (auto [key, box] :
         {std::pair{"OrtstexteKuerzen", OrtstexteKuerzen}, std::pair{"NurErsterVorname", NurErsterVorname},
          std::pair{"NurJahreszahlen", NurJahreszahlen}, std::pair{"RahmenMitBilder", MitBild}})
        ini.WriteBool("Tafel", key, box->isChecked());
    for (const TBoolOption &o : kTextOptions)
        ini.WriteBool("Tafel", o.key, (this->*o.box)->isChecked());
    ini.WriteInteger("Ahnentafel", "AnzGenSeite", AnzGen->value());
    ini.WriteInteger("Ahnentafel", "MaxAnzGen", MaxAnzGen->value());
    ini.WriteBool("Ahnentafel", "NichtAlleGen", NichtAlleGen->isChecked());
    ini.WriteInteger("Ahnentafel", "TafelArt", ActiveChartKind());
    ini.WriteInteger("AhnenPoster", "RahmenBreite", RahmenBreite->value());
    ini.WriteInteger("AhnenPoster", "StartPos", StartPosAT->currentIndex());
    ini.WriteInteger("StammPoster", "StartPos", StartPosST->currentIndex());
    ini.WriteInteger("Sanduhr", "StartPos", StartPosSU->currentIndex());
    for (const TLineOptions &o : kLineOptions) {
        ini.WriteInteger(o.section, "StartPos", (this->*o.position)->currentIndex());
        if (o.siblings)
            ini.WriteBool(o.section, "AlleGeschwister", (this->*o.siblings)->isChecked());
        ini.WriteBool(o.section, "AlleEltern", (this->*o.parents)->isChecked());
    }
    ini.WriteInteger("Verwandtschaft", "VarianteVWT", VarianteVWT->currentIndex());
}

// The frame width is checked before anything is stored, so a No there changes nothing. The
// question about missing data items comes after storing; a No there keeps the dialog open with the
// options already saved.
void TTafelDruckForm::OKClick()
{
    if (ActiveChartKind() == 0 && ProgramPrintersAvailable()) {
        const TReferenceDevice &device = GetReferenceDevice();
        // The last generation has n = 2^(AnzGen - 1) frames, each two units wide with gaps of one
        // unit, which makes 3n - 1 units. Four generations on 1200 dots give n = 8 and 1200 / 23 *
        // 2, about 104 dots; at 300 dpi that is 8.8 mm, below 15, so the question appears with 4
        // and 8. The shift needs AnzGen to be at least 1.
        const double n = double(1 << (AnzGen->value() - 1));
        const double pageWidth = device.pageSize.width() > 0 ? device.pageSize.width() : 1200;
        const double w = pageWidth / (3 * n - 1) * 2;
        const double mm = w / std::max(device.dpiX, 1) * 25.4;
        if (mm < 15 &&
            ShowAppMessageBox(FormatLangTextIntInt("PersonFramesTooSmall", AnzGen->value(), int(mm)),
                              MB_YESNO | MB_ICONSTOP) == IDNO)
            return;
    }
    ApplyChartStyles();
    State.DataFieldCodes = CheckedDataCodes();
    Settings().Tafel.RahmenMitBilder = MitBild->isChecked();
    const QString file = GetSettingsFileName(true);
    // Without a writable file the choices still hold for the running program, through State and
    // Settings().
    if (SettingsFileWritable()) {
        TIniFile ini(file);
        WriteOptions(ini);
        ini.UpdateFile();
    }
    SavePrintSettings();
    // No is the default button, so pressing Enter returns to the dialog.
    if (State.DataFieldCodes.isEmpty() &&
        ShowAppMessageBox(GetLangText("NoDataSelected"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDNO)
        return;
    LastChartPageIndex = PageControl1->currentIndex();
    accept();
}

void TTafelDruckForm::Optionen2Click()
{
    // The controls' variants go into Settings() before the options dialog opens; otherwise
    // UpdateOptionControls would overwrite them with older values after OK. They stay stored there
    // even if that dialog is cancelled.
    ApplyChartStyles();
    TOptionenForm options(this);
    options.StartPageIndex = options.PageIndexOf(QStringLiteral("DruckenTafeln"));
    if (options.exec() == QDialog::Accepted)
        UpdateOptionControls(false);
}
