// The change history list: the most recently changed persons, grouped by their change
// time (newest first) or by name with their last change.
#pragma once

/// sort 0 by change time, 1 by persons; as many persons as Allgemein/MaxHistorie allows.
/// True when a list was written; "NoChangeDatesFound" when no person has a change date.
bool CreateChangeHistoryList(int target, int sort);
