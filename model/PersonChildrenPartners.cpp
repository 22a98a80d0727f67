// A person's children and partners: counting, listing and linking them.
#include "model/AllData.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/FamilyMembers.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace
{

// Calls f(line, family) for every FAMS line in order; the family may be null.
// f returns false to stop.
template <typename F> void forEachOwnFamily(const TMyData *indi, F &&f)
{
    // A null node counts as a person without families, so callers that walk through here need no
    // check of IndiNode.
    if (!indi)
        return;
    // The number of lines is taken once before the loop, so f must not add or remove lines of the
    // person.
    const int n = indi->GetChildCount();
    for (int i = 0; i < n; ++i) {
        TMyData *line = indi->GetChild(i);
        if (!line || !line->HasTag(KnownTag::FAMS))
            continue;
        // The family is null when the FAMS line leads to no record. f still gets the line, so a
        // caller that counts its calls keeps in step with the position of the line.
        if (!f(line, FamilyOfLink(line)))
            return;
    }
}

/// Appends the persons the family's CHIL lines link to, but for lines naming excludedXref.
void collectLinkedChildren(const TMyData *family, QList<TPerson *> &list, const QString *excludedXref)
{
    // The family must not be null here. The list is appended to, not cleared, and a person named
    // by two CHIL lines goes in twice.
    const int n = family->GetChildCount();
    for (int k = 0; k < n; ++k) {
        TMyData *line = family->GetChild(k);
        if (!line || !line->HasTag(KnownTag::CHIL))
            continue;
        if (excludedXref && line->ValueEquals(*excludedXref))
            continue;
        if (TPerson *child = line->GetLinkedPerson())
            list.append(child);
    }
}

// The roles may be either way round. A null partner matches a family in which self stands alone:
// HUSB self and no WIFE gives h == self and w == null.
bool isCoupleFamily(TMyData *family, const TPerson *self, const TPerson *partner)
{
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    return (h == self && w == partner) || (w == self && h == partner);
}

} // namespace

// ---- children ------------------------------------------------------------------------------

namespace
{

// Calls f(chilLine, family) for every CHIL line of every existing own family, in
// order; f returns false to stop.
template <typename F> void forEachChildLine(const TMyData *indi, F &&f)
{
    // Both loops depend on this flag: a false from f ends the walk over the lines and, returned
    // below, the walk over the families. A family without CHIL lines leaves it true, so the next
    // family is still visited.
    bool go = true;
    forEachOwnFamily(indi, [&](TMyData *, TMyData *family) {
        if (!family)
            return true;
        const int n = family->GetChildCount();
        for (int k = 0; k < n && go; ++k) {
            TMyData *line = family->GetChild(k);
            if (line && line->HasTag(KnownTag::CHIL))
                go = f(line, family);
        }
        return go;
    });
}

// The child's side decides: its first parent family is asked, not the family whose CHIL line led
// to it. A child listed in a family of this person, but whose first parent family names two
// others, is not an own child.
bool isOwnChildOf(const TPerson *child, const TPerson *parent)
{
    if (!child)
        return false;
    TMyData *family = child->GetFirstParentFamily();
    if (!family)
        return false;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    return h == parent || w == parent;
}

// Without a child or family both roles stay null, so a non-null a cannot match. With b null the
// test holds for a child whose first parent family names a and leaves the other role empty.
bool hasParents(const TPerson *child, const TPerson *a, const TPerson *b)
{
    TMyData *family = child ? child->GetFirstParentFamily() : nullptr;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    if (family)
        family->GetPartners(h, w);
    return (h == a || w == a) && (h == b || w == b);
}

} // namespace

// Counts CHIL lines, not persons: a line that leads to no person counts too, and a child linked
// from two families counts twice. The result is the upper bound of n for GetChild and
// GetFamilyOfChild.
int TPerson::GetChildCount() const
{
    int n = 0;
    forEachChildLine(IndiNode, [&](TMyData *, TMyData *) {
        ++n;
        return true;
    });
    return n;
}

