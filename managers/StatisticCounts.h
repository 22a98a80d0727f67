// The statistics over all persons: the fifteen countings of the Extras menu, each with a
// counting mode (a person's values into a count list) and a matching mode (does the person
// have a value), and the count list they fill. No windows here, so benchmarks and tests use
// it on their own.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class TPerson;

/// One value of a statistic and how often it was met.
struct TStatisticEntry {
    QString Text;
    int Count = 0;
};

/// Values with counts. Values that differ only in letter case count as one entry under the
/// form met first; lookups go through a hash, so counting stays linear in the values met.
class TStatisticList
{
public:
    /// Counts one occurrence of the value.
    void Add(const QString &text);
    /// Replaces each entry's text (entries that become equal stay separate).
    void ReplaceTexts(QString (*tidy)(const QString &));
    /// Larger counts first, equal counts by text without regard to case.
    void SortForDisplay();
    void Clear();

    QList<TStatisticEntry> Entries;

private:
    QHash<QString, int> m_index;
};

/// The statistics by the tag of their menu item.
enum TStatisticTag : int {
    StatSex = 1,
    StatSurname,
    StatGivenNames,
    StatPlaces,
    StatOccupations,
    StatReligion,
    StatLivingState,
    StatChildren,
    StatAgeOfLiving,
    StatAgeOfDead,
    StatAgeAtFirstMarriageFemale,
    StatAgeAtFirstMarriageMale,
    StatAgeAtFirstChildFemale,
    StatAgeAtFirstChildMale,
    StatCauseOfDeath,
};

/// The texts of the person's values in the statistic (several for given names, places and
/// occupations); `withoutCause` counts a death without cause under "Without".
QStringList StatisticValues(int tag, const TPerson *person, bool withoutCause = false);

/// Counting mode (a list given): adds the person's values and returns the number the
/// statistic adds to its total. Matching mode (null list): 1 when one of the person's values
/// is the term as the counting compares them (without regard to case; places by their tidied
/// text), else 0. Tags outside 1 to 15 count and match nothing.
int CountStatistic(int tag, TStatisticList *list, const TPerson *person, const QString &term,
                   bool withoutCause = false);

/// Runs the statistic over the whole chain of the person (any person of it, or null).
/// Returns the total; with progress the progress window shows the run.
int CountStatisticOverChain(int tag, TStatisticList &list, TPerson *anyPerson, bool withoutCause,
                            bool withProgress);

/// The ten-year band ("30 - 39 Jahre") and the five-year band ("20 - 24 Jahre") of an age.
QString TenYearBand(int age);
QString FiveYearBand(int age);

/// The language keys of a statistic's title and column header.
struct TStatisticTitles {
    const char *Title;
    const char *Header;
    bool EntriesMode; ///< the summary line counts entries, not persons
};
TStatisticTitles StatisticTitles(int tag);
