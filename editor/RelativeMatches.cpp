// The search behind offering existing persons as a new relative: the first person of the
// typed name, and the persons of that name that may become the relative (not the edited
// person's own children, siblings, ancestors or descendants).
#include "editor/RelativeMatches.h"

#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/WalkStack.h"

#include <QSet>

#include <optional>

namespace
{
using TPersonSet = QSet<const TPerson *>;

bool matchesGivenNames(const TPerson *q, const QString &given)
{
    return MatchesNamePrefix(given, RemoveUnderscores(q->GetGivenNames())) ||
           MatchesNamePrefix(given, q->GetCallNameOrFirstGiven());
}

bool matchesTypedName(const TPerson *q)
{
    const TOpenFamily &family = CurrentFamily();
    return MatchesNamePrefix(family.PickedSurname, q->GetSurname()) &&
           matchesGivenNames(q, family.PickedGivenNames);
}

// Every ancestor over all parent pairs (up) or every descendant (down), without the person.
TPersonSet relativesOf(const TPerson *person, bool up)
{
    TPersonSet seen;
    TWalkStack<const TPerson *> stack;
    stack.push(person);
    auto visit = [&](const TPerson *p) {
        if (p && p != person && !seen.contains(p)) {
            seen.insert(p);
            stack.push(p);
        }
    };
    while (!stack.empty()) {
        const TPerson *p = stack.top();
        stack.pop();
        if (up) {
            for (int i = 0; i < p->CountParentFamilies(); ++i) {
                TMyData *family = p->GetParentFamily(i);
                if (family) {
                    visit(family->GetHusband());
                    visit(family->GetWife());
                }
            }
        } else {
            for (int i = 0, n = p->GetChildCount(); i < n; ++i)
                visit(p->GetChild(i));
        }
    }
    return seen;
}

// The close relatives that a new relative of the person must not be: children, siblings,
// ancestors and descendants, collected once for the whole offer.
struct TExcludedRelatives {
    TPersonSet persons;
    explicit TExcludedRelatives(const TPerson *person)
    {
        if (!person)
            return;
        persons = relativesOf(person, true);
        persons.unite(relativesOf(person, false));
        for (int i = 0, n = person->GetSiblingCount(); i < n; ++i)
            persons.insert(person->GetSibling(i));
    }
};

bool fitsRelative(const TPerson *q, const TPerson *relative)
{
    const int sex = relative->GetSex();
    if (sex == SexMale) {
        if (q->GetFather() && q->GetFather() != relative)
            return false;
    } else if (sex == SexFemale) {
        if (q->GetMother() && q->GetMother() != relative)
            return false;
    } else {
        return false;
    }
    if (relative->IsPartnerOf(q) || relative->IndexOfSibling(q) >= 0)
        return false;
    TPerson *father = q->GetFather();
    TPerson *mother = q->GetMother();
    return !(father && mother && father != relative && mother != relative);
}
} // namespace

TPerson *FindFirstNamedPerson(int sex, const TPerson *edited)
{
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext())
        if (q != edited && q->GetSex() == sex && matchesTypedName(q))
            return q;
    return nullptr;
}

QList<TPerson *> CollectOfferedPersons(TPerson *candidate, const TPerson *edited, const TPerson *relative,
                                       bool anyRelation, int sex)
{
    QList<TPerson *> offered;
    const TOpenFamily &family = CurrentFamily();
    std::optional<TExcludedRelatives> excluded;
    if (!anyRelation)
        excluded.emplace(edited);
    for (TPerson *q = candidate; q && MatchesNamePrefix(family.PickedSurname, q->GetSurname());
         q = q->GetNext()) {
        if (!matchesGivenNames(q, family.PickedGivenNames) || q == edited)
            continue;
        if (relative && !fitsRelative(q, relative))
            continue;
        if (excluded && excluded->persons.contains(q))
            continue;
        if (sex == -1 || q->GetSex() == sex)
            offered.append(q);
    }
    return offered;
}
