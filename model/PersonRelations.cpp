/*
 * Walks the family graph to find common ancestors, measure generations, test descent and choose a
 * start person, mostly with explicit stacks in place of recursion. The common-ancestor search and
 * the marking walks keep their visits in the persons' Mark field, so old marks must be cleared
 * first; SearchNearestCommonAncestor does this through the first person's family, the others leave
 * it to their caller. The generation counts use a local table and write nothing to the persons.
 * FindDefaultStartPerson compares the partners picked by GetPartnerWithMoreAncestors, which passes
 * the counts of CountFamilyAncestors along in the Group field.
 */
#include "model/PersonRelations.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"
#include "model/RecordList.h"

#include <QHash>
#include <QList>

#include <cstdlib>
#include <limits>
#include <vector>

namespace
{

std::int64_t abs64(std::int64_t v)
{
    return v < 0 ? -v : v;
}

// Compares before adding, so the sum itself cannot overflow. This holds for b of 0 or more: with a
// at the maximum and b = 1 the test is true and the maximum stays.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    return a > max - b ? max : a + b;
}

} // namespace

// ---- common ancestor ------------------------------------------------------------------

TPerson *FindNearestCommonAncestor(TPerson *person, std::int32_t generation, TAncestorDistances &smallest)
{
    // The recursion father-then-mother, written with frames: stage 0 enters the
    // person, 1 has the father's result, 2 the mother's.
    struct Frame {
        TPerson *person;
        std::int32_t generation;
        int stage;
        TPerson *fatherResult;
    };
    std::vector<Frame> stack;
    stack.push_back({person, generation, 0, nullptr});
    // Plays the part of the return value: a frame that is popped leaves its result here for the
    // frame below it.
    TPerson *result = nullptr;
    while (!stack.empty()) {
        Frame &f = stack.back();
        TPerson *p = f.person;
        const std::int32_t g = f.generation;
        // Distances grow away from 0 on both sides: 1, 2, 3 for the first person and -1, -2, -3
        // for the second. The sign tells which side set a mark.
        const std::int32_t next = g > 0 ? g + 1 : g - 1;
        if (f.stage == 0) {
            if (!p) {
                result = nullptr;
                stack.pop_back();
                continue;
            }
            if (p->Mark != 0) {
                // The same sign means this side has been here already, so the line ends without a
                // result, which also stops loops. The opposite sign means that both sides meet in
                // this person, and nobody above is looked at from here.
                if ((p->Mark > 0) == (g > 0)) {
                    result = nullptr;
                } else {
                    const std::int32_t mark = std::int32_t(p->Mark);
                    std::int32_t &first = smallest[0];
                    std::int32_t &second = smallest[1];
                    // The two minimums are kept independently of each other, by absolute value,
                    // and may come from different common ancestors. 0 stands for "nothing met
                    // yet".
                    if (first == 0 || std::abs(first) > std::abs(mark))
                        first = mark;
                    if (second == 0 || std::abs(second) > std::abs(g))
                        second = g;
                    // The mark keeps the distance from the first person, and the work number takes
                    // the one from the second. The comparison of the branches below needs both.
                    p->WorkNumber = g;
                    result = p;
                }
                stack.pop_back();
                continue;
            }
            p->Mark = g;
            // The frame is updated before the push, because push_back may move the stack's storage
            // and leave the reference f invalid. It must not be used after that.
            f.stage = 1;
            TPerson *father = p->GetFather();
            stack.push_back({father, next, 0, nullptr});
            continue;
        }
        if (f.stage == 1) {
            // The father's result has to be saved now, since the walk through the mother
            // overwrites it.
            f.fatherResult = result;
            f.stage = 2;
            TPerson *mother = p->GetMother();
            stack.push_back({mother, next, 0, nullptr});
            continue;
        }
        TPerson *fx = f.fatherResult;
        TPerson *mx = result;
        if (!fx)
            result = mx;
        else if (!mx)
            result = fx;
        else {
            // The smaller sum of both distances wins: a mark of 3 with a work number of -2 gives 5
            // and beats 3 with -3. On a tie the father's side stays.
            const std::int64_t fs = abs64(fx->Mark) + std::abs(std::int64_t(fx->WorkNumber));
            const std::int64_t ms = abs64(mx->Mark) + std::abs(std::int64_t(mx->WorkNumber));
            result = ms < fs ? mx : fx;
        }
        stack.pop_back();
    }
    return result;
}

TCommonAncestor SearchNearestCommonAncestor(TPerson *first, TPerson *second)
{
    TCommonAncestor found;
    if (!first || !second)
        return found;
    // Marks left by an earlier walk would be taken for visits of this search.
    if (TOpenFamily *family = first->Family())
        ClearAllPersonMarks(*family);
    TAncestorDistances smallest{0, 0};
    // The result of the first side is not needed; the walk is run for the marks it leaves on the
    // first person and all ancestors.
    FindNearestCommonAncestor(first, 1, smallest);
    found.Ancestor = FindNearestCommonAncestor(second, -1, smallest);
    // The distances count the persons themselves as 1 and keep the sign of their side. For two
    // siblings who meet in their father this gives 2 and -2; for the same person given twice, 1
    // and -1.
    if (found.Ancestor)
        found.Generations = {std::int32_t(found.Ancestor->Mark), found.Ancestor->WorkNumber};
    return found;
}

