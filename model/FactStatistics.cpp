// Counting and collecting over the facts of one record.
#include "model/FactStatistics.h"

#include <algorithm>

#include "foundation/DateSort.h"
#include "foundation/FileHelpers.h"
#include "localisation/LangDateContext.h"
#include "model/MyData.h"
#include "model/Person.h"

namespace
{

// CHAN is the record's change stamp and a leading underscore marks a user-defined tag, so neither
// counts as a fact. Null gives false, which lets forEachFact pass on children untested.
bool isFact(const TMyData *node)
{
    if (!node)
        return false;
    const QByteArray &tag = node->GetTag();
    return tag != "CHAN" && !tag.startsWith('_');
}

/// Calls f for every fact of the node, last first.
template <typename F> void forEachFact(const TMyData *node, F &&f)
{
    if (!node)
        return;
    // Callers depend on the backward order: it decides the sequence of AppendFactDates and which
    // of two facts with equal keys is met first.
    for (int i = node->GetChildCount() - 1; i >= 0; --i)
        if (TMyData *fact = node->GetChild(i); isFact(fact))
            f(fact);
}

bool hasChild(const TMyData *node, QByteArrayView tag)
{
    // Asks only for the presence of the first such sub-node; its value may be empty. The node must
    // not be null.
    return node->FindNthChild(tag, 0) != nullptr;
}

} // namespace

int CountDatedFacts(const TMyData *node, int &withNotes, int &withSources, int &withMedia)
{
    int count = 0;
    forEachFact(node, [&](TMyData *fact) {
        // Either sub-node is enough, so a fact with a place but no date is counted too.
        if (!hasChild(fact, "DATE") && !hasChild(fact, "PLAC"))
            return;
        ++count;
        // Counts facts, not sub-nodes: a fact with three NOTE lines adds 1 to withNotes.
        withNotes += hasChild(fact, "NOTE") ? 1 : 0;
        withSources += hasChild(fact, "SOUR") ? 1 : 0;
        withMedia += hasChild(fact, "OBJE") ? 1 : 0;
    });
    return count;
}

int CountPictures(const TMyData *node)
{
    if (!node)
        return 0;
    int count = 0;
    // Links without a node or with a file that is no picture are passed over, so the result can be
    // lower than GetMediaCount.
    for (int n = 0; n < node->GetMediaCount(); ++n)
        if (const TMyData *media = node->GetMediaNode(n); media && IsPictureFile(media->GetMediaFileValue()))
            ++count;
    return count;
}

void CountFactPlaces(const TMyData *node, TPlaceCountMap *places)
{
    if (!places)
        return;
    forEachFact(node, [&](TMyData *fact) {
        const QString place = fact->GetPlaceText();
        // The map creates a missing place with 0 before the increment, so the first fact there
        // gives 1. Keys are compared exactly: "Bonn" and "BONN" are two places here.
        if (!place.isEmpty())
            ++(*places)[place];
    });
}

namespace
{
/// Calls f(fact, dateValue) for every fact with the tag (any with an empty filter) and a DATE.
template <typename F> void forEachDatedFact(TMyData *node, QByteArrayView tagFilter, F &&f)
{
    forEachFact(node, [&](TMyData *fact) {
        if (!tagFilter.isEmpty() && fact->GetTag() != tagFilter)
            return;
        // Only the first DATE of a fact is used. Its value is passed on even when empty, so each
        // callback decides what an empty date means.
        if (const TMyData *date = fact->FindNthChild(QByteArrayView("DATE"), 0))
            f(fact, date->GetValue());
    });
}
} // namespace

int CollectFactDates(const TDateContext &dates, TMyData *node, TFactDateList *list, QByteArrayView tagFilter,
                     int maxCount)
{
    if (!list)
        return 0;
    int offered = 0;
    forEachDatedFact(node, tagFilter, [&](TMyData *fact, const QString &date) {
        // Counted before the insert, so the result does not tell how long the list is: twelve
        // dated facts with a maxCount of 5 return 12 while the list holds at most 5.
        ++offered;
        // An empty date sorts with the neutral key; a status word stays out.
        InsertByDateSortString(dates, *list, maxCount, date, fact);
    });
    return offered;
}

int AppendFactDates(const TDateContext &dates, TMyData *node, TFactDateList *list, QByteArrayView tagFilter)
{
    if (!list)
        return 0;
    int added = 0;
    forEachDatedFact(node, tagFilter, [&](TMyData *fact, const QString &date) {
        const QString key = GetDateSortString(dates, date, QString());
        // Facts without a key are neither appended nor counted, so here, unlike in
        // CollectFactDates, the result is exactly the growth of the list.
        if (key.isEmpty())
            return;
        list->append(qMakePair(key, fact));
        ++added;
    });
    return added;
}

