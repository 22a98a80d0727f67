/*
 * Takes persons out of an open family and redirects or destroys the references to them. A delete
 * moves godparent and witness places first, unchains the person, changes the links of all records
 * in one walk, and only then announces the removal and destroys the object. The link pass reads
 * the xrefs of the leaving persons, so they must still exist while it runs. Links are collected
 * before they are changed, which keeps the walk away from nodes being destroyed. Merging works
 * through the record merge instead, while replacing references inside one person's record shares
 * the link pass.
 */
#include "model/PersonDelete.h"

#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFamily.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"
#include "model/RecordList.h"
#include "model/RecordMerge.h"
#include "model/WalkStack.h"

#include <QHash>
#include <QSet>

#include <map>
#include <vector>

namespace
{

/// Folded xref of each leaving person -> its replacement (null: the links go).
QHash<QString, TPerson *> replacementsByXref(const TPersonReplacements &gone)
{
    // Keys are case-folded because links are looked up folded too.
    QHash<QString, TPerson *> map;
    for (const auto &[p, replacement] : gone)
        if (p) {
            // A person without an xref cannot be named by a link and gets no entry. If none has
            // one the map is empty, and callers skip the walk.
            const QByteArray xref = PersonLinkXref(p);
            if (!xref.isEmpty())
                map.insert(QString::fromLatin1(xref).toCaseFolded(), replacement);
        }
    return map;
}

using TLinkList = std::vector<std::pair<TMyData *, TPerson *>>;

// A cheap filter before the lookup: it only rules out nodes that cannot name a person. Whether a
// value really names one of the leaving persons is decided by the xref map.
bool isPersonLinkCandidate(const TMyData *node)
{
    if (node->GetLevel() == 0 || node->GetParent() == nullptr)
        return false;
    // These lines name a family, not a person, and must survive a replacement unchanged.
    if (node->HasTag(KnownTag::FAMS) || node->HasTag(KnownTag::FAMC))
        return false;
    const quint8 kind = node->GetKind();
    if (kind == ValueKind::RecordLink || kind == ValueKind::Media)
        return false;
    return node->ValueIsXref();
}

/// Collects the link nodes below the node with their replacements, in pre-order.
void collectLinks(TMyData *node, const QHash<QString, TPerson *> &xrefs, TLinkList &out)
{
    // An explicit stack replaces recursion, so the depth of the record does not load the call
    // stack.
    TWalkStack<TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        if (isPersonLinkCandidate(n)) {
            // Trimmed and folded just like the keys of the map; a difference between the two would
            // make links go unnoticed.
            const auto it = xrefs.constFind(n->GetValue().trimmed().toCaseFolded());
            if (it != xrefs.constEnd())
                out.emplace_back(n, it.value());
        }
        // Pushed last to first, so the first child is popped first. This yields the pre-order that
        // applyLinks relies on when it works backwards.
        for (int i = n->GetChildCount() - 1; i >= 0; --i)
            if (TMyData *child = n->GetChild(i))
                stack.push(child);
    }
}

// Sets or destroys each collected link and returns how many were collected, the destroyed ones
// included. Afterwards the list can hold pointers to destroyed nodes and must not be used again.
int applyLinks(TLinkList &links)
{
    // From the last to the first: a link below another link goes before it.
    // A link whose parent already names the new person the same way goes instead, so
    // that nobody is listed twice.
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        TMyData *link = it->first;
        TPerson *newPerson = it->second;
        const QString newXref = newPerson ? QString::fromLatin1(PersonLinkXref(newPerson)) : QString();
        // No replacement, or one without an xref, leaves nothing to point to, so the link takes
        // the same way out as a duplicate.
        bool duplicate = newXref.isEmpty();
        if (const TMyData *parent = link->GetParent(); parent && !duplicate) {
            for (int i = 0; i < parent->GetChildCount() && !duplicate; ++i) {
                const TMyData *sibling = parent->GetChild(i);
                // Both tag and value must match. If CHIL I1 and CHIL I2 both become I3, the later
                // line is set to I3 first; the earlier one then finds it as a sibling and is
                // destroyed.
                duplicate = sibling && sibling != link && sibling->GetTagId() == link->GetTagId() &&
                            sibling->ValueEqualsIgnoringCase(newXref);
            }
        }
        if (duplicate) {
            delete link;
            continue;
        }
        link->SetValue(newXref);
        // A family line now naming the new person needs its line back from that person.
        const TMyData *family = link->GetParent();
        // Only direct children of a FAM record count here. The new person cannot be null at this
        // point, because an empty xref has already ended the round.
        if (family && family->GetParent() == nullptr && family->HasTag(KnownTag::FAM)) {
            const bool child = link->HasTag(KnownTag::CHIL);
            if (child || link->HasTag(KnownTag::HUSB) || link->HasTag(KnownTag::WIFE)) {
                const QByteArray line = child ? "FAMC" : "FAMS";
                const QString xref = QString::fromLatin1(family->GetXref());
                TMyData *indi = newPerson->GetIndiNode();
                // The back line is added only when missing. A replacement already belonging to the
                // family would otherwise list it twice.
                if (indi && !indi->FindChildWithValue(line, xref)) {
                    indi->AddChild(line, xref);
                    // As a partner the new person gains the children of this family, so the cached
                    // child list has to be built anew. A new FAMC line does not change that
                    // person's own children.
                    if (!child)
                        newPerson->RebuildChildList();
                }
            }
        }
    }
    return int(links.size());
}