// ---- depths and descent tests ----------------------------------------------------------

namespace
{

// Marks every person reached from the start with its depth (the start's depth, one more a
// step) unless it is marked already, and returns the greatest depth or mark met. `next`
// puts a person's relatives in the order they are pushed, so the last one is walked first.
// Each person's result is the greatest of its own depth and its relatives' results, so the
// whole walk's result is the greatest value met anywhere in it.
template <typename Next> std::int32_t markDepths(TPerson *start, std::int32_t depth, Next &&next)
{
    struct Item {
        TPerson *person;
        std::int32_t depth;
    };
    std::vector<Item> stack{{start, depth}};
    // Starts at 0, which is also the result for a null start person.
    std::int32_t best = 0;
    QList<TPerson *> relatives;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        if (!it.person)
            continue;
        // The first visit settles a person's mark. If it was first reached at depth 2 and then
        // again at 4, it stays at 2 and its relatives are not walked again. As 0 means unmarked,
        // the walk should start with a depth above 0.
        if (it.person->Mark != 0) {
            best = std::max(best, std::int32_t(it.person->Mark));
            continue;
        }
        it.person->Mark = it.depth;
        best = std::max(best, it.depth);
        relatives.clear();
        next(it.person, relatives);
        for (TPerson *relative : relatives)
            stack.push_back({relative, it.depth + 1});
    }
    return best;
}

} // namespace

// Called with 1 on cleared marks, a person whose line ends with the grandparents gives 3.
std::int32_t TPerson::MarkAncestorDepth(std::int32_t depth)
{
    // The father is walked before the mother.
    return markDepths(this, depth, [](TPerson *p, QList<TPerson *> &out) {
        out.append(p->GetMother());
        out.append(p->GetFather());
    });
}

std::int32_t TPerson::MarkDescendantDepth(std::int32_t depth)
{
    // The last child is walked first.
    return markDepths(this, depth, [](TPerson *p, QList<TPerson *> &out) { p->CollectChildren(out); });
}

namespace
{

// Depth-first search for the other person, each person examined once (its mark
// raised above 0); parents or children are looked at in order before going deeper.
template <typename Next> bool searchMarked(TPerson *start, const TPerson *other, Next &&next)
{
    if (!other)
        return false;
    std::vector<TPerson *> stack{start};
    QList<TPerson *> relatives;
    while (!stack.empty()) {
        TPerson *p = stack.back();
        stack.pop_back();
        // A mark above 0 on the start person ends the search at once with false, so marks from an
        // earlier search must be cleared. The marks set here stay after the return.
        if (!p || p->Mark > 0)
            continue;
        p->Mark = 1;
        relatives.clear();
        next(p, relatives);
        // Only relatives are compared, never the start person as such: a person counts as their
        // own ancestor or descendant only if a loop in the data leads back to them.
        for (TPerson *r : relatives)
            if (r == other)
                return true;
        // Pushed backwards so that the first relative is on top and its line is searched first.
        for (auto it = relatives.crbegin(); it != relatives.crend(); ++it)
            if (*it)
                stack.push_back(*it);
    }
    return false;
}

} // namespace

bool TPerson::HasAncestor(const TPerson *other)
{
    return searchMarked(this, other, [](TPerson *p, QList<TPerson *> &out) {
        out.append(p->GetFather());
        out.append(p->GetMother());
    });
}

bool TPerson::HasDescendant(const TPerson *other)
{
    return searchMarked(this, other, [](TPerson *p, QList<TPerson *> &out) { p->CollectChildren(out); });
}

// Both parents must agree, and an unknown one must be unknown on both sides: the same father with
// no mother recorded for either is enough. Two persons without any parents are not siblings.
bool TPerson::IsFullSiblingOf(const TPerson *other) const
{
    if (!other || other == this)
        return false;
    TPerson *father = GetFather();
    TPerson *mother = GetMother();
    if (!father && !mother)
        return false;
    return other->GetFather() == father && other->GetMother() == mother;
}

