// The page printer's table lines (columns from a format, cells wrapping inside them, grid
// lines), header and footer with their fields, the ampersand form of both, and the start of
// every page with its border lines.
#include "reports/PagePrinter.h"

#include "foundation/DateFormat.h"
#include "localisation/LangDateContext.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QSaveFile>
#include <QTime>

#include <cmath>

namespace
{
QByteArray GeneralNumber(double value)
{
    // Up to 15 significant digits with a decimal point whatever the locale, and without trailing
    // zeros: 2.50 becomes 2.5.
    return QByteArray::number(value, 'g', 15).trimmed();
}

char AlignmentChar(TAlignment alignment)
{
    return alignment == taRightJustify ? '>' : alignment == taCenter ? '^' : '<';
}

QString ShortDateToday()
{
    return ShownDayText(QDate::currentDate());
}

QString LongTimeNow()
{
    return ShownTimeText(QTime::currentTime(), true);
}

// One line of the pen width a device of this resolution draws border and grid lines with.
int LinePenWidth(int dpi)
{
    // Whole steps of 300 dpi count: 600 dpi gives 4 and 300 gives 2, while anything below 300
    // gives 0, which DrawLine treats as a hairline.
    return dpi / 300 * 2;
}

void DrawLine(QPainter &painter, int width, QPoint from, QPoint to)
{
    QPen pen = painter.pen();
    pen.setWidth(width);
    // A cosmetic pen keeps zero width at one device pixel under any scaling.
    pen.setCosmetic(width == 0);
    painter.setPen(pen);
    painter.drawLine(from, to);
}
} // namespace

// Splits a column token into alignment and width, so >2.5 gives right alignment and 2.5. Without
// an alignment character the caller's alignment is left alone, so it must be set beforehand. The
// token itself may be filled in.
void TPagePrinter::ParseFormatToken(QByteArray &token, TAlignment &alignment, double &width) const
{
    // An empty token or a bare alignment character gets the default column width.
    if (token.isEmpty())
        token = '<' + GeneralNumber(m_defaultColWidth);
    else if (token == "<" || token == ">" || token == "^")
        token += GeneralNumber(m_defaultColWidth);
    const char first = token.at(0);
    QByteArray number = token;
    if (first == '<' || first == '>' || first == '^') {
        alignment = first == '>' ? taRightJustify : first == '^' ? taCenter : taLeftJustify;
        number = token.mid(1);
    }
    bool ok = false;
    // A decimal comma is accepted as well as a point; text that is not a number gives the default
    // width.
    width = number.trimmed().replace(',', '.').toDouble(&ok);
    if (!ok)
        width = m_defaultColWidth;
}

// Rewrites each column in one normal form, with an explicit alignment character and width. An
// empty format stays empty instead of becoming one default column.
QByteArray TPagePrinter::ValidateFormatString(const QByteArray &format, bool convert) const
{
    if (format.isEmpty())
        return {};
    QByteArrayList columns;
    for (QByteArray token : format.split(TokenSeparator)) {
        TAlignment alignment = taLeftJustify;
        double width = 0;
        ParseFormatToken(token, alignment, width);
        // The current unit is taken as the one to convert to, so it must be changed before this
        // call: 2 inches become 50.8 when the unit is now millimetres.
        if (convert)
            width = m_measureUnit == muMillimeters ? width * 25.4 : width / 25.4;
        columns.append(AlignmentChar(alignment) + GeneralNumber(width));
    }
    return columns.join(TokenSeparator);
}

QString TPagePrinter::ExpandLogicalFields(const QString &text) const
{
    QString result = text;
    result.replace(QLatin1String("{$LINE}"), QString::number(m_lineNumber));
    // Added in 64 bits, so a large offset cannot overflow.
    result.replace(QLatin1String("{$PAGE}"), QString::number(qint64(m_pageNumber) + m_pageOffset));
    if (result.contains(QLatin1String("{$DATE}")))
        result.replace(QLatin1String("{$DATE}"), ShortDateToday());
    if (result.contains(QLatin1String("{$TIME}")))
        result.replace(QLatin1String("{$TIME}"), LongTimeNow());
    // The title is put in last, so field marks inside the title itself remain plain text.
    if (result.contains(QLatin1String("{$TITLE}")))
        result.replace(QLatin1String("{$TITLE}"), GetTitle());
    return result;
}

