/*
 * Keeps frame width, page counts and total size in step for the chart as it was last laid out. The
 * frame width is the pivot: the page and size handlers set it, and its own handler then works out
 * the page counts with their signals blocked, which ends the chain. Scales are taken against
 * BaseFrameWidth, so FormShow has to fill that before the handlers can give results. The choices
 * stay in the dialog's own fields until OKClick hands them to the printer, the settings and the
 * chart state.
 */
#include "charts/FormatForm.h"

#include "charts/TafelDruckForm.h"
#include "foundation/ui/DrawUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/RealSpin.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "platform/ReferenceDevice.h"
#include <QGridLayout>

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace
{
constexpr int kFormatFormHelpTopic = 601;
// Stand in for the printer's page when no usable page size is known. Together with the overlap of
// 60 for 10 mm they amount to a page of 200 mm by 300 mm.
constexpr int kFallbackPageWidth = 1200;
constexpr int kFallbackPageHeight = 1800;
constexpr int kFallbackOverlap = 60;

const TChartState &chartState()
{
    return ChartDialog().State;
}

// Cuts down to the whole number and does not round: 215.9 becomes 215.
int whole(double value)
{
    return int(std::floor(value));
}

// A small page outline in the orientation.
QPixmap orientationPicture(bool portrait)
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    const QRect page = portrait ? QRect(10, 2, 22, 32) : QRect(3, 8, 32, 22);
    painter.drawRect(page);
    painter.setPen(QPen(Qt::gray, 1));
    // Text lines every 4 pixels, kept clear of the page's edges: six on the upright page (y from 7
    // to 27), four on the wide one (13 to 25).
    for (int y = page.top() + 5; y < page.bottom() - 3; y += 4)
        painter.drawLine(page.left() + 4, y, page.right() - 4, y);
    return picture;
}

QSpinBox *spin(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    return box;
}

