// Location records (_LOC) by name: the lookup, the rebuild of the value lists
// with its temporary name index, and note references inlined after an import.
#include "model/AllData.h"

#include "model/LinkedPersons.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/WalkStack.h"

#include "foundation/TextUtils.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{

bool placeNameLess(const std::pair<QString, TMyData *> &entry, const QString &name)
{
    return QString::compare(entry.first, name, Qt::CaseInsensitive) < 0;
}

// The places, religions, occupations and surnames of one person or family record.
void collectRecord(TMyData *record, bool person, QStringList *log)
{
    if (!record)
        return;
    if (person) {
        if (TPerson *owner = record->GetOwnerPersonField(); owner && owner->GetIndiNode())
            TMyData::CollectValueLists(owner->GetIndiNode(), owner, nullptr, log);
    } else if (!record->GetXref().isEmpty()) {
        TPerson *husband;
        TPerson *wife;
        record->GetPartners(husband, wife);
        TMyData::CollectValueLists(record, husband, wife, log);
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

void TAllData::RebuildValueLists(QStringList *log)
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
    const bool anyOrder = PlaceFillTakesAnyOrder();
    std::vector<std::pair<TMyData *, int>> walk;
    for (int t = 0; t < GetRecordTypeCount(); ++t) {
        TRecordList *list = GetRecordListAt(t);
        const QByteArray &type = GetRecordType(t);
        const bool persons = type == "INDI";
        if (!persons && type != "FAM")
            continue;
        // Location records made on the way go to the end of the _LOC list, never into these.
        walk.clear();
        walk.reserve(std::size_t(list->Count()));
        for (int i = 0; i < list->Count(); ++i)
            walk.emplace_back(list->At(i), i);
        if (anyOrder) {
            std::sort(walk.begin(), walk.end(),
                      [](const auto &a, const auto &b) { return std::less<>()(a.first, b.first); });
            if (!persons)
                resolvePartners(*this, walk);
        }
        for (const auto &[node, i] : walk) {
            SetPlaceFillRank(quint64(t) << 32 | quint64(i));
            collectRecord(node, persons, log);
            if (services.ProgressStep)
                services.ProgressStep();
        }
    }
    FinishPlaceFillWalk(log);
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
