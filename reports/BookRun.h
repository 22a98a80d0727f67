// What every kind of the hypertext book does first: the chain sorted, the persons numbered
// (withheld ones -1 under the privacy rule), the 64-bit topic numbers, the submitter lines.
#pragma once

#include <QStringList>

class TPerson;

struct TBookPersons {
    TPerson *First = nullptr; ///< first person of the sorted chain
    int Count = 0;            ///< persons in the chain
};

/// Sorts the chain and numbers every person: work number 0, 1, 2, ... (-1 for a person whose
/// name is not public when `privacy`), 64-bit number 1, 2, 3, ... over all.
TBookPersons PrepareBookPersons(bool privacy);

/// The submitter's lines with "$DATUM" and "$DATE" (any case) replaced by today's date.
QStringList BookSubmitterLines();