// Stops at the line that reaches n: asked for 2 with five CHIL lines, it looks at two of them,
// while GetChildCount goes through all five.
bool TPerson::HasAtLeastChildren(int n) const
{
    int count = 0;
    bool reached = false;
    forEachChildLine(IndiNode, [&](TMyData *, TMyData *) {
        reached = ++count >= n;
        return !reached;
    });
    return reached;
}

// Uses the same test as GetOwnChild, so the result bounds the n to be given there.
int TPerson::CountOwnChildren() const
{
    int n = 0;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        if (isOwnChildOf(line->GetLinkedPerson(), this))
            ++n;
        return true;
    });
    return n;
}

int TPerson::CountChildLinksOfFamily(int i) const
{
    const TMyData *family = GetFamily(i);
    return family ? family->GetFamilyChildCount() : 0;
}

// Sums over all family records of the couple: two records with 2 and 3 children give 5. The
// parents named on the child's side play no part, unlike in CountOwnChildrenWithPartner.
int TPerson::CountChildLinksWithPartner(const TPerson *partner) const
{
    int n = 0;
    forEachOwnFamily(IndiNode, [&](TMyData *, TMyData *family) {
        if (family && isCoupleFamily(family, this, partner))
            n += family->GetFamilyChildCount();
        return true;
    });
    return n;
}

int TPerson::CountOwnChildrenWithPartner(const TPerson *partner) const
{
    int n = 0;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *family) {
        // Two conditions meet here: the line stands in a family of this couple, and the child's
        // first parent family names both of them as well. The second may be a different record
        // from the first.
        if (isCoupleFamily(family, this, partner) && hasParents(line->GetLinkedPerson(), this, partner))
            ++n;
        return true;
    });
    return n;
}

TPerson *TPerson::GetChild(int n) const
{
    if (n < 0)
        return nullptr;
    TPerson *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        // n counts down over the lines: with n = 2 the first two lines lower it to 1 and 0, and
        // the third is taken.
        if (n-- > 0)
            return true;
        // The link may lead to no person, so a null result does not mean that n was past the last
        // line.
        found = line->GetLinkedPerson();
        return false;
    });
    return found;
}

TPerson *TPerson::GetOwnChild(int n) const
{
    if (n < 0)
        return nullptr;
    TPerson *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        TPerson *child = line->GetLinkedPerson();
        // Tested before n is lowered, so children that are not own ones use up no position.
        if (!isOwnChildOf(child, this))
            return true;
        if (n-- > 0)
            return true;
        found = child;
        return false;
    });
    return found;
}

TMyData *TPerson::GetFamilyOfChild(int n) const
{
    if (n < 0)
        return nullptr;
    TMyData *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *, TMyData *family) {
        if (n-- > 0)
            return true;
        found = family;
        return false;
    });
    return found;
}

// One entry per CHIL line, so a family with three of them appears three times and entry n is the
// family GetFamilyOfChild(n) gives.
QList<TMyData *> TPerson::GetFamiliesOfChildLines() const
{
    QList<TMyData *> families;
    forEachChildLine(IndiNode, [&families](TMyData *, TMyData *family) {
        families.append(family);
        return true;
    });
    return families;
}

TPerson *TPerson::GetChildWithPartner(int n, const TPerson *partner) const
{
    if (n < 0)
        return nullptr;
    TPerson *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *family) {
        // The order of the two tests matters: n is lowered only for lines in a family of the
        // couple, so lines of other families take no position.
        if (!isCoupleFamily(family, this, partner) || n-- > 0)
            return true;
        found = line->GetLinkedPerson();
        return false;
    });
    return found;
}

TPerson *TPerson::GetOwnChildWithPartner(int n, const TPerson *partner) const
{
    if (n < 0)
        return nullptr;
    TPerson *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *family) {
        if (!isCoupleFamily(family, this, partner))
            return true;
        TPerson *child = line->GetLinkedPerson();
        if (!hasParents(child, this, partner) || n-- > 0)
            return true;
        found = child;
        return false;
    });
    return found;
}

