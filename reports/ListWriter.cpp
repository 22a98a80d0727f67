// The list writer's operations over the shared writer state.
#include "reports/ListWriter.h"

#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "reports/ListFileFormats.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriterState.h"

namespace
{

// A word ends at one of these. The joining blank U+2063 is not among them, so the parts it
// connects stay on one line.
bool isBreakCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u':':
    case u'!':
    case u'?':
    case u'-':
    case u'/':
    case u' ':
    case u'\r':
    case u'\n':
        return true;
    default:
        return false;
    }
}

// These two formats wrap their lines and carry no bold marks; the others gather a whole paragraph
// in ListLine until it is flushed.
bool isPlainFormat()
{
    const int format = ListState().ListOutputFormat;
    return format == ListFormatText || format == ListFormatBirthday;
}

// Drops a line break at the end of a word; true when there was one.
bool chopLineBreak(QString &word)
{
    // LF is looked for first because it stands behind the CR: a word ending in CR LF loses both
    // and reports one break.
    bool chopped = false;
    if (word.endsWith(u'\n')) {
        word.chop(1);
        chopped = true;
    }
    if (word.endsWith(u'\r')) {
        word.chop(1);
        chopped = true;
    }
    return chopped;
}

// The file target: cuts the text into words and appends them to the pending line;
// only the text formats wrap.
void appendWords(const QString &text, QIODevice *file)
{
    TListWriterState &state = ListState();
    const bool plain = isPlainFormat();
    // Text left from earlier calls counts too, so several pieces written to one line share its
    // width.
    qsizetype used = state.ListLine.size();
    // With the defaults a continuation line has 75 - 2 = 73 characters for its text, as its indent
    // is not part of ListLine.
    qsizetype width = state.ListLineWidth - (state.ListContinuation && plain ? state.ListIndentWidth : 0);
    bool breakPending = false;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const bool breakBefore = breakPending;
        breakPending = false;
        qsizetype wordStart = pos;
        while (wordStart < n && text[wordStart] == u' ')
            ++wordStart;
        qsizetype wordEnd = wordStart;
        while (wordEnd < n && !isBreakCharacter(text[wordEnd]))
            ++wordEnd;
        // For "ab, cd" the words are "ab," and " cd". This step also keeps the loop moving when a
        // word is nothing but a break character.
        if (wordEnd < n && text[wordEnd] != u' ')
            ++wordEnd; // the break character stays with the word
        if (wordEnd > 0 && wordEnd < n && text[wordEnd - 1] == u'\r' && text[wordEnd] == u'\n')
            ++wordEnd; // CR LF stays together
        // Blanks before a word are kept as spacing, except at the start of a line, where they are
        // dropped.
        QString word = used == 0 ? text.mid(wordStart, wordEnd - wordStart) : text.mid(pos, wordEnd - pos);
        // Other formats leave line breaks inside ListLine and never flush in this loop.
        if (plain) {
            breakPending = chopLineBreak(word);
            // A word too long for the width stays whole on an empty line instead of forcing a
            // flush. A line break in the text flushes even an empty line, so blank lines survive.
            // With width 73 and 70 used, " Ulm," (5) makes 75 and moves to the next line.
            if ((breakBefore || used + word.size() > width) && (!state.ListLine.isEmpty() || breakBefore)) {
                FlushListLine(1, ListTargetFile, file, false);
                used = 0;
                width = state.ListLineWidth - 2;
                word = text.mid(wordStart, wordEnd - wordStart);
                // The word was cut from the text again to lose its leading blanks, so its line
                // break is back and must go once more; breakPending already remembers it.
                chopLineBreak(word);
            }
        }
        state.ListLine += word;
        used += word.size();
        pos = wordEnd;
    }
    // A break at the very end of the text has no next word to act on it, so the line is ended
    // here.
    if (breakPending)
        FlushListLine(1, ListTargetFile, file, false);
}

void trimTrailingBlanks(QString &line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == u' ')
        --end;
    line.truncate(end);
}

// The mode is passed on as the target: ListModePreview means the preview, other values take the
// file branch.
class TListWriterServicesImpl : public TListWriterServices
{
public:
    void WriteListText(const QString &text, int mode, QIODevice *output) override
    {
        ::WriteListText(text, mode, output);
    }
    void EndListParagraph(int count, int mode, QIODevice *output, bool alignFirstCell) override
    {
        FlushListLine(count, mode, output, alignFirstCell);
    }
    int PreviewTextWidth(const QString &text) override
    {
        // Without a page printer the width is 0, so callers need no check of their own.
        const TListPagePrinter *printer = GetListPagePrinter();
        return printer ? printer->TextWidth(text) : 0;
    }
    void SetPreviewPrintPosition(int x) override
    {
        if (TListPagePrinter *printer = GetListPagePrinter())
            printer->SetCurrentX(x);
    }
};

} // namespace

