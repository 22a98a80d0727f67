/*
 * Holds which persons the navigator shows around a centre person and answers what its boxes may
 * offer. Slot 1 is the centre, slot 0 the partner, and the parents of slot n sit in 2n and 2n + 1,
 * so an even slot from 2 up is a father and an odd one a mother. Build refills everything for a
 * new centre; SwapPartner and the paging methods then change only the partner, the children or the
 * page. The children always belong to the family at NaviPartnerIndex, so that index must be set
 * before FillNaviChildren runs.
 */
#include "mainwindow/NaviModel.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QSet>

#include <algorithm>

int ClampNaviGenerations(int generations)
{
    return std::clamp(generations, NaviMinGenerations, NaviMaxGenerations);
}

// One more than the highest shown slot: six generations give 32, slots 0 to 31. One generation is
// the child column, which has no slots.
int GetNaviShownSlotCount(int generations)
{
    return 1 << (ClampNaviGenerations(generations) - 1);
}

int GetNaviSlotGeneration(int slot)
{
    if (slot < 0 || slot >= NaviSlotCount)
        return -1;
    if (slot <= 1)
        return 1;
    // Counts how often the slot can be halved down to 1: slot 5 goes 5, 2, 1 and is on level 3.
    int level = 1;
    for (int n = slot; n > 1; n >>= 1)
        ++level;
    return level;
}

// Even and odd neighbours form a couple: 0 with 1, 2 with 3, and so on.
int GetNaviPairSlot(int slot)
{
    return (slot % 2 != 0) ? slot - 1 : slot + 1;
}

namespace
{
// Walks generation by generation; each person is taken once so that
// pedigree collapse and damaged cyclic links stay linear.
template <typename Next> int countGenerations(const TPerson *person, int limit, Next next)
{
    if (!person)
        return 0;
    // Someone reachable by two paths counts at the nearer level, so the result can be smaller than
    // the longest line of descent. The person itself is not counted: without relatives the result
    // is 0.
    QSet<const TPerson *> seen{person};
    QList<const TPerson *> level{person};
    int generations = 0;
    while (!level.isEmpty()) {
        QList<const TPerson *> following;
        for (const TPerson *p : level)
            next(p, [&](const TPerson *q) {
                if (q && !seen.contains(q)) {
                    seen.insert(q);
                    following.append(q);
                }
            });
        if (following.isEmpty())
            break;
        ++generations;
        // limit + 1 stands for "more than limit" and ends the walk early in large trees.
        if (generations > limit)
            return limit + 1;
        level = std::move(following);
    }
    return generations;
}
} // namespace

int GetAncestorGenerations(const TPerson *person, int limit)
{
    return countGenerations(person, limit, [](const TPerson *p, auto add) {
        add(p->GetFather());
        add(p->GetMother());
    });
}

int GetDescendantGenerations(const TPerson *person, int limit)
{
    return countGenerations(person, limit, [](const TPerson *p, auto add) {
        const int n = p->GetChildCount();
        for (int i = 0; i < n; ++i)
            add(p->GetChild(i));
    });
}

QString GetNaviGenerationsHint(int generations)
{
    if (generations <= 0)
        return {};
    if (generations == 1)
        return GetLangText("1Generation");
    // Eleven is what a count with limit 10 returns for more than ten generations, so it gets its
    // own text instead of a number.
    if (generations == 11)
        return GetLangText("10Generationen");
    return FormatLangTextInt("XGenerationen", generations);
}

TWinColor NaviEmptyBoxColour()
{
    return WinRGB(240, 240, 240);
}

TWinColor GetNaviBoxColour(const TPerson *person)
{
    if (!person)
        return NaviEmptyBoxColour();
    const TGeneralSettings &s = Settings().Allgemein;
    switch (person->GetSex()) {
    case SexMale:
        return s.NavigatorMaleColor;
    case SexFemale:
        return s.NavigatorFemaleColor;
    default:
        return s.NavigatorUnknownColor;
    }
}

TNaviModel::TNaviModel() = default;
TNaviModel::~TNaviModel() = default;

// The list is empty until Build has run with a person, so each slot then reads as null.
TPerson *TNaviModel::SlotPerson(int slot) const
{
    return (slot >= 0 && slot < NaviPersons.size()) ? NaviPersons.at(slot) : nullptr;
}

TPerson *TNaviModel::ChildOnPage(int i) const
{
    // NaviChildPage is the index of the page's first child, not a page number.
    const int index = NaviChildPage + i;
    return (i >= 0 && i < NaviChildPageSize && index < NaviChildren.size()) ? NaviChildren.at(index)
                                                                            : nullptr;
}

int TNaviModel::ChildBoxCountOnPage() const
{
    // Counts up to the last filled box, so gaps before it are included. It never falls below 1,
    // which leaves an empty box on a page without children.
    int n = NaviChildPageSize;
    while (n > 1 && !ChildOnPage(n - 1))
        --n;
    return n;
}

TPerson *TNaviModel::ChoosePartner(TPerson *person) const
{
    if (!person)
        return nullptr;
    // Keeps the partner now in the box when the centre is shown again, instead of falling back to
    // the first one.
    if (NaviPersons.size() > 1 && NaviPersons.at(1) == person && person->IsPartnerOf(NaviPersons.at(0)))
        return NaviPersons.at(0);
    return person->GetPartner(0);
}