// Position of the child among the CHIL lines that remain after the exclusions, or -1. Lines are
// compared by xref text, so one that leads to no person still takes a position. With lines A, B, C
// and B excluded, C has index 1.
int TPerson::GetChildIndexExcluding(const TPerson *child, const TMyData *excludedFamily,
                                    const TPerson *excludedPerson) const
{
    if (!IndiNode || !child)
        return -1;
    const QString childXref = QString::fromLatin1(PersonLinkXref(child));
    const QString excludedFamilyXref =
        excludedFamily ? QString::fromLatin1(excludedFamily->GetXref()) : QString();
    const QString excludedXref =
        excludedPerson ? QString::fromLatin1(PersonLinkXref(excludedPerson)) : QString();
    int index = 0;
    int result = -1;
    forEachOwnFamily(IndiNode, [&](TMyData *famsLine, TMyData *family) {
        if (!family || (excludedFamily && famsLine->ValueEquals(excludedFamilyXref)))
            return true;
        const int n = family->GetChildCount();
        for (int k = 0; k < n; ++k) {
            const TMyData *line = family->GetChild(k);
            if (!line || !line->HasTag(KnownTag::CHIL))
                continue;
            // This comes before the comparison with the child, so asking for the excluded person
            // itself gives -1.
            if (excludedPerson && line->ValueEquals(excludedXref))
                continue;
            if (line->ValueEquals(childXref)) {
                result = index;
                return false;
            }
            ++index;
        }
        return true;
    });
    return result;
}

// Appends to the list in the order of the lines and keeps duplicates; lines that lead to no person
// are left out.
void TPerson::CollectChildrenExcluding(QList<TPerson *> &list, const TMyData *excludedFamily,
                                       const TPerson *excludedPerson) const
{
    const QString excludedFamilyXref =
        excludedFamily ? QString::fromLatin1(excludedFamily->GetXref()) : QString();
    const QString excludedXref =
        excludedPerson ? QString::fromLatin1(PersonLinkXref(excludedPerson)) : QString();
    forEachOwnFamily(IndiNode, [&](TMyData *famsLine, TMyData *family) {
        if (family && !(excludedFamily && famsLine->ValueEquals(excludedFamilyXref)))
            collectLinkedChildren(family, list, excludedPerson ? &excludedXref : nullptr);
        return true;
    });
}

void CollectFamilyChildren(const TMyData *family, QList<TPerson *> &list)
{
    collectLinkedChildren(family, list, nullptr);
}

// Finds the n-th matching line but returns its position among all CHIL lines, which fits GetChild.
// If the children's parents include P, Q, P in turn, n = 1 for partner P gives 2.
int TPerson::GetChildLinkIndexWithPartner(int n, const TPerson *partner) const
{
    if (n < 0)
        return -1;
    int index = 0;
    int result = -1;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        const TPerson *child = line->GetLinkedPerson();
        bool matches;
        if (!child) {
            // A line without a person belongs to the null partner.
            matches = partner == nullptr;
        } else {
            TMyData *family = child->GetFirstParentFamily();
            TPerson *h = nullptr;
            TPerson *w = nullptr;
            if (family)
                family->GetPartners(h, w);
            // With a null partner this also holds for a child without a first parent family, or
            // with one role empty in it.
            matches = h == partner || w == partner;
        }
        if (matches && n-- == 0) {
            result = index;
            return false;
        }
        ++index;
        return true;
    });
    return result;
}

void TPerson::RebuildChildList()
{
    // The children are gathered first, so that a new list takes the room they need and no more.
    // A child linked twice stays at its first place; past a few children the ones met are
    // looked up in a set, so that a family of many children costs linear time.
    constexpr qsizetype ScanLimit = 32;
    // The first 32 children stay in the buffer on the stack, so a usual family needs no allocation
    // before the final list.
    QVarLengthArray<TPerson *, ScanLimit> found;
    QSet<const TPerson *> met;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        TPerson *child = line->GetLinkedPerson();
        if (!child)
            return true;
        if (found.size() < ScanLimit) {
            if (std::find(found.begin(), found.end(), child) != found.end())
                return true;
        } else {
            // Filled once, when a child comes after the 32 already found; from then on the set is
            // not empty and takes in each new child.
            if (met.isEmpty())
                met = QSet<const TPerson *>(found.begin(), found.end());
            if (met.contains(child))
                return true;
            met.insert(child);
        }
        found.push_back(child);
        return true;
    });
    // The list is emptied but kept, so a reference from GetChildList stays valid and shows the new
    // state. A person who never had a list and has no children gets none.
    if (ChildList)
        ChildList->clear();
    if (found.isEmpty())
        return;
    if (!ChildList)
        ChildList = std::make_unique<std::vector<TPerson *>>();
    ChildList->assign(found.begin(), found.end());
}

