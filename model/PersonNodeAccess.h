// Free helpers beside the person's node access: the priority of a research task and
// the filter of facts by tag and place.
#pragma once

#include <QStringList>

class TMyData;

/// The task's PRTY number, else its _PRIORITY number minus 1; the default when the
/// value is missing or not a number.
int GetTaskPriority(const TMyData *task, int defaultPriority);

/// Some direct sub-node has a tag in the list (all when empty) and a PLAC value in the
/// places (all when empty); both lists are looked up without regard to case.
bool HasFactMatchingFilter(const TMyData *node, const QStringList &tags, const QStringList &places);
