// Whether two person records describe the same person, and two family records the
// same couple: the tests of the duplicate search, the file join and the record merge. The
// whole-file searches find the namesakes to test through TSameNameRuns.
#pragma once

#include "model/SameNameRuns.h"

#include <QList>
#include <QString>

class TMyData;
class TOpenFamily;
class TPerson;

using TPersonPairList = QList<TPerson *>;

/// 1 the same person, 0 different persons, -1 undecided. The two pair lists (both or
/// neither) remember pairs already found distinct; either may be null. 1 needs the same
/// name, no event whose dates contradict, and an event whose dates agree or a shared child
/// or partner: TSameNameRuns finds the namesakes to test by that rule. Dates are read in the
/// dates of the persons' family.
int ComparePersonsForDuplicate(const TOpenFamily &family, TPerson *a, TPerson *b, TPersonPairList *listA,
                               TPersonPairList *listB);
inline int ComparePersonsForDuplicateBasic(const TOpenFamily &family, TPerson *a, TPerson *b)
{
    return ComparePersonsForDuplicate(family, a, b, nullptr, nullptr);
}
/// True when the pair is to be treated as two persons; with both lists such a pair is recorded.
bool IsPairDistinct(TPerson *a, TPerson *b, TPersonPairList *listA, TPersonPairList *listB);
/// Both have non-empty father and mother names, a's with given name and surname, and they agree.
bool HaveSameParentNames(const TPerson *a, const TPerson *b);
/// A short, imprecise date text: below 4 characters, or 4 to 7 that are not a plain year.
bool IsVagueDateText(const QString &text);
/// The marriage dates agree (a full date on the first side, read in the family's dates) or the
/// families share a child.
bool FamiliesMatchByDateOrChild(const TOpenFamily &family, const TMyData *f, const TMyData *g);
/// Two family records describing the same couple.
bool IsSameFamily(const TMyData *f, const TMyData *g);
/// What IsSameFamily compares of a family record, read once for a walk over many pairs.
struct TFamilyCouple {
    explicit TFamilyCouple(const TMyData *family = nullptr);
    const TMyData *Family;
    QString MarriageDate;
    QString MarriagePlace;
    TPerson *Husband = nullptr;
    TPerson *Wife = nullptr;
    int Children = 0;
};
/// IsSameFamily of the two records, as read into f and g (and not changed since).
bool IsSameFamily(const TFamilyCouple &f, const TFamilyCouple &g);
/// Some person of the family's chain is the same person as its chain neighbour.
bool HasDuplicateNeighbours(const TOpenFamily &family);
/// Makes the record merge use this duplicate test (idempotent).
void InstallDuplicatePersonTest();