void SortFactDates(TFactDateList &list)
{
    // The sort must be stable: facts with equal keys stay in the order in which AppendFactDates
    // met them.
    std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) {
        return CompareDateSortStrings(a.first, b.first) < 0;
    });
}

int CollectFactPlaces(const TDateContext &dates, TMyData *node, TFactDateList *list,
                      const QString &placeFilter)
{
    if (!list)
        return 0;
    int added = 0;
    forEachFact(node, [&](TMyData *fact) {
        const TMyData *place = fact->FindNthChild(QByteArrayView("PLAC"), 0);
        // The place is compared as a whole with the first PLAC only. With an empty filter a PLAC
        // line without a value is accepted as well.
        if (!place || (!placeFilter.isEmpty() && !place->ValueEquals(placeFilter)))
            return;
        // Compares node pointers, so a family walked a second time adds nothing, while two
        // separate facts with the same date and place both go in. The return leaves only the
        // lambda; the walk goes on with the next fact.
        for (const auto &entry : *list)
            if (entry.second == fact)
                return;
        // The date plays no part in the choice: a fact without DATE is appended too. The list is
        // not sorted here.
        list->append(qMakePair(DateSortString(dates, fact->GetValueAt("DATE")), fact));
        ++added;
    });
    return added;
}

int CountDatedFacts(const TPerson *person, int &withNotes, int &withSources, int &withMedia)
{
    // Without a person the three counters stay as they were.
    return person ? CountDatedFacts(person->GetIndiNode(), withNotes, withSources, withMedia) : 0;
}

void CountFactPlaces(const TPerson *person, TPlaceCountMap *places)
{
    if (person)
        CountFactPlaces(person->GetIndiNode(), places);
}

int CollectFactDatesOfTag(const TDateContext &dates, const TPerson *person, TFactDateList *list,
                          QByteArrayView tag, int maxCount)
{
    return person ? CollectFactDates(dates, person->GetIndiNode(), list, tag, maxCount) : 0;
}

int CollectFactDates(const TDateContext &dates, const TPerson *person, TFactDateList *list, int maxCount)
{
    // The empty tag switches the tag filter off, so facts of all tags are offered.
    return CollectFactDatesOfTag(dates, person, list, {}, maxCount);
}

int CollectFactPlaces(const TDateContext &dates, const TPerson *person, TFactDateList *list,
                      const QString &placeFilter)
{
    // Without a record of the person the families are not searched either.
    if (!person || !person->GetIndiNode())
        return 0;
    int added = CollectFactPlaces(dates, person->GetIndiNode(), list, placeFilter);
    // The same list goes through all the calls, so the duplicate test also works across the
    // person's record and the families.
    for (TMyData *family : person->GetFamilies())
        if (family)
            added += CollectFactPlaces(dates, family, list, placeFilter);
    return added;
}

void ForEachPlacedFact(const TPerson *person, const std::function<void(const QString &, TMyData *)> &f)
{
    if (!person || !person->GetIndiNode())
        return;
    const auto record = [&f](const TMyData *node) {
        forEachFact(node, [&f](TMyData *fact) {
            if (const TMyData *place = fact->FindNthChild(QByteArrayView("PLAC"), 0))
                f(place->GetValue(), fact);
        });
    };
    record(person->GetIndiNode());
    // Families need no null test here, as forEachFact returns at once for null. Nothing filters
    // out facts met before, unlike in CollectFactPlaces.
    for (const TMyData *family : person->GetFamilies())
        record(family);
}

QString GetRecordOwnerNameEx(const TMyData *node, bool callNameOnly)
{
    const QString none = QStringLiteral("...");
    // Goes up to the root first, so a node at any depth can be given.
    const TMyData *record = node ? node->GetRoot() : nullptr;
    if (!record)
        return none;
    const auto name = [&](const TPerson *person) {
        return person ? person->GetNameTextMarked(true, callNameOnly) : none;
    };
    if (record->GetTag() == "INDI") {
        const TPerson *person = record->GetOwnerPerson();
        return person ? name(person) : none;
    }
    // Each partner is resolved on its own: a family with only the wife Anna Berg gives "... / "
    // followed by her name.
    if (record->GetTag() == "FAM")
        return name(record->GetHusband()) + QStringLiteral(" / ") + name(record->GetWife());
    return none;
}
