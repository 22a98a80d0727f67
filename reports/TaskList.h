// The research task list: the tasks recorded under the persons, filtered by status
// and an optional full-text search, ordered by status, priority or person.
#pragma once

/// Writes the list with the settings of Druck (TLStatus, TLSort, PersDaten) and the
/// list dialog's search choices; true when a list was written. "NoTasks" when the file
/// holds no task, "NoMatchFound" when none passes the filters.
bool CreateTaskList(int target);
