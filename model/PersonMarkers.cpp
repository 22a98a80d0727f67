// Marker walks over the family links, each on an explicit stack.
#include "model/PersonMarkers.h"

#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QList>

#include <climits>
#include <deque>
#include <unordered_map>
#include <vector>

namespace
{

/// Budget after a step: a negative budget (no limit) stays as it is.
int lessBudget(int budget)
{
    return budget > 0 ? budget - 1 : budget;
}
int moreBudget(int budget)
{
    return budget >= 0 ? budget + 1 : budget;
}

struct TRelativeStep {
    TPerson *person;
    std::int64_t value;
    int steps;
    int down;
    int up;
};

/// The neighbours of a person in the order they are walked: parents of the last parent
/// family first (husband before wife), then siblings, children and partners, each from
/// the last to the first.
void collectNeighbours(std::vector<TRelativeStep> &order, TPerson *p, std::int64_t value, int steps, int down,
                       int up)
{
    order.clear();
    if (up != 0) {
        for (int i = p->CountParentFamilies() - 1; i >= 0; --i) {
            TMyData *family = p->GetParentFamily(i);
            if (!family)
                continue;
            TPerson *husband = nullptr;
            TPerson *wife = nullptr;
            family->GetPartners(husband, wife);
            order.push_back({husband, value, steps, moreBudget(down), lessBudget(up)});
            order.push_back({wife, value, steps, moreBudget(down), lessBudget(up)});
        }
    }
    QList<TPerson *> siblings;
    p->CollectSiblings(siblings);
    for (auto s = siblings.crbegin(); s != siblings.crend(); ++s)
        order.push_back({*s, value, steps, down, up});
    if (down != 0)
        for (int i = p->GetChildCount() - 1; i >= 0; --i)
            order.push_back({p->GetChild(i), value, steps, lessBudget(down), moreBudget(up)});
    for (int i = p->GetFamilyCount() - 1; i >= 0; --i)
        order.push_back({p->GetPartner(i), value, steps, down, up});
}

template <typename Pred> void markChainWhere(const TOpenFamily &family, Pred pred)
{
    TLivingStateWalk walk(family);
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        if (pred(p))
            p->Mark = 1;
}

} // namespace

void MarkAncestors(TPerson *person)
{
    MarkAncestorGenerations(person, -1);
}

void MarkAncestorGenerations(TPerson *person, int generations)
{
    // Budget left when a person was marked by this walk; a larger budget arriving
    // later walks on from there.
    std::unordered_map<TPerson *, int> budgetAt;
    struct Item {
        TPerson *person;
        int generations;
    };
    std::vector<Item> stack{{person, generations}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TPerson *p = it.person;
        if (!p || it.generations == 0)
            continue;
        const int budget = it.generations < 0 ? INT_MAX : it.generations;
        if (p->Mark == 1) {
            const auto known = budgetAt.find(p);
            if (known == budgetAt.end() || known->second >= budget)
                continue;
        }
        p->Mark = 1;
        budgetAt[p] = budget;
        const int next = lessBudget(it.generations);
        stack.push_back({p->GetMother(), next});
        stack.push_back({p->GetFather(), next});
    }
}

void MarkDescendants(TPerson *person)
{
    std::vector<TPerson *> stack{person};
    while (!stack.empty()) {
        TPerson *p = stack.back();
        stack.pop_back();
        if (!p || p->Mark == 1)
            continue;
        p->Mark = 1;
        for (int i = p->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(p->GetChild(i));
    }
}

void MarkRelatives(TPerson *person, std::int32_t value, bool countUp, int steps, int down, int up)
{
    // Without counting, a person is expanded once, depth first. Counting distances
    // walks breadth first: persons come in order of growing distance, so each is
    // expanded once, at its shortest distance (a depth-first walk would expand a
    // person again for every shorter path it finds later, which explodes on files
    // with many lines between the same persons).
    std::deque<TRelativeStep> pending{{person, value, steps, down, up}};
    std::vector<TRelativeStep> order;
    while (!pending.empty()) {
        const TRelativeStep it = countUp ? pending.front() : pending.back();
        countUp ? pending.pop_front() : pending.pop_back();
        TPerson *p = it.person;
        if (!p)
            continue;
        if (p->Mark != 0 && (!countUp || it.value >= p->Mark))
            continue;
        p->Mark = std::int64_t(std::int32_t(it.value));
        if (it.steps == 0)
            continue;
        collectNeighbours(order, p, countUp ? it.value + 1 : it.value, lessBudget(it.steps), it.down, it.up);
        if (countUp)
            pending.insert(pending.end(), order.begin(), order.end());
        else
            pending.insert(pending.end(), order.rbegin(), order.rend());
    }
}

void MarkRelativesFrom(TPerson *person, std::int32_t value, int steps, int down, int up)
{
    MarkRelatives(person, value, true, steps, down, up);
}

void MarkRelativesWithin(TPerson *person, int steps, int down, int up)
{
    MarkRelativesFrom(person, 1, steps, down, up);
}

void MarkRelativesByDistance(TPerson *person, int steps)
{
    MarkRelatives(person, 1, true, steps, -1, -1);
}

void MarkConnectedPersons(TPerson *person, std::int32_t value, int steps)
{
    MarkRelatives(person, value, false, steps, -1, -1);
}

void MarkLivingPersons(const TOpenFamily &family)
{
    markChainWhere(family, [](const TPerson *p) { return p->IsLiving(); });
}

void MarkDeceasedPersons(const TOpenFamily &family)
{
    markChainWhere(family, [](const TPerson *p) { return !p->IsLiving(); });
}
