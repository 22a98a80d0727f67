// The place-name index, the value lists and their rebuild.
#include "model/PlaceIndex.h"
#include "model/MarriageStatus.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/Person.h"
#include "model/RecordMerge.h"

#include "foundation/SecondCore.h"
#include "localisation/LangTexts.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{

// Texts of node values met before, each with what was made of it, found by the node's value
// itself: the very many uses of a few places and names cost a hash of the value, no text copy.
template <class T> class TSpellings
{
public:
    T *Find(const TNodeValue &value)
    {
        const auto bucket = m_buckets.find(hashOf(value));
        if (bucket == m_buckets.end())
            return nullptr;
        for (auto &[text, payload] : bucket->second)
            if (value.equals(text))
                return &payload;
        return nullptr;
    }
    void Insert(const TNodeValue &value, const QString &text, T payload)
    {
        m_buckets[hashOf(value)].emplace_back(text, payload);
    }
    void Clear() { m_buckets.clear(); }
    /// Calls f(text, payload) for every text, in no particular order.
    template <class F> void ForEach(F &&f)
    {
        for (auto &[hash, texts] : m_buckets)
            for (auto &[text, payload] : texts)
                f(text, payload);
    }

private:
    static char16_t unitOf(char c) { return char16_t(uchar(c)); }
    static char16_t unitOf(QChar c) { return c.unicode(); }
    // FNV-1a over the UTF-16 units, whichever way the value is stored.
    static std::size_t hashOf(const TNodeValue &value)
    {
        return value.visit([](auto text) {
            std::size_t h = 1469598103934665603ull;
            for (const auto c : text)
                h = (h ^ unitOf(c)) * 1099511628211ull;
            return h;
        });
    }
    std::unordered_map<std::size_t, std::vector<std::pair<QString, T>>> m_buckets;
};

// One fill of the whole index (FillPlaceIndex): the users of a place are appended as they come
// and sorted once at the end, so a place used by very many records is never inserted into in
// the middle; each spelling met finds its entry, and each text of the value lists is added
// once. The entries are forgotten whenever one is removed on the way.
//
// A fill of an empty index may take the records in any order (Ranked): the rebuild walks them
// as they lie in memory, each announced by its rank in the rebuild's own order (persons by
// xref, then families), and the fill ends as if they had come in that order. What depends on
// the order is kept with the rank of the node that decided it: the spelling an entry or a value
// list keeps (the first met), an entry's location link (the last met), and the places linked to
// location records, which wait to be linked in order when the walk is over.
struct TRankedEntry {
    TOrteBackList *List = nullptr;
    // In the order met: the list sorts them by xref and drops doubles when the fill ends, so
    // their rank does not matter, and their xrefs are read once each, in the order they lie.
    std::vector<TPerson *> Users;
    quint64 KeyRank = ~quint64(0);
    QString KeySpelling;
    quint64 LinkRank = 0;
    QByteArray Link;
};

struct TRankedText {
    quint64 Rank = ~quint64(0);
    quint64 Seq = 0;
};

struct TWholeIndexFill {
    TSpellings<TOrteBackList *> Entries;
    std::map<const TValueList *, TSpellings<bool>> ValueTexts;

    bool Ranked = false;
    quint64 Rank = 0; // of the record being walked
    quint64 Seq = 0;  // of the node met last, in the order of the walk
    TSpellings<TRankedEntry *> RankedEntries;
    std::unordered_map<const TOrteBackList *, TRankedEntry> EntryFills;
    std::map<TValueList *, TSpellings<TRankedText>> RankedTexts;
    std::vector<std::tuple<quint64, quint64, TMyData *>> Links;
};

thread_local TWholeIndexFill *t_fill = nullptr;

// The persons a PLAC node belongs to: the owner of a person's record, or the
// two partners of a family record.
void placeUsers(const TMyData *placNode, TPerson *&first, TPerson *&second)
{
    first = second = nullptr;
    const TMyData *root = placNode->GetRoot();
    if (root->GetTag() == "INDI")
        first = root->GetOwnerPerson();
    else if (root->GetTag() == "FAM")
        root->GetPartners(first, second);
}