void WritePreviewMarked(const QString &text)
{
    TListPagePrinter *printer = GetListPagePrinter();
    if (!printer)
        return;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Codes other than these six, such as TAB or the raw marks, stay in the run and go to the
        // printer as text.
        if (c != 1 && c != 2 && c != 5 && c != 6 && c != 10 && c != 13)
            continue;
        // The run so far must be written before the style changes, or it would appear in the new
        // style. Two codes side by side leave no run to write.
        if (i > start)
            printer->WideWrite(text.mid(start, i - start));
        start = i + 1;
        switch (c) {
        case 1:
            printer->SetBold(true);
            break;
        case 2:
            printer->SetBold(false);
            break;
        case 5:
            printer->SetUnderline(true);
            break;
        case 6:
            printer->SetUnderline(false);
            break;
        case 10:
            // LF alone moves to a new line; CR is skipped, so CR LF moves down once.
            printer->NewLine();
            break;
        default:
            break; // CR
        }
    }
    if (start < n)
        printer->WideWrite(text.mid(start));
}

void WriteListText(const QString &text, int target, QIODevice *file)
{
    if (text.isEmpty())
        return;
    TListWriterState &state = ListState();
    if (target == ListTargetPreview) {
        // Text still pending from before goes out first, which keeps the order of the pieces.
        if (!state.ListLine.isEmpty()) {
            WritePreviewMarked(state.ListLine);
            state.ListLine.clear();
        }
        WritePreviewMarked(text);
        return;
    }
    appendWords(text, file);
}

void WriteListBold(const QString &text, int target, QIODevice *file)
{
    if (target == ListTargetPreview) {
        WritePreviewMarked(ListMark::BoldOn + text + ListMark::BoldOff);
        return;
    }
    if (isPlainFormat()) {
        // Marks would count as characters against the wrap width, so the plain formats get the
        // bare text.
        WriteListText(text, target, file);
        return;
    }
    TListWriterState &state = ListState();
    // The marks go straight into ListLine. The formats that get here do not flush while words are
    // appended, so both marks end up in the same line.
    state.ListLine += ListMark::BoldOn;
    WriteListText(text, target, file);
    state.ListLine += ListMark::BoldOff;
}

void FlushListLine(int lines, int target, QIODevice *file, bool alignFirstCell)
{
    TListWriterState &state = ListState();
    // A line of blanks alone becomes empty here and counts as no text below.
    trimTrailingBlanks(state.ListLine);
    const bool preview = target == ListTargetPreview;
    const bool hadText = !state.ListLine.isEmpty();
    if (!preview && hadText)
        WriteFormattedLine(file, state.ListLine, lines, alignFirstCell);
    TListPagePrinter *printer = preview ? GetListPagePrinter() : nullptr;
    if (preview) {
        for (int i = 0; printer && i < lines; ++i) {
            // Nothing is ended while the printer stands at the top of a page with no text beyond
            // the indent, so empty lines do not push down the start of a page.
            if (printer->CurrentY() > 0 || printer->CurrentX() > printer->GetIndent())
                printer->NewLine();
        }
    } else {
        // Called even without text, since an empty line still needs its ends; hadText was taken
        // before ListLine is cleared and tells the two cases apart.
        WriteFormattedLineEnds(file, lines, hadText);
    }
    state.ListLine.clear();
    // The next line counts as part of the same entry unless entries are flat, so a builder that
    // starts a new entry has to clear the flag after this call.
    state.ListContinuation = !state.ListFlatEntries;
    if (printer && state.ListFlatEntries)
        printer->SetCurrentX(0);
}

void EndListLine(int lines, int target, QIODevice *file)
{
    FlushListLine(lines, target, file, false);
}

void WriteListSeparator(int target, QIODevice *file)
{
    // ListLine is not flushed here; end the current line before separating.
    if (target == ListTargetPreview) {
        if (TListPagePrinter *printer = GetListPagePrinter())
            printer->NewPage();
        return;
    }
    WriteFormattedSeparator(file);
}

void WriteSubmitterBlock(int target, QIODevice *file)
{
    const TAllData *data = CurrentFamily().Database;
    const QString submitter = data ? data->GetSubmitterText() : QString();
    const QString today = ModelHooks().todayText(CurrentFamily().Dates);
    // Without a database the split still yields one empty line, so the block then consists of line
    // ends alone.
    for (QString line : submitter.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line.replace(QLatin1String("$DATUM"), today, Qt::CaseInsensitive);
        line.replace(QLatin1String("$DATE"), today, Qt::CaseInsensitive);
        // An empty address line writes nothing here, but its line end below still keeps the gap.
        WriteListText(line, target, file);
        EndListLine(1, target, file);
    }
    EndListLine(2, target, file);
}

void InstallListWriter()
{
    // Static, so that the pointer handed over stays valid after this function returns.
    static TListWriterServicesImpl services;
    SetListWriterServices(&services);
}
