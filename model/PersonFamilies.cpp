// A person's families: own families by index (FAMS), parent families (FAMC),
// parents and siblings (children and partners are in PersonChildrenPartners.cpp).
//
// Reading never changes the data: a FAMS or FAMC line that names no record reads
// as "no family". Only GetFamilyEx with create set and RepairDanglingFamilyLinks
// give such a line a new record.
#include "model/AllData.h"
#include "model/FamilyMembers.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

// ---- families by index ----------------------------------------------------------------

TMyData *TPerson::GetFamilyLink(int i) const
{
    // The index counts only FAMS lines, in the order they stand in the record. A line whose record
    // is missing still takes its place: with lines for F1, a missing record and F3, GetFamily(1)
    // is null and GetFamily(2) is still F3.
    return NthChildWithOwnTag(IndiNode, KnownTag::FAMS, i);
}

TMyData *TPerson::GetFamily(int i) const
{
    return FamilyOfLink(GetFamilyLink(i));
}

// Enters this person as WIFE only for SexFemale; any other sex, an unknown one included, goes in
// as HUSB. The new record is linked in one direction only, so the caller must write its xref into
// a FAMS line.
TMyData *TPerson::NewOwnFamily()
{
    TAllData *db = Database();
    if (!db)
        return nullptr;
    TMyData *family = db->NewRecord("FAM");
    if (!family)
        return nullptr;
    family->SetValueAt(GetSex() == SexFemale ? "WIFE" : "HUSB", QString::fromLatin1(PersonLinkXref(this)));
    return family;
}

// An existing line wins: its family is returned, or, with create set, a new record is put behind a
// line that names none. Only when there is no line at index i are new lines appended. Without
// create nothing is written.
TMyData *TPerson::GetFamilyEx(int i, bool create)
{
    if (i < 0 || !IndiNode)
        return nullptr;
    TMyData *line = GetFamilyLink(i);
    if (line) {
        TMyData *family = FamilyOfLink(line);
        if (!family && create) {
            family = NewOwnFamily();
            if (family) {
                SetChanged(true);
                // The line is rewritten in place rather than replaced, so the indexes of the other
                // families do not shift.
                line->SetValue(QString::fromLatin1(family->GetXref()));
            }
        }
        return family;
    }
    if (!create)
        return nullptr;
    TMyData *family = nullptr;
    // Fills the gap up to i, because a line can only be appended: with one family and i = 3 the
    // loop runs for k = 1, 2 and 3 and returns the third new family. If a record cannot be made,
    // the result is null, but the families added before it stay.
    for (int k = GetFamilyCount(); k <= i; ++k) {
        family = NewOwnFamily();
        if (!family)
            return nullptr;
        AddValueAt("FAMS", QString::fromLatin1(family->GetXref()));
        SetChanged(true);
    }
    return family;
}

// Counts only lines that exist, name no record and then received one. The family count can be read
// once up front, since GetFamilyEx rewrites an existing line here and adds none.
int TPerson::RepairDanglingFamilyLinks()
{
    int repaired = 0;
    const int n = GetFamilyCount();
    for (int i = 0; i < n; ++i) {
        if (GetFamilyLink(i) && !GetFamily(i) && GetFamilyEx(i, true))
            ++repaired;
    }
    return repaired;
}

TMyData *TPerson::GetParentFamily(int i) const
{
    return FamilyOfLink(NthChildWithOwnTag(IndiNode, KnownTag::FAMC, i));
}

// Keeps a null entry for a FAMC line without a record, so list positions agree with the index of
// GetParentFamily. Callers must test each entry.
QList<TMyData *> TPerson::GetParentFamilies() const
{
    QList<TMyData *> families;
    const int n = IndiNode ? IndiNode->GetChildCount() : 0;
    for (int i = 0; i < n; ++i)
        if (const TMyData *line = IndiNode->GetChild(i); line && line->HasTag(KnownTag::FAMC))
            families.append(FamilyOfLink(line));
    return families;
}

// The two parents may be given in either order. A null parent matches a family lacking that
// partner, so (A, null) finds a family in which A stands alone. Lines without a record are
// skipped, and the search ends at the first index with no FAMC line.
TMyData *TPerson::FindParentFamilyOf(const TPerson *parent1, const TPerson *parent2) const
{
    for (int i = 0;; ++i) {
        const TMyData *line = NthChildWithOwnTag(IndiNode, KnownTag::FAMC, i);
        if (!line)
            return nullptr;
        TMyData *family = FamilyOfLink(line);
        if (!family)
            continue;
        TPerson *h = nullptr;
        TPerson *w = nullptr;
        family->GetPartners(h, w);
        if ((h == parent1 && w == parent2) || (h == parent2 && w == parent1))
            return family;
    }
}