QLabel *caption(QWidget *parent, const char *name, const char *text)
{
    auto *label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

// Goes through millimetres, and any unit other than inch or cm counts as millimetres. For example
// 8.5 inch is 215.9 mm, and 580 mm is 22.835 inch, shown as 22.8.
double ConvertLength(double value, int fromUnit, int toUnit)
{
    if (fromUnit == toUnit)
        return value;
    double mm = fromUnit == UnitInch ? value * 25.4 : fromUnit == UnitCm ? value * 10 : value;
    const double x = toUnit == UnitCm ? mm * 0.1 : toUnit == UnitInch ? mm / 25.4 : mm;
    return std::floor(x * 10 + 0.5) * 0.1;
}

// The order matters: an index here is also the index in the Formatwahl list, and the size of this
// list is the index of the custom entry there. A new format therefore has to go into this list,
// not into the combo box.
const QList<TPaperFormat> &PaperFormats()
{
    static const QList<TPaperFormat> formats = {
        {"A4 (210 mm x 297 mm)", 210, 297, UnitMm},     {"A3 (297 mm x 420 mm)", 297, 420, UnitMm},
        {"A2 (420 mm x 594 mm)", 420, 594, UnitMm},     {"A1 (594 mm x 841 mm)", 594, 841, UnitMm},
        {"A0 (841 mm x 1189 mm)", 841, 1189, UnitMm},   {"A00 (1189 mm x 1682 mm)", 1189, 1682, UnitMm},
        {"Letter (8,5\" x 11\")", 8.5, 11, UnitInch},   {"Tabloid (11\" x 17\")", 11, 17, UnitInch},
        {"Broadsheet (17\" x 22\")", 17, 22, UnitInch}, {"18\" Paper (18\" x 24\")", 18, 24, UnitInch},
        {"24\" Paper (24\" x 36\")", 24, 36, UnitInch}, {"36\" Paper (36\" x 48\")", 36, 48, UnitInch},
        {"Crown (20\" x 15\")", 15, 20, UnitInch},      {"Double Crown (20\" x 30\")", 20, 30, UnitInch},
        {"Quad Crown (40\" x 30\")", 30, 40, UnitInch}, {"Double Quad Crown (60\" x 40\")", 40, 60, UnitInch},
    };
    return formats;
}

int FindPaperFormat(int width, int height, int unit)
{
    const QList<TPaperFormat> &formats = PaperFormats();
    for (int i = 0; i < formats.size(); ++i) {
        // Both sides are cut to whole units, so the caller has to cut its values the same way.
        // Letter in millimetres is 215.9 x 279.4 and is found as 215 x 279.
        const int w = whole(ConvertLength(formats[i].width, formats[i].unit, unit));
        const int h = whole(ConvertLength(formats[i].height, formats[i].unit, unit));
        if ((w == width && h == height) || (w == height && h == width))
            return i;
    }
    return int(formats.size());
}

TFormatForm::TFormatForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("FormatForm"));
    setWindowTitle(QStringLiteral("Ausgabe formatieren"));
    SetHelpContext(kFormatFormHelpTopic);
    auto *layout = new QVBoxLayout(this);

    auto *printer = new QGroupBox(QStringLiteral("Drucker"), this);
    printer->setObjectName(QStringLiteral("GroupBox1"));
    auto *printerRows = new QFormLayout(printer);
    PrinterName = new QLabel(printer);
    PrinterName->setObjectName(QStringLiteral("_PrinterName"));
    PaperSize = new QLabel(printer);
    PaperSize->setObjectName(QStringLiteral("_PaperSize"));
    printerRows->addRow(caption(printer, "Label1", "Name:"), PrinterName);
    printerRows->addRow(caption(printer, "Label2", "Papier:"), PaperSize);
    layout->addWidget(printer);

    auto *format = new QGroupBox(QStringLiteral("Formatierung"), this);
    format->setObjectName(QStringLiteral("GroupBox2"));
    auto *formatRows = new QFormLayout(format);
    Rahmenbreite = spin(format, "Rahmenbreite", 1, 9999);
    MindestRandAbstand = spin(format, "MindestRandAbstand", 0, 200);
    MindestRandAbstand->setValue(20);
    formatRows->addRow(caption(format, "Label3", "Breite der Personenrahmen (in mm):"), Rahmenbreite);
    formatRows->addRow(caption(format, "Label4", "Mindestseitenrand (in mm):"), MindestRandAbstand);

    TntPageControl1 = new QTabWidget(format);
    TntPageControl1->setObjectName(QStringLiteral("TntPageControl1"));
    TntTabSheetSeiten = new QWidget(TntPageControl1);
    TntTabSheetSeiten->setObjectName(QStringLiteral("TntTabSheetSeiten"));
    auto *pages = new QGridLayout(TntTabSheetSeiten);
    Seitenbreite = spin(TntTabSheetSeiten, "Seitenbreite", 1, 9999);
    Seitenhoehe = spin(TntTabSheetSeiten, "Seitenhoehe", 1, 9999);
    Hochformat = new QRadioButton(QStringLiteral("Hochformat"), TntTabSheetSeiten);
    Hochformat->setObjectName(QStringLiteral("Hochformat"));
    Querformat = new QRadioButton(QStringLiteral("Querformat"), TntTabSheetSeiten);
    Querformat->setObjectName(QStringLiteral("Querformat"));
    Orientierung = new QLabel(TntTabSheetSeiten);
    Orientierung->setObjectName(QStringLiteral("_Orientierung"));
    pages->addWidget(caption(TntTabSheetSeiten, "Label5", "Breite (in Seiten):"), 0, 0);
    pages->addWidget(Seitenbreite, 0, 1);
    pages->addWidget(caption(TntTabSheetSeiten, "Label6", "Höhe (in Seiten):"), 1, 0);
    pages->addWidget(Seitenhoehe, 1, 1);
    pages->addWidget(Hochformat, 0, 2);
    pages->addWidget(Querformat, 1, 2);
    pages->addWidget(Orientierung, 0, 3, 2, 1);
    TntPageControl1->addTab(TntTabSheetSeiten, QStringLiteral("Seiten"));

    TntTabSheetGroesse = new QWidget(TntPageControl1);
    TntTabSheetGroesse->setObjectName(QStringLiteral("TntTabSheetGroesse"));
    auto *size = new QGridLayout(TntTabSheetGroesse);
    Formatwahl = new QComboBox(TntTabSheetGroesse);
    Formatwahl->setObjectName(QStringLiteral("_Formatwahl"));
    for (const TPaperFormat &paper : PaperFormats())
        Formatwahl->addItem(QString::fromUtf8(paper.name));
    // Has to stay the last entry, since the other methods reach it as count() - 1.
    Formatwahl->addItem(QString()); // the custom size, named in the language when shown
    Gesamtbreite = new TRealSpinEdit(TntTabSheetGroesse);
    Gesamtbreite->setObjectName(QStringLiteral("Gesamtbreite"));
    Gesamthoehe = new TRealSpinEdit(TntTabSheetGroesse);
    Gesamthoehe->setObjectName(QStringLiteral("Gesamthoehe"));
    Masseinheit = new QComboBox(TntTabSheetGroesse);
    Masseinheit->setObjectName(QStringLiteral("_Masseinheit"));
    // Three entries in the order of TLengthUnit, so the current index is the unit itself. They
    // must exist before the index can be set to millimetres, which matches the starting value of
    // m_unit.
    Masseinheit->addItems({QString(), QString(), QString()}); // named in the language when shown
    Masseinheit->setCurrentIndex(UnitMm);
    size->addWidget(caption(TntTabSheetGroesse, "Label7", "Format:"), 0, 0);
    size->addWidget(Formatwahl, 0, 1, 1, 2);
    size->addWidget(caption(TntTabSheetGroesse, "Label8", "Breite:"), 1, 0);
    size->addWidget(Gesamtbreite, 1, 1);
    size->addWidget(caption(TntTabSheetGroesse, "Label9", "Höhe:"), 2, 0);
    size->addWidget(Gesamthoehe, 2, 1);
    size->addWidget(Masseinheit, 1, 2);
    TntPageControl1->addTab(TntTabSheetGroesse, QStringLiteral("Größe"));
    formatRows->addRow(TntPageControl1);
    layout->addWidget(format);

    Optimierung = new QPushButton(QStringLiteral("Optimierung"), this);
    Optimierung->setObjectName(QStringLiteral("Optimierung"));
    AddOkCancelRow(layout, OK, Abbruch);
    // The button row just added is taken to be the last item of the layout; Optimierung goes in
    // front of OK there.
    if (auto *row = qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout()))
        row->insertWidget(row->indexOf(OK), Optimierung);

    // Connected only after the fields have their starting values, so that building the form runs
    // none of the handlers.
    connect(OK, &QPushButton::clicked, this, &TFormatForm::OKClick);
    connect(Optimierung, &QPushButton::clicked, this, &TFormatForm::OptimierungClick);
    connect(Rahmenbreite, &QSpinBox::valueChanged, this, &TFormatForm::RahmenbreiteChange);
    connect(Seitenbreite, &QSpinBox::valueChanged, this, &TFormatForm::SeitenbreiteChange);
    connect(Seitenhoehe, &QSpinBox::valueChanged, this, &TFormatForm::SeitenhoeheChange);
    connect(MindestRandAbstand, &QSpinBox::valueChanged, this, &TFormatForm::MindestRandAbstandChange);
    // activated comes only from a choice by the user. The setCurrentIndex calls in this form
    // therefore do not overwrite the total size with a paper format.
    connect(Formatwahl, &QComboBox::activated, this, [this] { FormatwahlChange(true); });
    connect(Masseinheit, &QComboBox::currentIndexChanged, this, &TFormatForm::MasseinheitChange);
    connect(Gesamtbreite, &QLineEdit::textEdited, this, &TFormatForm::TotalSizeEdited);
    connect(Gesamthoehe, &QLineEdit::textEdited, this, &TFormatForm::TotalSizeEdited);
    // clicked is not sent by setChecked, so FormShow and OptimierungClick can switch the
    // orientation without starting a new page count.
    for (QRadioButton *button : {Hochformat, Querformat})
        connect(button, &QRadioButton::clicked, this, [this] {
            showOrientation();
            RahmenbreiteChange();
        });
    PrepareForm(this);
}

void TFormatForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
    CenterOnMainForm(this);
}

// True when the orientation chosen here is the one the printer is set to now. With Querformat
// chosen and a landscape printer, false != true gives true.
bool TFormatForm::sameOrientation() const
{
    const bool landscape = GetProgramPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    return Hochformat->isChecked() != landscape;
}

// The page's pixels across or down in the chosen orientation. The device reports its page as the
// printer is set now, so the two sides swap when the choice differs: across then gives PageHeight
// and down gives PageWidth.
int TFormatForm::pageExtent(bool across) const
{
    const TChartDevice device = CurrentChartDevice();
    const bool real = device.HasPrinter && device.PageWidth > 0 && device.PageHeight > 0;
    const int width = real ? device.PageWidth : kFallbackPageWidth;
    const int height = real ? device.PageHeight : kFallbackPageHeight;
    return across == sameOrientation() ? width : height;
}

// The strip neighbouring pages share, 10 mm in device pixels: at 300 dpi 118.11, rounded to 118.
// As it stands for 10 mm, the page handlers also use it to turn pixels into millimetres.
int TFormatForm::overlap() const
{
    const TChartDevice device = CurrentChartDevice();
    return device.HasPrinter ? int(device.DpiX * 10 / 25.4 + 0.5) : kFallbackOverlap;
}