/// The links of all records but the given persons' own, changed in one walk; then the
/// families left with at most one entry go, and the cached relatives follow.
void replaceInAllRecords(TOpenFamily &family, const TPersonReplacements &gone)
{
    TAllData *db = family.Database;
    if (!db)
        return;
    const QHash<QString, TPerson *> xrefs = replacementsByXref(gone);
    // The leaving persons' own records are left out of the walk, while the second set holds the
    // persons themselves for the check of cached child lists at the end.
    QSet<const TMyData *> skipped;
    QSet<const TPerson *> goneSet;
    for (const auto &[p, replacement] : gone)
        if (p) {
            goneSet.insert(p);
            if (p->GetIndiNode())
                skipped.insert(p->GetIndiNode());
        }
    TLinkList links;
    if (!xrefs.isEmpty()) {
        // All record types are searched, since a person can be named outside families too. Nothing
        // is changed until the whole walk is finished.
        for (int t = 0; t < db->GetRecordTypeCount(); ++t) {
            TRecordList *list = db->GetRecordListAt(t);
            for (int i = 0; list && i < list->Count(); ++i) {
                TMyData *record = list->At(i);
                if (record && !skipped.contains(record))
                    collectLinks(record, xrefs, links);
            }
        }
    }
    applyLinks(links);

    if (TRecordList *families = db->GetRecordList("FAM")) {
        // Collected first and destroyed afterwards, so the record list is not changed while it is
        // being indexed. The test looks at all FAM records with an xref, not only at those whose
        // links were changed.
        std::vector<TMyData *> empty;
        for (int i = 0; i < families->Count(); ++i) {
            TMyData *record = families->At(i);
            if (record && !record->GetXref().isEmpty() && record->HasAtMostOneEntry())
                empty.push_back(record);
        }
        for (TMyData *record : empty)
            delete record;
    }

    // Comes last, so that rebuilt child lists reflect the changed links and removed families. The
    // leaving persons are already out of the chain and are not visited.
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        p->ClearLastParents();
        for (const TPerson *child : p->GetChildList())
            if (goneSet.contains(child)) {
                // The rebuild changes the list this loop runs over, so the loop must end right
                // after it.
                p->RebuildChildList();
                break;
            }
    }
}

/// Godparent and witness places of the person move to the replacement.
void moveEventPlaces(TPerson *person, TPerson *replacement)
{
    // Needs both persons intact. Running before the general link pass, it leaves these links
    // already naming the replacement, so that pass no longer finds them under the old xref.
    const QString newXref = QString::fromLatin1(PersonLinkXref(replacement));
    for (int i = person->GetGodparentEventCount() - 1; i >= 0; --i) {
        TMyData *event = person->GetGodparentEvent(i);
        if (!event)
            continue;
        if (TMyData *link = event->FindGodparentNode(person)) {
            // If the replacement already stands at this event, the old link is destroyed rather
            // than renamed, which would list the same person twice.
            if (event->FindGodparentNode(replacement))
                delete link;
            else
                link->SetValue(newXref);
        }
        // The event is entered with the replacement as well, because a person keeps a list of
        // events apart from the links in the records.
        if (!replacement->HasGodparentEvent(event))
            replacement->AddGodparentEvent(event);
    }
    for (int i = person->GetWitnessEventCount() - 1; i >= 0; --i) {
        TMyData *event = person->GetWitnessEvent(i);
        if (!event)
            continue;
        if (TMyData *link = event->FindWitnessNode(person)) {
            if (event->FindWitnessNode(replacement))
                delete link;
            else
                link->SetValue(newXref);
        }
        if (!replacement->HasWitnessEvent(event))
            replacement->AddWitnessEvent(event);
    }
}