/// Drops an entry left without users and without location record.
void dropEntryIfUnused(TOpenFamily &family, TPlaceNameIndex::iterator entry)
{
    if (entry->second->Count() == 0 && entry->second->LocationXref.isEmpty()) {
        if (t_fill) {
            // They may hold the entry.
            t_fill->Entries.Clear();
            t_fill->RankedEntries.Clear();
            t_fill->EntryFills.erase(entry->second.get());
        }
        family.PlaceNameIndex.erase(entry);
    }
}

void removePlaceUse(TOpenFamily &family, TMyData *placNode, const QString &oldPlace)
{
    TPerson *users[2];
    placeUsers(placNode, users[0], users[1]);
    const auto entry = family.PlaceNameIndex.find(oldPlace);
    if (entry == family.PlaceNameIndex.end() || !entry->second)
        return;
    for (TPerson *person : users) {
        if (!person || !person->GetIndiNode())
            continue;
        if (ContainsTagWithValue(person->GetIndiNode(), "PLAC", oldPlace))
            continue; // another place of the person still has the name
        entry->second->Remove(person->GetXref());
    }
    dropEntryIfUnused(family, entry);
}

QByteArray addPlaceUse(TOpenFamily &family, TMyData *placNode, const QString &newPlace)
{
    TPerson *first;
    TPerson *second;
    placeUsers(placNode, first, second);
    AddPlaceToIndex(family, newPlace, first, second, QByteArray());
    const TOrteBackList *entry = FindPlaceEntry(family, newPlace);
    return entry ? entry->LocationXref : QByteArray();
}

void personDestroyed(TOpenFamily &family, TMyData *indiNode, const QByteArray &xref)
{
    TMyData::RemovePlaceBackReferences(family, indiNode, xref);
}

void addValue(TValueList &list, const QString &value)
{
    if (!value.isEmpty())
        list.insert(value);
}

} // namespace

TOrteBackList *FindPlaceEntry(TOpenFamily &family, const QString &name)
{
    const auto entry = family.PlaceNameIndex.find(name);
    return entry == family.PlaceNameIndex.end() ? nullptr : entry->second.get();
}

namespace
{

// The entry of the name, made when it is new; a new entry gives the xref of the _LOC record
// named like the place.
TOrteBackList *entryOf(TOpenFamily &family, const QString &name, QByteArray &xref)
{
    auto &slot = family.PlaceNameIndex.try_emplace(name).first->second;
    if (!slot) {
        slot = std::make_unique<TOrteBackList>();
        const TAllData *db = family.Database;
        xref = db ? db->FindPlaceXref(name) : QByteArray();
    }
    return slot.get();
}

} // namespace

void AddPlaceToIndex(TOpenFamily &family, const QString &name, TPerson *first, TPerson *second,
                     const QByteArray &locationXref)
{
    if (name.isEmpty())
        return;
    QByteArray xref = locationXref;
    TOrteBackList *list = entryOf(family, name, xref);
    for (TPerson *person : {first, second}) {
        if (!person)
            continue;
        list->Add(person->GetXref());
        if (xref.isEmpty() && person->GetIndiNode())
            xref = FindPlaceLink(person->GetIndiNode(), name);
    }
    if (!xref.isEmpty())
        list->LocationXref = xref;
}

