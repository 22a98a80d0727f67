/*
 * Cleans up person records after loading and answers questions that need a walk over the person
 * chain. The tidy pass first picks the persons with something to repair, then edits only those,
 * and finally registers the back references of the families. The ancestor and descendant counts
 * keep their results in each person's Mark, with WorkNumber telling whether that result is usable,
 * so the two counts cannot share one run: WorkNumber has to be reset before either starts. The
 * search for the person with most relatives does this reset, and it overwrites the marks of the
 * whole chain.
 */
#include "model/PersonChainHelpers.h"

#include "model/AllData.h"
#include "model/BackReferences.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodePrefetch.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"
#include "model/RecordList.h"

#include "foundation/DateTriples.h"
#include "foundation/SecondCore.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace
{

// States of WorkNumber while counting. Only 1 and 2 are tested for, so any other value also means
// that the person still has to be counted.
constexpr std::int32_t NotCounted = -1;
constexpr std::int32_t Counting = 1;
constexpr std::int32_t Counted = 2;

// Adds counts but stops at the largest 64-bit value instead of overflowing: add(max, 1) stays max.
// b must not be negative, or max - b would itself overflow.
std::int64_t add(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    return a > max - b ? max : a + b;
}

// True also while the count is still running, which is what stops an endless descent when a person
// is their own ancestor or descendant.
bool hasMemo(const TPerson *p)
{
    return p->WorkNumber == Counting || p->WorkNumber == Counted;
}

QString birthOrChristening(const TPerson *p)
{
    const QString date = p->GetBirthDate();
    return date.isEmpty() ? p->GetChristeningDate() : date;
}

// Whether the tidy walk below finds anything to do for the person: a second RIN or CHAN, an
// address, a link that may name a godparent, a missing xref. Reads the person's own nodes only.
bool needsTidying(const TPerson *p)
{
    // A missing xref is work even without a record node, so it is tested before the node.
    if (p->GetXref().isEmpty())
        return true;
    const TMyData *indi = p->GetIndiNode();
    if (!indi)
        return false;
    int rins = 0;
    int chans = 0;
    for (int i = 0; i < indi->GetChildCount(); ++i) {
        const TMyData *c = indi->GetChild(i);
        if (!c)
            continue;
        const TagId tag = c->GetTagId();
        // The counters rise only on their own tag, so one RIN and one CHAN pass and the second of
        // either answers at once. Any new repair in the tidy walk needs its test here too, or
        // persons needing only that repair are skipped.
        if ((tag == KnownTag::RIN && ++rins > 1) || (tag == KnownTag::CHAN && ++chans > 1) ||
            tag == KnownTag::ADDR)
            return true;
        for (int k = 0; k < c->GetChildCount(); ++k)
            if (const TMyData *link = c->GetChild(k); link && link->HasGodparentOrWitnessLinkTag())
                return true;
    }
    return false;
}

// The persons the tidy walk has work for, in chain order. Most persons have none, and finding
// that out means a visit to each person's nodes, scattered in memory: the persons are asked on
// two cores, in slices, each slice's answers written to its own part of the flags.
std::vector<TPerson *> personsToTidy(const std::vector<TPerson *> &persons)
{
    constexpr std::size_t kSlice = 4096;
    // One char per person rather than vector<bool>, whose packed bits would make two threads write
    // to the same byte where slices meet.
    std::vector<char> flags(persons.size(), 0);
    // Rounds up so that the last, shorter slice is included: 10000 persons give 3 slices, the
    // third covering 8192 to 9999.
    const std::size_t slices = (persons.size() + kSlice - 1) / kSlice;
    ForEachOnTwoCores(slices, 4, [&](std::size_t slice) {
        const std::size_t end = std::min(persons.size(), (slice + 1) * kSlice);
        for (std::size_t at = slice * kSlice; at < end; ++at) {
            PrefetchPersonsAhead(persons, at, 1);
            flags[at] = needsTidying(persons[at]) ? 1 : 0;
        }
    });
    std::vector<TPerson *> chosen;
    // Collected in one pass after the slices have been worked through, so the chain order holds
    // whichever slice finished first.
    for (std::size_t at = 0; at < persons.size(); ++at)
        if (flags[at])
            chosen.push_back(persons[at]);
    return chosen;
}

} // namespace