// Turns the format into columns, then writes rows until no cell has text left. Each row runs from
// left to right, and wrapped text goes back into its cell for the next row. CurrentX serves as the
// left edge of the current column throughout.
void TPagePrinter::WriteTableLine(const QString &text)
{
    const QStringList tokens = WideTokenizeString(QString::fromLatin1(m_tableFormat), QChar(TokenSeparator));
    QStringList cells = WideTokenizeString(text, QChar(TokenSeparator));
    struct TColumn {
        TAlignment alignment = taLeftJustify;
        int width = 0;
        bool grid = false;
    };
    std::vector<TColumn> columns;
    for (const QString &token : tokens) {
        QByteArray t = token.toLatin1();
        TColumn column;
        double width = 0;
        ParseFormatToken(t, column.alignment, width);
        // The sign of a width is a switch: -2 gives a column 2 units wide without grid lines.
        column.width = MeasureUnitsToPixelsH(std::abs(width));
        column.grid = TableGrid && width >= 0;
        columns.push_back(column);
    }
    // Space between text and column edge, 12 pixels at 600 dpi. The integer division makes it 0
    // below 300 dpi.
    const int pad = Reference().dpiX / 300 * 6;
    bool topLine = TableGrid;
    bool moreRows = true;
    while (moreRows) {
        moreRows = false;
        CurrentX = StartingLeft();
        for (size_t i = 0; i < columns.size(); ++i) {
            const TColumn &column = columns[i];
            // A line may have fewer cells than columns; the missing ones are written empty so the
            // grid stays complete. Cells beyond the last column are ignored.
            const bool hasCell = int(i) < cells.size();
            QString s = hasCell ? cells[int(i)] : QString();
            // Fields are replaced before splitting or clipping, so that the real text is measured
            // against the column width.
            if (s.contains(QLatin1String("{$")))
                s = ExpandLogicalFields(s);
            if (WordWrap) {
                QString line;
                // The part that fits goes to line and the remainder stays in s. One column with a
                // remainder is enough to cause another row, in which finished columns are blank.
                WideSplitLine(line, s, column.width);
                if (hasCell)
                    cells[int(i)] = s;
                moreRows = moreRows || !s.isEmpty();
                s = line;
            } else {
                s = WideGetClippedLine(s, column.width);
            }
            const int w = WideTextWidth(s);
            // Offset of the text within its column: a width of 200 in a column of 600 gives 400
            // for right alignment and 200 for centred.
            int d = column.alignment == taRightJustify ? column.width - w
                    : column.alignment == taCenter     ? (column.width - w) / 2
                                                       : 0;
            // Padding is applied only if the text leaves more room than that, and never to centred
            // text. In the right-aligned example with a pad of 12, the offset 400 becomes 388.
            if (w < column.width - pad)
                d += column.alignment == taLeftJustify ? pad : column.alignment == taRightJustify ? -pad : 0;
            // A text file has no positions, so the gaps left and right of the text are turned into
            // whole numbers of blanks.
            if (m_printToFile) {
                const int blank = BlankWidth();
                WriteToFile(QString(std::max(0, d / blank), u' ') + s +
                            QString(std::max(0, (column.width - d - w) / blank), u' '));
            } else {
                WideTextOut(CurrentX + d, StartingTop() + CurrentY, s);
            }
            if (column.grid)
                WriteTableGrid(column.width, topLine, false);
            // Moves on by the column's width whatever the text's width, which keeps the columns
            // aligned between rows.
            CurrentX += column.width;
        }
        // The top line belongs to the first row only; wrapped rows below continue the side lines.
        topLine = false;
        // There is no line feed after the last row yet, so the bottom grid line below can still
        // use its position.
        if (moreRows)
            NewLine();
    }
    // Which row is the last is known only after the loop, so the bottom lines need this second
    // pass over the columns.
    if (TableGrid) {
        CurrentX = StartingLeft();
        for (const TColumn &column : columns) {
            if (column.grid)
                WriteTableGrid(column.width, false, true);
            CurrentX += column.width;
        }
    }
    // A painted header or footer is placed by its own y position and needs no line feed; in a file
    // it still has to end its line.
    if (!m_inHeaderFooter || m_printToFile)
        NewLine();
}

