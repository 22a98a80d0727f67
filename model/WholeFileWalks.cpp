// Drivers of the whole-file walks: every record list in its stored order,
// persons through their wrappers, other records with an xref through the node
// workers, one progress step per record.
#include "model/AllData.h"

#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NullLinks.h"
#include "model/Person.h"

#include <vector>

namespace
{

// The records of every list as they stand when the walk starts, by xref, so
// that records a walk destroys or adds never shift the ones still to come.
struct WalkEntry {
    int type;
    QByteArray xref;
};

std::vector<WalkEntry> snapshot(const TAllData &db)
{
    std::vector<WalkEntry> entries;
    qsizetype total = 0;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t)
        total += db.GetRecordListAt(t)->Count();
    entries.reserve(std::size_t(total));
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            entries.push_back({t, list->XrefAt(i)});
    }
    return entries;
}

void step()
{
    if (auto progress = ModelServices().ProgressStep)
        progress();
}

// Walks every record; backwards runs each list from its last entry to its first.
template <class OnPerson, class OnRecord>
void wholeFileWalksWalkRecords(TAllData &db, bool backwards, OnPerson &&onPerson, OnRecord &&onRecord)
{
    const std::vector<WalkEntry> entries = snapshot(db);
    std::size_t start = 0;
    while (start < entries.size()) {
        std::size_t end = start;
        while (end < entries.size() && entries[end].type == entries[start].type)
            ++end;
        const QByteArray type = db.GetRecordType(entries[start].type);
        const bool persons = type == "INDI";
        for (std::size_t k = 0; k < end - start; ++k) {
            const WalkEntry &e = entries[backwards ? end - 1 - k : start + k];
            if (persons) {
                if (TPerson *person = db.FindPerson(QByteArrayView(e.xref)))
                    onPerson(person);
                else if (TMyData *node = db.FindPersonNode(QByteArrayView(e.xref)))
                    onRecord(node); // an INDI record without person object
            } else if (!e.xref.isEmpty()) {
                if (TMyData *record = db.FindRecord(QByteArrayView(type), QByteArrayView(e.xref)))
                    onRecord(record);
            }
            step();
        }
        start = end;
    }
}

} // namespace

int TAllData::DeleteNullLinks(QStringList *log)
{
    int count = 0;
    wholeFileWalksWalkRecords(
        *this, true, [&](TPerson *person) { count += person->DeleteNullLinks(log); },
        [&](TMyData *record) { count += record->DeleteNullLinks(log); });
    return count;
}

int TAllData::RepairAllRecords(QStringList *log)
{
    int count = 0;
    wholeFileWalksWalkRecords(
        *this, true, [&](TPerson *person) { count += person->RepairImported(log); },
        [&](TMyData *record) { count += record->RepairImportedNode(log); });
    return count;
}

void TAllData::ListNullLinks(QStringList *log) const
{
    // Listing changes nothing: the lists are walked as they stand, each record once, without
    // a snapshot and a lookup by xref per record. The links of the next records are looked up
    // ahead while a record's are checked.
    if (!log)
        return;
    TNullLinkList links(*this, log);
    for (int t = 0; t < GetRecordTypeCount(); ++t) {
        const TRecordList *list = GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i) {
            links.AddRecordAt(*list, i);
            step();
        }
    }
}

void TAllData::SettleRecordLists() const
{
    for (const auto &list : m_types)
        list->ensureOrdered();
}

int TAllData::TrimXrefValues()
{
    int count = 0;
    wholeFileWalksWalkRecords(
        *this, false, [&](TPerson *person) { count += person->TrimXrefValues(); },
        [&](TMyData *record) { count = record->TrimXrefValues(count); });
    return count;
}

int TAllData::ConvertShortDateValues(QChar sourceSeparator, const QString &sourcePattern,
                                     QChar targetSeparator, const QString &targetPattern)
{
    int count = 0;
    auto convert = [&](TMyData *node) {
        count += node->ConvertShortDateValues(sourceSeparator, sourcePattern, targetSeparator, targetPattern);
    };
    wholeFileWalksWalkRecords(
        *this, true, [&](TPerson *person) { convert(person->GetIndiNode()); }, convert);
    return count;
}

void TAllData::ReplaceTagValueEverywhere(QByteArrayView tag, const QString &oldValue, const QString &newValue)
{
    for (int t = 0; t < GetRecordTypeCount(); ++t) {
        const TRecordList *list = GetRecordListAt(t);
        for (int i = list->Count() - 1; i >= 0; --i) {
            if (TMyData *record = list->At(i))
                record->ReplaceTagValue(tag, oldValue, newValue);
        }
    }
}
