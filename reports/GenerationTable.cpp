/*
 * Collects a table of six columns as texts, measures it for the preview and writes it to the
 * preview or a list file. A caller starts it with the header, adds the rows, then sets the marked
 * row, the hidden column and the row classes before the whole table is written. In the preview the
 * rows are placed, filled and ruled here, after the type has been made smaller where the page is
 * too narrow. In a file the cells go through the shared list writer state, whose output format
 * decides what stands between them. Text still pending in that writer has to be flushed before
 * bytes are put into the file directly, or the two would change places.
 */
#include "reports/GenerationTable.h"

#include "foundation/ColorUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/LangDateContext.h"
#include "reports/ListFileFormats.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListTextEncoding.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QDate>
#include <QLocale>

namespace
{

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

TListPagePrinter *previewPrinter(int target)
{
    return target == ListTargetPreview ? GetListPagePrinter() : nullptr;
}

QString winColourName(TWinColor colour)
{
    return QColor(WinRed(colour), WinGreen(colour), WinBlue(colour)).name(QColor::HexRgb).toUpper();
}

/// The HTML style attribute of a row (with its leading blank), empty for none.
QByteArray htmlRowStyle(const TGenerationTable &table, int row)
{
    // Indexed by the value of TGenerationRowClass, so the order must follow that enum. The pale
    // colours are the strong ones plus 48 in each channel, stopped at 255: 9B becomes CB, F8
    // becomes FF. A change to GenerationRowColour needs the same change here.
    static const char *const styles[] = {"background-color: #FEF5DA; font-weight: bold;",
                                         "background-color: #CBFEE4;",
                                         "background-color: #9BCEB4; font-weight: bold;",
                                         "background-color: #F8B8A5;", "background-color: #FFE8D5;"};
    QByteArray style;
    // A coloured table needs one rowClass entry for each row by now, since the index is not
    // checked. Without colours, bold type alone sets off the header and the marked row.
    if (table.coloured)
        style = styles[table.rowClass[std::size_t(row)]];
    else if (row == 0 || row == table.markedRow)
        style = "font-weight: bold;";
    return style.isEmpty() ? QByteArray() : " style=\"" + style + '"';
}

/// Writes out the pending text of a file without ending the line, keeping the
/// continuation flag as it was (a flush resets it).
void flushPending(QIODevice *file, bool continuation)
{
    TListWriterState &state = ListState();
    const bool old = state.ListContinuation;
    state.ListContinuation = continuation;
    EndListLine(0, ListTargetFile, file);
    state.ListContinuation = old;
}

void writeTableHead(const TGenerationTable &table, QIODevice *file)
{
    TListWriterState &state = ListState();
    flushPending(file, false);
    if (state.ListOutputFormat == ListFormatHtml) {
        // The text around the list stands in an HTML table of its own. It is closed here for the
        // ruled table, and writeTableFoot opens a new one for the text that follows.
        PutListBytes(file, "</table>\r\n<table border=1 cellspacing=0 cellpadding=0>\r\n");
    } else if (state.ListOutputFormat == ListFormatLatex) {
        // The title's paragraph group ends before the table, which stands on its own.
        if (state.LatexGroupOpen)
            PutListBytes(file, "}\r\n\r\n");
        state.LatexGroupOpen = false;
        // latexColumns comes without its closing brace, which is added here together with the
        // first rule.
        PutListBytes(file, table.latexColumns + "}\r\n\\hline\r\n");
    }
}

void writeTableFoot(QIODevice *file)
{
    flushPending(file, ListState().ListContinuation);
    if (ListState().ListOutputFormat == ListFormatHtml)
        PutListBytes(file, "</table>\r\n<table border=0>\r\n");
    else if (ListState().ListOutputFormat == ListFormatLatex)
        PutListBytes(file, "\\end{tabular}\r\n");
}

/// A cell of a list file after its text: the format's cell end.
void endFileCell(const TGenerationTable &table, int row, int column, QIODevice *file)
{
    TListWriterState &state = ListState();
    // Column 5 is never the hidden one in the lists that use this table, so the last cell is
    // reliably recognised and no separator trails the row.
    const bool last = column == 5;
    const QString &cell = table.rows[std::size_t(row)][std::size_t(column)];
    // The first cell keeps the continuation flag as the line before left it; the cells after it
    // are flushed as the start of nothing new, with the flag off.
    const bool continuation = column == 0 ? state.ListContinuation : false;
    switch (state.ListOutputFormat) {
    case ListFormatText:
        flushPending(file, continuation);
        if (!last)
            PutListBytes(file, "\t");
        break;
    case ListFormatLatex:
        flushPending(file, continuation);
        if (!last)
            PutListBytes(file, " & ");
        break;
    case ListFormatWordRtf:
    case ListFormatRtf:
        flushPending(file, continuation);
        if (!last)
            PutListBytes(file, "\\tab ");
        break;
    case ListFormatHtml: {
        const QByteArray open = column == 0   ? "<tr" + htmlRowStyle(table, row) + "><td align=center>"
                                : column == 1 ? QByteArray("<td align=left>")
                                              : QByteArray("<td align=right>");
        // The cell is written straight from the table because writeRow does not pass HTML cells to
        // the list writer. This is also where the text is converted for HTML.
        PutListBytes(file, open + ConvertTextToHtml(cell) + "</td>");
        break;
    }
    default: {
        const bool old = state.ListContinuation;
        state.ListContinuation = continuation;
        // In the remaining formats the generation number ends its line, and the other cells are
        // flushed one after another on the next.
        EndListLine(column == 0 ? 1 : 0, ListTargetFile, file);
        state.ListContinuation = old;
        break;
    }
    }
}

/// The left edges of the visible columns and the table's width, in preview pixels.
std::array<int, 7> columnEdges(const TGenerationTable &table)
{
    std::array<int, 7> edges{};
    int x = 0;
    for (int c = 0; c < 6; ++c) {
        edges[std::size_t(c)] = x;
        // A hidden column takes no room and shares its edge with the next one. Each visible column
        // has one blank of padding on either side: a width of 50 with a blank of 4 takes 58.
        if (c != table.hiddenColumn)
            x += table.widths[std::size_t(c)] + 2 * table.blankWidth;
    }
    edges[6] = x;
    return edges;
}

void drawRowGrid(const TGenerationTable &table, TListPagePrinter &printer, int top, int height)
{
    const std::array<int, 7> edges = columnEdges(table);
    const int width = edges[6];
    // The line below a row is drawn at the same height as the top line of the next when the rows
    // are one and a half lines apart, so the rows join into one grid.
    printer.DrawLine({0, top}, {width, top});
    for (int c = 0; c < 6; ++c)
        if (c != table.hiddenColumn)
            printer.DrawLine({edges[std::size_t(c)], top}, {edges[std::size_t(c)], top + height});
    printer.DrawLine({width, top}, {width, top + height});
    printer.DrawLine({0, top + height}, {width, top + height});
}

/// Every column measured again in the printer's font (the header and the marked row in bold).
void measureAll(TGenerationTable &table, TListPagePrinter &printer)
{
    // MeasureGenerationRow can only widen a column, so the widths must go back to 0 or a smaller
    // font would have no effect.
    table.widths = {};
    table.blankWidth = printer.TextWidth(QStringLiteral(" "));
    for (int row = 0; row < int(table.rows.size()); ++row)
        MeasureGenerationRow(table, row, row == 0 || row == table.markedRow, ListTargetPreview);
}

/// A table wider than the page is set in smaller type until it fits (down to 5 points less);
/// the number of points it was made smaller, which the caller gives back after the table.
int fitToPage(TGenerationTable &table, TListPagePrinter &printer)
{
    constexpr int kMostSmaller = 5;
    const int room = printer.PrintableRect().width();
    // Without a usable page width the type and the widths measured so far are left as they are.
    if (room <= 0)
        return 0;
    measureAll(table, printer);
    int smaller = 0;
    // Each step changes the font and then measures everything anew, since text widths do not
    // shrink in exact proportion to the points.
    while (columnEdges(table)[6] > room && smaller < kMostSmaller) {
        printer.ChangeFontSize(-1);
        ++smaller;
        measureAll(table, printer);
    }
    // Still too wide: the names column (a long start person's name) gives up the rest; its
    // longer texts end in "..." when written.
    const int excess = columnEdges(table)[6] - room;
    // The names column keeps at least the width of eight blanks, even if the table then stays
    // wider than the page.
    if (excess > 0)
        table.widths[1] = std::max(table.widths[1] - excess, 8 * table.blankWidth);
    return smaller;
}

/// The cell's text shortened with "..." to the width (the text itself when it fits).
QString fittedCell(const QString &cell, int width, const TListPagePrinter &printer)
{
    if (printer.TextWidth(cell) <= width)
        return cell;
    const QString dots = QStringLiteral("...");
    QString text = cell;
    // Characters go from the end one by one until the rest fits together with the dots. If nothing
    // fits, the dots alone remain.
    while (!text.isEmpty() && printer.TextWidth(text + dots) > width)
        text.chop(1);
    return text.trimmed() + dots;
}

void writeRow(const TGenerationTable &table, int row, int target, QIODevice *file)
{
    TListPagePrinter *printer = previewPrinter(target);
    const bool html = target == ListTargetFile && ListState().ListOutputFormat == ListFormatHtml;
    // A font height of 20 gives a row of 30, starting 3 above the text line, so the text sits
    // inside the box and not on its upper rule.
    const int height = printer ? printer->FontHeight() * 3 / 2 : 0;
    const int top = printer ? printer->CurrentY() - height / 8 : 0;
    // The background has to be filled before the text, which it would otherwise cover.
    if (printer && table.coloured)
        printer->FillRect(QRect(0, top, columnEdges(table)[6], height),
                          QColor(GenerationRowColour(table.rowClass[std::size_t(row)])));
    // Bold goes on before the cells are fitted and aligned, so their widths agree with those taken
    // in measureAll.
    const bool bold = row == 0 || row == table.markedRow;
    if (printer && bold)
        printer->SetBold(true);
    int x = table.blankWidth;
    for (int c = 0; c < 6; ++c) {
        if (c == table.hiddenColumn)
            continue;
        const int width = table.widths[std::size_t(c)];
        const QString cell = printer ? fittedCell(table.rows[std::size_t(row)][std::size_t(c)], width, *printer)
                                     : table.rows[std::size_t(row)][std::size_t(c)];
        if (printer) {
            const int tw = printer->TextWidth(cell);
            // x is the left edge of the text area inside the padding. The generation is centred,
            // the name starts at the left, and the figures end at the right so that their digits
            // line up.
            printer->SetCurrentX(c == 0 ? x + (width - tw) / 2 : c == 1 ? x : x + width - tw);
        }
        if (!html)
            WriteListText(cell, target, file);
        x += width + 2 * table.blankWidth;
        if (target == ListTargetFile)
            endFileCell(table, row, c, file);
    }
    if (printer) {
        if (bold)
            printer->SetBold(false);
        // The grid uses the top taken at the start of the row and is drawn before EndListLine
        // moves on to the next one.
        drawRowGrid(table, *printer, top, height);
    }
    if (html) {
        PutListBytes(file, "</tr>" + kCrLf);
    } else if (target == ListTargetFile && ListState().ListOutputFormat == ListFormatLatex) {
        // The text line is ended first, so that the rule follows the finished row and not its last
        // cell.
        EndListLine(1, target, file);
        PutListBytes(file, "\\hline" + kCrLf);
    } else {
        EndListLine(1, target, file);
    }
}

} // namespace

