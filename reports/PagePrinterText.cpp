// The page printer's text cursor: writing at the cursor and whole lines, the line advance with
// its page break, word wrapping and clipping, and the same in the text-file mode.
#include "reports/PagePrinter.h"

#include "platform/EmfPaintEngine.h"
#include "platform/FontAdvances.h"

#include <QPainter>
#include <QSaveFile>

#include <cmath>

namespace
{
bool IsBlankOrControl(QChar c)
{
    return c.unicode() < 33;
}

bool HasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// The room left right of the cursor: signed, never below 0, so a split always makes progress.
int Room(int width, int used)
{
    return int(std::clamp<qint64>(qint64(width) - used, 0, std::numeric_limits<int>::max()));
}

// The text up to its first line break.
QString BeforeFirstBreak(const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == u'\n' || text[i] == u'\r')
            return text.left(i);
    return text;
}
} // namespace

QString ExpandTabsAsSpaces(const QString &text, int tabSize)
{
    const int size = std::max(1, tabSize);
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            result.append(QString(size - result.size() % size, u' '));
        else
            result.append(c);
    }
    return result;
}

QString WideStripBackToWhiteSpace(const QString &text)
{
    for (int i = text.size() - 1; i >= 0; --i)
        if (IsBlankOrControl(text[i]))
            return text.left(i + 1);
    return text;
}

QStringList WideTokenizeString(const QString &text, QChar separator)
{
    return text.split(separator);
}

double TPagePrinter::CharAdvance(QChar c) const
{
    // Surrogates and combining marks join their neighbours: such text is measured whole.
    return m_advances ? m_advances->Advance(c) : -1;
}

int TPagePrinter::WideTextWidth(const QString &text) const
{
    // Widths add up character by character (no kerning), as printer text extents do.
    double sum = 0;
    for (const QChar c : text) {
        const double advance = CharAdvance(c);
        if (advance < 0)
            return int(std::ceil(Metrics().horizontalAdvance(text)));
        sum += advance;
    }
    return int(std::ceil(sum - 1e-6));
}

int TPagePrinter::WideTextHeight() const
{
    return int(std::ceil(Metrics().height()));
}

int TPagePrinter::BlankWidth() const
{
    return std::max(1, WideTextWidth(QStringLiteral(" ")));
}

void TPagePrinter::WideTextOut(int x, int y, const QString &text)
{
    if (!m_painter || !m_painter->isActive()) {
        m_textOutFailed = true;
        return;
    }
    m_textOutFailed = false;
    const QPointF baseline(x, y + Metrics().ascent());
    // Pages are recordings: the text goes straight into the record at the advances the
    // lines were measured with, without shaping it first.
    if (auto *engine = dynamic_cast<TEmfPaintEngine *>(m_painter->paintEngine())) {
        engine->syncState();
        engine->drawPlainText(baseline, text, m_painter->font());
        return;
    }
    m_painter->drawText(baseline, text);
}

void TPagePrinter::WriteToFile(const QString &text)
{
    if (m_outputFile && m_outputFile->write(text.toUtf8()) < 0)
        throw EPagePrinter("Unable to write " + m_fileName.toStdString());
}

void TPagePrinter::PageBreakTest()
{
    if (!m_printToFile && qint64(CurrentY) + m_lineHeight >= PixelPrintHeight())
        NewPage();
}

void TPagePrinter::WideWrite(const QString &input)
{
    const QString text = input.contains(u'\t') ? ExpandTabsAsSpaces(input, TabSize) : input;
    const int w = WideTextWidth(text);
    const bool tooWide = qint64(w) > qint64(PixelPrintWidth()) - CurrentX;
    if (text.size() >= 2 && (tooWide || HasLineBreak(text))) {
        if (WordWrap) {
            WideSplitLineAndPrint(text, true);
            return;
        }
        // Without wrapping: the part that fits, up to a line break; one character at least.
        const QString clipped = BeforeFirstBreak(WideGetClippedLine(text, Room(PixelPrintWidth(), CurrentX)));
        if (clipped.size() < text.size()) {
            WideWrite(clipped);
            return;
        }
    }
    PageBreakTest();
    if (m_printToFile)
        WriteToFile(text);
    else
        WideTextOut(StartingLeft() + CurrentX, StartingTop() + CurrentY, text);
    CurrentX += w;
}

void TPagePrinter::WideWriteLine(const QString &input)
{
    const QString text = input.contains(u'\t') ? ExpandTabsAsSpaces(input, TabSize) : input;
    const int w = WideTextWidth(text);
    if (text.size() >= 2 && (w > PixelPrintWidth() || HasLineBreak(text))) {
        CurrentX = m_indent;
        if (WordWrap) {
            WideSplitLineAndPrint(text, true);
            NewLine();
            return;
        }
        const QString clipped = BeforeFirstBreak(WideGetClippedLine(text, PixelPrintWidth()));
        if (clipped.size() < text.size()) {
            WideWriteLine(clipped);
            return;
        }
    }
    switch (Alignment) {
    case taRightJustify:
        CurrentX = PixelPrintWidth() - w;
        break;
    case taCenter:
        CurrentX = (PixelPrintWidth() - w) / 2;
        break;
    case taLeftJustify:
        CurrentX = m_indent;
        break;
    }
    PageBreakTest();
    if (m_printToFile)
        WriteToFile(QString(std::max(0, CurrentX / BlankWidth()), u' ') + text); // NewLine ends the line
    else
        WideTextOut(StartingLeft() + CurrentX, StartingTop() + CurrentY, text);
    NewLine();
}

