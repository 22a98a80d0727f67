// Research tasks of persons ("_TODO"): resolving a link to a shared task record, the priority
// class, and the writes every task editor makes in the task's own shape (a record read from
// another program keeps "_PRIORITY", "0"/"1" and "_DATE2"/"_DATE3"; our own tasks use "PRTY",
// "open"/"pending"/"completed", "DATE" and "_CDATE"). Dates are passed in, so the rules stay
// free of the clock.
#pragma once

#include <QString>

class TMyData;
class TPerson;

/// The task a "_TODO" node stands for: the shared record for a link (null when it is
/// missing), else the node itself.
TMyData *ResolveTask(TMyData *todo);
/// Priority class of a task: 0 high (2 or less), 1 medium (3 to 6, or none), 2 low (7 or more).
int TaskPriorityClass(const TMyData *task);
/// Writes the priority class ("1", "5", "8") in the task's shape; true when the data changed.
bool SetTaskPriorityClass(TMyData *task, int priorityClass);
/// Writes the status (0 open, 1 in progress, 2 completed) in the task's shape: a completed task
/// keeps an existing completion date or gets `today` (a GEDCOM date); the others lose theirs.
bool SetTaskStatus(TMyData *task, int state, const QString &today);
/// Gives a task without start date one (`today`, a GEDCOM date); true when written.
bool EnsureTaskStartDate(TMyData *task, const QString &today);
/// Appends a new task of our own shape to the person: priority class, "open", the start date as
/// shown (`shownToday`), title and note when they are not empty. Returns the new "_TODO".
TMyData *AppendPersonTask(TPerson *person, int priorityClass, const QString &shownToday, const QString &title,
                          const QString &note);
/// Removes a person's "_TODO" node; a shared task record it links goes with it only when no
/// other person links that record.
void DeletePersonTask(TMyData *todo);