// Reads the field in m_unit, the unit its number is in now, and not in the unit list's index,
// which is already ahead while a change of unit is being handled.
double TFormatForm::totalMm(const TRealSpinEdit *field) const
{
    return ConvertLength(field->GetValue(), m_unit, UnitMm);
}

void TFormatForm::showOrientation()
{
    Orientierung->setPixmap(orientationPicture(Hochformat->isChecked()));
}

// Loads the dialog afresh from the printer, chart and settings on each show, so values left from
// an earlier showing do not remain.
void TFormatForm::FormShow()
{
    m_showing = true;
    Formatwahl->setItemText(Formatwahl->count() - 1, GetLangText("CustomPaperSize"));
    const char *const units[] = {"UnitInches", "UnitCentimetres", "UnitMillimetres"};
    for (int unit = UnitInch; unit <= UnitMm; ++unit)
        Masseinheit->setItemText(unit, GetLangText(units[unit]));
    const TChartState &s = chartState();
    const QString printer =
        ProgramPrinterIsPdf() ? BuiltInPdfPrinterName() : GetProgramPrinter().printerName();
    PrinterName->setText(printer.isEmpty() ? ProgramPrinterName() : printer);
    const QString paper = GetPaperName().name;
    PaperSize->setText(paper.isEmpty() ? QStringLiteral("?") : paper);
    const bool landscape = GetProgramPrinter().pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? Querformat : Hochformat)->setChecked(true);
    showOrientation();
    {
        // Without the blockers each setValue would start a handler that computes the other fields
        // from values only partly loaded.
        const QSignalBlocker a(Rahmenbreite), b(Seitenbreite), c(Seitenhoehe), d(MindestRandAbstand);
        Rahmenbreite->setValue(ChartDialog().RahmenBreite->value());
        // Read back from the spin box, whose range starts at 1, so the base used as a divisor is
        // not zero after the first show.
        BaseFrameWidth = Rahmenbreite->value();
        Seitenbreite->setValue(s.GetPageColumns());
        Seitenhoehe->setValue(s.GetPageRows());
        MindestRandAbstand->setValue(Settings().Tafel.MindestRandAbstand);
    }
    m_unit = Masseinheit->currentIndex() < 0 ? UnitMm : Masseinheit->currentIndex();
    Gesamtbreite->SetValue(ConvertLength(s.GetChartWidthMm(), UnitMm, m_unit));
    Gesamthoehe->SetValue(ConvertLength(s.GetChartHeightMm(), UnitMm, m_unit));
    // With no match the search returns the number of formats, which is just the index of the
    // custom entry.
    Formatwahl->setCurrentIndex(
        FindPaperFormat(whole(Gesamtbreite->GetValue()), whole(Gesamthoehe->GetValue()), m_unit));
    OK->setFocus();
    m_showing = false;
}

