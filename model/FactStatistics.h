// Counting and collecting over the facts of one record for statistics, personal
// sheets and logs. A fact here is a direct sub-node whose tag is not CHAN and
// does not begin with "_"; the sub-nodes are walked from the last to the first.
#pragma once

#include <functional>

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

class TMyData;
class TPerson;
struct TDateContext;

/// Facts in date order: the date sort string and the fact (owned by its record).
using TFactDateList = QList<QPair<QString, TMyData *>>;
/// Place texts with the number of facts at each.
using TPlaceCountMap = QMap<QString, int>;

/// Facts with a DATE or PLAC sub-node (values may be empty); for each of them 1
/// is added to withNotes, withSources and withMedia when it has a NOTE, SOUR or
/// OBJE sub-node (the counters are the caller's and are not reset).
int CountDatedFacts(const TMyData *node, int &withNotes, int &withSources, int &withMedia);
/// Media links of the node (OBJE and FILE entries, records followed) whose file
/// is a picture.
int CountPictures(const TMyData *node);
/// Adds 1 per fact with a place text to that place's count (nothing without map).
void CountFactPlaces(const TMyData *node, TPlaceCountMap *places);

/// Offers each fact with the tag (any with an empty filter) and a DATE sub-node
/// to the list kept in date order and cut to maxCount entries (no limit when
/// negative); a DATE without any date (a status word) stays out, an empty DATE
/// sorts with the neutral key. Returns the number of facts offered. The dates are read in
/// the context given (the family's).
int CollectFactDates(const TDateContext &dates, TMyData *node, TFactDateList *list, QByteArrayView tagFilter,
                     int maxCount);
inline int CollectAllFactDates(const TDateContext &dates, TMyData *node, TFactDateList *list, int maxCount)
{
    return CollectFactDates(dates, node, list, {}, maxCount);
}
/// Appends each fact with the tag (any with an empty filter) whose DATE gives a date
/// sort string, unsorted, in the walk's order; SortFactDates then orders the whole
/// list at once (the same order CollectFactDates builds one insert at a time).
int AppendFactDates(const TDateContext &dates, TMyData *node, TFactDateList *list, QByteArrayView tagFilter);
/// Sorts by date sort string; equal keys keep their order.
void SortFactDates(TFactDateList &list);

/// Adds each fact with a PLAC of exactly the filter (any with an empty filter)
/// that the list does not hold yet, with its date sort string; returns how many.
int CollectFactPlaces(const TDateContext &dates, TMyData *node, TFactDateList *list,
                      const QString &placeFilter);

/// Person-side forms: the person's record (and for CollectFactPlaces its family
/// records too); 0 without record.
int CountDatedFacts(const TPerson *person, int &withNotes, int &withSources, int &withMedia);
void CountFactPlaces(const TPerson *person, TPlaceCountMap *places);
int CollectFactDatesOfTag(const TDateContext &dates, const TPerson *person, TFactDateList *list,
                          QByteArrayView tag, int maxCount);
int CollectFactDates(const TDateContext &dates, const TPerson *person, TFactDateList *list, int maxCount);
int CollectFactPlaces(const TDateContext &dates, const TPerson *person, TFactDateList *list,
                      const QString &placeFilter);

/// Calls f(placeValue, fact) for each fact of the person's record, then of each of its
/// families, that has a PLAC, with the value of its first PLAC: in the order the person-side
/// CollectFactPlaces meets them (a family linked twice is met twice).
void ForEachPlacedFact(const TPerson *person, const std::function<void(const QString &, TMyData *)> &f);

/// Who owns the node's record: the person's name, "husband / wife" of a family
/// ("..." for a missing partner), "..." for any other record.
QString GetRecordOwnerNameEx(const TMyData *node, bool callNameOnly);
inline QString GetRecordOwnerName(const TMyData *node)
{
    return GetRecordOwnerNameEx(node, false);
}
