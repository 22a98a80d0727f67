/*
 * Connects the chosen printer and the list preview's page printer to the main window.
 * InstallPrinterCommands has to run first: it loads the stored printer name and orientation,
 * registers the set-up command and hands out functions that reach PreviewPagePrinter.
 * RunPrinterSetup checks for a printer, runs the replaceable dialog on the program's shared
 * QPrinter and, once confirmed, carries the result to the settings file, the program printer and
 * the settings in memory, which have to stay in step.
 */
#include "reports/PrinterCommands.h"

#include "foundation/IniValues.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsEnvironment.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/PrinterHook.h"
#include "mainwindow/WindowCommands.h"
#include "platform/ReferenceDevice.h"
#include "reports/ListPagePrinter.h"
#include "reports/PagePrinter.h"
#include "reports/PagePrinterListOutput.h"
#include "reports/PrinterSelectForm.h"

#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace
{
// With PDF output there is no system printer to pick, so only the page set-up is offered; any
// other printer gets the full print dialog.
bool QtPrinterSetupDialog(QPrinter &printer)
{
    if (ProgramPrinterIsPdf()) {
        QPageSetupDialog dialog(&printer, MainForm());
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, MainForm());
    dialog.setWindowTitle(GetLangText("PrinterSetup"));
    // Only printer, paper and orientation: no range, copies or file here.
    dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

// The caller gets a reference to the one stored function, so assigning to it changes the dialog
// for each later RunPrinterSetup.
std::function<bool(QPrinter &printer)> &PrinterSetupDialog()
{
    static std::function<bool(QPrinter &)> dialog = QtPrinterSetupDialog;
    return dialog;
}

bool RunPrinterSetup()
{
    // Both early returns come before the first write, so a cancelled dialog leaves the settings
    // file as it was.
    if (!TPrinterSelectForm::EnsurePrinter())
        return false;
    QPrinter &printer = GetProgramPrinter();
    if (!PrinterSetupDialog()(printer))
        return false;
    // PDF output is stored under the built-in printer's name, the same name ChoosablePrinters
    // lists, so that StoredPrinterChoice can find it again.
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    const QString name = pdf ? BuiltInPdfPrinterName() : printer.printerName();
    WriteIniString("Druck", "Drucker", name.toUtf8());
    AdoptProgramPrinterSettings(name);
    // Stored as 1 for landscape and 0 for portrait; InstallPrinterCommands treats any value but 1
    // as not landscape.
    const int landscape = printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
    SetProgramPrinterLandscape(landscape == 1);
    Settings().Druck.Ausrichtung = landscape;
    WriteIniInteger("Druck", "Ausrichtung", landscape);
    return true;
}

TPagePrinter &PreviewPagePrinter()
{
    // The main window owns the page printer. QPointer turns null when that window deletes it, so a
    // later call makes a new one instead of returning a dead object.
    static QPointer<TPagePrinter> printer;
    if (!printer) {
        printer = new TPagePrinter(MainForm());
        printer->setObjectName(QStringLiteral("_PrintPreview"));
        printer->hide();
        // The preview of the main window: the list font, quarter-inch margins, borders 0.1 inch
        // off, a plain background and the scroll position kept when zooming.
        QFont font(QStringLiteral("Courier New"));
        font.setPointSizeF(11.25);
        printer->SetFont(font);
        printer->SetGradientBackground(false);
        printer->SetMarginLeft(0.25);
        printer->SetMarginRight(0.25);
        printer->SetMarginTop(0.25);
        printer->SetMarginBottom(0.25);
        printer->SetPageBorderOffset(0.1);
        printer->ZoomLocation = zlDefault;
        printer->SetShowMargins(Settings().Druck.ShowMargins);
    }
    return *printer;
}

void InstallPrinterCommands()
{
    // The stored name is taken over unchecked here; whether that printer can still be used is
    // tested by EnsurePrinter.
    SetProgramPrinterName(QString::fromUtf8(ReadIniString("Druck", "Drucker", QByteArray())));
    SetProgramPrinterLandscape(ReadIniInteger("Druck", "Ausrichtung", 0) == 1);
    PrinterHooks().ensurePrinter = [] { return TPrinterSelectForm::EnsurePrinter(); };
    RegisterWindowCommand(QStringLiteral("Druckereinrichten1"),
                          {[](TMainForm &, QAction *) { RunPrinterSetup(); },
                           [](const TMainForm &) { return ProgramPrintersAvailable(); }});
    // Static because its address is handed on and has to stay valid after this function returns.
    static TPagePrinterListOutput listOutput([]() -> TPagePrinter & { return PreviewPagePrinter(); });
    SetListPagePrinter(&listOutput);
    // The options dialog and the settings save read and set the preview's margin display.
    auto showsMargins = [] { return PreviewPagePrinter().GetShowMargins(); };
    OptionenFormLinks().getShowMargins = showsMargins;
    OptionenFormLinks().setShowMargins = [](bool on) { PreviewPagePrinter().SetShowMargins(on); };
    SettingsLinks().listPreviewShowMargins = showsMargins;
}