// Works out how many pages the chart needs at the new frame width. The scale is relative to the
// laid-out chart: with a base of 50, a width of 40 gives 0.8. Before the first show there is no
// base and nothing happens.
void TFormatForm::RahmenbreiteChange()
{
    if (BaseFrameWidth <= 0)
        return;
    const TChartState &s = chartState();
    const float scale = float(Rahmenbreite->value()) / float(BaseFrameWidth);
    const int margin = MindestRandAbstand->value();
    // The page handlers set the frame width themselves; without the blockers they would replace
    // the width that has just been entered.
    const QSignalBlocker a(Seitenbreite), b(Seitenhoehe);
    Seitenbreite->setValue(s.GetPageColumnsFor(sameOrientation(), margin, scale));
    Seitenhoehe->setValue(s.GetPageRowsFor(sameOrientation(), margin, scale));
}

// Takes the number of pages across as given and finds the frame width that fills them. Pages
// overlap, so n pages give n extents less n - 1 overlaps: three fallback pages are 3600 - 120 =
// 3480 pixels, or 3480 * 10 / 60 = 580 mm.
void TFormatForm::SeitenbreiteChange()
{
    const TChartState &s = chartState();
    const int o = overlap();
    const int n = Seitenbreite->value();
    const int width = pageExtent(true) * n - o * (n - 1);
    SetTotalSizeMm(int(width * 10.0 / o + 0.5), -1);
    // The margins do not grow with the frames, so both are taken off before scaling. The result is
    // cut, not rounded up, so that the chart does not exceed the pages. A changed value runs
    // RahmenbreiteChange, which resets both page counts.
    if (s.ChartWidth > 0)
        Rahmenbreite->setValue(int(double(BaseFrameWidth) *
                                   (width - 2 * s.MmToPixelsX(MindestRandAbstand->value())) / s.ChartWidth));
    // Read only now, because setting the frame width above may have changed the number of pages
    // down.
    const int d = Seitenhoehe->value();
    SetTotalSizeMm(-1, int((pageExtent(false) * d - o * (d - 1)) * 10.0 / o + 0.5));
}

// The same calculation as SeitenbreiteChange with the pages down as the given number. The width in
// pages is read last, after the new frame width has had its effect on it.
void TFormatForm::SeitenhoeheChange()
{
    const TChartState &s = chartState();
    const int o = overlap();
    const int n = Seitenhoehe->value();
    const int height = pageExtent(false) * n - o * (n - 1);
    SetTotalSizeMm(-1, int(height * 10.0 / o + 0.5));
    if (s.ChartHeight > 0)
        Rahmenbreite->setValue(
            int(double(BaseFrameWidth) * (height - 2 * s.MmToPixelsY(MindestRandAbstand->value())) /
                s.ChartHeight));
    const int a = Seitenbreite->value();
    SetTotalSizeMm(int((pageExtent(true) * a - o * (a - 1)) * 10.0 / o + 0.5), -1);
}

