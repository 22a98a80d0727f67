// Whether two person records describe the same person, and two family records the
// same couple: the tests of the duplicate search, the file join and the record merge.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class TMyData;
class TPerson;

using TPersonPairList = QList<TPerson *>;

/// 1 the same person, 0 different persons, -1 undecided. The two pair lists (both or
/// neither) remember pairs already found distinct; either may be null.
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
/// The persons of the sorted chain grouped for the duplicate search, so that it grows with
/// the file and not with the square of a common name: runs of chain neighbours with the
/// same name, within a run by birth date. Two persons whose birth dates decode to
/// different years, or to different days or months where both give one, are never the
/// same person, so only the persons of one birth day (with those of its year that give no
/// day or month) and those without a birth date need the full test. Pointers stay valid
/// while the chain is unchanged.
class TSameNameRuns
{
public:
    /// Walks the chain from its first person; step gets each person's position.
    explicit TSameNameRuns(TPerson *chainHead, const std::function<void(int position)> &step = {});

    /// The other persons of p's run that may be the same person as p, in chain order:
    /// those whose birth date fits p's and those without a birth date (every one when p
    /// has no birth date). laterOnly: only those after p. Empty for a person of no run.
    std::vector<TPerson *> Candidates(const TPerson *p, bool laterOnly) const;

    /// The runs of two or more persons, in chain order.
    const std::vector<std::vector<TPerson *>> &Runs() const { return m_runs; }

private:
    /// A birth date as the duplicate test compares it: the year (-1 without a birth
    /// date) and the day and month (0 when the date gives neither).
    using TBirthKey = std::pair<int, int>;
    struct TRunYears {
        std::vector<TBirthKey> Births;                   ///< per run position
        std::map<TBirthKey, std::vector<int>> Positions; ///< birth key -> run positions, ascending
    };
    void AddRun(std::vector<TPerson *> &run);

    std::vector<std::vector<TPerson *>> m_runs;
    std::vector<TRunYears> m_years;
    QHash<const TPerson *, std::pair<int, int>> m_place; ///< person -> run, position
};

/// Makes the record merge use this duplicate test (idempotent).
void InstallDuplicatePersonTest();
