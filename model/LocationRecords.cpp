// Location records (_LOC) by name: the lookup, the rebuild of the value lists
// with its temporary name index, and note references inlined after an import.
#include "model/AllData.h"

#include "model/LinkedPersons.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/WalkStack.h"

#include "foundation/SecondCore.h"
#include "foundation/TextUtils.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

bool placeNameLess(const std::pair<QString, TMyData *> &entry, const QString &name)
{
    return QString::compare(entry.first, name, Qt::CaseInsensitive) < 0;
}

// The places, religions, occupations and surnames of one person or family record.
void collectRecord(TOpenFamily &family, TMyData *record, bool person, QStringList *log)
{
    if (!record)
        return;
    if (person) {
        if (TPerson *owner = record->GetOwnerPersonField(); owner && owner->GetIndiNode())
            TMyData::CollectValueLists(family, owner->GetIndiNode(), owner, nullptr, log);
    } else if (!record->GetXref().isEmpty()) {
        TPerson *husband;
        TPerson *wife;
        record->GetPartners(husband, wife);
        TMyData::CollectValueLists(family, record, husband, wife, log);
    }
}

// The partners of families walked as they lie in memory, resolved before the walk asks for
// them, so that a million persons are not reached at random one family at a time.
void resolvePartners(const TAllData &db, const std::vector<std::pair<TMyData *, int>> &families)
{
    std::vector<TMyData *> links;
    links.reserve(families.size() * 2);
    for (const auto &[family, i] : families) {
        if (family && !family->GetXref().isEmpty())
            links.insert(links.end(), {family->GetPartnerLink(true), family->GetPartnerLink(false)});
    }
    ResolvePersonLinks(db, links);
}

// The person or the family records of a rebuild, each with its position in the list.
struct TRecordWalk {
    int type = 0;
    bool persons = false;
    std::vector<std::pair<TMyData *, int>> records;
};

std::vector<TRecordWalk> personAndFamilyWalks(const TAllData &db)
{
    std::vector<TRecordWalk> walks;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        const QByteArray &type = db.GetRecordType(t);
        const bool persons = type == "INDI";
        if (!persons && type != "FAM")
            continue;
        TRecordWalk &walk = walks.emplace_back();
        walk.type = t;
        walk.persons = persons;
        walk.records.reserve(std::size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            walk.records.emplace_back(list->At(i), i);
    }
    return walks;
}

// A walk in any order takes the records as they lie in memory; the partners of families are
// resolved before.
void takeMemoryOrder(const TAllData &db, TRecordWalk &walk)
{
    std::sort(walk.records.begin(), walk.records.end(),
              [](const auto &a, const auto &b) { return std::less<>()(a.first, b.first); });
    if (!walk.persons)
        resolvePartners(db, walk.records);
}

} // namespace

QByteArray TAllData::FindPlaceXref(const QString &name) const
{
    if (name.isEmpty())
        return {};
    if (!PlaceIndex.isEmpty()) {
        const auto at = std::lower_bound(PlaceIndex.cbegin(), PlaceIndex.cend(), name, placeNameLess);
        if (at != PlaceIndex.cend() && QString::compare(at->first, name, Qt::CaseInsensitive) == 0)
            return at->second ? at->second->GetXref() : QByteArray();
        return {};
    }
    const TRecordList *list = GetRecordList("_LOC");
    for (int i = 0; list && i < list->Count(); ++i) {
        const TMyData *record = list->At(i);
        if (record && record->GetValueAt("NAME") == name)
            return list->XrefAt(i);
    }
    return {};
}

void TAllData::RebuildValueLists(TOpenFamily &family, QStringList *log)
{
    const TModelServices &services = ModelServices();
    PlaceIndex.clear();
    if (const TRecordList *locations = GetRecordList("_LOC")) {
        PlaceIndex.reserve(locations->Count());
        for (int i = 0; i < locations->Count(); ++i) {
            if (TMyData *record = locations->At(i))
                PlaceIndex.append({record->GetValueAt("NAME"), record});
        }
        std::stable_sort(PlaceIndex.begin(), PlaceIndex.end(), [](const auto &a, const auto &b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
    }
    // An index filled in any order takes the records as they lie in memory (far quicker than
    // the order of their xrefs, which a family read from a file sorted by name scatters).
    // Location records made on the way go to the end of the _LOC list, never into the walks.
    const bool anyOrder = PlaceFillTakesAnyOrder();
    std::vector<TRecordWalk> walks = personAndFamilyWalks(*this);
    // The families are put in order on a second core while the persons are walked: the walk of
    // persons reads their own records and the place index alone, the families' order touches
    // the family records and reads the person list.
    std::unique_ptr<TSecondCoreTask> familiesInOrder;
    for (TRecordWalk &walk : walks) {
        if (anyOrder && !walk.persons)
            familiesInOrder = std::make_unique<TSecondCoreTask>([this, &walk] { takeMemoryOrder(*this, walk); });
    }
    for (TRecordWalk &walk : walks) {
        if (anyOrder && walk.persons)
            takeMemoryOrder(*this, walk);
        else if (anyOrder)
            familiesInOrder->Wait();
        for (const auto &[node, i] : walk.records) {
            SetPlaceFillRank(quint64(walk.type) << 32 | quint64(i));
            collectRecord(family, node, walk.persons, log);
            if (services.ProgressStep)
                services.ProgressStep();
        }
    }
    FinishPlaceFillWalk(family, log);
    PlaceIndex.clear();
}

void TAllData::InlinePlaceNoteReferences()
{
    const TRecordList *list = GetRecordList("_LOC");
    for (int i = 0; list && i < list->Count(); ++i) {
        TMyData *record = list->At(i);
        if (!record)
            continue;
        QString text = record->GetValueAt("NOTE");
        for (int line = CountLines(text); line >= 1; --line) {
            const QString reference = GetLine(text, line);
            if (!IsXref(reference))
                continue;
            if (const TMyData *note = FindRecord("NOTE", reference))
                text = WideReplaceAll(text, reference, note->GetValue());
        }
        record->SetValueAt("NOTE", text);
    }
}