bool TPerson::IsFamilyMarried(const TMyData *family) const
{
    return family && IsMarried(family);
}

bool TPerson::IsMarriedInFamily(int i) const
{
    return IsFamilyMarried(GetFamily(i));
}

// The same two persons may share several families, so the search goes on past an unmarried one
// until a married one turns up. A null partner matches families for which GetPartner gives null.
bool TPerson::IsMarriedTo(const TPerson *partner) const
{
    const int n = GetFamilyCount();
    for (int i = 0; i < n; ++i)
        if (GetPartner(i) == partner && IsMarriedInFamily(i))
            return true;
    return false;
}

bool TPerson::IsDivorcedInFamily(int i) const
{
    return IsDivorced(GetFamily(i));
}

bool TPerson::IsDivorcedFrom(const TPerson *partner) const
{
    const int n = GetFamilyCount();
    for (int i = 0; i < n; ++i)
        if (GetPartner(i) == partner && IsDivorcedInFamily(i))
            return true;
    return false;
}

QString TPerson::GetMarriageDate(int i) const
{
    const TMyData *family = GetFamily(i);
    return family ? family->GetValueAt("MARR.DATE") : QString();
}

QString TPerson::GetMarriagePlace(int i) const
{
    return MarriagePlaceOf(GetFamily(i));
}

QString TPerson::MarriagePlaceOf(const TMyData *family)
{
    const TMyData *marr = family ? family->FindChildById(KnownTag::MARR) : nullptr;
    if (!marr)
        return {};
    const QString place = marr->GetValueAt("PLAC");
    return place.isEmpty() ? marr->GetValueAt("ADDR.CITY") : place;
}

// Falls back from marriage to divorce to a child's birth. The child taken is the first in family
// order with a birth date, not the eldest: dates of none, 1902 and 1900 give 1902.
QString TPerson::GetFamilySortDate(int i) const
{
    TMyData *family = GetFamily(i);
    if (!family)
        return {};
    QString date = family->GetValueAt("MARR.DATE");
    if (!date.isEmpty())
        return date;
    date = family->GetValueAt("DIV.DATE");
    if (!date.isEmpty())
        return date;
    for (const TPerson *child : family->GetFamilyChildren()) {
        if (!child)
            continue;
        date = child->GetBirthDate();
        if (!date.isEmpty())
            return date;
    }
    return {};
}

// The caller owns the list but not the persons in it.
std::unique_ptr<QList<TPerson *>> TPerson::CreatePartnerList() const
{
    auto list = std::make_unique<QList<TPerson *>>();
    CollectPartners(*list);
    return list;
}

// Appends one entry per family, null where the record or the partner is missing, so the positions
// follow the families. What the list already holds is kept.
void TPerson::CollectPartners(QList<TPerson *> &list) const
{
    for (const TMyData *family : GetFamilies())
        list.append(family ? GetOtherPartner(family, this) : nullptr);
}

void TPerson::CollectSiblings(QList<TPerson *> &list) const
{
    CollectSiblingsThrough(this, GetFirstParentFamily(), list);
}

// Half siblings are included, because the children are collected from the parents and not from
// this family alone. The husband gives all of his; the wife then leaves out this family, whose
// children would otherwise be listed twice. Only a family without both partners is asked for its
// own children. The person is left out throughout.
void CollectSiblingsThrough(const TPerson *person, const TMyData *family, QList<TPerson *> &list)
{
    if (!family)
        return;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    if (h) {
        h->CollectChildrenExcluding(list, nullptr, person);
        if (w)
            w->CollectChildrenExcluding(list, family, person);
    } else if (w) {
        w->CollectChildrenExcluding(list, nullptr, person);
    } else {
        family->CollectChildPersons(list, person);
    }
}

// ---- parents ---------------------------------------------------------------------------

TPerson *TPerson::GetFather() const
{
    TMyData *family = GetFirstParentFamily();
    // The family is read afresh on every call; LastFather only records the latest result. That is
    // why the methods that change parents call ClearLastParents afterwards.
    LastFather = family ? family->GetHusband() : nullptr;
    return LastFather;
}

TPerson *TPerson::GetMother() const
{
    TMyData *family = GetFirstParentFamily();
    LastMother = family ? family->GetWife() : nullptr;
    return LastMother;
}

bool TPerson::HasParents() const
{
    return GetFather() || GetMother();
}

int TPerson::CountParents() const
{
    return (GetFather() ? 1 : 0) + (GetMother() ? 1 : 0);
}