void TFormatForm::SetTotalSizeMm(int widthMm, int heightMm)
{
    auto set = [this](TRealSpinEdit *field, int mm) {
        if (mm < 0)
            return;
        const double value = ConvertLength(mm, UnitMm, m_unit);
        // Compared to four decimals, so that tiny floating-point differences do not count. Only a
        // real change of size moves the format list to the custom entry; an equal size keeps the
        // named format.
        if (std::lround(field->GetValue() * 10000) != std::lround(value * 10000)) {
            field->SetValue(value);
            Formatwahl->setCurrentIndex(Formatwahl->count() - 1);
        }
    };
    set(Gesamtbreite, widthMm);
    set(Gesamthoehe, heightMm);
}

// Fills the total size from the chosen format. The custom entry has no size of its own, so it
// leaves the fields as they are.
void TFormatForm::FormatwahlChange(bool chosenByUser)
{
    const int index = Formatwahl->currentIndex();
    if (index < 0 || index >= PaperFormats().size())
        return;
    const TPaperFormat &paper = PaperFormats()[index];
    const TChartState &s = chartState();
    // The paper is turned to suit the chart, whatever order its sides have in the list: for a
    // chart wider than high, A4 becomes 297 wide and 210 high.
    const bool wide = s.MetafileWidth > s.MetafileHeight;
    const double large = std::max(paper.width, paper.height), small = std::min(paper.width, paper.height);
    Gesamtbreite->SetValue(ConvertLength(wide ? large : small, paper.unit, m_unit));
    Gesamthoehe->SetValue(ConvertLength(wide ? small : large, paper.unit, m_unit));
    if (chosenByUser)
        FitFrameWidthToTotalSize();
}

void TFormatForm::MasseinheitChange()
{
    const int unit = Masseinheit->currentIndex();
    if (unit < 0 || unit == m_unit)
        return;
    // Both fields must be converted while m_unit still names the old unit, and m_unit follows
    // last. 210 mm becomes 21 cm.
    Gesamtbreite->SetValue(ConvertLength(Gesamtbreite->GetValue(), m_unit, unit));
    Gesamthoehe->SetValue(ConvertLength(Gesamthoehe->GetValue(), m_unit, unit));
    m_unit = unit;
}

void TFormatForm::TotalSizeEdited()
{
    // A typed size is no longer a named format, so the list moves to the custom entry before the
    // frame width is fitted.
    Formatwahl->setCurrentIndex(Formatwahl->count() - 1);
    FitFrameWidthToTotalSize();
}

void TFormatForm::MindestRandAbstandChange()
{
    // Reacts only while the user is in the field, so a margin set by the program starts no
    // recalculation.
    if (m_showing || !MindestRandAbstand->hasFocus())
        return;
    // The tab in front decides what stays fixed: on the size tab the total size stays and the
    // frame width gives way, on the pages tab the frame width stays and the page counts follow.
    if (TntPageControl1->currentWidget() == TntTabSheetGroesse)
        FitFrameWidthToTotalSize();
    else
        RahmenbreiteChange();
}

void TFormatForm::FitFrameWidthToTotalSize()
{
    const TChartState &s = chartState();
    const int margin = MindestRandAbstand->value();
    const int inner = s.MmToPixelsX(whole(totalMm(Gesamtbreite))) - 2 * s.MmToPixelsX(margin);
    const int innerHeight = s.MmToPixelsY(whole(totalMm(Gesamthoehe))) - 2 * s.MmToPixelsY(margin);
    // Leaves before the divisions below when a margin uses up the paper or no chart has been laid
    // out.
    if (inner <= 0 || innerHeight <= 0 || s.ChartWidth <= 0 || s.ChartHeight <= 0 || BaseFrameWidth <= 0)
        return;
    // The tighter direction decides, so the chart fits in both. With a base of 50, a chart of 4000
    // x 3000 and 2000 x 2000 inside the margins, the ratios are 2 and 1.5, and the width becomes
    // 25.
    const double ex = double(s.ChartWidth) / inner, ey = double(s.ChartHeight) / innerHeight;
    const int width = whole(BaseFrameWidth / std::max(ex, ey) + 0.5);
    Rahmenbreite->setValue(std::clamp(width, 1, 9999));
}

