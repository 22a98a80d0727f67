// The research task list.
#include "reports/TaskList.h"

#include "foundation/GedcomDateDisplay.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonNodeAccess.h"
#include "model/SubtreeSearch.h"
#include "model/ValueTexts.h"
#include "reports/ListDruckForm.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonEntry.h"
#include "reports/RegisterFrame.h"

namespace
{

/// The task a _TODO line of a person stands for: the shared record it names, else itself;
/// null when it names a missing record.
TMyData *resolveTask(TMyData *line)
{
    // A line whose value is no reference holds the task's data itself. A reference is looked up
    // under the line's own tag, so callers must be ready for null.
    if (!line->ValueIsXref())
        return line;
    const TAllData *data = CurrentFamily().Database;
    return data ? data->FindRecord(line->GetTag(), line->GetValue()) : nullptr;
}

QString statusBox(int status)
{
    // A status outside 0 to 2 has no box; task() tests for the empty text.
    switch (status) {
    case 0:
        return QStringLiteral("[ ]");
    case 1:
        return QStringLiteral("[/]");
    case 2:
        return QStringLiteral("[X]");
    default:
        return QString();
    }
}

QString priorityText(int priority)
{
    // Up to 2 is high, 3 to 6 middle, from 7 low. The callers' default of 5 therefore reads as
    // middle.
    return GetLangText(priority <= 2 ? "Prio.high" : priority <= 6 ? "Prio.middle" : "Prio.low");
}

/// Replaces the data's search words with the blank-separated words of the text.
void setSearchWords(const QString &text)
{
    TAllData *data = CurrentFamily().Database;
    if (!data)
        return;
    // The old words go first, so that none of an earlier search remain. A text of blanks leaves
    // the list empty, and doubled blanks between words add no empty word.
    data->SearchTerms.clear();
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        data->SearchTerms.append({word, false});
}

// The total counts task lines before any filter and entries holds those that passed, which lets
// CreateTaskList tell a file without tasks from a search without matches.
struct TTaskCollection {
    std::vector<TRegisterEntry> entries;
    int total = 0;
};

TTaskCollection collectTasks()
{
    const TListRuntimeChoices &run = ListRuntimeChoices();
    const TPrintSettings &druck = Settings().Druck;
    // Collecting changes the open family's shared state: its search words are replaced, and the
    // person marks are cleared because they count tasks from zero below.
    setSearchWords(run.TaskSearchText);
    ClearAllPersonMarks(CurrentFamily());
    TTaskCollection found;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        const int count = p->GetTagCount("_TODO");
        found.total += count;
        // With TaskWithinPerson the person as a whole must match, and then all its tasks go on to
        // the status filter. Otherwise the loop below searches each task by itself.
        if (run.TaskFullText && run.TaskWithinPerson && (count == 0 || !p->MatchesSearch(true)))
            continue;
        for (int i = 0; i < count; ++i) {
            TMyData *line = p->FindNthChild("_TODO", i);
            TMyData *task = line ? resolveTask(line) : nullptr;
            if (!task || (run.TaskFullText && !run.TaskWithinPerson && !NodeMatchesSearch(task, true)))
                continue;
            const int status = GetTaskStatusState(task);
            // TLStatus is a set of bits: status 0 tests bit 1, status 1 bit 2, status 2 bit 4. A
            // value of 5 lets 0 and 2 through and drops 1. A negative status shares the bit of
            // status 0.
            if (((status < 0 ? 1 : 1 << status) & druck.TLStatus) == 0)
                continue;
            ++p->Mark;
            // Priorities with two digits, so that 10 sorts after 9.
            const QString name = TPerson::BuildNameTextSurnameFirst(p, nullptr, false, true);
            const QString priority = QStringLiteral("%1").arg(GetTaskPriority(task, 5), 2, 10, QChar(u'0'));
            const QString state = QString::number(status);
            const QString blank = QStringLiteral(" ");
            // The keys are compared as text, with the chosen order in front. Status 1, priority 5
            // and the name Berg give "1 Berg 05", "05 Berg 1" or "Berg 05 1".
            const QString key = druck.TLSort == 0   ? state + blank + name + blank + priority
                                : druck.TLSort == 1 ? priority + blank + name + blank + state
                                                    : name + blank + priority + blank + state;
            // The entry keeps the person's line, not the record it may name, so CreateTaskList
            // resolves it again before writing.
            found.entries.push_back({key, line, p});
        }
    }
    return found;
}