bool TNaviModel::Build(TPerson *person, TPerson *partner)
{
    // Has to be read before the list is replaced in the next step.
    const bool sameCentre = NaviPersons.size() >= 2 && NaviPersons.at(1) == person;
    NaviPersons = QList<TPerson *>(NaviSlotCount, nullptr);
    NaviPartners.reset();
    NaviChildren.clear();
    NaviPartnerIndex = 0;
    if (!person) {
        NaviPersons.clear();
        NaviChildPage = 0;
        return false;
    }
    NaviPersons[1] = person;
    // The wanted partner is taken only if it belongs to this person. A null partner is a valid
    // wish too, when GetChildLinkIndexWithPartner finds an index for it; otherwise the first
    // partner is used.
    if (person->IsPartnerOf(partner) || (!partner && person->GetChildLinkIndexWithPartner(0, nullptr) >= 0))
        NaviPersons[0] = partner;
    else
        NaviPersons[0] = person->GetPartner(0);

    NaviPartners = person->CreatePartnerList();
    const qsizetype at = NaviPartners->indexOf(NaviPersons[0]);
    NaviPartnerIndex = at >= 0 ? int(at) : 0;
    // Read back from the list so that box and index agree even when the wanted partner was not
    // found and the index fell to 0. PartnerBoxVisible must be false for an empty list, as at()
    // needs a valid index.
    NaviPersons[0] = PartnerBoxVisible() ? NaviPartners->at(NaviPartnerIndex) : nullptr;

    fillAncestors();
    FillNaviChildren(person);
    // Building the same centre again keeps the page the user was on, unless the children no longer
    // reach that far.
    if (!sameCentre || NaviChildPage >= NaviChildren.size())
        NaviChildPage = 0;
    NormaliseChildPage();
    return sameCentre;
}

void TNaviModel::fillAncestors()
{
    // Ascending order matters: slot n is filled before its own parents are looked up. The slot
    // count bounds the loop, so cyclic links end too, and one ancestor may fill several slots.
    for (int n = 1; 2 * n + 1 < NaviSlotCount; ++n) {
        if (const TPerson *p = NaviPersons.at(n)) {
            NaviPersons[2 * n] = p->GetFather();
            NaviPersons[2 * n + 1] = p->GetMother();
        }
    }
}

void TNaviModel::FillNaviChildren(TPerson *person)
{
    NaviChildren.clear();
    int n = 0;
    if (person) {
        if (TMyData *family = person->GetFamily(NaviPartnerIndex)) {
            n = person->CountChildLinksOfFamily(NaviPartnerIndex);
            family->CollectChildPersons(NaviChildren, nullptr);
        }
    }
    // Rounds up to whole pages and gives at least one: with ten to a page, 0 and 10 children give
    // 10 entries, 11 give 20. The resize pads with null, which the boxes show as empty.
    const int size = NaviChildPageSize * (std::max(n - 1, 0) / NaviChildPageSize) + NaviChildPageSize;
    NaviChildren.resize(std::max<qsizetype>(size, 0), nullptr);
}

void TNaviModel::NormaliseChildPage()
{
    while (NaviChildPage > 0 && NaviChildPage >= NaviChildren.size())
        NaviChildPage -= NaviChildPageSize;
    NaviChildPage = std::max(NaviChildPage, 0);
}

void TNaviModel::SwapPartner()
{
    if (!CanSwap() || !Centre())
        return;
    // Goes round in a circle: with three partners, index 2 is followed by 0. The page returns to
    // the start because the children are now another family's.
    NaviPartnerIndex = (NaviPartnerIndex + 1) % int(NaviPartners->size());
    NaviPersons[0] = NaviPartners->at(NaviPartnerIndex);
    FillNaviChildren(Centre());
    NaviChildPage = 0;
}

void TNaviModel::PageUp()
{
    if (NaviChildPage > 0)
        NaviChildPage -= NaviChildPageSize;
}

void TNaviModel::PageDown()
{
    if (HasNextChildPage())
        NaviChildPage += NaviChildPageSize;
}

bool TNaviModel::IsAddableSlot(int slot) const
{
    if (slot < 0 || slot >= NaviPersons.size())
        return false;
    // Filled slots count as addable too, so their lines are not dimmed.
    if (NaviPersons.at(slot) || slot == 0)
        return true;
    // An empty parent box needs its child to be there: slot 13 can be filled only once slot 6
    // holds a person.
    return slot >= 2 && NaviPersons.at(slot / 2);
}

QString TNaviModel::EmptySlotHint(int slot) const
{
    if (slot == 0)
        return GetLangText("NaviAddPartner");
    if (!IsAddableSlot(slot))
        return {};
    return FormatLangTextStr("AddNewOne", GetLangText(slot % 2 == 0 ? "Father" : "Mother"));
}

TWinColor TNaviModel::EmptySlotColour(int slot) const
{
    // The colour follows the slot's parity, showing the sex of the parent that would be added.
    if (slot >= 2 && IsAddableSlot(slot)) {
        const TGeneralSettings &s = Settings().Allgemein;
        return slot % 2 == 0 ? s.NavigatorMaleColor : s.NavigatorFemaleColor;
    }
    if (slot == 0)
        return NaviEmptyBoxColour();
    return ShiftColorBrightness(NaviEmptyBoxColour(), 8);
}
