// Walks from one person over its relatives that leave their results in the persons'
// work fields: grouping, relationship steps, ancestor tables, colour coding, the
// ancestor queue and the mark tests of the charts.
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

#include "localisation/Settings.h"

#include <QSet>

#include <vector>

namespace
{

// Red sits in the lowest byte, so rgb(147, 173, 200) is 147 + 173 * 256 + 200 * 65536. With parts
// of 0 to 255 the result is never negative and so cannot collide with -1, which the colour walks
// read as "not coloured yet".
constexpr std::int32_t rgb(int r, int g, int b)
{
    return std::int32_t(r | (g << 8) | (b << 16));
}

constexpr std::int32_t FatherLineColour = rgb(147, 173, 200);
constexpr std::int32_t MotherLineColour = rgb(192, 29, 35);
constexpr std::int32_t PaternalGrandmotherColour = rgb(156, 196, 143);
constexpr std::int32_t MaternalGrandmotherColour = rgb(227, 206, 113);
constexpr std::int32_t DescendantColour = rgb(255, 217, 255);

/// Family records of the person's lines with the tag, in line order (missing records left out).
void familiesOf(const TPerson *person, TagId tag, std::vector<TMyData *> &out)
{
    // Cleared before the first return, so a caller can reuse one vector and gets an empty list for
    // a person without a record.
    out.clear();
    const TMyData *indi = person->GetIndiNode();
    if (!indi)
        return;
    for (int i = 0; i < indi->GetChildCount(); ++i) {
        const TMyData *line = indi->GetChild(i);
        if (line && line->HasTag(tag))
            if (TMyData *family = FamilyOfLink(line))
                out.push_back(family);
    }
}

// Only marks above 0 count. A null person is unmarked too, so callers that accept a missing
// relative test for null themselves.
bool isMarked(const TPerson *p)
{
    return p && p->Mark > 0;
}

} // namespace

// ---- grouping -----------------------------------------------------------------------------

void TPerson::MarkRelatedPersonsAt(std::int32_t group, std::int64_t depth)
{
    // Depth-first in the order of the recursive walk: a person's neighbours are
    // pushed in reverse, so the first one is walked (completely) first. A person
    // reached again keeps its group; its mark keeps the depth farthest from 0.
    struct Item {
        TPerson *person;
        std::int64_t depth;
    };
    std::vector<Item> stack{{this, depth}};
    // The relatives of one person in the order they are to be walked. They are copied to the stack
    // backwards, which leaves the first of them on top.
    std::vector<Item> next;
    std::vector<TMyData *> families;
    QList<TPerson *> list;
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TPerson *p = it.person;
        // A nonzero group doubles as the visited flag, so the group passed in must not be 0: two
        // partners would otherwise push each other without end.
        if (p->Group != 0) {
            // A person met again only has its mark changed; the new depth is not handed on to its
            // relatives. A mark of 2 becomes 3 when the person is reached at depth 3 and stays 2
            // at depth 1, while depth 0 never changes a mark.
            if ((it.depth > 0 && it.depth > p->Mark) || (it.depth < 0 && it.depth < p->Mark))
                p->Mark = it.depth;
            continue;
        }
        p->Group = group;
        p->Mark = it.depth;
        next.clear();
        familiesOf(p, KnownTag::FAMC, families);
        // Fathers of all parent families come before the mothers, and the last FAMC line comes
        // first. Parents lie one depth higher, children one lower, partners and siblings on the
        // same depth.
        for (auto f = families.rbegin(); f != families.rend(); ++f)
            if (TPerson *father = (*f)->GetHusband())
                next.push_back({father, it.depth + 1});
        for (auto f = families.rbegin(); f != families.rend(); ++f)
            if (TPerson *mother = (*f)->GetWife())
                next.push_back({mother, it.depth + 1});
        familiesOf(p, KnownTag::FAMS, families);
        for (auto f = families.rbegin(); f != families.rend(); ++f) {
            TPerson *h = nullptr;
            TPerson *w = nullptr;
            (*f)->GetPartners(h, w);
            // The partner is whichever side of the couple is not this person. The test below also
            // drops a family that names the same person on both sides.
            TPerson *partner = h == p ? w : h;
            if (partner && partner != p)
                next.push_back({partner, it.depth});
        }
        // The children in child order (families in line order, CHIL lines in order),
        // taken from the families already at hand, from the last to the first.
        for (auto f = families.rbegin(); f != families.rend(); ++f) {
            const QList<TPerson *> children = (*f)->GetFamilyChildren();
            for (auto c = children.crbegin(); c != children.crend(); ++c)
                if (*c)
                    next.push_back({*c, it.depth - 1});
        }
        list.clear();
        p->CollectSiblings(list);
        for (auto s = list.crbegin(); s != list.crend(); ++s)
            if (*s)
                next.push_back({*s, it.depth});
        for (auto n = next.rbegin(); n != next.rend(); ++n)
            stack.push_back(*n);
    }
}