// Writes one task: the box at the left edge, the details in a column ten blanks wide to its right.
class TTaskWriter
{
public:
    explicit TTaskWriter(TRegisterOutput &out)
        : m_out(out), m_detailX(out.TextWidth(QStringLiteral("          ")))
    {
    }
    void task(TMyData *task);

private:
    void detail(const QString &text, bool continuation);
    TRegisterOutput &m_out;
    int m_detailX;
};

void TTaskWriter::task(TMyData *task)
{
    TListWriterState &state = ListState();
    const int status = GetTaskStatusState(task);
    QString box = statusBox(status);
    // Files need the gap after the box in the text itself. Plain text pads it to five characters,
    // so "[ ]" gets two blanks and a missing box becomes five; HTML and the RTF formats get a tab
    // even without a box.
    if (!m_out.Preview()) {
        if (state.ListOutputFormat == ListFormatText)
            box = box.leftJustified(5, u' ');
        else if (state.ListOutputFormat == ListFormatHtml || state.ListOutputFormat == ListFormatWordRtf ||
                 state.ListOutputFormat == ListFormatRtf)
            box += u'\t';
        state.ListContinuation = false;
        state.ListFlatEntries = false;
    }
    if (!box.isEmpty()) {
        m_out.MoveTo(0);
        WriteListText(box, m_out.Target(), m_out.File());
    }
    detail(task->GetValueAt("DESC"), false);
    detail(task->GetValueAt("NOTE"), true);
    // A negative status has neither a box nor a status line.
    if (status >= 0) {
        const char *key = status == 0 ? "Status.open" : status == 1 ? "Status.inprogress" : "Status.done";
        detail(GetLangText("Status") + QStringLiteral(": ") + GetLangText(key), true);
    }
    detail(GetLangText("Priority") + QStringLiteral(": ") + priorityText(GetTaskPriority(task, 5)), true);
    const QString start = task->GetValueAt("DATE");
    if (!start.isEmpty())
        detail(GetLangText("StartDate") + u' ' + start, true);
    const QString end = task->GetValueAt("_CDATE");
    if (!end.isEmpty())
        detail(GetLangText("EndDate") + u' ' + GedcomDateToDisplay(CurrentDateContext(), end), true);
    m_out.EndEntry();
}

void TTaskWriter::detail(const QString &text, bool continuation)
{
    // Leaving before the state is touched means a missing note or description produces no blank
    // line.
    if (text.isEmpty())
        return;
    TListWriterState &state = ListState();
    if (continuation)
        state.ListContinuation = true;
    m_out.MoveTo(m_detailX);
    // In a text file every detail line stands under the description.
    if (!m_out.Preview() && state.ListOutputFormat == ListFormatText && state.ListLine.isEmpty())
        WriteListText(QStringLiteral("     "), m_out.Target(), m_out.File());
    m_out.Line(text);
}

} // namespace

bool CreateTaskList(int target)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    TTaskCollection found = collectTasks();
    // The total is tested before the entries, so a file without tasks gets its own message.
    if (found.total == 0) {
        ShowAppMessageBox(GetLangText("NoTasks"), MB_OK);
        return false;
    }
    if (!TRegisterOutput::HasEntries(found.entries, "NoMatchFound"))
        return false;
    SortRegister(found.entries);
    TRegisterOutput out(target);
    if (!out.Open("Tasklist"))
        return false;
    const int flags = Settings().Druck.PersDaten;
    TTaskWriter writer(out);
    const TPerson *previous = nullptr;
    for (const TRegisterEntry &entry : found.entries) {
        TMyData *task = resolveTask(entry.node);
        if (!task)
            continue;
        // A heading is written whenever the person changes. Ordered by status or priority, a
        // person's tasks may lie apart, and the name is then repeated above each run of them.
        if (entry.person != previous) {
            out.HeadingState();
            // The person's mark holds its number of tasks, so the entry is its name alone.
            WritePersonEntry(-1, entry.person, (flags & PersDatenBits::Notes) != 0,
                             (flags & PersDatenBits::Sources) != 0, false, target, out.File());
            // In a file the pending line is written out here, so the name does not share a line
            // with the first task.
            if (!out.Preview())
                FlushListLine(1, target, out.File(), true);
        }
        writer.task(task);
        previous = entry.person;
    }
    return out.Close();
}