// Changes the cached list alone; no CHIL or FAMC line is written, so the next RebuildChildList
// drops a person that no line links to.
void TPerson::AddToChildList(TPerson *person)
{
    if (!person)
        return;
    if (!ChildList)
        ChildList = std::make_unique<std::vector<TPerson *>>();
    if (std::find(ChildList->begin(), ChildList->end(), person) == ChildList->end())
        ChildList->push_back(person);
}

// Gives the cached list as it stands, without reading the lines; call RebuildChildList first if
// links have changed. A rebuild may invalidate iterators into it, and a reference to the shared
// empty list does not follow a list created later.
const std::vector<TPerson *> &TPerson::GetChildList() const
{
    static const std::vector<TPerson *> empty;
    return ChildList ? *ChildList : empty;
}

void TPerson::UnlinkChildEx(TPerson *child, bool deleteEmptyFamily)
{
    if (!child)
        return;
    if (child->GetFather() == this)
        child->UnlinkFather(deleteEmptyFamily);
    else if (child->GetMother() == this)
        child->UnlinkMother(deleteEmptyFamily);
}

// Removes the link on both sides, the CHIL line of the family and the FAMC line of the child. If
// this person is neither partner, the lines still go, but no other partner's list is rebuilt.
bool TPerson::UnlinkChildFromFamily(TMyData *family, TPerson *child)
{
    if (!family || !child)
        return false;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    TPerson *other = nullptr;
    if (h == this) {
        child->ClearLastFather();
        other = w;
    } else if (w == this) {
        child->ClearLastMother();
        other = h;
    }
    // The lines must go before the lists are rebuilt, because RebuildChildList reads the CHIL
    // lines and would put the child back.
    family->DeleteValueAt("CHIL", QString::fromLatin1(PersonLinkXref(child)));
    child->DeleteValueAt("FAMC", QString::fromLatin1(family->GetXref()));
    if (other)
        other->RebuildChildList();
    // The own cache follows too; a stale entry would make AddChild refuse the child.
    RebuildChildList();
    return true;
}

bool TPerson::RemoveChildOfFamily(int i, TPerson *child)
{
    TMyData *family = GetFamily(i);
    return family && UnlinkChildFromFamily(family, child);
}

bool TPerson::AddChild(TPerson *child)
{
    if (!child || child == this)
        return false;
    // The list is brought up to date first, since it decides whether the child is already linked
    // and the call is refused.
    RebuildChildList();
    if (std::find(GetChildList().begin(), GetChildList().end(), child) != GetChildList().end())
        return false;
    AddToChildList(child);
    // The parents are read before they are set anew; the old ones are needed afterwards to refresh
    // the list of a parent who was replaced.
    TPerson *mother = child->GetMother();
    TPerson *father = child->GetFather();
    TPerson *newFather;
    TPerson *newMother;
    const TSexCode sex = GetSex();
    if (this == father || sex == SexMale) {
        newFather = this;
        newMother = mother;
    } else if (this == mother || sex == SexFemale) {
        newFather = father;
        newMother = this;
    } else if (!father) {
        // Neither a role already held nor the sex decides, so the free father role is taken.
        newFather = this;
        newMother = mother;
    } else {
        // The father role is filled, so this person becomes the mother, in place of a mother
        // already named.
        newFather = father;
        newMother = this;
    }
    if (TAllData *db = Database())
        db->SetParentsOfChild(newFather, newMother, child);
    if (father && father != newFather)
        father->RebuildChildList();
    if (mother && mother != newMother)
        mother->RebuildChildList();
    return true;
}