namespace
{

// The location link a PLAC with users gives its entry: its own "_LOC".
QByteArray ownPlaceLink(const TMyData *placeNode, TPerson *first, TPerson *second)
{
    if ((first || second) && placeNode->HasTag(KnownTag::PLAC) && placeNode->GetChildCount() > 0)
        return placeNode->GetValueAt("_LOC").toUtf8();
    return {};
}

// Orders (rank, sequence, ...) tuples by their record's rank, then by when they were met.
constexpr auto byRankThenSeq = [](const auto &a, const auto &b) {
    return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
};

// A place met by a fill in any order: its users with the record's rank, the spelling the entry
// keeps (the first by rank) and its link (the last by rank).
void addRankedPlace(TOpenFamily &family, TWholeIndexFill &fill, const TMyData *placeNode, TPerson *first,
                    TPerson *second)
{
    TRankedEntry *ranked;
    if (TRankedEntry **known = fill.RankedEntries.Find(placeNode->RawValue())) {
        ranked = *known;
    } else {
        const QString name = placeNode->GetValue();
        QByteArray xref;
        TOrteBackList *list = entryOf(family, name, xref);
        ranked = &fill.EntryFills[list];
        if (!ranked->List) {
            ranked->List = list;
            // A place record named like the place: its link has the last word when the fill ends.
            if (!xref.isEmpty())
                list->LocationXref = xref;
        }
        fill.RankedEntries.Insert(placeNode->RawValue(), name, ranked);
    }
    if (fill.Rank < ranked->KeyRank) {
        ranked->KeyRank = fill.Rank;
        ranked->KeySpelling = placeNode->GetValue();
    }
    for (TPerson *person : {first, second})
        if (person)
            ranked->Users.push_back(person);
    if (QByteArray link = ownPlaceLink(placeNode, first, second);
        !link.isEmpty() && (ranked->Link.isEmpty() || fill.Rank >= ranked->LinkRank)) {
        ranked->LinkRank = fill.Rank;
        ranked->Link = std::move(link);
    }
}

// An entry's users, each once, into its list sorted by xref. Touches the entry and its list
// alone and reads the users' xrefs: entries may be settled side by side.
void settleRankedUsers(TRankedEntry &ranked)
{
    std::sort(ranked.Users.begin(), ranked.Users.end(), std::less<>());
    ranked.Users.erase(std::unique(ranked.Users.begin(), ranked.Users.end()), ranked.Users.end());
    std::vector<const QByteArray *> xrefs;
    xrefs.reserve(ranked.Users.size());
    for (const TPerson *person : ranked.Users)
        xrefs.push_back(&person->GetXref());
    ranked.List->AddAllAndNormalise(xrefs);
    ranked.Users = {};
}

// The users of every entry settled, on a second core too where there is one; the largest
// entries go first, so that neither thread is left with a large one at the end.
void settleAllRankedUsers(TWholeIndexFill &fill)
{
    std::vector<TRankedEntry *> entries;
    entries.reserve(fill.EntryFills.size());
    for (auto &[list, ranked] : fill.EntryFills)
        entries.push_back(&ranked);
    std::stable_sort(entries.begin(), entries.end(), [](const TRankedEntry *a, const TRankedEntry *b) {
        return a->Users.size() > b->Users.size();
    });
    // Below some thousand users in all a second thread costs more than it saves.
    std::size_t users = 0;
    for (const TRankedEntry *ranked : entries)
        users += ranked->Users.size();
    constexpr std::size_t UsersForTwoThreads = 4096;
    ForEachOnTwoCores(entries.size(), users >= UsersForTwoThreads ? 2 : entries.size() + 1,
                      [&entries](std::size_t i) { settleRankedUsers(*entries[i]); });
}

// The end of a fill in any order: each entry takes its users in the order of their records,
// the spelling first met and the link last met; each value list the texts first met.
void settleRankedFill(TOpenFamily &family, TWholeIndexFill &fill)
{
    TPlaceNameIndex &index = family.PlaceNameIndex;
    settleAllRankedUsers(fill);
    for (auto &[list, ranked] : fill.EntryFills) {
        if (!ranked.Link.isEmpty())
            ranked.List->LocationXref = ranked.Link;
        if (ranked.KeySpelling.isNull())
            continue;
        const auto at = index.find(ranked.KeySpelling);
        if (at != index.end() && at->second.get() == ranked.List && at->first != ranked.KeySpelling) {
            auto node = index.extract(at);
            node.key() = ranked.KeySpelling;
            index.insert(std::move(node));
        }
    }
    fill.EntryFills.clear();
    fill.RankedEntries.Clear();
    for (auto &[list, texts] : fill.RankedTexts) {
        std::vector<std::tuple<quint64, quint64, QString>> firstMet;
        texts.ForEach([&firstMet](const QString &text, const TRankedText &met) {
            firstMet.emplace_back(met.Rank, met.Seq, text);
        });
        std::sort(firstMet.begin(), firstMet.end(), byRankThenSeq);
        for (const auto &[rank, seq, text] : firstMet)
            list->insert(text);
    }
    fill.RankedTexts.clear();
}

} // namespace

bool PlaceFillTakesAnyOrder()
{
    return t_fill && t_fill->Ranked;
}

void SetPlaceFillRank(quint64 rank)
{
    if (t_fill)
        t_fill->Rank = rank;
}

bool QueuePlaceLink(TMyData *placeNode)
{
    if (!t_fill || !t_fill->Ranked)
        return false;
    t_fill->Links.emplace_back(t_fill->Rank, ++t_fill->Seq, placeNode);
    return true;
}

