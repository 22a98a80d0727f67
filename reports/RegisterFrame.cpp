// The frame of the register lists.
#include "reports/RegisterFrame.h"

#include "foundation/CommonHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/ShownDates.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

// ApplyFrequencyOrder calls this again after rewriting the keys: a group of 12 gets 999987 and a
// group of 3 gets 999996, so the larger one sorts first.
void SortRegister(std::vector<TRegisterEntry> &entries)
{
    SortByCollation(entries, [](const TRegisterEntry &entry) { return entry.key; });
}

// A null person gives an empty text. An empty life summary is passed on as an empty string, so
// that no bare pair of brackets appears.
QString RegisterPersonText(const TPerson *person)
{
    if (!person)
        return QString();
    const QString summary = GetLifeSummaryText(person, false);
    return JoinWithBlank(person->GetNameTextSurnameFirst(false),
                         summary.isEmpty() ? QString() : u'[' + summary + u']');
}

// The event must not be null, as its place is read from it directly.
QString RegisterDateAndPlace(const TMyData *event)
{
    return JoinWithBlank(TextOrEllipsis(ShownDateAt(event, "DATE")),
                         TextOrEllipsis(event->GetValueAt("PLAC")));
}

// Static like HasEntries, so a register can make both checks before an output exists.
bool TRegisterOutput::HasPersons()
{
    if (CurrentFamily().PersonChainHead)
        return true;
    ShowNoFamilyAvailableMessage();
    return false;
}

bool TRegisterOutput::HasEntries(const std::vector<TRegisterEntry> &entries, QByteArrayView emptyKey)
{
    if (!entries.empty())
        return true;
    ShowAppMessageBox(GetLangText(emptyKey), MB_OK);
    return false;
}

bool TRegisterOutput::Open(QByteArrayView titleKey, bool titleInEveryFormat)
{
    // The list state is changed only after the output has opened; a cancelled list leaves it
    // untouched.
    if (!OpenListUnderTitle(m_output, m_target, JoinWithBlank(GetLangText(titleKey), GetListHeaderSuffix())))
        return false;
    TListWriterState &state = ListState();
    state.ListContinuation = true;
    state.ListFlatEntries = false;
    state.ListIndentWidth = 5;
    state.ListLine.clear();
    // HTML writes its own title with continuation on, other file formats write the plain title as
    // a flat entry. Both flags are then put back to the values set above, so the entries start
    // from the same state in either case.
    if (titleInEveryFormat && !Preview()) {
        // The religion list titles every format, the birthday file too.
        const bool html = state.ListOutputFormat == ListFormatHtml;
        state.ListContinuation = html;
        state.ListFlatEntries = !html;
        WriteListBold(html ? state.HtmlTitle : state.ListTitle, m_target, File());
        EndListLine(2, m_target, File());
        state.ListContinuation = true;
        state.ListFlatEntries = false;
    } else {
        WriteListTitleLine(m_target, File());
    }
    return true;
}

// The result is kept while the shared list state is reset, so the flat entries and the indent of 5
// do not leak into the next list even when writing failed.
bool TRegisterOutput::Close()
{
    const bool written = CloseListOutput(m_output);
    TListWriterState &state = ListState();
    state.ListFlatEntries = false;
    state.ListIndentWidth = 2;
    SetListPageBorders(false);
    return written;
}

bool TRegisterOutput::Preview() const
{
    return m_target == ListTargetPreview;
}

void TRegisterOutput::HeadingState()
{
    TListWriterState &state = ListState();
    // On the preview a heading only needs the position and indent back at the left edge, which a
    // previous entry may have moved to the value column. The flags below are for files; Close
    // clears the flat entries again.
    if (TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr) {
        printer->SetCurrentX(0);
        printer->SetIndent(0);
        return;
    }
    state.ListContinuation = state.ListOutputFormat == ListFormatHtml;
    state.ListFlatEntries = true;
}

void TRegisterOutput::BoldHeading(const QString &text, int lines)
{
    HeadingState();
    // The characters 1 and 2 around the text mark where bold begins and ends.
    WriteListText(QChar(1) + text + QChar(2), m_target, File());
    FlushListLine(lines, m_target, File(), true);
}

void TRegisterOutput::MoveTo(int x)
{
    if (TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr) {
        printer->SetCurrentX(x);
        printer->SetIndent(x);
    }
}

// Also 0 when the preview has no page printer, so callers need not test for one before measuring.
int TRegisterOutput::TextWidth(const QString &text) const
{
    TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr;
    return printer ? printer->TextWidth(text) : 0;
}

void TRegisterOutput::Line(const QString &text)
{
    WriteListText(text, m_target, File());
    FlushListLine(1, m_target, File(), true);
}

void TRegisterOutput::EndEntry()
{
    FlushListLine(1, m_target, File(), true);
}

void TRegisterOutput::SetLabels(QByteArrayView first, QByteArrayView second)
{
    TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr;
    if (!printer)
        return;
    const QString a = GetLangText(first);
    const QString b = GetLangText(second);
    const QString colon = QStringLiteral(": ");
    // Both columns follow from the wider label. If the labels measure 60 and 40, the colon with
    // its blank 10 and the string with four more blanks 30, the values start at 90 and both labels
    // at 90 - 70 = 20. The wider label with its colon thus ends exactly at the value column.
    m_valueX =
        std::max(printer->TextWidth(a), printer->TextWidth(b)) + printer->TextWidth(QStringLiteral("    : "));
    m_labelX = m_valueX - std::max(printer->TextWidth(a + colon), printer->TextWidth(b + colon));
}

// On the preview SetLabels has to run first; until then both columns are 0 and the value would be
// placed over its label.
void TRegisterOutput::Label(QByteArrayView key, const QString &value)
{
    if (TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr)
        printer->SetCurrentX(m_labelX);
    WriteListText(GetLangText(key) + QStringLiteral(": "), m_target, File());
    // The line is not ended here, so the first ValueLine that follows lands beside the label and
    // later ones below it.
    if (value.isEmpty()) {
        atValueColumn();
        return;
    }
    ValueLine(value);
}

void TRegisterOutput::ValueLine(const QString &value)
{
    atValueColumn();
    Line(value);
}

void TRegisterOutput::atValueColumn()
{
    // The indent is moved along with the position and stays there until HeadingState or MoveTo
    // sets another.
    if (TListPagePrinter *printer = Preview() ? GetListPagePrinter() : nullptr) {
        printer->SetCurrentX(m_valueX);
        printer->SetIndent(m_valueX);
    }
}