void TPagePrinter::WriteLineAligned(TAlignment alignment, const QString &text)
{
    const TAlignment previous = Alignment;
    Alignment = alignment;
    try {
        WideWriteLine(text);
    } catch (...) {
        Alignment = previous;
        throw;
    }
    Alignment = previous;
}

void TPagePrinter::WriteLines(bool useTableFormat)
{
    const QStringList lines = m_lines;
    for (const QString &line : lines) {
        if (useTableFormat && !m_tableFormat.isEmpty())
            WriteTableLine(line);
        else
            WideWriteLine(line);
    }
}

int TPagePrinter::NewLine()
{
    CurrentX = 0;
    CurrentY += m_lineHeight;
    if (!m_printToFile && !m_inHeaderFooter && qint64(CurrentY) + m_lineHeight >= PixelPrintHeight()) {
        NewPage();
    } else {
        if (m_printToFile)
            WriteToFile(QStringLiteral("\r\n"));
        ++m_lineNumber;
    }
    CurrentX = m_indent;
    if (OnNewLine)
        OnNewLine();
    return m_lineNumber;
}

bool TPagePrinter::PrevLine()
{
    if (CurrentY < m_lineHeight || m_printToFile)
        return false;
    CurrentX = m_indent;
    CurrentY -= m_lineHeight;
    --m_lineNumber;
    return true;
}

void TPagePrinter::WideSplitLineAndPrint(const QString &text, bool writing)
{
    QString rest = text;
    bool movedDown = false;
    do {
        if (CurrentX > PixelPrintWidth())
            NewLine();
        // A word that does not fit the room left on a line that holds text already starts the
        // next line whole (once: what a new line writes by itself cannot push it on and on);
        // only a word longer than a whole line is cut.
        if (!movedDown && CurrentX > m_indent && FirstWordCut(rest, Room(PixelPrintWidth(), CurrentX))) {
            NewLine();
            movedDown = true;
            continue;
        }
        movedDown = false;
        QString line;
        WideSplitLine(line, rest, Room(PixelPrintWidth(), CurrentX));
        int blanks = 0;
        while (blanks < rest.size() && rest[blanks] == u' ')
            ++blanks;
        rest.remove(0, blanks);
        if (writing) {
            WideWrite(line);
            if (!rest.isEmpty())
                NewLine();
        } else {
            WideWriteLine(line);
        }
    } while (!rest.isEmpty());
}

bool TPagePrinter::FirstWordCut(const QString &text, int maxWidth) const
{
    const QString clipped = WideGetClippedLine(text, maxWidth);
    if (clipped.size() >= text.size() || IsBlankOrControl(text[clipped.size()]))
        return false;
    for (const QChar c : clipped)
        if (IsBlankOrControl(c))
            return false;
    return true;
}

void TPagePrinter::WideSplitLine(QString &line, QString &rest, int maxWidth) const
{
    line = WideGetClippedLine(rest, maxWidth);
    int breakLength = 0;
    const int lf = line.indexOf(u'\n');
    if (lf >= 0) {
        const bool crBefore = lf > 0 && line[lf - 1] == u'\r';
        line.truncate(crBefore ? lf - 1 : lf);
        breakLength = crBefore ? 2 : 1;
    } else if (const int cr = line.indexOf(u'\r'); cr >= 0) {
        const bool lfAfter = cr == line.size() - 1 && cr + 1 < rest.size() && rest[cr + 1] == u'\n';
        line.truncate(cr);
        breakLength = lfAfter ? 2 : 1;
    } else if (rest.size() > line.size() && !IsBlankOrControl(rest[line.size()])) {
        line = WideStripBackToWhiteSpace(line);
    }
    rest.remove(0, line.size() + breakLength);
}

QString TPagePrinter::WideGetClippedLine(const QString &text, int maxWidth) const
{
    if (WideTextWidth(text) <= maxWidth)
        return text;
    // Characters measured one by one: the longest prefix whose width fits, in one pass.
    double sum = 0;
    int fitting = 0;
    for (const QChar c : text) {
        const double advance = CharAdvance(c);
        if (advance < 0) {
            fitting = -1;
            break;
        }
        sum += advance;
        if (int(std::ceil(sum - 1e-6)) > maxWidth)
            break;
        ++fitting;
    }
    if (fitting >= 0)
        return text.left(std::max(1, fitting));
    // The longest prefix that fits, found by bisection; the first character at least.
    int low = 1, high = text.size();
    int best = 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int w = WideTextWidth(text.left(mid));
        if (w == maxWidth)
            return text.left(mid);
        if (w < maxWidth) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return text.left(best);
}