// Returns true when a node was dropped, an address moved or an xref given; registering back links
// alone does not count as a change. An empty chain returns at once, before the families are
// registered.
bool TidyPersonRecordsAfterLoad(TOpenFamily &family, QStringList *log)
{
    if (!family.PersonChainHead)
        return false;
    bool changed = false;
    TAllData *db = family.Database;
    const TBackReferenceSweep sweep;
    InstallBackReferenceServices();
    const std::vector<TPerson *> persons = personsToTidy(ChainPersonsOf(family));
    for (std::size_t at = 0; at < persons.size(); ++at) {
        PrefetchPersonsAhead(persons, at, 1);
        TPerson *p = persons[at];
        TMyData *indi = p->GetIndiNode();
        if (indi) {
            // Every RIN but the first, every CHAN but the last.
            bool firstRin = true;
            // Counted beforehand and lowered at each CHAN met, so only the last survives: with
            // three, the tests 3 > 1 and 2 > 1 drop the first two, and 1 > 1 keeps the third.
            int chans = CountChildrenWithOwnTagId(indi, KnownTag::CHAN);
            for (int i = 0; i < indi->GetChildCount();) {
                TMyData *c = indi->GetChild(i);
                bool drop = false;
                if (c && c->HasTag(KnownTag::RIN)) {
                    drop = !firstRin;
                    firstRin = false;
                    if (drop)
                        c->LogRepair(log, GetLangText("TidyDuplicateRinRemoved"));
                } else if (c && c->HasTag(KnownTag::CHAN)) {
                    drop = chans > 1;
                    --chans;
                    if (drop)
                        c->LogRepair(log, GetLangText("TidyOlderChanRemoved"));
                }
                // After a deletion the next child moves to index i, so i advances only when the
                // child stays. The repair is logged earlier because c must not be used after this.
                if (drop) {
                    indi->DeleteChildAt(i);
                    changed = true;
                } else {
                    ++i;
                }
            }
            // Logged before the move below, while the ADDR nodes are still direct children of the
            // record.
            if (log) {
                for (int i = 0; i < indi->GetChildCount(); ++i) {
                    if (const TMyData *c = indi->GetChild(i); c && c->HasTag(KnownTag::ADDR))
                        c->LogRepair(log, GetLangText("TidyAddressIntoResidence"));
                }
            }
        }
        if (p->MoveAddressesIntoResidences())
            changed = true;
        p->RegisterGodparentBackLinks();
        // Without a database there is no source of free xrefs, and the person keeps the empty one.
        // The log line comes after the change so that it shows the new xref.
        if (p->GetXref().isEmpty() && db) {
            p->ChangeXref(family, db->GetFreeXref("INDI"));
            if (p->GetIndiNode())
                p->GetIndiNode()->LogRepair(
                    log, FormatLangTextStr("TidyPersonXrefGiven", QString::fromLatin1(p->GetXref())));
            changed = true;
        }
    }
    // Covers every family in the FAM list, not just those of the persons chosen for tidying.
    if (db)
        if (TRecordList *families = db->GetRecordList("FAM"))
            for (int i = 0; i < families->Count(); ++i)
                RegisterFamilyBackReferences(families->At(i));
    return changed;
}

// Orders by ascending Mark, then by birth date or, failing that, christening date. Null persons go
// last, and among equal marks so do persons without a date; two undated ones compare equal.
int ComparePersonsByMarkThenBirth(const TOpenFamily &family, const TPerson *a, const TPerson *b)
{
    if (!a || !b)
        return !a && !b ? 0 : (!a ? 1 : -1);
    if (a->Mark == b->Mark && a != b) {
        const QString da = birthOrChristening(a);
        const QString db = birthOrChristening(b);
        if (da.isEmpty() && db.isEmpty())
            return 0;
        if (da.isEmpty())
            return 1;
        if (db.isEmpty())
            return -1;
        const TDateContext context = family.Dates.Context();
        const int ka = DateSortKey(context, da);
        const int kb = DateSortKey(context, db);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    }
    return a->Mark < b->Mark ? -1 : (a->Mark > b->Mark ? 1 : 0);
}

// Counts paths, not distinct persons: an ancestor reached through both parents counts twice. Each
// parent adds its own count plus one, so with both parents and all four grandparents known, each
// parent has 2 and the result is (2 + 1) + (2 + 1) = 6. A person without parents gives 0.
std::int64_t CountAncestorsCached(TPerson *person)
{
    if (!person)
        return 0;
    // Post-order over father and mother; a person met again while its own count is
    // still running gives its count so far, so loops end.
    struct Frame {
        TPerson *p;
        // 0: not yet entered; 1: the father's count, if there is a father, is in ret; 2: the same
        // for the mother.
        int stage;
        TPerson *father;
        TPerson *mother;
        std::int64_t sum;
    };
    std::vector<Frame> stack{{person, 0, nullptr, nullptr, 0}};
    std::int64_t ret = 0;
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.stage == 0) {
            if (hasMemo(f.p)) {
                ret = f.p->Mark;
                stack.pop_back();
                continue;
            }
            f.p->WorkNumber = Counting;
            f.p->Mark = 1;
            f.father = f.p->GetFather();
            f.mother = f.p->GetMother();
            f.stage = 1;
            if (f.father) {
                TPerson *father = f.father;
                // Pushing may move the stack's storage and leave f dangling, so the loop continues
                // at once and fetches the top frame again.
                stack.push_back({father, 0, nullptr, nullptr, 0});
            }
            continue;
        }
        if (f.stage == 1) {
            if (f.father)
                f.sum = add(ret, 1);
            // The provisional count includes the person, hence the extra one; a loop through the
            // mother's side reads this value. The final Mark leaves the person out.
            f.p->Mark = add(f.sum, 1);
            f.stage = 2;
            if (f.mother) {
                TPerson *mother = f.mother;
                stack.push_back({mother, 0, nullptr, nullptr, 0});
            }
            continue;
        }
        if (f.mother)
            f.sum = add(f.sum, add(ret, 1));
        f.p->WorkNumber = Counted;
        f.p->Mark = f.sum;
        ret = f.sum;
        stack.pop_back();
    }
    return ret;
}