void TPagePrinter::WriteTableGrid(int width, bool top, bool bottom)
{
    // Grid lines exist only on a painted page.
    if (m_printToFile || !m_painter)
        return;
    const int e = m_externalLeading;
    // The row's top edge is raised above the text by a share of the external leading that follows
    // the line spacing. A leading of 8 gives 4 for half, 8 for single, 9 for an eighth more, 12
    // for one and a half and 16 for double.
    int lift = e;
    switch (m_lineSpacing) {
    case lsHalfSpace:
        lift = e / 2;
        break;
    case lsSingleSpace:
        lift = e;
        break;
    case lsSingleAndAnEights:
        lift = int(std::lround(e * 1.125));
        break;
    case lsSingleAndAHalf:
        lift = int(std::lround(e * 1.5));
        break;
    case lsDoubleSpace:
        lift = 2 * e;
        break;
    }
    const int x = CurrentX;
    const int y = StartingTop() + CurrentY - lift;
    const int h = m_lineHeight;
    // A horizontal line's thickness extends vertically, so it uses the vertical resolution; the
    // vertical lines below use the horizontal one.
    const int across = LinePenWidth(Reference().dpiY);
    if (top)
        DrawLine(*m_painter, across, {x, y}, {x + width, y});
    if (bottom)
        DrawLine(*m_painter, across, {x, y + h}, {x + width, y + h});
    const int down = LinePenWidth(Reference().dpiX);
    DrawLine(*m_painter, down, {x, y}, {x, y + h});
    DrawLine(*m_painter, down, {x + width, y}, {x + width, y + h});
}

void TPagePrinter::SetFriendlyHeader(const QByteArray &text)
{
    m_friendlyHeader = text;
    ExpandFriendlyFormat(text, true);
}

void TPagePrinter::SetFriendlyFooter(const QByteArray &text)
{
    m_friendlyFooter = text;
    ExpandFriendlyFormat(text, false);
}

// Translates ampersand codes into a cell text and a column format in one pass. For &lLeft&rPage &p
// the cells are Left and Page {$PAGE}, with one left-aligned and one right-aligned column. Both
// results are stored for the header or the footer, ready for WriteTableLine.
void TPagePrinter::ExpandFriendlyFormat(const QByteArray &input, bool header)
{
    const QString text = QString::fromUtf8(input);
    QString collected;
    QByteArray columns;
    bool armed = false;
    // An empty value becomes a blank, so the text is not empty and a following alignment code
    // still adds its separator.
    auto appendField = [&collected](const QString &value) {
        collected += value.isEmpty() ? QStringLiteral(" ") : value;
    };
    for (const QChar c : text) {
        if (!armed) {
            if (c == u'&')
                armed = true;
            else
                collected += c;
            continue;
        }
        armed = false;
        const char code = c.toLatin1();
        if (code == 'l' || code == 'c' || code == 'r') {
            if (!collected.isEmpty()) {
                // Text ahead of the first alignment code gets a left-aligned column of its own, so
                // cells and columns stay equal in number.
                if (columns.isEmpty())
                    columns += '<';
                collected += QChar(TokenSeparator);
            }
            columns += code == 'l' ? '<' : code == 'c' ? '^' : '>';
            continue;
        }
        switch (code) {
        case '&':
            collected += u'&';
            break;
        case 'D':
            // Dates, times and file names are fixed at this moment, unlike the title and page
            // number.
            appendField(ShownLongDayText(QDate::currentDate()));
            break;
        case 'd':
            appendField(ShortDateToday());
            break;
        case 'T':
            appendField(LongTimeNow());
            break;
        case 't':
            appendField(ShownTimeText(QTime::currentTime()));
            break;
        case 'F':
            appendField(m_fileName);
            break;
        case 'f':
            appendField(QFileInfo(m_fileName).fileName());
            break;
        case 'i':
            // Title and page stay as fields, because ExpandLogicalFields fills them in when the
            // line is written and the page number differs from page to page.
            collected += QLatin1String("{$TITLE}");
            break;
        case 'p':
            collected += QLatin1String("{$PAGE}");
            break;
        default:
            // An unknown code is replaced by one blank. An ampersand at the very end of the input
            // has no code after it and is dropped.
            collected += u' ';
            break;
        }
    }
    if (columns.isEmpty())
        columns += '<';
    // The columns share the printable width equally: 7.5 across two columns gives 3.75 each. The
    // width is the one in force now, so the format does not follow a later change of margins.
    const QByteArray width = QByteArray::number(GetPrintableWidth() / columns.size(), 'f', 2).trimmed();
    QByteArrayList tokens;
    for (const char alignment : columns)
        tokens.append(alignment + width);
    const QByteArray format = tokens.join(TokenSeparator);
    if (header) {
        m_header = collected;
        SetHeaderFormat(format);
    } else {
        m_footer = collected;
        SetFooterFormat(format);
    }
}