// ---- relationship step ------------------------------------------------------------------------

bool TPerson::ExpandRelationshipSearch(const TPerson *target, QList<TPerson *> &queue)
{
    // One step of a breadth-first search: it looks at the neighbours of this person only, and the
    // caller goes on with the persons added to the queue. True means the target was reached, and
    // its mark then holds the step number.
    if (!target)
        return false;
    // Handles one neighbour. Mark 0 means not reached yet, so a person is queued at most once and
    // keeps the number of its first visit. From a person marked 3, a new parent, partner or child
    // alike gets 4. The target is marked but not queued.
    auto reach = [&](TPerson *p) {
        if (!p || p->Mark != 0)
            return false;
        p->Mark = Mark + 1;
        if (p == target)
            return true;
        queue.append(p);
        return false;
    };
    // Upwards only the first parent family is followed, whereas below all FAMS families are.
    if (TMyData *parents = GetFirstParentFamily()) {
        TPerson *father = nullptr;
        TPerson *mother = nullptr;
        parents->GetPartners(father, mother);
        if (reach(father) || reach(mother))
            return true;
    }
    std::vector<TMyData *> families;
    familiesOf(this, KnownTag::FAMS, families);
    for (auto f = families.rbegin(); f != families.rend(); ++f) {
        TPerson *h = nullptr;
        TPerson *w = nullptr;
        (*f)->GetPartners(h, w);
        // The person itself is left out, because with a mark of 0 it would be marked and queued as
        // its own neighbour.
        if (h != this && reach(h))
            return true;
        if (w != this && reach(w))
            return true;
        const QList<TPerson *> children = (*f)->GetFamilyChildren();
        for (auto c = children.crbegin(); c != children.crend(); ++c)
            if (reach(*c))
                return true;
    }
    return false;
}

// ---- ancestor table and queue ------------------------------------------------------------------

void TPerson::FillKekuleList(QList<TPerson *> &list)
{
    // Ancestors are placed by number: the person at 1, the father of i at 2i, the mother at 2i +
    // 1. Slot 0 is not used. The size set by the caller limits the depth, so 8 slots hold the
    // person, the parents and the grandparents (1 to 7).
    struct Item {
        qsizetype index;
        TPerson *person;
    };
    std::vector<Item> stack{{1, this}};
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        // Slots of unknown ancestors are left as they were, so the caller has to fill the list
        // with null beforehand to tell them apart. An ancestor reached by two lines stands in both
        // slots.
        if (!it.person || it.index >= list.size())
            continue;
        list[it.index] = it.person;
        // With 8 slots, number 5 stops here, while number 4 still pushes 8 and 9, which the range
        // test above drops. As the numbers at least double with each generation, the walk ends
        // even if somebody is their own ancestor.
        if (it.index > list.size() / 2)
            continue; // 2i is beyond the list
        stack.push_back({2 * it.index + 1, it.person->GetMother()});
        stack.push_back({2 * it.index, it.person->GetFather()});
    }
}

