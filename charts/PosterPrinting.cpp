/*
 * Cuts a chart recording into overlapping printer pages and prints them. The grid is worked out
 * once from the chart size, the page size and the resolution; the sheet list then puts its pages
 * into printing order, and the page drawing plays the recording shifted to each sheet's place
 * before adding the guide lines. The print command ties these together after the printer and the
 * print dialog have been settled. Page, column and row numbers count from 1 throughout, and pages
 * are numbered row by row, so a neighbour's number follows from the column count alone.
 */
#include "charts/PosterPrinting.h"

#include "charts/TafelDruckForm.h"
#include "foundation/WaitCursor.h"
#include "foundation/ui/CanvasUtils.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/LangDateContext.h"
#include "mainwindow/FileDialogRows.h"
#include "platform/MetafileIndex.h"
#include "platform/MetafilePlayer.h"
#include "platform/ReferenceDevice.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterSelectForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

namespace
{
constexpr double kPosterPrintingInchPerMm = 0.0393700787;
constexpr int kLabelHeight = 45;

// Divides with rounding up: the first page covers its full size and each further one adds page
// less overlap. With extent 2500, page 1000 and overlap 100 the step is 900 and the cover 2400,
// giving 2 and a remainder, so 3 pages. An overlap as large as the page would leave no step to
// divide by and yields 1.
int pagesFor(int extent, int page, int overlap)
{
    const int step = page - overlap;
    if (step <= 0 || extent <= page)
        return 1;
    const int cover = extent - overlap;
    return cover / step + (cover % step > 0 ? 1 : 0);
}

QString posterPrintingLabel(const char *key, int page, int other, const QString &dateText)
{
    // The own page number stands on both sides of the neighbour's. Upper-casing comes last, so it
    // changes the date text as well.
    const QString self = FormatLangTextInt("ThisIsPagex", page);
    return (self + u' ' + FormatLangTextInt(key, other) + u' ' + self + dateText).toUpper();
}
} // namespace

TPosterGrid TPosterGrid::For(int width, int height, int pageWidth, int pageHeight, int dpiX)
{
    TPosterGrid grid;
    grid.pageWidth = pageWidth;
    grid.pageHeight = pageHeight;
    // Ten millimetres in pixels, rounded to the nearest: 300 dpi gives 118.11, so 118.
    grid.overlap = int(dpiX * 10 * kPosterPrintingInchPerMm + 0.5);
    grid.width = width;
    grid.height = height;
    grid.across = pagesFor(width, pageWidth, grid.overlap);
    grid.down = pagesFor(height, pageHeight, grid.overlap);
    return grid;
}

QPoint TPosterGrid::ChartOrigin(int column, int row) const
{
    // Half of what the grid covers beyond the chart goes to the left. Three pages of 1000 with
    // overlap 100 cover 2800, so a chart 2500 wide starts at 150 on column 1, at -750 on column 2
    // and at -1650 on column 3.
    const int x = ((pageWidth - overlap) * across + overlap - width) / 2;
    const int y = ((pageHeight - overlap) * down + overlap - height) / 2;
    return QPoint(x - (column - 1) * (pageWidth - overlap), y - (row - 1) * (pageHeight - overlap));
}

QList<TPosterSheet> PosterSheets(const TPosterGrid &grid, int first, int last, int copies, bool collate)
{
    QList<TPosterSheet> sheets;
    // One of the two loops carries the copies and the other runs once. Two copies of pages 1 to 3
    // come out as 1 2 3 1 2 3 when collated and as 1 1 2 2 3 3 otherwise.
    const int outer = collate ? copies : 1;
    const int inner = collate ? 1 : copies;
    for (int j = 0; j < outer; ++j)
        for (int row = 1; row <= grid.down; ++row)
            for (int column = 1; column <= grid.across; ++column) {
                const int page = (row - 1) * grid.across + column;
                if (page >= first && page <= last)
                    for (int k = 0; k < inner; ++k)
                        sheets.append({page, column, row});
            }
    return sheets;
}