/// Everything after the links: notification, the windows' own lists, destruction.
void finishDelete(TOpenFamily &family, TPerson *person, TPerson *replacement)
{
    // The announcement must precede the destruction: listeners receive the pointer and may still
    // read the person.
    NotifyPersonGone(family, person, replacement);
    delete person;
    ++family.DeletedPersonCount;
}

} // namespace

void NotifyPersonGone(TOpenFamily &family, TPerson *gone, TPerson *replacement)
{
    // While the whole file is being freed, moving single references has no use and nothing is
    // announced.
    if (!gone || family.FreeingWholeFile)
        return;
    if (replacement == gone)
        replacement = nullptr;
    if (family.StartPerson == gone) {
        family.StartPerson = replacement;
        if (!replacement)
            family.StartPersonMode = 1;
    }
    if (family.ColourCodingPerson == gone)
        family.ColourCodingPerson = replacement;
    if (family.CurrentPerson == gone)
        family.MoveCurrentPerson(replacement);
    // The loop variable is a reference to the stored pointer, so the assignment changes the entry
    // itself.
    for (TPerson *&choice : family.RememberedPersonChoices)
        if (choice == gone)
            choice = replacement;
    TPersonGroupNode *node = family.PersonGroupHead;
    // The stored node need not be the first one, so the walk goes back along Prev to reach the
    // whole group.
    while (node && node->Prev)
        node = node->Prev;
    bool replacementInGroup = false;
    for (TPersonGroupNode *n = node; n && replacement; n = n->Next)
        replacementInGroup = replacementInGroup || n->Person == replacement;
    for (TPersonGroupNode *n = node; n; n = n->Next)
        if (n->Person == gone) {
            // The replacement enters the group at most once. If it is already a member, the place
            // of the leaving person becomes null; if that person holds two places, the first gets
            // the replacement and the second null. The nodes themselves stay linked.
            n->Person = replacementInGroup ? nullptr : replacement;
            replacementInGroup = replacementInGroup || replacement;
        }
    // Sent last, so that listeners asking the family for its start or current person already get
    // the new state.
    emit family.Notices().PersonRemoving(gone, replacement);
}

int ReplacePersonLinksBelow(TMyData *node, const QList<TPerson *> &oldPersons, TPerson *newPerson)
{
    if (!node)
        return 0;
    TPersonReplacements pairs;
    for (TPerson *p : oldPersons)
        pairs.append(std::make_pair(p, newPerson));
    const QHash<QString, TPerson *> xrefs = replacementsByXref(pairs);
    if (xrefs.isEmpty())
        return 0;
    TLinkList links;
    collectLinks(node, xrefs, links);
    return applyLinks(links);
}

void DeletePersonOrReplace(TOpenFamily &family, TPerson *person, TPerson *replacement)
{
    if (!person)
        return;
    if (replacement == person)
        replacement = nullptr;
    if (replacement)
        moveEventPlaces(person, replacement);
    // Taken out of the chain before the records are changed, because the refresh of cached
    // relatives walks the chain and must not meet this person.
    RemovePersonFromChain(family, person);
    replaceInAllRecords(family, TPersonReplacements{std::make_pair(person, replacement)});
    finishDelete(family, person, replacement);
    SetDataChanged(family, true);
}

