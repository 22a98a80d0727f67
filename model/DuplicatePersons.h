// Whether two person records describe the same person, and two family records the
// same couple: the tests of the duplicate search, the file join and the record merge. The
// whole-file searches find the namesakes to test through TSameNameRuns.
#pragma once

#include "model/SameNameRuns.h"

#include <QList>
#include <QString>

class TMyData;
class TPerson;

using TPersonPairList = QList<TPerson *>;

/// 1 the same person, 0 different persons, -1 undecided. The two pair lists (both or
/// neither) remember pairs already found distinct; either may be null. 1 needs the same
/// name, no event whose dates contradict, and an event whose dates agree or a shared child
/// or partner: TSameNameRuns finds the namesakes to test by that rule.
int ComparePersonsForDuplicate(TPerson *a, TPerson *b, TPersonPairList *listA, TPersonPairList *listB);
inline int ComparePersonsForDuplicateBasic(TPerson *a, TPerson *b)
{
    return ComparePersonsForDuplicate(a, b, nullptr, nullptr);
}
/// True when the pair is to be treated as two persons; with both lists such a pair is recorded.
bool IsPairDistinct(TPerson *a, TPerson *b, TPersonPairList *listA, TPersonPairList *listB);
/// Both have non-empty father and mother names, a's with given name and surname, and they agree.
bool HaveSameParentNames(const TPerson *a, const TPerson *b);
/// A short, imprecise date text: below 4 characters, or 4 to 7 that are not a plain year.
bool IsVagueDateText(const QString &text);
/// The marriage dates agree (a full date on the first side) or the families share a child.
bool FamiliesMatchByDateOrChild(const TMyData *f, const TMyData *g);
/// Two family records describing the same couple.
bool IsSameFamily(const TMyData *f, const TMyData *g);
/// Some person of the chain is the same person as its chain neighbour.
bool HasDuplicateNeighbours();
/// Makes the record merge use this duplicate test (idempotent).
void InstallDuplicatePersonTest();