void FinishPlaceFillWalk(TOpenFamily &family, QStringList *log)
{
    if (!t_fill || !t_fill->Ranked)
        return;
    settleRankedFill(family, *t_fill);
    auto links = std::exchange(t_fill->Links, {});
    std::sort(links.begin(), links.end(), byRankThenSeq);
    // Linking runs as in a walk in order: the places it reaches are in the index already.
    t_fill->Ranked = false;
    for (const auto &[rank, seq, node] : links)
        TMyData::LinkPlaceToLocationRecord(node, log);
}

void AddPlaceNodeToIndex(TOpenFamily &family, const TMyData *placeNode, TPerson *first, TPerson *second)
{
    if (!t_fill) {
        AddPlaceWithTwoRefs(family, placeNode->GetValue(), first, second);
        return;
    }
    if (placeNode->IsValueEmpty())
        return;
    if (t_fill->Ranked) {
        addRankedPlace(family, *t_fill, placeNode, first, second);
        return;
    }
    QByteArray xref;
    TOrteBackList *list;
    if (TOrteBackList **known = t_fill->Entries.Find(placeNode->RawValue())) {
        list = *known;
    } else {
        const QString name = placeNode->GetValue();
        list = entryOf(family, name, xref);
        t_fill->Entries.Insert(placeNode->RawValue(), name, list);
    }
    for (TPerson *person : {first, second})
        if (person)
            list->AddUnsorted(person->GetXref());
    // A place linked to a record of another name tells its users' entry that record; a record
    // named like the place has the last word when the fill ends. Every place the users' own
    // records hold is met on the way, so none needs looking up from here.
    if (xref.isEmpty())
        xref = ownPlaceLink(placeNode, first, second);
    if (!xref.isEmpty())
        list->LocationXref = xref;
}

void AddNodeValueToList(TValueList &list, const TMyData *node)
{
    if (!t_fill) {
        list.insert(node->GetValue());
        return;
    }
    if (t_fill->Ranked) {
        const quint64 seq = ++t_fill->Seq;
        TSpellings<TRankedText> &met = t_fill->RankedTexts[&list];
        if (TRankedText *known = met.Find(node->RawValue())) {
            if (t_fill->Rank < known->Rank)
                *known = {t_fill->Rank, seq};
        } else {
            met.Insert(node->RawValue(), node->GetValue(), {t_fill->Rank, seq});
        }
        return;
    }
    TSpellings<bool> &added = t_fill->ValueTexts[&list];
    if (added.Find(node->RawValue()))
        return;
    const QString text = node->GetValue();
    list.insert(text);
    added.Insert(node->RawValue(), text, true);
}

void AddPersonPlace(TOpenFamily &family, const QString &name, TPerson *person)
{
    AddPlaceToIndex(family, name, person, nullptr, QByteArray());
}

void AddPlaceWithTwoRefs(TOpenFamily &family, const QString &name, TPerson *first, TPerson *second)
{
    AddPlaceToIndex(family, name, first, second, QByteArray());
}

void AddLocationPlace(TOpenFamily &family, const QString &name, const QByteArray &locationXref)
{
    AddPlaceToIndex(family, name, nullptr, nullptr, locationXref);
}

void AddPersonToIndexLists(TOpenFamily &family, TPerson *person)
{
    if (!person)
        return;
    auto place = [&family](const QString &name, TPerson *who) {
        if (!name.isEmpty())
            AddPersonPlace(family, name, who);
    };
    place(person->GetBirthPlace(), person);
    place(person->GetDeathPlace(), person);
    // The families in one pass: a person of many families costs linear time.
    for (const TMyData *record : person->GetFamilies()) {
        TPerson *partner = record ? GetOtherPartner(record, person) : nullptr;
        const QString marriage = TPerson::MarriagePlaceOf(record);
        if (!marriage.isEmpty()) {
            AddPersonPlace(family, marriage, person);
            AddPersonPlace(family, marriage, partner);
        }
        if (record) {
            const QString divorce = record->GetValueAt("DIV.PLAC");
            if (!divorce.isEmpty()) {
                AddPersonPlace(family, divorce, person);
                AddPersonPlace(family, divorce, partner);
            }
        }
    }
    place(person->GetChristeningPlace(), person);
    place(person->GetConfirmationPlace(), person);
    place(person->GetBurialPlace(), person);
    addValue(family.ReligionList, person->GetReligion());
    addValue(family.OccupationList, person->GetOccupation());
    addValue(family.SurnameList, person->GetSurname());
    addValue(family.SurnameList, person->GetValueAt("NAME._MARNM"));
}