namespace
{

// The greatest depth over all lines from the start (one more a step), cut at limit + 1. A
// person is walked again only when reached deeper than before, so pedigree collapse costs
// little. `next` puts a person's relatives in the order they are pushed.
template <typename Next> int deepestGeneration(const TPerson *start, int depth, int limit, Next &&next)
{
    if (depth > limit)
        return depth;
    struct Item {
        const TPerson *person;
        int depth;
    };
    std::vector<Item> stack{{start, depth}};
    // The greatest depth at which each person has been walked so far. It takes the place of the
    // marks, which this walk leaves untouched.
    QHash<const TPerson *, int> deepest;
    QList<TPerson *> relatives;
    int best = depth;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        best = std::max(best, it.depth);
        // Depth rises by one per step, so the first value past the limit is limit + 1, meaning
        // "more than the limit". This exit also ends a loop in the data, where a person is reached
        // deeper on each round.
        if (best > limit)
            return best;
        auto seen = deepest.find(it.person);
        // A person walked at depth 5 is skipped when met again at 3, but one walked at 3 is walked
        // again at 5, since the relatives then lie deeper too.
        if (seen != deepest.end() && *seen >= it.depth)
            continue;
        deepest.insert(it.person, it.depth);
        relatives.clear();
        next(it.person, relatives);
        for (TPerson *relative : relatives)
            if (relative)
                stack.push_back({relative, it.depth + 1});
    }
    return best;
}

} // namespace

// The start depth is part of the result: from 0, known parents and no more give 1.
int TPerson::GetAncestorGenerationsFrom(int depth, int limit) const
{
    return deepestGeneration(this, depth, limit, [](const TPerson *p, QList<TPerson *> &out) {
        out.append(p->GetMother());
        out.append(p->GetFather());
    });
}

int TPerson::GetDescendantGenerationsFrom(int depth, int limit) const
{
    return deepestGeneration(this, depth, limit,
                             [](const TPerson *p, QList<TPerson *> &out) { p->CollectChildren(out); });
}

// Looks three generations up on the chosen sides: the parent, that parent's parents and their
// parents. A longer loop is not found. No marks are used, so it can be called in the middle of a
// marking walk.
bool TPerson::IsOwnAncestorWithin(bool viaFather, bool viaMother) const
{
    auto within = [this](const TPerson *parent) {
        if (!parent)
            return false;
        if (parent == this)
            return true;
        for (const TPerson *grand : {parent->GetFather(), parent->GetMother()}) {
            if (!grand)
                continue;
            if (grand == this || grand->GetFather() == this || grand->GetMother() == this)
                return true;
        }
        return false;
    };
    if (viaFather && within(GetFather()))
        return true;
    return viaMother && within(GetMother());
}

// ---- ancestor counts of families and the default start person ---------------------

std::int64_t CountFamilyAncestors(const TMyData *family, int generations)
{
    struct Item {
        const TMyData *family;
        int generations;
    };
    // The couple itself always counts, even with 0 generations. With 3, a complete ancestry gives
    // 2 + 4 + 8 + 16 = 30. There is no visited check, so an ancestor on two lines counts twice,
    // and only the generation limit ends a loop.
    std::vector<Item> stack{{family, generations}};
    std::int64_t count = 0;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        if (!it.family)
            continue;
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        it.family->GetPartners(husband, wife);
        for (TPerson *partner : {husband, wife}) {
            if (!partner)
                continue;
            count = saturatingAdd(count, 1);
            if (it.generations > 0)
                if (const TMyData *parents = partner->GetFirstParentFamily())
                    stack.push_back({parents, it.generations - 1});
        }
    }
    return count;
}

TPerson *GetPartnerWithMoreAncestors(const TMyData *family)
{
    if (!family || family->GetFamilyChildCount() == 0)
        return nullptr;
    TPerson *husband = nullptr;
    TPerson *wife = nullptr;
    family->GetPartners(husband, wife);
    // A missing partner gets -1 and so loses even to one with no known parents, who gets 0. The
    // partner is not part of the count, which begins with the partner's parents.
    auto count = [](TPerson *partner) -> std::int64_t {
        if (!partner)
            return -1;
        const TMyData *parents = partner->GetFirstParentFamily();
        const std::int64_t n = parents ? CountFamilyAncestors(parents, 3) : 0;
        // Overwrites whatever group number the person had, so a grouping made by
        // MarkRelatedPersonsAt does not survive this call.
        partner->Group = std::int32_t(std::min<std::int64_t>(n, std::numeric_limits<std::int32_t>::max()));
        return n;
    };
    const std::int64_t h = count(husband);
    const std::int64_t w = count(wife);
    if (!husband && !wife)
        return nullptr;
    return h < w ? wife : husband;
}

TPerson *FindDefaultStartPerson(TPerson *anyPerson)
{
    if (!anyPerson)
        return nullptr;
    TPerson *best = nullptr;
    if (TAllData *db = anyPerson->Database()) {
        if (TRecordList *families = db->GetRecordList("FAM")) {
            for (int i = 0; i < families->Count(); ++i) {
                TPerson *candidate = GetPartnerWithMoreAncestors(families->At(i));
                // Only a strictly greater count replaces the best, so the earliest family wins a
                // tie. Families without children give a null candidate, which never displaces a
                // person already found.
                if (!best || (candidate && candidate->Group > best->Group)) {
                    best = candidate;
                    // 30 is the most the count can reach with three further generations, so no
                    // later family could do better.
                    if (candidate && candidate->Group >= 30)
                        break;
                }
            }
        }
    }
    // Reached without a best person when there is no database or family list, or no family with
    // children and a known partner.
    return best ? best : GetFirstPersonInChain(anyPerson);
}
