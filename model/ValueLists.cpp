// The per-node workers of the value-list rebuild: places with their location
// records, religions, occupations and surnames; and the place-index clean-up
// of a destroyed person.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/PlaceIndex.h"
#include "model/WalkStack.h"

#include "localisation/LangTexts.h"

#include <algorithm>

namespace
{

// A named place with its own note or coordinates and no link to a place record yet.
bool placeWantsLocationRecord(const TMyData *node)
{
    if (node->GetChildCount() == 0 || node->IsValueEmpty() || node->HasPathThroughLinks("_LOC"))
        return false;
    return !node->GetValueAt("NOTE").isEmpty() || !node->GetValueAt("MAP.LATI").isEmpty() ||
           !node->GetValueAt("MAP.LONG").isEmpty();
}

} // namespace

void TMyData::CollectValueLists(TOpenFamily &family, TMyData *node, TPerson *first, TPerson *second,
                                QStringList *log)
{
    if (!node)
        return;
    static const TagId cityTag = InternTag("CITY");
    static const TagId marriedNameTag = InternTag("_MARNM");
    TWalkStack<TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        const TagId tag = n->GetTagId();
        if (tag == KnownTag::PLAC || tag == cityTag) {
            AddPlaceNodeToIndex(family, n, first, second);
            if (placeWantsLocationRecord(n) && !QueuePlaceLink(n))
                LinkPlaceToLocationRecord(n, log);
        } else if (tag == KnownTag::RELI) {
            AddNodeValueToList(family.ReligionList, n);
        } else if (tag == KnownTag::OCCU) {
            AddNodeValueToList(family.OccupationList, n);
        } else if (tag == KnownTag::SURN || tag == marriedNameTag) {
            AddNodeValueToList(family.SurnameList, n);
        }
        // Children in order: pushed from the last so the first is taken next.
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
}

void TMyData::LinkPlaceToLocationRecord(TMyData *node, QStringList *log)
{
    // A place without name has nothing a place record could be found or named by.
    if (!node || !placeWantsLocationRecord(node))
        return;
    const QString note = node->GetValueAt("NOTE");
    const QString lat = node->GetValueAt("MAP.LATI");
    const QString lon = node->GetValueAt("MAP.LONG");
    TAllData *db = node->GetDatabase();
    if (!db)
        return;
    const QString name = node->GetValue();
    QByteArray xref = db->FindPlaceXref(name);
    TMyData *record = xref.isEmpty() ? nullptr : db->FindRecord("_LOC", QByteArrayView(xref));
    const bool made = !record;
    if (!record) {
        record = db->NewRecord("_LOC");
        if (!record)
            return;
        record->SetValueAt("NAME", name);
        xref = record->GetXref();
        // Later places of the same name in the running rebuild find it too.
        if (!db->PlaceIndex.isEmpty()) {
            auto &index = db->PlaceIndex;
            const auto at =
                std::lower_bound(index.begin(), index.end(), name, [](const auto &e, const QString &n) {
                    return QString::compare(e.first, n, Qt::CaseInsensitive) < 0;
                });
            index.insert(at, {name, record});
        }
    }
    node->AddValueAt("_LOC", QString::fromLatin1(xref));
    node->LogRepair(log,
                    FormatLangTextStr(made ? "PlaceLinkedToNewLocationRecord" : "PlaceLinkedToLocationRecord",
                                      QString::fromLatin1(xref)));
    if (!note.isEmpty() && !record->HasChild("NOTE"))
        record->SetValueAt("NOTE", note);
    if ((!lat.isEmpty() || !lon.isEmpty()) && !record->HasPath("MAP.LATI") && !record->HasPath("MAP.LONG")) {
        record->SetValueAt("MAP.LATI", lat);
        record->SetValueAt("MAP.LONG", lon);
    }
}

void TMyData::RemovePlaceBackReferences(TOpenFamily &family, const TMyData *node, const QByteArray &xref)
{
    if (!node)
        return;
    TWalkStack<const TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        if (n->GetTag() == "PLAC")
            RemovePlaceReference(&family.PlaceNameIndex, n->GetValue(), xref);
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
}