void FillPlaceIndex(TOpenFamily &family, bool clear, QStringList *log)
{
    if (clear) {
        family.PlaceNameIndex.clear();
        family.PlaceIndexSuspended = false;
        family.OccupationList.clear();
        family.SurnameList.clear();
        family.ReligionList.clear();
    }
    TAllData *db = family.Database;
    if (!db)
        return;
    const TModelServices &services = ModelServices();
    qint64 total = 0;
    for (int t = 0; t < db->GetRecordTypeCount(); ++t)
        total += db->GetRecordListAt(t)->Count();
    const bool window =
        services.ProgressBegin && services.ProgressBegin("FillList", std::max<qint64>(total, 1));
    {
        TWholeIndexFill fill;
        fill.Ranked = clear;
        struct TFilling {
            TWholeIndexFill *outer;
            ~TFilling() { t_fill = outer; }
        } filling{std::exchange(t_fill, &fill)};
        db->RebuildValueLists(family, log);
    }
    for (auto &[name, entry] : family.PlaceNameIndex)
        if (entry)
            entry->Normalise();
    if (window && services.ProgressEnd)
        services.ProgressEnd();
    if (const TRecordList *locations = db->GetRecordList("_LOC")) {
        for (int i = 0; i < locations->Count(); ++i) {
            const TMyData *record = locations->At(i);
            if (!record || record->GetXref().isEmpty())
                continue;
            const QString name = record->GetValueAt("NAME");
            if (!name.isEmpty())
                AddLocationPlace(family, name, record->GetXref());
        }
    }
}

void MergeDuplicateLocationRecords(TOpenFamily &family, QStringList *log)
{
    TAllData *db = family.Database;
    if (db) {
        QList<std::pair<QString, QByteArray>> lines;
        if (const TRecordList *locations = db->GetRecordList("_LOC")) {
            for (int i = 0; i < locations->Count(); ++i) {
                const TMyData *record = locations->At(i);
                if (!record || record->GetXref().isEmpty())
                    continue;
                const QString name = record->GetValueAt("NAME");
                if (!name.isEmpty())
                    lines.append({name, record->GetXref()});
            }
        }
        std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        for (qsizetype i = lines.size() - 1; i >= 1; --i) {
            const auto &line = lines.at(i);
            const auto &before = lines.at(i - 1);
            if (line.first != before.first || line.second == before.second)
                continue;
            TMyData *source = db->FindRecord("_LOC", QByteArrayView(line.second));
            TMyData *target = db->FindRecord("_LOC", QByteArrayView(before.second));
            if (source && target && source != target && MergeData(family, target, source)) {
                // Links to the merged record now name the one that received it.
                db->ReplaceTagValueEverywhere("_LOC", QString::fromLatin1(line.second),
                                              QString::fromLatin1(before.second));
                if (log)
                    log->append(FormatLangTextStrStr("LocationRecordMerged", QString::fromLatin1(line.second),
                                                     QString::fromLatin1(before.second)));
                delete source;
            }
        }
    }
    FillPlaceIndex(family, true, log);
    if (!db)
        return;
    QList<std::pair<QString, QByteArray>> linked;
    for (const auto &[name, entry] : family.PlaceNameIndex) {
        if (entry && !entry->LocationXref.isEmpty())
            linked.append({name, entry->LocationXref});
    }
    for (const auto &[name, xref] : linked) {
        if (const TMyData *record = db->FindRecord("_LOC", QByteArrayView(xref)))
            ApplyPlaceToEvents(family, name, record, log);
    }
}