// Returns 0 for a father's role, 1 for a mother's and -1 when undecided. A role held towards a
// child comes first; the partners are looked at only if no child settles it.
int TPerson::GuessSexFromFamilies()
{
    for (int n = GetChildCount() - 1; n >= 0; --n) {
        const TPerson *child = GetChild(n);
        if (!child)
            continue;
        if (child->GetFather() == this)
            return 0;
        if (child->GetMother() == this)
            return 1;
    }
    // A partner points to the opposite sex: male partners alone give 1, female ones alone give 0.
    // One of each gives -1 at once.
    bool male = false;
    bool female = false;
    const int families = GetFamilyCount();
    for (int i = 0; i < families; ++i) {
        const TPerson *partner = GetPartner(i);
        if (!partner)
            continue;
        const TSexCode sex = partner->GetSex();
        male = male || sex == SexMale;
        female = female || sex == SexFemale;
        if (male && female)
            return -1;
    }
    if (male)
        return 1;
    if (female)
        return 0;
    return -1;
}

// ---- partners ----------------------------------------------------------------------------------

int TPerson::GetFamilyCount() const
{
    return CountChildrenWithOwnTagId(IndiNode, KnownTag::FAMS);
}

// A FAMS line without a record gives a null entry, so entry i still belongs to the i-th FAMS line;
// callers must check for null.
QList<TMyData *> TPerson::GetFamilies() const
{
    QList<TMyData *> families;
    forEachOwnFamily(IndiNode, [&families](TMyData *, TMyData *family) {
        families.append(family);
        return true;
    });
    return families;
}

TPerson *TPerson::GetPartner(int i) const
{
    const TMyData *family = GetFamily(i);
    return family ? GetOtherPartner(family, this) : nullptr;
}

// A null partner finds the first family in which this person has no partner. The index counts
// lines without a record too: after one such line, the next family has index 1.
int TPerson::GetFamilyIndexOfPartner(const TPerson *partner) const
{
    int index = 0;
    int result = -1;
    forEachOwnFamily(IndiNode, [&](TMyData *, TMyData *family) {
        // A line without record is no family, also not one without partner.
        if (family && GetOtherPartner(family, this) == partner) {
            result = index;
            return false;
        }
        ++index;
        return true;
    });
    return result;
}

// Counts families that have a partner, not different persons: the same partner in two families
// counts twice.
int TPerson::CountPartners() const
{
    int n = 0;
    for (int i = GetFamilyCount() - 1; i >= 0; --i)
        if (GetPartner(i))
            ++n;
    return n;
}

int TPerson::CountMarriages() const
{
    int n = 0;
    forEachOwnFamily(IndiNode, [&](TMyData *, TMyData *family) {
        if (IsFamilyMarried(family))
            ++n;
        return true;
    });
    return n;
}

int TPerson::CountFamiliesWithPartner(const TPerson *partner) const
{
    int n = 0;
    forEachOwnFamily(IndiNode, [&](TMyData *, TMyData *family) {
        if (family && family->IsPartner(partner))
            ++n;
        return true;
    });
    return n;
}

// Moves the FAMS lines of this person and so the family indexes; the family records stay as they
// are. Equal indexes of an existing line succeed without a move.
bool TPerson::SwapFamilyLinks(int i, int j)
{
    TMyData *a = GetFamilyLink(i);
    TMyData *b = GetFamilyLink(j);
    if (!a || !b)
        return false;
    return a == b || a->SwapPosition(b);
}

// Families after i move down by one index, so a loop that deletes several should run from the last
// to the first.
bool TPerson::DeleteFamily(int i)
{
    TMyData *line = GetFamilyLink(i);
    if (!line)
        return false;
    TMyData *family = FamilyOfLink(line);
    // No child list needs rebuilding in this case, because a line without a record contributes no
    // children.
    if (!family) {
        // A line that names no record simply goes.
        delete line;
        return true;
    }
    // Copied before the record is deleted, since the FAMS line is then removed by this value.
    const QString xref = QString::fromLatin1(family->GetXref());
    delete family;
    DeleteValueAt("FAMS", xref);
    RebuildChildList();
    return true;
}

