// Printing the page printer's pages to a PDF file: copies collated and not, a page range, and
// Cancel in the progress dialog; pdftotext reads back which page each sheet shows.
#include "reports/PPPrnPrgDlg.h"
#include "reports/PagePrinter.h"

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{

// Prints one three-page document per test to a PDF in a temporary directory and judges the result
// from outside, by the footer number on each sheet. Set-up joins the page printer to the PDF
// printer and leaves a finished document, so the tests change only copies, collation and range
// before they call Print. PrintedFooters turns the file into a list of page numbers, in which a
// sheet that is doubled, left out or out of order shows as a different list. Every print goes to
// the same file name, so the footers have to be read before the next print.
class PagePrintingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setResolution(600);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
        // Format and resolution are set above, so the layout reference taken from the printer
        // already reflects them.
        printer.SetReference(TReferenceDevice::OfPrinter(pdf));
        printer.SetTargetPrinter(&pdf);
        printer.SetMarginTop(1);
        printer.SetMarginBottom(1);
        printer.SetFriendlyHeader("&cThe family");
        // This number is what PrintedFooters looks for, so its form must match the pattern there.
        printer.SetFriendlyFooter("&c- {$PAGE} -");
        printer.SetPageBorders(pbTop | pbBottom);
        printer.SetPageBorderOffset(0.1);
        printer.BeginDoc();
        printer.TableGrid = true;
        printer.SetTableFormat("<2|<4");
        for (int i = 0; i < 40; ++i)
            printer.WriteTableLine(
                QStringLiteral("Person %1|born somewhere far away in a village whose name is long").arg(i));
        printer.TableGrid = false;
        // One sentence is far shorter than a page, so the count cannot step over 3. The assertion
        // below catches a table that alone filled more than three pages, which the loop would not
        // notice.
        while (printer.GetPageCount() < 3)
            printer.WideWrite(QStringLiteral("A long paragraph of text that wraps over the lines. "));
        // End on page 3 exactly.
        ASSERT_EQ(printer.GetPageCount(), 3);
        printer.EndDoc();
    }

    /// The page numbers the footers of the printed file show, sheet by sheet.
    std::vector<int> PrintedFooters()
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf.outputFileName()});
        info.waitForFinished(20000);
        const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = infoText.indexOf(QLatin1String("Pages:"));
        // Skips the six characters of the label and reads the rest of that line; without the label
        // there are 0 sheets and the list stays empty.
        const int sheets = at < 0 ? 0 : infoText.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
        std::vector<int> footers;
        for (int sheet = 1; sheet <= sheets; ++sheet) {
            QProcess process;
            process.start(QStringLiteral("pdftotext"),
                          {QStringLiteral("-f"), QString::number(sheet), QStringLiteral("-l"),
                           QString::number(sheet), pdf.outputFileName(), QStringLiteral("-")});
            // Stopping early leaves the list short, so the comparison in the test fails instead of
            // passing on partial data.
            if (!process.waitForFinished(20000) || process.exitCode() != 0)
                break;
            const QString text = QString::fromUtf8(process.readAllStandardOutput());
            // A sheet without a recognised footer is kept as 0, so the positions in the list still
            // match the sheets.
            int found = 0;
            for (int page = 1; page <= 3; ++page)
                if (text.contains(QStringLiteral("- %1 -").arg(page)))
                    found = page;
            footers.push_back(found);
        }
        return footers;
    }

    QTemporaryDir dir;
    QPrinter pdf{QPrinter::HighResolution};
    TPagePrinter printer;
};

TEST_F(PagePrintingTest, CopiesCollatedAndUncollatedAndARange)
{
    struct Case {
        int copies;
        bool collate;
        int from, to;
        std::vector<int> sheets;
    } cases[] = {
        {2, true, 0, 0, {1, 2, 3, 1, 2, 3}},
        {2, false, 0, 0, {1, 1, 2, 2, 3, 3}},
        {1, true, 2, 3, {2, 3}},
        {1, true, 0, 9, {1, 2, 3}}, // beyond the last page: to the last page
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.copies << " copies, collate " << c.collate << ", " << c.from << " to " << c.to);
        printer.SetCopies(c.copies);
        printer.SetCollate(c.collate);
        // Both ends go back to 0 first, so that no bound of the previous case is in force while
        // the new ones are set.
        printer.SetPrintFromPage(0);
        printer.SetPrintToPage(0);
        printer.SetPrintFromPage(c.from);
        printer.SetPrintToPage(c.to);
        ASSERT_TRUE(printer.Print());
        EXPECT_EQ(PrintedFooters(), c.sheets);
        EXPECT_EQ(pdf.copyCount(), 1);
    }
}

TEST_F(PagePrintingTest, CancelAtTheSecondSheetSendsNoThird)
{
    // A count other than 1 shows at the end that Print leaves the device's own setting as it found
    // it, even after a cancel.
    pdf.setCopyCount(3);
    printer.SetCopies(1);
    // Cancel is clicked as soon as the progress dialog shows the first sheet.
    QObject watcher;
    bool clicked = false;
    // While no progress dialog is visible the poll queues itself again with a zero timer, so it
    // runs whenever Print lets events through; after the click it sets no new timer. The watcher
    // is the timers' context object: a timer still pending when it is destroyed is dropped.
    std::function<void()> poll = [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<TPPPrnPrgDlg *>(w); dialog && dialog->isVisible()) {
                dialog->btnCancel->click();
                clicked = true;
                return;
            }
        QTimer::singleShot(0, &watcher, poll);
    };
    QTimer::singleShot(0, &watcher, poll);
    EXPECT_FALSE(printer.Print());
    EXPECT_TRUE(clicked);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TPPPrnPrgDlg *>(w)) << "the progress dialog is gone";
    const std::vector<int> sheets = PrintedFooters();
    // The exact moment at which the click takes effect is left open, so fewer than two sheets pass
    // as well.
    EXPECT_LE(sheets.size(), 2u);
    EXPECT_EQ(std::count(sheets.begin(), sheets.end(), 3), 0);
    EXPECT_EQ(pdf.copyCount(), 3);
}

} // namespace
