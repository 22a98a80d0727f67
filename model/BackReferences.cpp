/*
 * Keeps each person's lists of the events that name them as godparent or witness in step with the
 * links stored in the records. Registration walks the level-1 lines of a person or family record,
 * picks the bearing events by their tag's flag and adds them to the linked persons; the handler
 * hooked into the model services takes them out again when such a line is destroyed. Godparents
 * and witnesses share this code through a small table of member pointers. The rest reads the same
 * data for display: witness texts, collected events and the two menus, which show the registered
 * lists and so depend on registration having run.
 */
#include "model/BackReferences.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QList>

#include <atomic>
#include <utility>

namespace
{

// The innermost sweep alive on this thread, null when there is none. One per thread lets the flag
// caches grow without a lock while families are read on several threads.
thread_local TBackReferenceSweep *t_sweep = nullptr;

// The uncached lookup. The same Godparents flag is asked of two tables: in the person table it
// marks events that bear godparents, in the family table events that bear witnesses. Without tag
// info no tag bears either.
bool lookUpFlag(bool family, const TMyData *node)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!info)
        return false;
    return family ? info->GetFamTagFlag(node->GetTag(), TagFlag::Godparents)
                  : info->GetIndiTagFlag(node->GetTag(), TagFlag::Godparents);
}

} // namespace

// Sweeps nest: the new one becomes current and remembers the one before, which the destructor puts
// back. They must therefore end in reverse order of creation, on the thread that created them.
TBackReferenceSweep::TBackReferenceSweep() : m_outer(std::exchange(t_sweep, this)) {}

TBackReferenceSweep::~TBackReferenceSweep()
{
    t_sweep = m_outer;
}

bool TBackReferenceSweep::FlagOfTag(bool family, const TMyData *node)
{
    // While there is no tag info the answer bypasses the cache; otherwise the sweep would keep a
    // false that no longer holds once the info is there.
    if (!t_sweep || !GetGedcomTagInfo())
        return lookUpFlag(family, node);
    std::vector<qint8> &flags = family ? t_sweep->m_famFlags : t_sweep->m_indiFlags;
    const TagId tag = node->GetTagId();
    // The cache is indexed by tag id and grows on demand. An entry is -1 until asked, then 0 or 1;
    // asking first for id 7 makes 8 entries, seven of which stay at -1.
    if (tag >= flags.size())
        flags.resize(std::size_t(tag) + 1, -1);
    if (flags[tag] < 0)
        flags[tag] = lookUpFlag(family, node) ? 1 : 0;
    return flags[tag] == 1;
}

namespace
{

bool indiFlag10(const TMyData *node)
{
    return node && TBackReferenceSweep::FlagOfTag(false, node);
}

bool famFlag10(const TMyData *node)
{
    return node && TBackReferenceSweep::FlagOfTag(true, node);
}

bool isMarr(const TMyData *node)
{
    return node && node->GetTag().compare("MARR", Qt::CaseInsensitive) == 0;
}

/// The person is named by a witness link of the event other than `skipped`.
bool stillWitness(const TMyData *event, const TPerson *person, const TMyData *skipped)
{
    auto names = [&](const TMyData *node) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            if (c && c != skipped && c->IsWitnessLink() && c->GetLinkedPerson() == person)
                return true;
        }
        return false;
    };
    // An event without a parent belongs to no record, so only its own links count then.
    const TMyData *record = event->GetParent() ? event->GetRoot() : nullptr;
    return names(event) || (record && names(record));
}

/// The godparents of a person's events or the witnesses of a family's events: which events bear
/// them, who they are, and how a person's list of such events changes.
struct TBackLinkKind {
    // Decided by the event's tag alone, so an event can bear links and have none.
    bool (*bears)(const TMyData *event);
    int (TMyData::*count)() const;
    // Takes 0 to count - 1 and may give null for a link that leads to no person; callers must
    // check.
    TPerson *(TMyData::*linked)(int n) const;
    void (TPerson::*add)(TMyData *event);
    void (TPerson::*remove)(TMyData *event);
};

const TBackLinkKind kGodparents{&indiFlag10, &TMyData::GetGodparentCount, &TMyData::GetGodparent,
                                &TPerson::AddGodparentEvent, &TPerson::RemoveGodparentEvent};
const TBackLinkKind kWitnesses{&famFlag10, &TMyData::GetWitnessCount, &TMyData::GetWitness,
                               &TPerson::AddWitnessEvent, &TPerson::RemoveWitnessEvent};

/// Applies `change` with the event to every person the event links as godparent or witness;
/// true when it names at least one.
bool changeLinkedPersons(const TBackLinkKind &kind, TMyData *event, void (TPerson::*change)(TMyData *))
{
    bool any = false;
    for (int k = (event->*kind.count)() - 1; k >= 0; --k) {
        if (TPerson *person = (event->*kind.linked)(k)) {
            (person->*change)(event);
            any = true;
        }
    }
    return any;
}

