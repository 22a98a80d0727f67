// Merging duplicate persons of the open file: the search for pairs of persons that are
// very likely one (same name and a clear duplicate test, or a shared "_UID"), the merge of
// the chosen pairs together with their parent and partner families, and the report lists.
#pragma once

#include "model/NodeUtilities.h" // TPersonList
#include "model/PersonDelete.h"  // TPersonReplacements

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TOpenFamily;
class TPerson;

/// The pairs of one merge run. Pair i is (FirstPersons[i], SecondPersons[i]): the first
/// stays, the second is merged into it. While the pair window is shown, Lines[i] and
/// Checked[i] describe pair i; during the merge the pair lists grow (relatives found to be
/// one) and lose their first entries as pairs are done.
struct TDuplicatePairs {
    TPersonList FirstPersons;
    TPersonList SecondPersons;
    /// Pairs the duplicate test is to treat as two persons.
    TPersonList DistinctFirstPersons;
    TPersonList DistinctSecondPersons;
    QStringList Lines;
    QList<bool> Checked;

    /// Empties the pairs and their lines (not the distinct lists).
    void ClearPairs();
    /// Some index holds a and b as a pair, in either order.
    bool IsPairListed(const TPerson *a, const TPerson *b) const;
    void AddPair(TPerson *first, TPerson *second, const QString &line, bool checked);
    int Count() const { return int(FirstPersons.size()); }
};

/// What tells a person of a pair from its namesake, one line each: the name, religion and
/// occupation, birth and death with dates and places, the marriages, then father and mother.
QString MergePersonDetails(TPerson *person);

/// The key under which two "_UID" values name the same person: the first 32 characters
/// (a 36-character UUID without its dashes first), upper case; empty for an empty value.
QByteArray UidKey(const QString &uid);

/// Sorts the family's chain by name and birth and proposes the pairs: each person with every
/// following person of the same name whose duplicate test is a clear match (checked), then
/// persons sharing a "_UID" key (the later one stays; unchecked when the duplicate test
/// calls them different). `step` gets each person's position during the name pass.
void FindDuplicatePairs(TOpenFamily &family, TDuplicatePairs &pairs,
                        const std::function<void(int position, int total)> &step = {});

/// What a merge run did.
struct TDuplicateMergeRun {
    /// Pairs merged (the checked ones and those their families brought).
    int PairsMerged = 0;
    /// The persons that received another one; their Mark holds how many were merged into them.
    TPersonList MergedPersons;
};

/// Merges the checked pairs of the family's persons with their parent and partner families, deletes the
/// merged persons (their references move to the persons that stay, in one walk over the file), joins family
/// links the merge doubled and sorts the chain again. Every person's Mark holds its merge count afterwards.
/// `step` gets the number of pairs done so far.
TDuplicateMergeRun MergeCheckedPairs(TOpenFamily &family, TDuplicatePairs &pairs,
                                     const std::function<void(int done)> &step = {});

/// The three lists of the merge report, taken from the persons' merge counts.
struct TDuplicateMergeReport {
    /// "Surname, Given [n]" of every person with a merge count, sorted, with its person.
    QStringList Merged;
    TPersonList MergedPersons;
    /// The names of the persons nothing was merged into, sorted.
    QStringList NotMerged;
    /// In chain order: a person's name, then each of its values joined by the merge (" ; ").
    QStringList StillToCheck;
    int StillToCheckPersons = 0;
    /// The backup written before the merge; empty when none.
    QString BackupFile;
};
TDuplicateMergeReport CollectDuplicateMergeReport(const TOpenFamily &family);

/// "1Person" for one, else "xPersonen" with the count; " ..." follows.
QString MergeReportCountLabel(int count);
/// The report as text lines (CR LF between them): each list with its heading and count.
QString DuplicateMergeReportText(const TDuplicateMergeReport &report);