// Same scheme as the ancestor count, going down through the children. A person with two children,
// one of whom has a child, gives (1 + 1) + (0 + 1) = 3; descendants reached by two paths count
// twice.
std::int64_t CountDescendantsCached(TPerson *person)
{
    if (!person)
        return 0;
    struct Frame {
        TPerson *p;
        QList<TPerson *> children;
        qsizetype next; // index of the next child to count, from the last down
        bool started;
        std::int64_t sum;
    };
    std::vector<Frame> stack;
    stack.push_back({person, {}, 0, false, 0});
    std::int64_t ret = 0;
    // Tells a frame that ret holds the count of the child it just pushed, so that this is added
    // exactly once.
    bool returning = false;
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (!f.started) {
            if (hasMemo(f.p)) {
                ret = f.p->Mark;
                returning = true;
                stack.pop_back();
                continue;
            }
            f.started = true;
            f.p->WorkNumber = Counting;
            f.p->CollectChildren(f.children);
            f.next = f.children.size() - 1;
            returning = false;
        } else if (returning) {
            f.sum = add(f.sum, add(ret, 1));
            returning = false;
        }
        while (f.next >= 0 && !f.children[f.next])
            --f.next;
        if (f.next >= 0) {
            TPerson *child = f.children[f.next--];
            // Set before going down, so that a descendant leading back to this person finds a
            // count so far.
            f.p->Mark = add(f.sum, 1);
            stack.push_back({child, {}, 0, false, 0});
            continue;
        }
        f.p->WorkNumber = Counted;
        f.p->Mark = f.sum;
        ret = f.sum;
        returning = true;
        stack.pop_back();
    }
    return ret;
}

// With withinRelatives set, first looks among the persons marked as related to the given one; if
// that finds nobody, or was not asked for, it counts for the whole chain. Returns null for an
// empty chain, and also when the full count runs with a kind other than 1 (ancestors) or 2
// (descendants).
TPerson *FindPersonWithMostRelatives(TOpenFamily &family, TPerson *person, int kind, bool withinRelatives)
{
    ResetPersonWorkFields(family);
    const int count = NumberPersonsInChain(family);
    TPerson *result = nullptr;
    if (person && withinRelatives) {
        person->MarkRelatedPersons(1);
        const QString surname = person->GetSurname();
        std::int64_t best = 0;
        for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
            if (p->Group <= 0)
                continue;
            // Kind 1 looks for the lowest mark below zero and kind 2 for the highest above it,
            // both starting from 0.
            if ((kind == 1 && p->Mark < best) || (kind == 2 && p->Mark > best)) {
                result = p;
                best = p->Mark;
            } else if (p->Mark == best) {
                // On a tie only a bearer of the starting person's surname can take over, and not
                // from a male of that surname who has at least as many families.
                if (p->GetSurname().compare(surname, Qt::CaseInsensitive) != 0)
                    continue;
                if (result && result->GetFamilyCount() >= p->GetFamilyCount() &&
                    result->GetSurname().compare(surname, Qt::CaseInsensitive) == 0 &&
                    result->GetSex() == SexMale)
                    continue;
                result = p;
            }
        }
    }
    if (!result) {
        const TModelServices &services = ModelServices();
        const bool window = services.ProgressBegin && services.ProgressBegin("Searching", count);
        // Must cover the whole chain before the first count, since a leftover 1 or 2 would pass an
        // old Mark off as a result.
        for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
            p->WorkNumber = NotCounted;
        std::int64_t best = -1;
        for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
            const std::int64_t n =
                kind == 1 ? CountAncestorsCached(p) : (kind == 2 ? CountDescendantsCached(p) : -1);
            // Starting from -1 lets a count of 0 win. On a tie the earlier person stays, except
            // that for descendants a later one replaces a woman.
            if (n > best || (kind == 2 && n == best && result && result->GetSex() == SexFemale)) {
                best = n;
                result = p;
            }
            if (window && services.ProgressStep)
                services.ProgressStep();
        }
        if (window && services.ProgressEnd)
            services.ProgressEnd();
    }
    return result;
}

// Compares addresses only and never reads through the pointer; the cost grows with the length of
// the chain.
bool IsPersonInChain(const TOpenFamily &family, const TPerson *pointer)
{
    if (!pointer)
        return false;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        if (p == pointer)
            return true;
    return false;
}

// Accepts any person of the chain, since the walk first goes back to its start. Only OBJE nodes
// directly under a person's record count, not those deeper down, such as under an event.
bool AnyPersonHasMedia(TPerson *person)
{
    for (TPerson *p = GetFirstPersonInChain(person); p; p = p->GetNext())
        if (p->GetIndiNode() && NthChildWithOwnTag(p->GetIndiNode(), KnownTag::OBJE, 0))
            return true;
    return false;
}