/// Registers the record's godparent- or witness-bearing events with the persons they link.
bool registerBackLinks(const TBackLinkKind &kind, TMyData *record)
{
    if (!record)
        return false;
    InstallBackReferenceServices();
    bool registered = false;
    for (int i = record->GetChildCount() - 1; i >= 0; --i) {
        TMyData *event = record->GetChild(i);
        // The event's address is what goes into the person's list, so it has to be taken out
        // before the event is gone; factDestroyed does that.
        if (kind.bears(event) && changeLinkedPersons(kind, event, kind.add))
            registered = true;
    }
    return registered;
}

/// A level-1 fact is being destroyed (the file stays open).
void factDestroyed(TMyData *node)
{
    if (!node)
        return;
    // Both kinds are tried because the test looks only at the tag, not at the type of record the
    // line stands in.
    for (const TBackLinkKind *kind : {&kGodparents, &kWitnesses})
        if (kind->bears(node))
            changeLinkedPersons(*kind, node, kind->remove);
    // A witness link on the record itself counts for every witness-bearing
    // event of the record: those events lose the witness unless they name
    // the person in another link.
    TMyData *record = node->GetParent();
    if (record && node->IsWitnessLink()) {
        TPerson *witness = node->GetLinkedPerson();
        if (!witness)
            return;
        // Example: a family has events A and B and a record-level witness link to P, and A also
        // links P itself. Destroying the record-level link takes B out of P's list, while A stays.
        // The dying node is passed as skipped because it can still be among the record's children
        // and would otherwise count as a remaining link.
        for (int i = 0; i < record->GetChildCount(); ++i) {
            TMyData *event = record->GetChild(i);
            if (event && event != node && famFlag10(event) && !stillWitness(event, witness, node))
                witness->RemoveWitnessEvent(event);
        }
    }
}

TPerson *ownerOfEvent(const TMyData *event)
{
    return event ? event->GetOwnerPerson() : nullptr;
}

int imageIndexOf(const TPerson *person)
{
    // A null person is treated like one of unknown sex, so menu items without a person still get
    // an image.
    switch (person ? person->GetSex() : SexNone) {
    case SexMale:
        return kMaleImageIndex;
    case SexFemale:
        return kFemaleImageIndex;
    default:
        return kUnknownSexImageIndex;
    }
}

/// The person as the navigator names it (given names first or surname first,
/// call name only by the settings).
QString navigatorName(const TPerson *person)
{
    if (!person)
        return {};
    const bool givenFirst = Settings().Allgemein.VornamenZuerstImNavigator;
    const bool callNameOnly = Settings().Allgemein.RufnameOnly;
    if (givenFirst)
        return callNameOnly ? person->GetNameText(true) : person->GetPrimaryName();
    return callNameOnly ? person->GetNameTextSurnameFirst(true) : person->GetPrimaryNameSurnameFirst();
}

/// Appends the record's level-1 lines that `wanted` accepts, in their order; how many.
template <typename Wanted> int appendEventsWhere(const TMyData *record, QList<TMyData *> *list, Wanted wanted)
{
    if (!record || !list)
        return 0;
    int added = 0;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *event = record->GetChild(i);
        // Null children are handed on as well, so the predicate has to accept null.
        if (wanted(event)) {
            list->append(event);
            ++added;
        }
    }
    return added;
}

// Visits the person's families from last to first, leaving out null entries, until the visitor
// returns true.
template <typename Visit> void forEachFamilyLastToFirst(const TPerson *person, Visit visit)
{
    const QList<TMyData *> families = person->GetFamilies();
    for (auto family = families.crbegin(); family != families.crend(); ++family)
        if (*family && visit(*family))
            return;
}

} // namespace

// Runs before the first event of a record is registered, so that no registered event can be
// destroyed without the handler in place.
void InstallBackReferenceServices()
{
    // Families read on several threads at once all come here: the service is written only
    // where it is missing, never under a node destructor on another thread that reads it.
    std::atomic_ref service(ModelServices().FactDestroyed);
    // Relaxed order is enough because the pointer publishes no other data. Two threads may both
    // find it missing; they then store the same value.
    if (service.load(std::memory_order_relaxed) != &factDestroyed)
        service.store(&factDestroyed, std::memory_order_relaxed);
}

// ---- registration -----------------------------------------------------------------------

bool TPerson::RegisterGodparentBackLinks()
{
    return registerBackLinks(kGodparents, GetIndiNode());
}

// Family counterpart of RegisterGodparentBackLinks; a null family registers nothing and gives
// false.
bool RegisterFamilyBackReferences(TMyData *family)
{
    return registerBackLinks(kWitnesses, family);
}

void TAllData::RebuildPersonBackReferences(bool clearFirst)
{
    if (const TRecordList *persons = GetRecordList("INDI")) {
        // All lists are emptied before any event is registered. Registering one person's events
        // fills the lists of other persons, so clearing and registering in one loop would wipe
        // entries just made.
        if (clearFirst) {
            for (int i = persons->Count() - 1; i >= 0; --i)
                if (TPerson *p = persons->PersonAt(i))
                    p->ClearEventBackLinks();
        }
        for (int i = persons->Count() - 1; i >= 0; --i)
            if (TPerson *p = persons->PersonAt(i))
                p->RegisterGodparentBackLinks();
    }
    if (const TRecordList *families = GetRecordList("FAM")) {
        for (int i = families->Count() - 1; i >= 0; --i)
            RegisterFamilyBackReferences(families->At(i));
    }
}

