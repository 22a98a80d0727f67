// The place-name index, the value lists and their rebuild.
#include "model/PlaceIndex.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/Person.h"
#include "model/RecordMerge.h"

#include "localisation/LangTexts.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

// While a whole index is filled, the users of a place are appended as they come and sorted once
// at the end: a place used by very many records would otherwise be inserted into in the middle
// for every use.
static thread_local bool t_fillingWholeIndex = false;
// While a whole index is filled, the persons whose records hold no place linked to a location
// record: their further place uses need not walk the records again. Forgotten whenever a place
// gets a link on the way.
static thread_local std::unordered_set<const TPerson *> t_withoutPlaceLinks;
// While a whole index is filled, each spelling of a place name met so far with its entry: a place
// used very often is found by one hash lookup instead of a descent through the case-blind order.
// Emptied whenever an entry is removed on the way, so its pointers never outlive their entries.
static thread_local QHash<QString, TOrteBackList *> t_entriesBySpelling;

namespace
{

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

void removePlaceUse(TMyData *placNode, const QString &oldPlace)
{
    TPerson *users[2];
    placeUsers(placNode, users[0], users[1]);
    const auto entry = CurrentFamily().PlaceNameIndex.find(oldPlace);
    if (entry == CurrentFamily().PlaceNameIndex.end() || !entry->second)
        return;
    for (TPerson *person : users) {
        if (!person || !person->GetIndiNode())
            continue;
        if (ContainsTagWithValue(person->GetIndiNode(), "PLAC", oldPlace))
            continue; // another place of the person still has the name
        entry->second->Remove(person->GetXref());
    }
    if (entry->second->Count() == 0 && entry->second->LocationXref.isEmpty()) {
        t_entriesBySpelling.clear(); // it may hold the entry
        CurrentFamily().PlaceNameIndex.erase(entry);
    }
}

QByteArray addPlaceUse(TMyData *placNode, const QString &newPlace)
{
    TPerson *first;
    TPerson *second;
    placeUsers(placNode, first, second);
    AddPlaceToIndex(newPlace, first, second, QByteArray());
    const TOrteBackList *entry = FindPlaceEntry(newPlace);
    return entry ? entry->LocationXref : QByteArray();
}

void personDestroyed(TMyData *indiNode, const QByteArray &xref)
{
    TMyData::RemovePlaceBackReferences(indiNode, xref);
}

void addValue(TValueList &list, const QString &value)
{
    if (!value.isEmpty())
        list.insert(value);
}

} // namespace

namespace
{
QByteArray placeLinkOf(const TPerson *person, const QString &name)
{
    const TMyData *node = person->GetIndiNode();
    if (!t_fillingWholeIndex)
        return FindPlaceLink(node, name);
    if (t_withoutPlaceLinks.count(person))
        return {};
    if (!HasAnyPlaceLink(node)) {
        t_withoutPlaceLinks.insert(person);
        return {};
    }
    return FindPlaceLink(node, name);
}
} // namespace

void ForgetPlaceLinkLookups()
{
    t_withoutPlaceLinks.clear();
}

TOrteBackList *FindPlaceEntry(const QString &name)
{
    const auto entry = CurrentFamily().PlaceNameIndex.find(name);
    return entry == CurrentFamily().PlaceNameIndex.end() ? nullptr : entry->second.get();
}

void AddPlaceToIndex(const QString &name, TPerson *first, TPerson *second, const QByteArray &locationXref)
{
    if (name.isEmpty())
        return;
    QByteArray xref = locationXref;
    TOrteBackList *list = t_fillingWholeIndex ? t_entriesBySpelling.value(name) : nullptr;
    if (!list) {
        auto &slot = CurrentFamily().PlaceNameIndex.try_emplace(name).first->second;
        if (!slot) {
            slot = std::make_unique<TOrteBackList>();
            const TAllData *db = GetAllData();
            xref = db ? db->FindPlaceXref(name) : QByteArray();
        }
        list = slot.get();
        if (t_fillingWholeIndex)
            t_entriesBySpelling.insert(name, list);
    }
    for (TPerson *person : {first, second}) {
        if (!person)
            continue;
        if (t_fillingWholeIndex)
            list->AddUnsorted(person->GetXref());
        else
            list->Add(person->GetXref());
        if (xref.isEmpty() && person->GetIndiNode())
            xref = placeLinkOf(person, name);
    }
    if (!xref.isEmpty())
        list->LocationXref = xref;
}

