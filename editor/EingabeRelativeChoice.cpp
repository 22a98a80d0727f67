// Asking for a new or existing relative: the new-person dialog, the search for persons of
// the typed name, the person chooser, and the creation steps every add operation shares.
#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersonenauswahlForm.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonDisplayTexts.h"
#include "model/WalkStack.h"

#include <QLabel>
#include <QListWidget>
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

bool TEingabeForm::AskNewPersonName(TPerson *&candidate)
{
    candidate = nullptr;
    TPersSuche1Form &dialog = PersSuche1Form();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int sex = dialog.GetGender();
    const TPerson *edited = CurrentFamily().CurrentPerson;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily().PersonChainHead); q; q = q->GetNext()) {
        if (q != edited && q->GetSex() == sex && matchesTypedName(q)) {
            candidate = q;
            break;
        }
    }
    return true;
}

bool TEingabeForm::OfferMatchingPersons(TPerson *&candidate, TPerson *relative, bool anyRelation, int sex)
{
    if (!candidate)
        return true;
    const TOpenFamily &family = CurrentFamily();
    TPersonenAuswahlForm &chooser = PersonenAuswahlForm();
    const QString dots = QStringLiteral("...");
    chooser.LabelPerson->setText((family.PickedSurname.isEmpty() ? dots : family.PickedSurname) +
                                 QStringLiteral(", ") +
                                 (family.PickedGivenNames.isEmpty() ? dots : family.PickedGivenNames));
    chooser.PersonenListe->clear();
    const TPerson *edited = family.CurrentPerson;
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
        if (sex != -1 && q->GetSex() != sex)
            continue;
        chooser.AddProposal(GetPersonNameWithLifeSummary(q), q);
    }
    if (chooser.PersonenListe->count() == 0) {
        candidate = nullptr;
        return true;
    }
    const int result = chooser.exec();
    if (result == QDialog::Accepted) {
        candidate = chooser.ChosenPerson;
        return true;
    }
    if (result == ChooserNewPerson) {
        candidate = nullptr;
        return true;
    }
    return false;
}

TPerson *TEingabeForm::TakeOrCreateRelative(TPerson *person, TPerson *chosen, int sex)
{
    TOpenFamily &family = CurrentFamily();
    if (chosen) {
        family.PickedSurname = chosen->GetSurname();
        family.PickedGivenNames = chosen->GetGivenNames();
    }
    if (family.PickedSurname.isEmpty() && family.PickedGivenNames.isEmpty())
        family.PickedGivenNames = QStringLiteral("...");
    person->SetChanged(true);
    if (!person->GetPrev() && !person->GetNext() && !IsPersonInChain(person))
        InsertPersonIntoChainSorted(person);
    if (chosen)
        return chosen;
    auto *relative = new TPerson();
    relative->SetSurname(family.PickedSurname);
    relative->SetGivenNames(family.PickedGivenNames);
    relative->SetSex(sex);
    InsertPersonIntoChainSorted(relative);
    return relative;
}
