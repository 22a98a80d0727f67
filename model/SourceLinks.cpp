/*
 * Finds and removes links to source records by walking the node trees of all record lists. One
 * walker hands each node below a record to a callback together with that record, and the callbacks
 * filter for source links and compare trimmed xrefs. The search for persons is the exception: it
 * follows the person chain and asks each person instead. Removal collects its nodes first, because
 * the walker must not lose nodes it still has on its stack.
 */
#include "model/SourceLinks.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <functional>
#include <vector>

namespace
{

// A source record has the tag SOUR as well, at level 0, so the level test keeps it out. A SOUR
// node holding plain text instead of an xref is no link either.
bool isSourceLink(const TMyData *node)
{
    return node->GetLevel() > 0 && node->GetTag() == "SOUR" && node->ValueIsXref();
}

/// Calls visit for every node below every record (explicit stack: deep trees stay safe).
void forEachNodeBelowRecords(const TAllData &db, const std::function<void(TMyData *record, TMyData *)> &visit)
{
    std::vector<TMyData *> stack;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i) {
            TMyData *record = list->At(i);
            if (!record)
                continue;
            // The record itself is only the starting point and is not passed to visit.
            stack.assign(1, record);
            while (!stack.empty()) {
                TMyData *node = stack.back();
                stack.pop_back();
                // A parent is visited before anything below it, which RemoveSourceLinks relies on.
                // The children are pushed last to first or skipped when null.
                for (int c = node->GetChildCount() - 1; c >= 0; --c) {
                    if (TMyData *child = node->GetChild(c)) {
                        visit(record, child);
                        stack.push_back(child);
                    }
                }
            }
        }
    }
}

QByteArray sourceLinksXrefOf(const TMyData *node)
{
    // The result is made an array of its own within this expression, while the temporary Latin-1
    // text still exists.
    return XrefText::Trimmed(node->GetValue().toLatin1()).toByteArray();
}

} // namespace

TXrefSet CollectCitedSources(const TAllData &db)
{
    TXrefSet cited;
    forEachNodeBelowRecords(db, [&cited](TMyData *record, TMyData *node) {
        if (!isSourceLink(node))
            return;
        const QByteArray xref = sourceLinksXrefOf(node);
        // Only a link to the own record is ignored: if S1 cites S1 and S2, this record adds just
        // S2.
        if (record->GetTag() == "SOUR" && XrefText::EqualIgnoringCase(record->GetXref(), xref))
            return;
        cited.Insert(xref);
    });
    return cited;
}

QList<TPerson *> PersonsCitingSource(TPerson *head, const QString &xref)
{
    QList<TPerson *> persons;
    // Starting from the first person makes the result independent of which person of the chain was
    // given.
    for (TPerson *person = GetFirstPersonInChain(head); person; person = person->GetNext()) {
        if (person->ContainsTagWithValue(QByteArrayLiteral("SOUR"), xref))
            persons.append(person);
    }
    return persons;
}

QList<TMyData *> RecordsCitingSource(const TAllData &db, const QByteArray &xref)
{
    QList<TMyData *> records;
    forEachNodeBelowRecords(db, [&](TMyData *record, TMyData *node) {
        if (!isSourceLink(node) || !XrefText::EqualIgnoringCase(sourceLinksXrefOf(node), xref))
            return;
        // The walker finishes one record before the next, so comparing with the last entry is
        // enough to list a record with several links once.
        if (!records.isEmpty() && records.back() == record)
            return;
        const QByteArray &type = record->GetTag();
        if (type == "INDI" || (type == "SOUR" && XrefText::EqualIgnoringCase(record->GetXref(), xref)))
            return;
        if (type == "FAM" && (record->GetHusband() || record->GetWife()))
            return;
        records.append(record);
    });
    return records;
}

int RemoveSourceLinks(TAllData &db, const TXrefSet &xrefs)
{
    std::vector<TMyData *> doomed;
    forEachNodeBelowRecords(db, [&](TMyData *, TMyData *node) {
        if (isSourceLink(node) && xrefs.Contains(sourceLinksXrefOf(node)))
            doomed.push_back(node);
    });
    // Collected first, destroyed afterwards: a link below another doomed link goes with it.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        TMyData *node = *it;
        // The owner is asked for before the deletion, since the node no longer exists afterwards.
        // A link without an owning person marks nobody.
        if (TPerson *owner = node->GetOwnerPerson())
            owner->SetChanged(true);
        if (TMyData *parent = node->GetParent())
            parent->DeleteChildAt(parent->IndexOfChild(node));
    }
    return int(doomed.size());
}