// Returns the index of this person in the list after adding the person and the ancestors not yet
// listed. Ancestors end up before their descendants added in the same call, apart from persons
// reached by several lines.
int TPerson::InsertWithAncestors(QList<TPerson *> &list) const
{
    TPerson *self = const_cast<TPerson *>(this);
    const qsizetype present = list.indexOf(self);
    if (present >= 0)
        return int(present);
    // Mirrors the list so that each membership test needs no scan of it. Both must be extended
    // together.
    QSet<const TPerson *> inList(list.cbegin(), list.cend());
    std::vector<const TPerson *> stack{this};
    qsizetype sizeWhenInserted = -1;
    while (!stack.empty()) {
        const TPerson *p = stack.back();
        stack.pop_back();
        // A person already listed ends that line, and the parents are not looked at again. This
        // also stops loops in the ancestry.
        if (!p || inList.contains(p))
            continue;
        inList.insert(p);
        list.prepend(const_cast<TPerson *>(p));
        // The person is at index 0 at this moment, and each later prepend shifts it by one. With
        // only father F and mother M known and an empty list, the result is M, F, person; the size
        // was 1 and is now 3, so the index is 2.
        if (p == this)
            sizeWhenInserted = list.size();
        stack.push_back(p->GetMother());
        stack.push_back(p->GetFather());
    }
    // Every ancestor went in front of the person.
    return int(list.size() - sizeWhenInserted);
}

// ---- colour coding ----------------------------------------------------------------------------

void TPerson::ColourAncestors()
{
    // Each entry is a parent still to be looked at, with the person whose parent it is.
    struct Item {
        TPerson *parent;
        TPerson *of;
        bool father;
    };
    std::vector<Item> stack;
    auto pushParents = [&stack](TPerson *p) {
        stack.push_back({p->GetMother(), p, false});
        stack.push_back({p->GetFather(), p, true});
    };
    // The start person is not coloured, only its parents and those above. Its colour level must be
    // 0 for the first two lines to get their own colours.
    pushParents(this);
    while (!stack.empty()) {
        const Item it = stack.back();
        stack.pop_back();
        TPerson *p = it.parent;
        // Whoever has a colour keeps it, and the walk does not go past them, so an ancestor shared
        // by two lines takes the colour of the line walked first, the father's before the
        // mother's.
        if (!p || p->ColourCode != -1)
            continue;
        const TPerson *of = it.of;
        // The parents of the start person open the two main colours, and the mother of each parent
        // opens a further one. Everyone else takes over the colour of the child they were reached
        // from: the father's father keeps the father's colour, the father's mother gets a new one
        // and passes it to both her parents.
        if (of->ColourLevel == 0)
            p->ColourCode = it.father ? FatherLineColour : MotherLineColour;
        else if (of->ColourLevel == 1 && !it.father)
            p->ColourCode = of->GetSex() == SexMale ? PaternalGrandmotherColour : MaternalGrandmotherColour;
        else
            p->ColourCode = of->ColourCode;
        p->ColourLevel = of->ColourLevel + 1;
        pushParents(p);
    }
}

void TPerson::ColourDescendants()
{
    std::vector<TPerson *> stack;
    QList<TPerson *> children;
    auto pushChildren = [&](TPerson *p) {
        children.clear();
        p->CollectChildren(children);
        // From the last child to the first: the last ends on top.
        for (TPerson *c : children)
            if (c)
                stack.push_back(c);
    };
    pushChildren(this);
    while (!stack.empty()) {
        TPerson *c = stack.back();
        stack.pop_back();
        // A person coloured before, for instance as an ancestor, is neither recoloured nor walked
        // through.
        if (c->ColourCode != -1)
            continue;
        c->ColourCode = DescendantColour;
        // The level -1 tells descendants from ancestors, whose levels count up from the start
        // person; FindColouredChild relies on it.
        c->ColourLevel = -1;
        pushChildren(c);
    }
}