// ---- texts and collections ------------------------------------------------------------

QString GetWitnessesText(const TMyData *event)
{
    if (!event)
        return {};
    QString text;
    // Appends the values of the node's direct children with exactly this tag, joined by commas.
    auto addValues = [&text](const TMyData *node, QByteArrayView tag, bool witnessRoleOnly) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            const TMyData *c = node->GetChild(i);
            if (!c || c->GetTag() != tag)
                continue;
            if (witnessRoleOnly && !c->ContainsTagValue("ROLE", QStringLiteral("Witness")))
                continue;
            text = JoinWithComma(text, c->GetValue());
        }
    };
    // The calls fix the order of the text. An event with WITN Carl and _WITN Anna in a record with
    // _WITN Berta gives Anna, Berta, Carl. _SHAN lines count only with the role Witness.
    addValues(event, "_WITN", false);
    if (event->GetParent())
        addValues(event->GetRoot(), "_WITN", false);
    addValues(event, "_SHAN", true);
    addValues(event, "WITN", false);
    return text;
}

int TPerson::CollectGodparentEvents(QList<TMyData *> *list) const
{
    // Goes by the tag flag alone, so events without any godparent are appended too;
    // HasEventWithGodparents also asks for a link.
    return appendEventsWhere(GetIndiNode(), list, indiFlag10);
}

// Gathers marriages from the person's own families that have witnesses, not marriages the person
// witnessed. The list is added to, not cleared, and the result counts only the new entries.
int TPerson::CollectWitnessedMarriages(QList<TMyData *> *list) const
{
    if (!GetIndiNode() || !list)
        return 0;
    int added = 0;
    forEachFamilyLastToFirst(this, [&](TMyData *family) {
        for (int i = 0; i < family->GetChildCount(); ++i) {
            TMyData *event = family->GetChild(i);
            // A marriage already in the list, from an earlier call or a family met twice, is
            // neither added nor counted again.
            if (!isMarr(event) || list->contains(event))
                continue;
            if (!GetWitnessesText(event).isEmpty() || event->GetWitnessCount() > 0) {
                list->append(event);
                ++added;
            }
        }
        return false;
    });
    return added;
}

int TPerson::CollectDeathCauses(QList<TMyData *> *list) const
{
    return appendEventsWhere(GetIndiNode(), list, [](const TMyData *event) {
        return event && event->GetTag().compare("DEAT", Qt::CaseInsensitive) == 0 &&
               !event->GetValueAt("CAUS").isEmpty();
    });
}

bool TPerson::HasEventWithGodparents() const
{
    const TMyData *record = GetIndiNode();
    if (!record)
        return false;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        const TMyData *event = record->GetChild(i);
        if (indiFlag10(event) && event->GetGodparentCount() > 0)
            return true;
    }
    return false;
}

// Asks only GetWitnessCount, whereas CollectWitnessedMarriages also accepts a marriage with
// nothing but witness text. The search ends at the first hit, in the family loop as well.
bool TPerson::HasMarriageWithWitnesses() const
{
    if (!GetIndiNode())
        return false;
    bool found = false;
    forEachFamilyLastToFirst(this, [&](TMyData *family) {
        for (int i = 0; i < family->GetChildCount() && !found; ++i) {
            const TMyData *event = family->GetChild(i);
            found = isMarr(event) && event->GetWitnessCount() > 0;
        }
        return found;
    });
    return found;
}

// ---- menus ------------------------------------------------------------------------------

void TPerson::FillGodparentEventsMenu(QList<TBackReferenceMenuItem> &items) const
{
    items.clear();
    for (int i = 0; i < GetGodparentEventCount(); ++i) {
        const TPerson *godchild = ownerOfEvent(GetGodparentEvent(i));
        // The last value is the position in the person's event list, so the items fit only until
        // that list changes. An event without an owner keeps its place as "..." to hold the
        // numbering.
        items.append({godchild ? navigatorName(godchild) : QStringLiteral("..."), imageIndexOf(godchild), i});
    }
}

void TPerson::FillWitnessEventsMenu(QList<TBackReferenceMenuItem> &items) const
{
    items.clear();
    for (int i = 0; i < GetWitnessEventCount(); ++i) {
        const TMyData *event = GetWitnessEvent(i);
        const TMyData *family = event ? event->GetRoot() : nullptr;
        const TPerson *husband = family ? family->GetHusband() : nullptr;
        const TPerson *wife = family ? family->GetWife() : nullptr;
        // A missing partner leaves its side of the slash empty, as in " / Anna", and the image
        // then follows the wife.
        items.append({navigatorName(husband) + QStringLiteral(" / ") + navigatorName(wife),
                      imageIndexOf(husband ? husband : wife), i});
    }
}