void AddPersonPlace(const QString &name, TPerson *person)
{
    AddPlaceToIndex(name, person, nullptr, QByteArray());
}

void AddPlaceWithTwoRefs(const QString &name, TPerson *first, TPerson *second)
{
    AddPlaceToIndex(name, first, second, QByteArray());
}

void AddLocationPlace(const QString &name, const QByteArray &locationXref)
{
    AddPlaceToIndex(name, nullptr, nullptr, locationXref);
}

void AddPersonToIndexLists(TPerson *person)
{
    if (!person)
        return;
    auto place = [person](const QString &name, TPerson *who) {
        if (!name.isEmpty())
            AddPersonPlace(name, who);
    };
    place(person->GetBirthPlace(), person);
    place(person->GetDeathPlace(), person);
    for (int i = 0; i < person->GetFamilyCount(); ++i) {
        TPerson *partner = person->GetPartner(i);
        const QString marriage = person->GetMarriagePlace(i);
        if (!marriage.isEmpty()) {
            AddPersonPlace(marriage, person);
            AddPersonPlace(marriage, partner);
        }
        if (const TMyData *family = person->GetFamily(i)) {
            const QString divorce = family->GetValueAt("DIV.PLAC");
            if (!divorce.isEmpty()) {
                AddPersonPlace(divorce, person);
                AddPersonPlace(divorce, partner);
            }
        }
    }
    place(person->GetChristeningPlace(), person);
    place(person->GetConfirmationPlace(), person);
    place(person->GetBurialPlace(), person);
    addValue(CurrentFamily().ReligionList, person->GetReligion());
    addValue(CurrentFamily().OccupationList, person->GetOccupation());
    addValue(CurrentFamily().SurnameList, person->GetSurname());
    addValue(CurrentFamily().SurnameList, person->GetValueAt("NAME._MARNM"));
}

void FillPlaceIndex(bool clear, QStringList *log)
{
    if (clear) {
        CurrentFamily().PlaceNameIndex.clear();
        CurrentFamily().PlaceIndexSuspended = false;
        CurrentFamily().OccupationList.clear();
        CurrentFamily().SurnameList.clear();
        CurrentFamily().ReligionList.clear();
    }
    TAllData *db = GetAllData();
    if (!db)
        return;
    const TModelServices &services = ModelServices();
    qint64 total = 0;
    for (int t = 0; t < db->GetRecordTypeCount(); ++t)
        total += db->GetRecordListAt(t)->Count();
    const bool window =
        services.ProgressBegin && services.ProgressBegin("FillList", std::max<qint64>(total, 1));
    {
        struct TFilling {
            TFilling() { t_fillingWholeIndex = true; }
            ~TFilling()
            {
                t_fillingWholeIndex = false;
                t_withoutPlaceLinks.clear();
                t_entriesBySpelling.clear();
            }
        } filling;
        db->RebuildValueLists(log);
    }
    for (auto &[name, entry] : CurrentFamily().PlaceNameIndex)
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
                AddLocationPlace(name, record->GetXref());
        }
    }
}

void MergeDuplicateLocationRecords(QStringList *log)
{
    TAllData *db = GetAllData();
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
            if (source && target && source != target && MergeData(target, source)) {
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
    FillPlaceIndex(true, log);
    if (!db)
        return;
    QList<std::pair<QString, QByteArray>> linked;
    for (const auto &[name, entry] : CurrentFamily().PlaceNameIndex) {
        if (entry && !entry->LocationXref.isEmpty())
            linked.append({name, entry->LocationXref});
    }
    for (const auto &[name, xref] : linked) {
        if (const TMyData *record = db->FindRecord("_LOC", QByteArrayView(xref)))
            ApplyPlaceToEvents(name, record, log);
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

void ApplyPlaceToEvents(const QString &name, const TMyData *locationRecord, QStringList *log)
{
    const TOrteBackList *entry = FindPlaceEntry(name);
    TAllData *db = GetAllData();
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
        for (int i = 0; i < person->GetFamilyCount(); ++i) {
            if (TMyData *family = person->GetFamily(i))
                collectPlaces(family, name, places, seen);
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

void InstallPlaceIndexServices()
{
    TPlaceIndexServices &services = ModelServices().PlaceIndex;
    services.RemovePlaceUse = &removePlaceUse;
    services.AddPlaceUse = &addPlaceUse;
    services.PersonDestroyed = &personDestroyed;
}