void DrawPosterPage(QPainter &painter, const TMetafile &chart, const TPosterGrid &grid,
                    const TPosterSheet &sheet, const QString &dateText, const TMetafileIndex *index)
{
    const int pw = grid.pageWidth, ph = grid.pageHeight;
    painter.save();
    // The clip makes the player skip every record that lies off this page.
    painter.setClipRect(QRect(0, 0, pw, ph));
    PlayMetafileAt(painter, chart, grid.ChartOrigin(sheet.column, sheet.row), index);
    painter.restore();

    // The guide lines lie a little less than half the overlap in from the edge. With overlap 118
    // the glue line is at 53, while the left neighbour, cut 53.6 before its right edge, ends at
    // about 64 on this page and so hides the glue line.
    const double f = grid.overlap * 5.0 / 11.0;
    const int near = int(f), far = int(pw - f), farY = int(ph - f);
    QPen pen(QColor(0xC0, 0xC0, 0xC0), 2, Qt::SolidLine);
    painter.save();
    painter.setPen(pen);
    const int p = sheet.page;
    if (sheet.column != 1) {
        painter.drawLine(near, 0, near, ph);
        TextOutRotated(painter, int(f - 4), near, 270, kLabelHeight, posterPrintingLabel("GluePagex", p, p - 1, dateText));
    }
    if (sheet.row != 1) {
        painter.drawLine(0, near, pw, near);
        TextOutRotated(painter, far, int(f - 4), 180, kLabelHeight,
                       posterPrintingLabel("GluePagex", p, p - grid.across, dateText));
    }
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    if (sheet.column != grid.across) {
        painter.drawLine(far, 0, far, ph);
        TextOutRotated(painter, int(pw - f + 4), farY, 90, kLabelHeight,
                       posterPrintingLabel("CutHere", p, p + 1, dateText));
    }
    if (sheet.row != grid.down) {
        painter.drawLine(0, farY, pw, farY);
        TextOutRotated(painter, near, int(ph - f + 4), 0, kLabelHeight,
                       posterPrintingLabel("CutHere", p, p + grid.across, dateText));
    }
    painter.restore();
}

void PrintChartPoster()
{
    if (!TPrinterSelectForm::EnsurePrinter())
        return;
    const TTafelDruckForm &chart = ChartDialog();
    const TReferenceDevice &device = GetReferenceDevice();
    const QSize page = device.printableSize();
    const TPosterGrid grid = TPosterGrid::For(chart.State.MetafileWidth, chart.State.MetafileHeight,
                                              page.width(), page.height(), device.dpiX);
    TPrintDialogForm &dialog = PrintDialogForm();
    dialog.Prepare(grid.PageCount(), false);
    {
        // Presets the last page without the spin box's change signal reaching the dialog's
        // handlers.
        const QSignalBlocker blocker(dialog.PrintTo);
        dialog.PrintTo->setValue(grid.PageCount());
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool all = dialog.PrintAll->isChecked();
    const int first = all ? 1 : dialog.PrintFrom->value();
    const int last = all ? grid.PageCount() : dialog.PrintTo->value();
    const int copies = std::max(1, dialog.PrintCopies->value());
    QPrinter &printer = GetProgramPrinter();
    if (ProgramPrinterIsPdf()) {
        if (!ShowFileDialog(QApplication::activeWindow(), FileDialogSavePages, QString(), QString()))
            return;
        printer.setOutputFileName(FileDialogState().chosenFileName);
    }
    const QList<TPosterSheet> sheets =
        PosterSheets(grid, first, last, copies, dialog.PrintCollate->isChecked());
    TWaitCursor wait;
    TProgressRun progress(GetLangText("PrintingTafel"), copies * grid.PageCount());
    const QString dateText = QStringLiteral("  [") + ShownMomentText(QDateTime::currentDateTime(), true) + u']';
    const int savedCopies = printer.copyCount();
    // The sheet list already holds the copies, so the printer must not multiply them again. The
    // former count is put back on both ways out below.
    printer.setCopyCount(1);
    printer.setDocName(chart.State.ChartTitle);
    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setCopyCount(savedCopies);
        return;
    }
    const TMetafileIndex index(chart.ChartMetafile);
    int printed = 0;
    for (const TPosterSheet &sheet : sheets) {
        progress.Step(printed);
        // Beginning the painter opens the first page, so a new one is requested from the second
        // sheet on.
        if (printed++ > 0 && !printer.newPage())
            break;
        DrawPosterPage(painter, chart.ChartMetafile, grid, sheet, dateText, &index);
    }
    painter.end();
    printer.setCopyCount(savedCopies);
}