QString GenerationRowColour(TGenerationRowClass rowClass)
{
    // The pale colours are the strong ones brightened, as the preview has always made them.
    switch (rowClass) {
    case RowHeader:
        return QStringLiteral("#FEF5DA");
    case RowPaleGreen:
        return winColourName(ShiftColorBrightness(WinRGB(0x9B, 0xCE, 0xB4), 48));
    case RowGreen:
        return QStringLiteral("#9BCEB4");
    case RowSalmon:
        return QStringLiteral("#F8B8A5");
    case RowPaleOrange:
        return winColourName(ShiftColorBrightness(WinRGB(0xF8, 0xB8, 0xA5), 48));
    }
    // Reached just for a value outside the enum; white leaves such a row without a visible fill.
    return QStringLiteral("#FFFFFF");
}

void TGenerationTable::AddRow(const TRow &row, int target)
{
    rows.push_back(row);
    // Measured in normal type, because the marked row is not known while rows are being added. The
    // caller measures that row again in bold.
    MeasureGenerationRow(*this, int(rows.size()) - 1, false, target);
}

void WriteTableListTitle(int target, QIODevice *file)
{
    TListWriterState &state = ListState();
    // The preview gets an empty line here and no title text, and the next output starts at the
    // left edge.
    if (target == ListTargetPreview) {
        WriteListText(QStringLiteral(" "), target, file);
        EndListLine(1, target, file);
        if (TListPagePrinter *printer = GetListPagePrinter())
            printer->SetCurrentX(0);
        return;
    }
    if (state.ListOutputFormat == ListFormatBirthday)
        return;
    if (state.ListOutputFormat == ListFormatHtml) {
        WriteListBold(state.HtmlTitle, target, file);
        EndListLine(2, target, file);
        return;
    }
    WriteListBold(state.ListTitle, target, file);
    EndListLine(1, target, file);
    WriteListText(QStringLiteral(" "), target, file);
    EndListLine(1, target, file);
}