bool TPerson::SetPartner(int i, TPerson *partner)
{
    if (i < 0 || partner == this)
        return false;
    // No partner means that the whole family at i goes, not just that the role is left empty.
    if (!partner) {
        if (GetFamilyLink(i))
            DeleteFamily(i);
        return false;
    }
    // Must be worked out before GetFamilyEx, which may add a family and so raise the count.
    const bool created = i >= GetFamilyCount();
    TMyData *family = GetFamilyEx(i, true);
    if (!family)
        return false;
    const QString familyXref = QString::fromLatin1(family->GetXref());
    const QString selfXref = QString::fromLatin1(PersonLinkXref(this));
    const QString partnerXref = QString::fromLatin1(PersonLinkXref(partner));
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);

    bool changed = false;
    // Sets one role and keeps both sides: the person now named gets its FAMS line,
    // a person that was named there before loses its line to this family.
    auto setRole = [&](const char *role, TPerson *before, TPerson *now, const QString &nowXref) {
        if (family->SetValueAt(role, nowXref))
            changed = true;
        // The line is added only if it is missing; a second one to the same family would make its
        // children count twice.
        if (now && !now->FindChildWithValue("FAMS", familyXref))
            now->AddValueAt("FAMS", familyXref);
        // Children are reached through the FAMS line, so the list of a person who loses it must be
        // rebuilt. This person and the partner are spared because they belong to the family after
        // the call.
        if (before && before != now && before != this && before != partner) {
            before->DeleteValueAt("FAMS", familyXref);
            before->RebuildChildList();
        }
    };
    // Whoever is already named keeps the role and the other person gets the opposite one, whatever
    // their sexes.
    if (h == this) {
        setRole("WIFE", w, partner, partnerXref);
    } else if (w == this) {
        setRole("HUSB", h, partner, partnerXref);
    } else if (h == partner && partner) {
        setRole("WIFE", w, this, selfXref);
    } else if (w == partner && partner) {
        setRole("HUSB", h, this, selfXref);
    } else if (GetSex() == SexMale || partner->GetSex() == SexFemale) {
        // Neither was named before, so both roles are set anew. This person becomes HUSB if male
        // or if the partner is female; with both sexes unknown the branch below makes this person
        // WIFE.
        setRole("HUSB", h, this, selfXref);
        setRole("WIFE", w, partner, partnerXref);
    } else {
        setRole("WIFE", w, this, selfXref);
        setRole("HUSB", h, partner, partnerXref);
    }
    // The partner may have just joined a family that already has children.
    partner->RebuildChildList();
    // Setting the partner who is already there changes no role value and gives false, unless the
    // family was newly made.
    return created || changed;
}

namespace
{

void setMarriageValue(TPerson *person, int i, const char *path, const QString &value)
{
    // A family is created only to hold a value; clearing the place or date of a family that does
    // not exist does nothing.
    TMyData *family = person->GetFamilyEx(i, !value.isEmpty());
    if (!family)
        return;
    family->SetValueAt(path, value);
    // Looked up after the write, which may have created the line. A bare Y gives way once a detail
    // is set: Y with a new date becomes an empty value with a DATE line below it.
    TMyData *marr = family->FindChildById(KnownTag::MARR);
    if (!value.isEmpty() && NodeContainsTagWithValue(family, "MARR", QStringLiteral("Y")) && marr)
        marr->SetValue(QString());
    // A marriage event without details keeps the value Y.
    if (marr && marr->GetChildCount() == 0)
        marr->SetValue(QStringLiteral("Y"));
}

} // namespace

void TPerson::SetMarriagePlace(int i, const QString &place)
{
    setMarriageValue(this, i, "MARR.PLAC", place);
}

void TPerson::SetMarriageDate(int i, const QString &date)
{
    setMarriageValue(this, i, "MARR.DATE", date);
}