// On the size tab this only fits the frame width. On the pages tab it tries both orientations,
// keeps the one needing fewer pages or, at equal numbers, the one allowing wider frames, and then
// widens or narrows the frames to fill those pages.
void TFormatForm::OptimierungClick()
{
    if (TntPageControl1->currentWidget() == TntTabSheetGroesse) {
        FitFrameWidthToTotalSize();
        return;
    }
    auto fit = [this](int across, int down) {
        {
            // A spin box sends no signal for an unchanged value. Stepping to a neighbouring value
            // in silence makes the next setValue a change, so SeitenbreiteChange runs even when
            // the count stays the same.
            const QSignalBlocker block(Seitenbreite);
            Seitenbreite->setValue(across + 1);
        }
        Seitenbreite->setValue(across);
        // Filling the width may have altered the pages down. The wanted number is then put back
        // silently and the frame width is fitted to the height instead.
        if (Seitenhoehe->value() != down) {
            {
                const QSignalBlocker block(Seitenhoehe);
                Seitenhoehe->setValue(down);
            }
            SeitenhoeheChange();
        }
    };
    if (BaseFrameWidth > 0) {
        const int a0 = Seitenbreite->value(), d0 = Seitenhoehe->value(), f0 = Rahmenbreite->value();
        fit(a0, d0);
        const int f1 = Rahmenbreite->value();
        {
            // The trial fit changed the frame width. The starting one is put back without a
            // signal, as the other orientation has to be measured at the same width.
            const QSignalBlocker block(Rahmenbreite);
            Rahmenbreite->setValue(f0);
        }
        const float scale = float(f0) / float(BaseFrameWidth);
        const int margin = MindestRandAbstand->value();
        const int a1 = chartState().GetPageColumnsFor(!sameOrientation(), margin, scale);
        const int d1 = chartState().GetPageRowsFor(!sameOrientation(), margin, scale);
        QRadioButton *first = Hochformat->isChecked() ? Hochformat : Querformat;
        QRadioButton *other = first == Hochformat ? Querformat : Hochformat;
        // Two by two pages win over three by two outright. Three by two against two by three is a
        // tie at six, and the first orientation returns if its frames came out wider.
        if (a1 * d1 <= a0 * d0) {
            other->setChecked(true);
            fit(a1, d1);
            if (a1 * d1 == a0 * d0 && Rahmenbreite->value() < f1) {
                first->setChecked(true);
                const QSignalBlocker a(Seitenbreite), d(Seitenhoehe);
                Seitenbreite->setValue(a0);
                Seitenhoehe->setValue(d0);
            }
        }
        // setChecked does not run the click handler that redraws the picture, so it is redrawn
        // here.
        showOrientation();
    }
    // The trials leave fields from different stages, so the fit is run once more for the
    // orientation finally chosen.
    fit(Seitenbreite->value(), Seitenhoehe->value());
}

// Hands the choices over before accept() closes the dialog. The total size is requested in pixels
// only when the size tab is in front; otherwise both values are set to 0, which also clears a size
// requested earlier.
void TFormatForm::OKClick()
{
    SetProgramPrinterLandscape(!Hochformat->isChecked());
    ChartDialog().RahmenBreite->setValue(Rahmenbreite->value());
    Settings().Tafel.MindestRandAbstand = MindestRandAbstand->value();
    TChartState &s = ChartDialog().State;
    const bool bySize = TntPageControl1->currentWidget() == TntTabSheetGroesse;
    s.RequestedTotalWidth = bySize ? s.MmToPixelsX(whole(totalMm(Gesamtbreite))) : 0;
    s.RequestedTotalHeight = bySize ? s.MmToPixelsY(whole(totalMm(Gesamthoehe))) : 0;
    accept();
}
