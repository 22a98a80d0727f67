// The page printer's print run: page range, copies made here (collated or not), the progress
// dialog with Cancel, and the PDF file asked for when the program prints to its PDF-file printer.
#include "reports/PagePrinter.h"

#include "localisation/LangTexts.h"
#include "mainwindow/FileDialogRows.h"
#include "platform/MetafilePlayer.h"
#include "reports/PPPrnPrgDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>

namespace
{
// The PDF-file printer writes where the user says; false when the dialog was cancelled.
bool ChoosePdfFile(QWidget *owner, QPrinter &printer)
{
    // The printer is left untouched if the user cancels; otherwise the chosen name is read from
    // the shared dialog state.
    if (!ShowFileDialog(owner, FileDialogSavePages, QString(), QString()))
        return false;
    printer.setOutputFileName(FileDialogState().chosenFileName);
    return true;
}

/// The printer as the user knows it: its name, or the PDF file it writes.
QString printerName(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName();
    return printer.printerName();
}
} // namespace

// Returns true when the run completes or there are no pages, and false when the user cancels the
// file dialog or the printing. Printer failures leave as exceptions, after the same clean-up as
// the other ways out.
bool TPagePrinter::Print()
{
    if (m_documentOpen)
        EndDoc();
    if (GetPageCount() == 0)
        return true;
    const int count = GetPageCount();
    // Zero means no limit, and larger numbers are cut to the last page: with 10 pages, a range of
    // 0 to 25 prints 1 to 10.
    const int first = m_printFromPage == 0 ? 1 : std::min(m_printFromPage, count);
    const int last = m_printToPage == 0 ? count : std::min(m_printToPage, count);
    QPrinter &printer = TargetPrinter();
    // The file name is asked for only when no target printer was set and the program's own printer
    // writes PDF.
    if (!m_targetPrinter && ProgramPrinterIsPdf() && !ChoosePdfFile(this, printer))
        return false;
    const int savedCopies = printer.copyCount();
    // Copies are produced by the loops below. Leaving a count of 3 in the printer as well could
    // yield 9 copies instead of 3.
    printer.setCopyCount(1);
    m_printCancelled = false;
    printer.setDocName(GetTitle());
    bool result = true;
    QPainter painter;
    // Runs on each way out once printing has been set up. The painter is ended before the copy
    // count is restored, since that is done only when the printer is no longer active.
    auto finish = [&] {
        UpdateProgressDlg(QStringLiteral("<FINISH>"), 0, 0, 0);
        if (painter.isActive())
            painter.end();
        if (printer.printerState() != QPrinter::Active)
            printer.setCopyCount(savedCopies);
    };
    try {
        if (!painter.begin(&printer))
            throw EPagePrinter(FormatLangTextStr("PrinterNotStarted", printerName(printer)).toStdString());
        auto sheet = [&](int page, int copy) {
            // Both loop orders end with the last page of the last copy, so this one test finds the
            // final sheet for either.
            PrintSheet(painter, printer, page, first, last, page == last && copy == m_copies);
        };
        // For two pages and two copies, collated order is 1, 2, 1, 2 and the other order is 1, 1,
        // 2, 2.
        if (m_collate) {
            for (int copy = 1; copy <= m_copies; ++copy)
                for (int page = first; page <= last; ++page)
                    sheet(page, copy);
        } else {
            for (int page = first; page <= last; ++page)
                for (int copy = 1; copy <= m_copies; ++copy)
                    sheet(page, copy);
        }
        painter.end();
    } catch (const ECancelPrinting &) {
        result = false;
        // The abort has to come before finish, which ends the painter and with it the print job.
        // Without AbortOnCancel the job is closed normally with the sheets drawn so far.
        if (AbortOnCancel)
            printer.abort();
        finish();
        return result;
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

void TPagePrinter::PrintSheet(QPainter &painter, QPrinter &printer, int page, int first, int last,
                              bool lastSheet)
{
    // The loop blocks the event queue, so a click on Cancel can arrive only here, between sheets.
    if (ShowProgress && ShowCancel)
        QApplication::processEvents();
    if (m_printCancelled)
        throw ECancelPrinting();
    UpdateProgressDlg(ProgressMessage, page, first, last);
    // The page was recorded for the printer's resolution with its origin at the printable corner.
    PlayMetafileAt(painter, GetPages(page), QPointF(0, 0));
    // No page is started after the final sheet, which would otherwise leave a blank one at the
    // end.
    if (!lastSheet && !printer.newPage())
        throw EPagePrinter(GetLangText("PrinterNoNewPage").toStdString());
}

void TPagePrinter::UpdateProgressDlg(const QString &message, int page, int first, int last)
{
    if (!ShowProgress || message == QLatin1String("<FINISH>")) {
        if (m_progressDialog) {
            m_progressDialog->hide();
            delete m_progressDialog;
        }
        return;
    }
    if (!m_progressDialog) {
        m_progressDialog = new TPPPrnPrgDlg(QApplication::activeWindow());
        connect(m_progressDialog->btnCancel, &QPushButton::clicked, this, [this] { OnCancelPrinting(); });
        if (!ShowCancel) {
            m_progressDialog->btnCancel->setEnabled(false);
            m_progressDialog->btnCancel->hide();
        }
        m_progressDialog->ProgBar->setValue(0);
    }
    TPPPrnPrgDlg &dialog = *m_progressDialog;
    dialog.setWindowTitle(GetTitle());
    dialog.lblStatus->setText(message.isEmpty() ? QStringLiteral("Sending Pages To Printer") : message);
    // Counts sheets, not pages: 3 copies of pages 2 to 5 make 12. Each call moves the bar on by
    // one, so there must be one call per sheet.
    dialog.ProgBar->setMaximum(m_copies * (last - first + 1));
    dialog.ProgBar->setValue(dialog.ProgBar->value() + 1);
    dialog.lblPageNumber->setText(PrintProgressPageText(page, first, last, m_copies));
    if (!dialog.isVisible())
        dialog.show();
    // Paints at once, because the print loop does not return to the event loop between sheets.
    dialog.repaint();
}