void StartGenerationTable(TGenerationTable &table, const TGenerationTable::TRow &header, int target)
{
    // The blank is measured in the current font and serves as cell padding. Outside the preview
    // nothing is measured, and the widths have no part in the output.
    if (TListPagePrinter *printer = previewPrinter(target))
        table.blankWidth = printer->TextWidth(QStringLiteral(" "));
    table.rows.push_back(header);
    MeasureGenerationRow(table, 0, true, target);
}

void MeasureGenerationRow(TGenerationTable &table, int rowIndex, bool bold, int target)
{
    TListPagePrinter *printer = previewPrinter(target);
    // Makes the call harmless for file targets and for a marked row of -1.
    if (!printer || rowIndex < 0 || rowIndex >= int(table.rows.size()))
        return;
    // The former state is put back rather than bold simply switched off, so measuring can take
    // place in the middle of bold output.
    const bool wasBold = printer->IsBold();
    if (bold)
        printer->SetBold(true);
    const TGenerationTable::TRow &row = table.rows[std::size_t(rowIndex)];
    for (std::size_t c = 0; c < row.size(); ++c)
        table.widths[c] = std::max(table.widths[c], printer->TextWidth(row[c]));
    if (bold)
        printer->SetBold(wasBold);
}

void WriteGenerationTable(const TGenerationTable &measured, int target, QIODevice *file)
{
    // Fitting changes the widths and the blank, so it works on a copy and the caller's table stays
    // as it was measured.
    TGenerationTable table = measured;
    TListPagePrinter *printer = previewPrinter(target);
    const int smaller = printer ? fitToPage(table, *printer) : 0;
    if (printer)
        printer->SetLineSpacing(3); // one and a half lines: room for the ruled rows
    if (target == ListTargetFile)
        writeTableHead(table, file);
    for (int row = 0; row < int(table.rows.size()); ++row)
        writeRow(table, row, target, file);
    if (target == ListTargetFile)
        writeTableFoot(file);
    // `smaller` can exceed 0 only with a printer, so the pointer is valid here. The font size is
    // given back, while the line spacing is left for the caller to restore.
    if (smaller > 0)
        printer->ChangeFontSize(smaller);
}

void WriteTableDateLine(int target, QIODevice *file)
{
    // Ends the line below the table first, which sets the date line apart from the last row.
    FlushListLine(1, target, file, true);
    WriteListText(GetLangText("Stand") + QStringLiteral(": ") +
                      ShownDayText(QDate::currentDate()),
                  target, file);
    FlushListLine(1, target, file, true);
}