namespace
{

// What a place takes from its place record: its link and its coordinates.
QString placeState(const TMyData *plac)
{
    return plac->GetValueAt("_LOC") + u'|' + plac->GetValueAt("MAP.LATI") + u'|' +
           plac->GetValueAt("MAP.LONG");
}

void collectPlaces(TMyData *root, const QString &name, std::vector<std::pair<TMyData *, QString>> &places,
                   QSet<const TMyData *> &seen)
{
    std::vector<TMyData *> stack{root};
    while (!stack.empty()) {
        TMyData *n = stack.back();
        stack.pop_back();
        if (n->GetTag() == "PLAC" && n->GetValue() == name && !seen.contains(n)) {
            seen.insert(n);
            places.emplace_back(n, placeState(n));
        }
        for (int i = 0; i < n->GetChildCount(); ++i)
            if (TMyData *c = n->GetChild(i))
                stack.push_back(c);
    }
}

} // namespace

void ApplyPlaceToEvents(TOpenFamily &family, const QString &name, const TMyData *locationRecord,
                        QStringList *log)
{
    const TOrteBackList *entry = FindPlaceEntry(family, name);
    TAllData *db = family.Database;
    if (!entry || !locationRecord || !db)
        return;
    QByteArrayList pairs{"_LOC=" + locationRecord->GetXref()};
    QByteArrayList coordinates;
    for (const char *coordinate : {"MAP.LATI", "MAP.LONG"}) {
        const QString value = locationRecord->GetValueAt(coordinate);
        if (!value.isEmpty())
            coordinates.append(QByteArray(coordinate) + '=' + value.toUtf8());
    }
    // The record's coordinates replace the event's own; a record without any leaves the
    // event's coordinates alone rather than losing them.
    if (!coordinates.isEmpty())
        pairs << "MAP=" << coordinates;
    const QList<QByteArray> xrefs = entry->Xrefs(); // applying may change the entry
    std::vector<std::pair<TMyData *, QString>> places;
    QSet<const TMyData *> seen;
    for (const QByteArray &xref : xrefs) {
        TPerson *person = db->FindPerson(QByteArrayView(xref));
        if (!person || !person->GetIndiNode())
            continue;
        collectPlaces(person->GetIndiNode(), name, places, seen);
        for (TMyData *record : person->GetFamilies()) {
            if (record)
                collectPlaces(record, name, places, seen);
        }
    }
    // A place that already has the link and the coordinates is left as it stands.
    const QString xref = QString::fromLatin1(locationRecord->GetXref());
    const QString recordState =
        xref + u'|' + locationRecord->GetValueAt("MAP.LATI") + u'|' + locationRecord->GetValueAt("MAP.LONG");
    for (const auto &[plac, before] : places) {
        const QString target = coordinates.isEmpty() ? xref + before.mid(before.indexOf(u'|')) : recordState;
        if (before == target)
            continue;
        plac->ApplyValuesToMatchingNodes("PLAC", name, pairs);
        plac->LogRepair(log, FormatLangTextStr("PlaceLinkedToLocationRecord", xref));
    }
}

namespace
{

/// The PLAC and CITY values at and below the node.
void collectPlaceNames(const TMyData *node, QSet<QString> &names)
{
    const QByteArray &tag = node->GetTag();
    if ((tag == "PLAC" || tag == "CITY") && !node->GetValue().isEmpty())
        names.insert(node->GetValue());
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (const TMyData *child = node->GetChild(i))
            collectPlaceNames(child, names);
}

} // namespace

void LeaveFamilyPlaces(TOpenFamily &family, TPerson *person, const TMyData *familyRecord)
{
    if (!person || !person->GetIndiNode() || !familyRecord)
        return;
    QSet<QString> names;
    collectPlaceNames(familyRecord, names);
    QSet<QString> kept;
    collectPlaceNames(person->GetIndiNode(), kept);
    for (const TMyData *other : person->GetFamilies())
        if (other && other != familyRecord)
            collectPlaceNames(other, kept);
    TPlaceNameIndex &index = family.PlaceNameIndex;
    for (const QString &name : std::as_const(names)) {
        const auto entry = index.find(name);
        if (entry == index.end() || !entry->second)
            continue;
        bool used = false;
        for (const QString &own : std::as_const(kept))
            used = used || QString::compare(own, name, Qt::CaseInsensitive) == 0;
        if (used)
            continue;
        entry->second->Remove(person->GetXref());
        dropEntryIfUnused(family, entry);
    }
}

void InstallPlaceIndexServices()
{
    TPlaceIndexServices &services = ModelServices().PlaceIndex;
    services.RemovePlaceUse = &removePlaceUse;
    services.AddPlaceUse = &addPlaceUse;
    services.PersonDestroyed = &personDestroyed;
}