// Counts FAMC lines, including those that name no record, so it is the upper bound for the index
// of GetParentFamily.
int TPerson::CountParentFamilies() const
{
    return CountChildrenWithOwnTagId(IndiNode, KnownTag::FAMC);
}

namespace
{

// Adds up the HUSB or WIFE lines of all parent families. It counts lines, not persons, so a father
// named in two parent families counts twice.
int countRoleLinks(const TMyData *indi, TagId role)
{
    int n = 0;
    for (int i = 0;; ++i) {
        const TMyData *line = NthChildWithOwnTag(indi, KnownTag::FAMC, i);
        if (!line)
            return n;
        if (const TMyData *family = FamilyOfLink(line))
            n += CountChildrenWithOwnTagId(family, role);
    }
}

// The index counts only families that have a line of the role. If the first parent family has just
// a WIFE and the second a HUSB, father 0 comes from the second.
TPerson *parentByIndex(const TMyData *indi, TagId role, int n)
{
    if (n < 0)
        return nullptr;
    for (int i = 0;; ++i) {
        const TMyData *line = NthChildWithOwnTag(indi, KnownTag::FAMC, i);
        if (!line)
            return nullptr;
        const TMyData *family = FamilyOfLink(line);
        TMyData *link = family ? family->FindChildById(role) : nullptr;
        if (!link)
            continue;
        if (n-- == 0)
            return link->GetLinkedPerson();
    }
}

} // namespace

int TPerson::CountFatherLinks() const
{
    return countRoleLinks(IndiNode, KnownTag::HUSB);
}

int TPerson::CountMotherLinks() const
{
    return countRoleLinks(IndiNode, KnownTag::WIFE);
}

TPerson *TPerson::GetFatherByIndex(int n) const
{
    return parentByIndex(IndiNode, KnownTag::HUSB, n);
}

TPerson *TPerson::GetMotherByIndex(int n) const
{
    return parentByIndex(IndiNode, KnownTag::WIFE, n);
}

// Removes the child from the family's side only. The returned FAMC line still holds the old xref,
// so the caller has to give it a new value. The family record is destroyed when at most one entry
// remains in it.
TMyData *TPerson::DetachFromFirstParentFamily()
{
    TMyData *line = NthChildWithOwnTag(IndiNode, KnownTag::FAMC, 0);
    if (!line)
        return nullptr;
    if (TMyData *family = FamilyOfLink(line)) {
        const QString xref = QString::fromLatin1(PersonLinkXref(this));
        // Every child line of this person goes, so that destroying the family
        // below cannot take this person's FAMC line with it.
        while (family->DeleteValueAt("CHIL", xref)) {
        }
        if (family->HasAtMostOneEntry())
            delete family;
    }
    return line;
}

void TPerson::SetParentFamily(const QByteArray &familyXref)
{
    TAllData *db = Database();
    TMyData *line = NthChildWithOwnTag(IndiNode, KnownTag::FAMC, 0);
    TMyData *current = FamilyOfLink(line);
    // Detaching is skipped when the line already names this family, whatever the letter case.
    // Otherwise the detach could destroy the very record that is about to be linked.
    if (current && current->GetXref().compare(familyXref, Qt::CaseInsensitive) != 0)
        line = DetachFromFirstParentFamily();
    const QString x = QString::fromLatin1(familyXref);
    if (line)
        line->SetValue(x);
    else
        line = AddValueAt("FAMC", x);
    // A further FAMC line to the same family would name it twice.
    for (int i = IndiNode->GetChildCount() - 1; i >= 0; --i) {
        // Running from the last child to the first keeps the indexes still to be visited valid
        // after a deletion.
        TMyData *other = IndiNode->GetChild(i);
        if (other && other != line && other->HasTag(KnownTag::FAMC) && other->ValueEquals(x))
            IndiNode->DeleteChildAt(i);
    }
    TMyData *family = db ? db->FindRecord("FAM", QByteArrayView(familyXref)) : nullptr;
    const QString self = QString::fromLatin1(PersonLinkXref(this));
    // The CHIL line is added only when missing, so setting the same family again does not list the
    // child twice. With no such FAM record, only the FAMC side is written.
    if (family && !family->FindChildWithValue("CHIL", self))
        family->AddValueAt("CHIL", self);
    ClearLastParents();
}

