// Collecting the family facts overview in one walk over persons, families, places and
// sources.
#include "model/FamilyFactsCounts.h"

#include "foundation/DateSort.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/FactStatistics.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <vector>

namespace
{

/// Place texts counted without regard to case, each under the spelling met first.
class TPlaceCounter
{
public:
    // Applies the same rule for facts as FactStatistics and also walks from last to first, which
    // decides the spelling kept: if the last fact says "Bonn" and an earlier one "BONN", the entry
    // is "Bonn" with 2.
    void countFacts(const TMyData *record)
    {
        if (!record)
            return;
        for (int i = record->GetChildCount() - 1; i >= 0; --i) {
            const TMyData *fact = record->GetChild(i);
            if (!fact || fact->GetTag() == "CHAN" || fact->GetTag().startsWith('_'))
                continue;
            const QString place = fact->GetPlaceText();
            if (place.isEmpty())
                continue;
            const QString key = place.toCaseFolded();
            const auto known = m_at.constFind(key);
            if (known == m_at.cend()) {
                // The size is read before the append and is therefore the index of the entry added
                // next. Swapping the two lines would make each index one too high.
                m_at.insert(key, m_places.size());
                m_places.append({place, 1});
            } else {
                ++m_places[known.value()].second;
            }
        }
    }
    QList<QPair<QString, int>> top(int count) const
    {
        // Sorts a copy, because the indexes in m_at refer to the unsorted order of m_places.
        QList<QPair<QString, int>> sorted = m_places;
        // Stable, so places with equal counts stay in the order they were met.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        // Gives fewer entries when there are fewer places than count.
        return sorted.mid(0, count);
    }

private:
    // Case-folded place text to its index in m_places. Entries are never removed or moved there,
    // so the indexes stay valid.
    QHash<QString, qsizetype> m_at;
    // The spelling met first with its count, in the order of first meeting.
    QList<QPair<QString, int>> m_places;
};

/// Offers a surname run to the five most frequent: before the first with a smaller
/// count, so equal counts keep the earlier run first.
void offerSurname(QList<QPair<QString, int>> &top, const QString &surname, int count)
{
    // Empty names and the two placeholders are no surnames and would otherwise take up places
    // among the five.
    if (surname.isEmpty() || surname == QStringLiteral("...") || surname == QStringLiteral("?"))
        return;
    // Relies on the list being in descending order, which each insert keeps. With counts 9, 7, 7,
    // 4, 2 a new 7 goes before the 4 and the 2 drops out. If no entry is smaller, the run is
    // appended, and removed again when it is the sixth.
    const auto smaller =
        std::find_if(top.begin(), top.end(), [&](const auto &e) { return e.second < count; });
    top.insert(smaller, {surname, count});
    if (top.size() > 5)
        top.removeLast();
}

int countResidences(const TMyData *record)
{
    return record ? CountChildrenWithTag(record, "RESI") : 0;
}

/// Generation span and size of every island in one pass over the persons.
void measureIslands(TFamilyFactsCounts &c, const std::vector<TPerson *> &persons)
{
    // Both bounds start at 0, so the span includes mark 0 in any case. Marks -2, 0 and 1 give 1 -
    // (-2) + 1 = 4 generations.
    struct TIsland {
        std::int64_t low = 0;
        std::int64_t high = 0;
        int size = 0;
    };
    std::vector<TIsland> islands(std::size_t(c.islands));
    for (const TPerson *p : persons) {
        // Group numbers start at 1 and the vector at 0. The test keeps the index in range and
        // leaves out persons without an island.
        if (p->Group < 1 || p->Group > c.islands)
            continue;
        TIsland &island = islands[std::size_t(p->Group - 1)];
        island.low = std::min(island.low, p->Mark);
        island.high = std::max(island.high, p->Mark);
        ++island.size;
    }
    for (const TIsland &island : islands) {
        c.generationSpans.append(int(island.high - island.low + 1));
        c.islandSizes.append(island.size);
    }
    // The two lists are sorted independently, so the same position in both need not mean the same
    // island.
    std::sort(c.generationSpans.begin(), c.generationSpans.end());
    std::sort(c.islandSizes.begin(), c.islandSizes.end());
}

// Expects persons with equal surnames next to each other, since surnames are counted as runs, and
// Group at 0 for persons not yet assigned to an island. Fills c.islands, which measureIslands
// needs afterwards.
void walkPersons(TFamilyFactsCounts &c, const std::vector<TPerson *> &persons, const TDateContext &dates,
                 TPlaceCounter &places, TFactDateList &oldest)
{
    QString surname;
    int run = 0;
    for (TPerson *p : persons) {
        ++c.persons;
        const int pictures = p->CountPictures();
        c.personsWithPhoto += pictures > 0 ? 1 : 0;
        const int residences = countResidences(p->GetIndiNode());
        c.addresses += residences;
        if (p->IsLiving()) {
            ++c.livingPersons;
            c.livingWithAddress += residences > 0 ? 1 : 0;
            c.livingWithPhoto += pictures > 0 ? 1 : 0;
        }
        // The three counters are handed over by reference and add up over all persons, and later
        // over the families in walkFamilies.
        c.events += CountDatedFacts(p, c.eventsWithNote, c.eventsWithSource, c.eventsWithMedia);
        c.personsWithSource += p->CountTagDeepWithFamilies("SOUR") > 0 ? 1 : 0;
        c.personsWithNote += p->CountTagDeepWithFamilies("NOTE") > 0 ? 1 : 0;
        // A person still at 0 opens the next island, the first being number 1. Those whose Group
        // is already set are not marked again.
        if (p->Group == 0)
            p->MarkRelatedPersons(++c.islands);
        places.countFacts(p->GetIndiNode());
        // The one list is shared by persons and families and cut to five at each call, so it never
        // has to hold all dated facts.
        CollectAllFactDates(dates, p->GetIndiNode(), &oldest, 5);
        if (p->GetSurname() != surname) {
            // Closes the previous run. If the first person has a surname, this offers the empty
            // start value with a run of 0, which offerSurname rejects.
            offerSurname(c.topSurnames, surname, run);
            surname = p->GetSurname();
            run = 1;
        } else {
            ++run;
        }
    }
    // The loop closes a run only when the surname changes, so the last one has to be offered here.
    offerSurname(c.topSurnames, surname, run);
}

void walkFamilies(TFamilyFactsCounts &c, const TAllData &data, const TDateContext &dates,
                  TPlaceCounter &places, TFactDateList &oldest)
{
    const TRecordList *families = data.GetRecordList("FAM");
    // A missing record list counts as one without entries.
    for (int i = 0, n = families ? families->Count() : 0; i < n; ++i) {
        TMyData *family = families->At(i);
        if (!family)
            continue;
        TPerson *husband = family->GetHusband();
        TPerson *wife = family->GetWife();
        // One known partner is enough; a family record with children only is no partnership.
        c.partnerships += husband || wife ? 1 : 0;
        c.events += CountDatedFacts(family, c.eventsWithNote, c.eventsWithSource, c.eventsWithMedia);
        const int residences = countResidences(family);
        if (residences > 0) {
            c.addresses += residences;
            // Husband and wife are judged separately: a family with a residence adds 2 when both
            // are living and 0 when neither is.
            c.livingWithAddress += husband && husband->IsLiving() ? 1 : 0;
            c.livingWithAddress += wife && wife->IsLiving() ? 1 : 0;
        }
        places.countFacts(family);
        CollectAllFactDates(dates, family, &oldest, 5);
    }
}

template <typename F> void forEachRecord(const TAllData &data, QByteArrayView type, F &&f)
{
    const TRecordList *records = data.GetRecordList(type);
    for (int i = 0, n = records ? records->Count() : 0; i < n; ++i)
        if (TMyData *record = records->At(i))
            f(record);
}

} // namespace