int DeletePersonsReplacing(TOpenFamily &family, const TPersonReplacements &goneAndReplacement)
{
    // Each replacement followed through the later entries to the one that stays.
    QHash<TPerson *, TPerson *> next;
    // The first entry for a person decides and later repeats are ignored. A person named as its
    // own replacement counts as deleted.
    for (const auto &[p, replacement] : goneAndReplacement)
        if (p && !next.contains(p))
            next.insert(p, replacement == p ? nullptr : replacement);
    TPersonReplacements gone;
    QSet<TPerson *> done;
    for (const auto &entry : goneAndReplacement) {
        TPerson *p = entry.first;
        if (!p || done.contains(p))
            continue;
        done.insert(p);
        TPerson *replacement = next.value(p);
        QSet<TPerson *> seen{p};
        // Follows the entries until somebody is reached who does not leave. With A to B and B to
        // C, A ends at C. With A to B and B to A, the walk from A returns to A, so both are
        // deleted without replacement.
        while (replacement && (next.contains(replacement) || seen.contains(replacement))) {
            if (seen.contains(replacement)) {
                replacement = nullptr; // a cycle: nobody of it stays
                break;
            }
            seen.insert(replacement);
            replacement = next.value(replacement);
        }
        gone.append(std::make_pair(p, replacement));
    }
    if (gone.isEmpty())
        return 0;
    for (const auto &[p, replacement] : gone) {
        // Every replacement here is a person who stays, so no event place is moved to someone
        // destroyed later in this call.
        if (replacement)
            moveEventPlaces(p, replacement);
        RemovePersonFromChain(family, p);
    }
    replaceInAllRecords(family, gone);
    // Destruction waits until the single walk has served all of them; it needs the xrefs and
    // records of the whole list.
    for (const auto &[p, replacement] : gone)
        finishDelete(family, p, replacement);
    SetDataChanged(family, true);
    return int(gone.size());
}

int DeletePersons(TOpenFamily &family, const QList<TPerson *> &persons)
{
    QList<TPerson *> gone;
    QSet<TPerson *> seen;
    // Repeats must go, since each entry is destroyed once at the end.
    for (TPerson *p : persons)
        if (p && !seen.contains(p)) {
            seen.insert(p);
            gone.append(p);
        }
    if (gone.isEmpty())
        return 0;
    TPersonReplacements pairs;
    for (TPerson *p : gone) {
        RemovePersonFromChain(family, p);
        pairs.append(std::make_pair(p, static_cast<TPerson *>(nullptr)));
    }
    replaceInAllRecords(family, pairs);
    for (TPerson *p : gone)
        finishDelete(family, p, nullptr);
    SetDataChanged(family, true);
    return int(gone.size());
}

bool TPerson::MergeFrom(TPerson *other, QList<TPerson *> *distinctFirst, QList<TPerson *> *distinctSecond)
{
    if (!other || other == this)
        return false;
    InstallDuplicatePersonTest();
    // Both persons are tidied within themselves before they are merged. This has already happened
    // when the record merge below fails and false is returned.
    MergeDuplicateFacts(nullptr);
    other->MergeDuplicateFacts(nullptr);
    TOpenFamily *family = Family();
    if (!family || !MergePersonRecords(*family, this, other, distinctFirst, distinctSecond))
        return false;
    // One main picture: the first OBJE with _PRIM keeps it.
    bool primary = false;
    if (TMyData *indi = GetIndiNode()) {
        for (int i = 0; i < indi->GetChildCount(); ++i) {
            TMyData *media = indi->GetChild(i);
            if (!media || !media->HasTag(KnownTag::OBJE) || !media->FindChild("_PRIM"))
                continue;
            // A loop, because one OBJE may hold several _PRIM lines. The first marked picture is
            // passed over, as the flag is still false when it is reached.
            if (primary)
                while (media->FindChild("_PRIM"))
                    media->DeleteAt("_PRIM");
            primary = true;
        }
    }
    StampChangeDate();
    return true;
}

void TPerson::ReplacePersonReferences(TPerson *oldPerson, TPerson *newPerson)
{
    if (!oldPerson)
        return;
    // Covers only this person's own record. Links elsewhere that name the old person stay as they
    // are; a null new person destroys the links found here.
    ReplacePersonLinksBelow(IndiNode, {oldPerson}, newPerson);
    ClearLastParents();
    // A child list that has not been built yet needs no repair, and one without the old person
    // stays valid.
    if (ChildList && std::find(ChildList->begin(), ChildList->end(), oldPerson) != ChildList->end())
        RebuildChildList();
}
