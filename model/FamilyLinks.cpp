// Family links on nodes: partners and children of a family record, and the
// database operations that make a family from a couple and put a child into the
// family of two parents.
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

// ---- on any node --------------------------------------------------------------------

bool TMyData::LacksDateAndPlace() const
{
    // Lines without a value do not count: a fact with an empty DATE and no PLAC still gives true,
    // while a single filled one of either tag gives false. Only direct children are examined.
    const int n = GetChildCount();
    for (int i = 0; i < n; ++i) {
        const TMyData *child = GetChild(i);
        if (child && (child->HasTag(KnownTag::DATE) || child->HasTag(KnownTag::PLAC)) &&
            !child->IsValueEmpty())
            return false;
    }
    return true;
}

// ---- on a family record ------------------------------------------------------------------

void TMyData::GetPartners(TPerson *&husband, TPerson *&wife) const
{
    husband = GetHusband();
    wife = GetWife();
}

TMyData *TMyData::GetPartnerLink(bool husband) const
{
    // Searches by tag id first and by the tag text only when that finds nothing. GetHusband and
    // GetWife both come through here, so they follow the same rule.
    TMyData *link = FindChildById(husband ? KnownTag::HUSB : KnownTag::WIFE);
    return link ? link : FindChild(husband ? "HUSB" : "WIFE");
}

TPerson *TMyData::GetHusband() const
{
    TMyData *link = GetPartnerLink(true);
    return link ? link->GetLinkedPerson() : nullptr;
}

TPerson *TMyData::GetWife() const
{
    TMyData *link = GetPartnerLink(false);
    return link ? link->GetLinkedPerson() : nullptr;
}

bool TMyData::IsPartner(const TPerson *person) const
{
    // Compares pointers, so null matches a family in which a partner is missing.
    return person == GetHusband() || person == GetWife();
}

int TMyData::GetFamilyChildCount() const
{
    return CountChildrenWithOwnTagId(this, KnownTag::CHIL);
}

TPerson *TMyData::GetFamilyChild(int n) const
{
    TMyData *link = GetChildLinkNode(n);
    return link ? link->GetLinkedPerson() : nullptr;
}

TMyData *TMyData::GetChildLinkNode(int n) const
{
    // Selects by the same tag id as GetFamilyChildCount, so number and count refer to the same
    // lines.
    return NthChildWithOwnTag(this, KnownTag::CHIL, n);
}

QList<TPerson *> TMyData::GetFamilyChildren() const
{
    QList<TPerson *> children;
    const int n = GetChildCount();
    for (int i = 0; i < n; ++i) {
        // Adds one entry per CHIL line without testing the linked person, so the positions follow
        // the lines. CollectChildPersons, in contrast, appends only persons it has found.
        if (TMyData *line = GetChild(i); line && line->HasTag(KnownTag::CHIL))
            children.append(line->GetLinkedPerson());
    }
    return children;
}

// Appends to the list without clearing it, so a caller can gather the children of several
// families. Without a database nothing is added.
void TMyData::CollectChildPersons(QList<TPerson *> &list, const TPerson *excluded) const
{
    TAllData *db = GetDatabase();
    if (!db)
        return;
    // The excluded person is recognised by the reference text, which saves looking that child up.
    const QString excludedXref = excluded ? QString::fromLatin1(PersonLinkXref(excluded)) : QString();
    const int n = GetChildCount();
    for (int i = 0; i < n; ++i) {
        const TMyData *child = GetChild(i);
        if (!child || !child->HasTag(KnownTag::CHIL) || child->IsValueEmpty())
            continue;
        if (excluded && child->ValueEquals(excludedXref))
            continue;
        // The named string keeps the text alive for the view passed to the search.
        const QString xref = child->GetValue();
        if (TPerson *person = db->FindPerson(QStringView(xref)))
            list.append(person);
    }
}