// Replaces one parent and passes the other on unchanged; a null newParent leaves that side empty.
void TPerson::SetParent(bool father, TPerson *newParent)
{
    TAllData *db = Database();
    if (!db)
        return;
    // Both parents must be read before SetParentsOfChild, since afterwards the links lead to the
    // new ones. The old parent is needed later to refresh its child list.
    TPerson *oldParent = father ? GetFather() : GetMother();
    TPerson *other = father ? GetMother() : GetFather();
    if (father)
        db->SetParentsOfChild(newParent, other, this);
    else
        db->SetParentsOfChild(other, newParent, this);
    if (oldParent && oldParent != newParent)
        oldParent->RebuildChildList();
    ClearLastParents();
}

void TPerson::SetFather(TPerson *newFather)
{
    SetParent(true, newFather);
}

void TPerson::SetMother(TPerson *newMother)
{
    SetParent(false, newMother);
}

// Takes the child away from one parent. If the other parent is known, the FAMC line is pointed at
// a family of that parent alone; if not, the line is deleted. The old family then loses its CHIL
// line, and the record itself goes only when deleteEmptyFamily is set and at most one entry is
// left.
void TPerson::UnlinkParent(bool father, bool deleteEmptyFamily)
{
    TPerson *parent = father ? GetFather() : GetMother();
    if (!parent)
        return;
    ClearLastParents();
    TMyData *line = NthChildWithOwnTag(IndiNode, KnownTag::FAMC, 0);
    if (!line)
        return;
    TPerson *other = father ? GetMother() : GetFather();
    TMyData *oldFamily = FamilyOfLink(line);
    const QString self = QString::fromLatin1(PersonLinkXref(this));
    if (other) {
        // The child stays with the other parent, in a family of that parent alone.
        TMyData *target = other->GetFamily(other->GetFamilyIndexOfPartner(nullptr));
        // GetFamily gives null for a negative index too, so a parent without such a family ends up
        // here. FindOrCreateFamily takes the husband first: when the father is unlinked, the
        // remaining mother goes second.
        if (!target) {
            TAllData *db = Database();
            target = db ? (father ? db->FindOrCreateFamily(nullptr, other)
                                  : db->FindOrCreateFamily(other, nullptr))
                        : nullptr;
        }
        if (target) {
            if (!target->FindChildWithValue("CHIL", self))
                target->AddValueAt("CHIL", self);
            line->SetValue(QString::fromLatin1(target->GetXref()));
            other->RebuildChildList();
        } else {
            delete line;
        }
    } else {
        delete line;
    }
    if (oldFamily) {
        if (TMyData *chil = oldFamily->FindChildWithValue("CHIL", self))
            delete chil;
        // Tested after the CHIL line is gone, so that this child no longer counts as an entry.
        if (deleteEmptyFamily && oldFamily->HasAtMostOneEntry())
            delete oldFamily;
    }
    parent->RebuildChildList();
    ClearLastParents();
}

void TPerson::UnlinkFather(bool deleteEmptyFamily)
{
    UnlinkParent(true, deleteEmptyFamily);
}

void TPerson::UnlinkMother(bool deleteEmptyFamily)
{
    UnlinkParent(false, deleteEmptyFamily);
}

// ---- siblings ----------------------------------------------------------------------------

bool TPerson::HasSiblings() const
{
    const TMyData *family = GetFirstParentFamily();
    if (family && family->GetFamilyChildCount() > 1)
        return true;
    // The family's own count finds full siblings; the parents' counts also find half siblings from
    // other families. This person is one of the children, so it takes two to have a sibling.
    const TPerson *father = GetFather();
    if (father && father->HasAtLeastChildren(2))
        return true;
    const TPerson *mother = GetMother();
    return mother && mother->HasAtLeastChildren(2);
}

int TPerson::GetSiblingCount() const
{
    QList<TPerson *> list;
    CollectSiblings(list);
    return static_cast<int>(list.size());
}

// The whole list is collected on each call. A loop over all siblings is cheaper with one call of
// CollectSiblings.
TPerson *TPerson::GetSibling(int i) const
{
    QList<TPerson *> list;
    CollectSiblings(list);
    return (i >= 0 && i < list.size()) ? list[i] : nullptr;
}

// Looks among the husband's children first, then among the wife's outside this family, and last
// among the family's own child links. Gives -1 for no person or no parent family.
int TPerson::IndexOfSibling(const TPerson *person) const
{
    if (!person)
        return -1;
    TMyData *family = GetFirstParentFamily();
    if (!family)
        return -1;
    int offset = 0;
    if (TPerson *h = family->GetHusband()) {
        const int k = h->GetChildIndexExcluding(person, nullptr, this);
        if (k >= 0)
            return k;
        offset = h->GetChildCount();
    }
    if (TPerson *w = family->GetWife()) {
        const int k = w->GetChildIndexExcluding(person, family, this);
        if (k >= 0)
            return k + offset;
    }
    return family->GetChildLinkIndex(person);
}