TFamilyFactsCounts CollectFamilyFactsCounts(TOpenFamily &family)
{
    TFamilyFactsCounts c;
    TLivingStateWalk livingWalk(family);
    // Has to come before walkPersons, which takes a Group of 0 as the sign that a person belongs
    // to no island yet.
    ResetPersonWorkFields(family);
    // The sorted copy keeps the bearers of one surname together without touching the file.
    const std::vector<TPerson *> persons = SortedPersonChain(family);
    TPlaceCounter places;
    TFactDateList oldest;
    const TDateContext dates = family.Dates.Context();
    // Persons come before families, so for places a spelling from a person's record wins over one
    // met later in a family. The island numbers set here are the input of measureIslands.
    walkPersons(c, persons, dates, places, oldest);
    measureIslands(c, persons);
    // Without a database the counts from the persons remain, and those of families, place records
    // and sources stay at 0.
    if (const TAllData *data = family.Database) {
        walkFamilies(c, *data, dates, places, oldest);
        forEachRecord(*data, "_LOC", [&](const TMyData *record) {
            c.placesWithPhoto += record->CountPictures() > 0 ? 1 : 0;
            c.placesWithCoordinates += CountChildrenWithTag(record, "MAP") > 0 ? 1 : 0;
        });
        forEachRecord(*data, "SOUR", [&](const TMyData *record) {
            ++c.sources;
            c.sourcesWithFile += CountChildrenWithTag(record, "OBJE") > 0 ? 1 : 0;
        });
    }
    // Places and surnames are taken from the family's own indexes, not from the counters filled in
    // the walk, which serve only the two top lists.
    c.places = int(family.PlaceNameIndex.size());
    c.surnames = int(family.SurnameList.size());
    c.topPlaces = places.top(5);
    // The list is already in date order and holds at most five entries; only the sort keys are
    // dropped.
    for (const auto &entry : oldest)
        c.oldestFacts.append(entry.second);
    return c;
}
