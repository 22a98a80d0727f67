/*
 * Keeps one printer for the process and the measurements layouts take from it, both in a single
 * state made on first use. GetProgramPrinter creates the printer when it is first needed;
 * GetReferenceDevice reads resolution, paper and gutters from it and caches them. A new printer
 * name or a changed orientation drops that cache. A device set explicitly is held apart from the
 * cache and wins over it until reset.
 */
#include "platform/ReferenceDevice.h"

#include <QGuiApplication>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <memory>
#include <optional>

namespace
{

constexpr double kGutterInches = 0.25;

struct TPrinterState {
    QString chosenName;
    std::unique_ptr<QPrinter> printer;
    bool pdf = false;
    bool landscape = false;
    std::optional<TReferenceDevice> device;
    std::optional<TReferenceDevice> override;
};

TPrinterState &State()
{
    static TPrinterState state;
    return state;
}

// At 600 dpi this gives a page of 5100 x 6600 pixels with gutters of 150; at 96 dpi, 816 x 1056
// with gutters of 24.
TReferenceDevice LetterAt(int dpi)
{
    TReferenceDevice d;
    d.dpiX = d.dpiY = dpi;
    d.pageSize = QSize(qRound(8.5 * dpi), 11 * dpi);
    d.printableOffset = QPoint(qRound(kGutterInches * dpi), qRound(kGutterInches * dpi));
    return d;
}

// A null result tells GetProgramPrinter to build the PDF-file printer. A chosen name that is not
// installed falls through to the system default, then to the first printer listed.
QPrinterInfo ChosenPrinterInfo(const QString &chosen)
{
    // The built-in PDF-file printer chosen by name, unless an installed printer bears that name.
    if (chosen == BuiltInPdfPrinterName() && QPrinterInfo::printerInfo(chosen).isNull())
        return QPrinterInfo();
    if (!chosen.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(chosen);
        if (!info.isNull())
            return info;
    }
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    return info;
}

std::unique_ptr<QPrinter> PdfPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(600);
    printer->setPrinterName(QString());
    const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    const QMarginsF gutters(kGutterInches, kGutterInches, kGutterInches, kGutterInches);
    printer->setPageLayout(QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4),
                                       QPageLayout::Portrait, gutters, QPageLayout::Inch));
    // With full page off, the painter's origin lies at the margin corner instead of the paper's
    // corner.
    printer->setFullPage(false);
    return printer;
}

} // namespace

QSize TReferenceDevice::printableSize() const
{
    // The offset counts twice, as the far gutters are taken to equal the near ones: 5100 - 2 x 150
    // = 4800 pixels across.
    return QSize(pageSize.width() - 2 * printableOffset.x(), pageSize.height() - 2 * printableOffset.y());
}

TReferenceDevice TReferenceDevice::Fixed()
{
    return LetterAt(600);
}

TReferenceDevice TReferenceDevice::Screen()
{
    int dpi = 96;
    if (qGuiApp && QGuiApplication::primaryScreen())
        dpi = qMax(1, qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    return LetterAt(dpi);
}

TReferenceDevice TReferenceDevice::OfPrinter(const QPrinter &printer)
{
    const int dpi = printer.resolution();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    if (!printer.isValid() || dpi <= 0 || paper.width() < 1 || paper.height() < 1)
        return Screen();
    TReferenceDevice d;
    d.dpiX = d.dpiY = dpi;
    d.pageSize = paper.size().toSize();
    d.printableOffset = QPoint(qRound(page.left() - paper.left()), qRound(page.top() - paper.top()));
    return d;
}

// The result refers into the shared state, so it holds only until the device is next set, reset or
// dropped by a printer change.
const TReferenceDevice &GetReferenceDevice()
{
    TPrinterState &s = State();
    if (s.override)
        return *s.override;
    if (!s.device)
        s.device = TReferenceDevice::OfPrinter(GetProgramPrinter());
    return *s.device;
}

void SetReferenceDevice(const TReferenceDevice &device)
{
    State().override = device;
}

void ResetReferenceDevice()
{
    State().override.reset();
    State().device.reset();
}

QString BuiltInPdfPrinterName()
{
    return QStringLiteral("PDF");
}

QPrinter &GetProgramPrinter()
{
    TPrinterState &s = State();
    if (!s.printer) {
        const QPrinterInfo info = ChosenPrinterInfo(s.chosenName);
        s.pdf = info.isNull();
        if (s.pdf)
            s.printer = PdfPrinter();
        else
            s.printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (s.landscape)
            s.printer->setPageOrientation(QPageLayout::Landscape);
    }
    return *s.printer;
}

void SetProgramPrinterName(const QString &name)
{
    TPrinterState &s = State();
    // Naming the current printer again must not rebuild it, or settings made on it in place would
    // be lost.
    if (s.printer && name == s.chosenName)
        return;
    s.chosenName = name;
    s.printer.reset();
    s.device.reset();
}

void SetProgramPrinterLandscape(bool landscape)
{
    TPrinterState &s = State();
    s.landscape = landscape;
    // Without a printer there is no cached device to drop either, since GetReferenceDevice makes
    // the printer before it caches one.
    if (s.printer) {
        s.printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        s.device.reset();
    }
}

QString ProgramPrinterName()
{
    return State().chosenName;
}

void AdoptProgramPrinterSettings(const QString &name)
{
    // The printer object stays. With its name recorded, a later SetProgramPrinterName of the same
    // name leaves it alone.
    State().chosenName = name;
    State().device.reset();
}

bool ProgramPrinterIsPdf()
{
    // The flag is settled only when the printer is made, so that has to happen before it is read.
    GetProgramPrinter();
    return State().pdf;
}

bool ProgramPrintersAvailable()
{
    return GetProgramPrinter().isValid();
}