// Changes the font, table format and position without putting them back; DoNewPageProcessing saves
// and restores them around the call.
void TPagePrinter::WriteHeaderOrFooter(const QString &text, const QByteArray &format, const QFont &font,
                                       bool header)
{
    m_font = font;
    // Comes before the position is worked out, because that is measured in line heights.
    FontChanged();
    // CurrentY counts from the top of the print area, so a header lies at a negative value. With a
    // line height of 100 and no border offset, one line starts at -140, and each line break in the
    // text raises it by another 100. The footer starts 30 below the print area.
    if (header)
        CurrentY = -MeasureUnitsToPixelsV(m_pageBorderOffset) -
                   int(std::trunc((text.count(u'\n') + 1.4) * m_lineHeight + 0.5));
    else
        CurrentY = MeasureUnitsToPixelsV(m_pageBorderOffset) + PixelPrintHeight() +
                   int(std::trunc(0.3 * m_lineHeight));
    m_tableFormat = format;
    WriteTableLine(text);
}

void TPagePrinter::DoNewPageProcessing()
{
    // Only the first page starts at zero; on later pages the horizontal position carries over from
    // the page before.
    if (m_pageNumber == 1)
        CurrentX = 0;
    CurrentY = 0;
    m_lineNumber = 0;
    // The handler runs before the state is saved, so a font, format or position it sets stays in
    // force for the page's text.
    if (OnNewPage)
        OnNewPage();
    const int savedX = CurrentX, savedY = CurrentY, savedLine = m_lineNumber;
    const QByteArray savedFormat = m_tableFormat;
    const bool savedGrid = TableGrid;
    const QFont savedFont = m_font;
    const bool savedAutoHeader = m_autoHeaderFont, savedAutoFooter = m_autoFooterFont;
    // The header and footer are written as table lines too, and must not take over the grid of the
    // page's own table.
    TableGrid = false;
    m_autoHeaderFont = m_autoFooterFont = false;
    m_inHeaderFooter = true;
    // Shared by the normal and the failing path, so an exception in a header or footer does not
    // leave its font or format in the body text.
    auto restore = [&] {
        m_inHeaderFooter = false;
        m_tableFormat = savedFormat;
        TableGrid = savedGrid;
        m_font = savedFont;
        FontChanged();
        // The two flags return only after FontChanged, so restoring the body font also happens
        // with them off.
        m_autoHeaderFont = savedAutoHeader;
        m_autoFooterFont = savedAutoFooter;
        CurrentX = savedX;
        CurrentY = savedY;
        m_lineNumber = savedLine;
    };
    try {
        if (!m_header.isEmpty())
            WriteHeaderOrFooter(m_header, m_headerFormat, m_headerFont, true);
        if (!m_footer.isEmpty())
            WriteHeaderOrFooter(m_footer, m_footerFormat, m_footerFont, false);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    // On the first page the new-line handler runs once the body state is back, and the text then
    // starts at the indent.
    if (m_pageNumber == 1) {
        if (OnNewLine)
            OnNewLine();
        CurrentX = m_indent;
    }
    DrawPageBorders();
}

void TPagePrinter::DrawPageBorders()
{
    // Borders need a painted page and at least one selected side.
    if (m_printToFile || !m_painter || m_pageBorders == 0)
        return;
    const int left = StartingLeft(), top = StartingTop();
    const int right = left + PixelPrintWidth(), bottom = top + PixelPrintHeight();
    const int b = MeasureUnitsToPixelsV(m_pageBorderOffset);
    const int across = LinePenWidth(Reference().dpiY);
    // The lines lie outside the print area by the border offset and are lengthened by it at both
    // ends, so adjoining sides meet at the corners. With 60 pixels of offset, the top line runs
    // from 60 left of the area to 60 right of it, 60 above its top.
    if (m_pageBorders & pbTop)
        DrawLine(*m_painter, across, {left - b, top - b}, {right + b, top - b});
    if (m_pageBorders & pbBottom)
        DrawLine(*m_painter, across, {left - b, bottom + b}, {right + b, bottom + b});
    // The offset is converted again with the horizontal resolution for the left and right lines.
    const int d = MeasureUnitsToPixelsH(m_pageBorderOffset);
    const int down = LinePenWidth(Reference().dpiX);
    if (m_pageBorders & pbLeft)
        DrawLine(*m_painter, down, {left - d, top - d}, {left - d, bottom + d});
    if (m_pageBorders & pbRight)
        DrawLine(*m_painter, down, {right + d, top - d}, {right + d, bottom + d});
}
