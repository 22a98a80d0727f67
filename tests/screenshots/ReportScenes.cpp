// The page printer's preview at the whole page and at 1,600 %, the printer choice and the
// print progress dialog.
#include "Screenshots.h"

#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/FormTranslation.h"
#include "reports/PPPrnPrgDlg.h"
#include "reports/PagePrinter.h"
#include "reports/PrinterSelectForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

// Device, margins, header, footer and borders are set before BeginDoc; the content then follows up
// to EndDoc.
void WriteSamplePages(TPagePrinter &printer)
{
    printer.SetReference(TReferenceDevice::Fixed());
    printer.SetMarginLeft(0.75);
    printer.SetMarginRight(0.75);
    printer.SetMarginTop(1);
    printer.SetMarginBottom(1);
    printer.SetFriendlyHeader("&cAhnenliste von Johann Georg Müller");
    printer.SetFriendlyFooter("&c- {$PAGE} -");
    printer.SetPageBorders(pbTop | pbBottom);
    printer.SetPageBorderOffset(0.1);
    printer.BeginDoc();
    printer.TableGrid = true;
    // Two columns, 1.2 and 5.5 inches wide. Each table line is split at its "|", so "1." goes into
    // the first. With the left margin of 0.75 the second column starts at 1.95 inches, the spot
    // the enlarged preview scrolls to.
    printer.SetTableFormat("<1.2|<5.5");
    for (int i = 1; i <= 6; ++i)
        printer.WriteTableLine(
            QStringLiteral("%1.|Johann Georg Müller, geboren 12.05.1850 in Oberndorf am Neckar, "
                           "getauft 14.05.1850, gestorben 1921 in Stuttgart")
                .arg(i));
    printer.TableGrid = false;
    printer.NewLine();
    // The blank at the end of the text keeps the twelve repeated sentences apart.
    for (int i = 0; i < 12; ++i)
        printer.WideWrite(
            QStringLiteral("Ein langer Absatz, der über mehrere Zeilen umbricht und die Seite füllt. "));
    printer.EndDoc();
}

TEST(ReportScenes, PagePreviewPrinterChoiceAndProgress)
{
    TPagePrinter printer;
    WriteSamplePages(printer);
    printer.resize(700, 800);
    printer.show();
    // Lets the pending show and resize events arrive, so that ZoomToFit measures the window at its
    // final size.
    QApplication::processEvents();
    printer.ZoomToFit();
    shots::ExpectSnap(printer, QStringLiteral("preview-fit"));
    // The zoom comes before the scrolling because a scroll bar cuts a value down to its current
    // range.
    printer.SetZoomPercent(1600);
    // Where the table's second column starts, 1.95 inches from the left and 1 inch from the top.
    printer.horizontalScrollBar()->setValue(2900);
    printer.verticalScrollBar()->setValue(1450);
    shots::ExpectSnap(printer, QStringLiteral("preview-1600"));

    // A copy of the whole directory, put back after the loop, so later tests do not see the
    // made-up printer.
    const TPrinterDirectory saved = PrinterDirectory();
    // One fixed name makes the list the same on every machine, even one without a printer, and
    // gives index 0 below something to select.
    PrinterDirectory().installed = [] { return QStringList{QStringLiteral("HP LaserJet 4250 (Büro)")}; };
    for (const QString &lang : shots::Languages()) {
        LoadLangConstants(lang);
        TPrinterSelectForm choice;
        TranslateFormWith(TLangFilePair(lang), &choice);
        choice.FormShow();
        choice.PrinterChoice->setCurrentIndex(0);
        shots::ExpectSnap(choice, QStringLiteral("printer-choice-") + lang);
    }
    ClearLangConstants();
    PrinterDirectory() = saved;

    TPPPrnPrgDlg progress;
    progress.setWindowTitle(QStringLiteral("Ahnenliste"));
    progress.lblStatus->setText(QStringLiteral("Sending Pages To Printer"));
    progress.lblPageNumber->setText(PrintProgressPageText(2, 1, 3, 2));
    // With a maximum of 6, the value 2 fills a third of the bar.
    progress.ProgBar->setMaximum(6);
    progress.ProgBar->setValue(2);
    shots::ExpectSnap(progress, QStringLiteral("print-progress"));
}

} // namespace