bool TMyData::HasChildPerson(const TPerson *person) const
{
    if (!person)
        return false;
    // Compares the reference text of the CHIL lines and does not look up any person.
    return FindChildWithValue("CHIL", QString::fromLatin1(PersonLinkXref(person))) != nullptr;
}

void TMyData::MoveChildHere(TPerson *person)
{
    if (!person)
        return;
    TMyData *old = person->GetFirstParentFamily();
    // Nothing changes when this already is the first parent family. A later FAMC line to this
    // family does not count as that.
    if (old == this)
        return;
    // The old parents must be read before the link changes; afterwards these calls would no longer
    // refer to the family being left.
    TPerson *oldFather = person->GetFather();
    TPerson *oldMother = person->GetMother();
    // Leaves the old family (destroyed when it joins nothing any more) and
    // becomes a child here, its other FAMC lines untouched.
    person->SetParentFamily(GetXref());
    // The old parents' lists are rebuilt only after the child has left. One person in both roles
    // is rebuilt once.
    if (oldFather)
        oldFather->RebuildChildList();
    if (oldMother && oldMother != oldFather)
        oldMother->RebuildChildList();
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    GetPartners(h, w);
    // The new parents already have their other children listed, so only this one is added. Either
    // partner may be missing.
    if (h)
        h->AddToChildList(person);
    if (w)
        w->AddToChildList(person);
}

// ---- on the database -----------------------------------------------------------------------

TMyData *TAllData::CreateFamily(TPerson *husband, TPerson *wife, bool forceNew)
{
    // With forceNew the search for an existing family is skipped, and even a family without
    // partners can be made.
    if (!forceNew) {
        if (!husband && !wife)
            return nullptr;
        // The search starts from whichever partner is known. With only a wife, p is the wife and q
        // is null, so a family of hers without a partner is looked for.
        TPerson *p = husband ? husband : wife;
        TPerson *q = husband ? wife : nullptr;
        if (TMyData *family = p->GetFamily(p->GetFamilyIndexOfPartner(q)))
            return family;
    }
    TMyData *family = NewRecord("FAM");
    if (!family)
        return nullptr;
    const QString familyXref = QString::fromLatin1(family->GetXref());
    if (husband) {
        // Each link is written on both sides, HUSB or WIFE in the family and FAMS at the person.
        // FAMS is added rather than set because a person can belong to several families.
        family->SetValueAt("HUSB", QString::fromLatin1(PersonLinkXref(husband)));
        husband->AddValueAt("FAMS", familyXref);
    }
    if (wife) {
        family->SetValueAt("WIFE", QString::fromLatin1(PersonLinkXref(wife)));
        wife->AddValueAt("FAMS", familyXref);
    }
    return family;
}

TMyData *TAllData::SetParentsOfChild(TPerson *father, TPerson *mother, TPerson *child)
{
    // Without a child only the couple's family is wanted, and no links of children change.
    if (!child)
        return FindOrCreateFamily(father, mother);
    // Read before the child is detached, as both the comparison and the rebuilding at the end need
    // the former parents.
    TPerson *oldFather = child->GetFather();
    TPerson *oldMother = child->GetMother();
    // With unchanged parents the existing family is kept and no line is touched. A new one is
    // sought only if the child has no parent family at all.
    if (oldFather == father && oldMother == mother) {
        if (TMyData *current = child->GetFirstParentFamily())
            return current;
        return FindOrCreateFamily(father, mother);
    }
    // The child leaves its first parent family only; further parent families
    // (adoption, foster parents) keep their FAMC lines and their place.
    TMyData *line = child->DetachFromFirstParentFamily();
    TMyData *family = FindOrCreateFamily(father, mother);
    if (family) {
        child->SetParentFamily(family->GetXref());
    } else if (line) {
        delete line;
    }
    child->ClearLastParents();
    // Former and new parents are all brought up to date after the links are final. If only the
    // mother changes, the list is father, old mother, father, new mother; missing ones are
    // skipped.
    for (TPerson *p : {oldFather, oldMother, father, mother})
        if (p)
            p->RebuildChildList();
    return family;
}
