#include "model/TaskRecords.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonNodeAccess.h"
#include "model/RecordList.h"
#include "model/ValueTexts.h"

namespace
{

const char *const OwnStatusWords[] = {"open", "pending", "completed"};
const char *const RecordStatusWords[] = {"0", "pending", "1"};
const char *const PriorityValues[] = {"1", "5", "8"};

/// Number of "_TODO" links of all persons to the record's xref.
int taskRecordsCountLinks(const TAllData &data, const QString &xref)
{
    int count = 0;
    const TRecordList *persons = data.GetRecordList("INDI");
    for (int i = 0; persons && i < persons->Count(); ++i) {
        const TMyData *record = persons->At(i);
        for (int c = 0; record && c < record->GetChildCount(); ++c) {
            const TMyData *child = record->GetChild(c);
            if (child->GetTag() == "_TODO" && child->GetValue().trimmed() == xref)
                ++count;
        }
    }
    return count;
}

} // namespace

TMyData *ResolveTask(TMyData *todo)
{
    if (!todo || !todo->ValueIsXref())
        return todo;
    TAllData *db = todo->GetDatabase();
    return db ? db->FindRecord(todo->GetTag(), QStringView(todo->GetValue())) : nullptr;
}

int TaskPriorityClass(const TMyData *task)
{
    const int priority = GetTaskPriority(task, 5);
    return priority <= 2 ? 0 : priority <= 6 ? 1 : 2;
}

bool SetTaskPriorityClass(TMyData *task, int priorityClass)
{
    if (!task || priorityClass < 0 || priorityClass > 2)
        return false;
    return task->SetValueAt(HasDate2(task) ? "_PRIORITY" : "PRTY",
                            QString::fromLatin1(PriorityValues[priorityClass]));
}

bool SetTaskStatus(TMyData *task, int state, const QString &today)
{
    if (!task || state < 0 || state > 2)
        return false;
    const bool record = HasDate2(task);
    bool changed = task->SetValueAt(
        "STAT", QString::fromLatin1(record ? RecordStatusWords[state] : OwnStatusWords[state]));
    const QByteArray endTag = record ? "_DATE3" : "_CDATE";
    if (state < 2 && task->HasChild(endTag)) {
        task->DeleteAt(endTag);
        changed = true;
    } else if (state == 2 && !task->HasChild(endTag)) {
        changed |= task->SetValueAt(endTag, today);
    }
    return changed;
}

bool EnsureTaskStartDate(TMyData *task, const QString &today)
{
    if (!task)
        return false;
    if (HasDate2(task))
        return false; // a record-shape task has its start date by definition
    return task->GetValueAt("DATE").isEmpty() && task->SetValueAt("DATE", today);
}

TMyData *AppendPersonTask(TPerson *person, int priorityClass, const QString &shownToday, const QString &title,
                          const QString &note)
{
    TMyData *todo = person->GetIndiNode()->AddValueAt("_TODO", QString());
    todo->AddValueAt("PRTY", QString::fromLatin1(PriorityValues[qBound(0, priorityClass, 2)]));
    todo->AddValueAt("STAT", QStringLiteral("open"));
    todo->AddValueAt("DATE", shownToday);
    if (!title.isEmpty())
        todo->AddValueAt("DESC", title);
    if (!note.isEmpty())
        todo->AddValueAt("NOTE", note);
    return todo;
}

void DeletePersonTask(TMyData *todo)
{
    TMyData *parent = todo ? todo->GetParent() : nullptr;
    if (!parent)
        return;
    TMyData *record = todo->ValueIsXref() ? ResolveTask(todo) : nullptr;
    TAllData *db = todo->GetDatabase();
    const QString xref = todo->GetValue().trimmed();
    parent->DeleteChildAt(parent->IndexOfChild(todo));
    // The shared record goes with its last link; while another person links it, it stays.
    if (record && db && taskRecordsCountLinks(*db, xref) == 0)
        delete record;
}