// Searches from the last child and passes over those coloured as descendants, since their level is
// below 0. Null when no child qualifies.
TPerson *TPerson::FindColouredChild() const
{
    QList<TPerson *> children;
    CollectChildren(children);
    for (auto c = children.crbegin(); c != children.crend(); ++c)
        if (*c && (*c)->ColourCode != -1 && (*c)->ColourLevel >= 0)
            return *c;
    return nullptr;
}

// ---- mark tests of the charts ----------------------------------------------------------------

bool TPerson::AreParentsMarked() const
{
    TPerson *father = GetFather();
    TPerson *mother = GetMother();
    // A missing parent counts as marked, so a person without known parents gives true.
    return (!father || isMarked(father)) && (!mother || isMarked(mother));
}

// Missing partners or children do not block the result: a person with neither gives true. Children
// are tested only on request.
bool TPerson::AreRelativesMarked(bool withChildren) const
{
    QList<TPerson *> list;
    CollectPartners(list);
    for (TPerson *p : list)
        if (p && !isMarked(p))
            return false;
    if (withChildren) {
        list.clear();
        CollectChildren(list);
        for (TPerson *c : list)
            if (c && !isMarked(c))
                return false;
    }
    return true;
}

// Siblings are the other children of the first parent family; without such a family there is
// nothing to wait for and the result is true.
bool TPerson::AreSiblingsMarked() const
{
    const TMyData *family = GetFirstParentFamily();
    if (!family)
        return true;
    for (TPerson *c : family->GetFamilyChildren()) {
        if (c && c != this && !isMarked(c))
            return false;
    }
    return true;
}

bool TPerson::HasPartnerWithParents() const
{
    for (int i = GetFamilyCount() - 1; i >= 0; --i)
        if (TPerson *partner = GetPartner(i))
            if (partner->GetFather() || partner->GetMother())
                return true;
    return false;
}

// Without a partnership, a common child can still decide, depending on the setting: in mode 0 this
// person must be the child's father, in mode 1 both must have the same surname with prefix
// regardless of case, in mode 2 any common child is enough. In other modes only the partnership
// counts.
bool TPerson::IsPartnerOrCoParent(const TPerson *other) const
{
    if (IsPartnerOf(other))
        return true;
    const int mode = Settings().Stammposter.ZuDruckendeNF;
    const int n = CountChildLinksWithPartner(other);
    for (int i = 0; i < n; ++i) {
        TPerson *child = GetChildWithPartner(i, other);
        if (!child)
            continue;
        if ((mode == 0 && child->GetFather() == this) ||
            (mode == 1 &&
             GetSurnameWithPrefix().compare(child->GetSurnameWithPrefix(), Qt::CaseInsensitive) == 0) ||
            mode == 2)
            return true;
    }
    return false;
}

// One link is taken off for the person itself, so a first parent family with 4 child links gives
// 3.
int TPerson::CountFullSiblingLinks() const
{
    const TMyData *family = GetFirstParentFamily();
    return family ? family->GetFamilyChildCount() - 1 : 0;
}

TPerson *TPerson::GetOtherParent(const TPerson *parent) const
{
    const TMyData *family = GetFirstParentFamily();
    // A null parent has to be turned away here, as it would otherwise equal a missing father below
    // and return the mother.
    if (!family || !parent)
        return nullptr;
    TPerson *father = nullptr;
    TPerson *mother = nullptr;
    family->GetPartners(father, mother);
    if (parent == father)
        return mother;
    if (parent == mother)
        return father;
    return nullptr;
}

// Takes the last child with exactly this mark. The value 0 therefore finds an unmarked child.
TPerson *TPerson::FindChildByMark(std::int32_t value) const
{
    QList<TPerson *> children;
    CollectChildren(children);
    for (auto c = children.crbegin(); c != children.crend(); ++c)
        if (*c && (*c)->Mark == std::int64_t(value))
            return *c;
    return nullptr;
}
