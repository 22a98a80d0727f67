// A person's families: own families by index (FAMS), parent families (FAMC),
// partners, marriages and linking partners and children.
//
// Reading never changes the data: a FAMS or FAMC line that names no record reads
// as "no family". Only GetFamilyEx with create set and RepairDanglingFamilyLinks
// give such a line a new record.
#include "model/AllData.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonInternals.h"

namespace
{

// Calls f(line, family) for every FAMS line in order; the family may be null.
// f returns false to stop.
template <typename F> void forEachOwnFamily(const TMyData *indi, F &&f)
{
    if (!indi)
        return;
    const int n = indi->GetChildCount();
    for (int i = 0; i < n; ++i) {
        TMyData *line = indi->GetChild(i);
        if (!line || !line->HasTag(KnownTag::FAMS))
            continue;
        if (!f(line, FamilyOfLink(line)))
            return;
    }
}

bool isCoupleFamily(TMyData *family, const TPerson *self, const TPerson *partner)
{
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    return (h == self && w == partner) || (w == self && h == partner);
}

} // namespace

// ---- families by index ----------------------------------------------------------------

TMyData *TPerson::GetFamilyLink(int i) const
{
    return NthChildWithOwnTag(IndiNode, KnownTag::FAMS, i);
}

TMyData *TPerson::GetFamily(int i) const
{
    return FamilyOfLink(GetFamilyLink(i));
}

TMyData *TPerson::NewOwnFamily()
{
    TAllData *db = GetAllData();
    if (!db)
        return nullptr;
    TMyData *family = db->NewRecord("FAM");
    if (!family)
        return nullptr;
    family->SetValueAt(GetSex() == SexFemale ? "WIFE" : "HUSB", QString::fromLatin1(PersonLinkXref(this)));
    return family;
}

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
                line->SetValue(QString::fromLatin1(family->GetXref()));
            }
        }
        return family;
    }
    if (!create)
        return nullptr;
    TMyData *family = nullptr;
    for (int k = GetFamilyCount(); k <= i; ++k) {
        family = NewOwnFamily();
        if (!family)
            return nullptr;
        AddValueAt("FAMS", QString::fromLatin1(family->GetXref()));
        SetChanged(true);
    }
    return family;
}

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
    const TMyData *family = GetFamily(i);
    const TMyData *div = family ? family->FindChildById(KnownTag::DIV) : nullptr;
    return div && !div->IsEmpty();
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
    const TMyData *family = GetFamily(i);
    const TMyData *marr = family ? family->FindChildById(KnownTag::MARR) : nullptr;
    if (!marr)
        return {};
    const QString place = marr->GetValueAt("PLAC");
    return place.isEmpty() ? marr->GetValueAt("ADDR.CITY") : place;
}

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
    const int n = family->GetFamilyChildCount();
    for (int k = 0; k < n; ++k) {
        const TPerson *child = family->GetFamilyChild(k);
        if (!child)
            continue;
        date = child->GetBirthDate();
        if (!date.isEmpty())
            return date;
    }
    return {};
}

std::unique_ptr<QList<TPerson *>> TPerson::CreatePartnerList() const
{
    auto list = std::make_unique<QList<TPerson *>>();
    CollectPartners(*list);
    return list;
}

void TPerson::CollectPartners(QList<TPerson *> &list) const
{
    const int n = GetFamilyCount();
    for (int i = 0; i < n; ++i)
        list.append(GetPartner(i));
}

void TPerson::CollectSiblings(QList<TPerson *> &list) const
{
    TMyData *family = GetFirstParentFamily();
    if (!family)
        return;
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    family->GetPartners(h, w);
    if (h) {
        h->CollectChildrenExcluding(list, nullptr, this);
        if (w)
            w->CollectChildrenExcluding(list, family, this);
    } else if (w) {
        w->CollectChildrenExcluding(list, nullptr, this);
    } else {
        family->CollectChildPersons(list, this);
    }
}

// ---- parents ---------------------------------------------------------------------------

TPerson *TPerson::GetFather() const
{
    TMyData *family = GetFirstParentFamily();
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

int TPerson::CountParentFamilies() const
{
    return CountChildrenWithOwnTagId(IndiNode, KnownTag::FAMC);
}

namespace
{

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
    TAllData *db = GetAllData();
    TMyData *line = NthChildWithOwnTag(IndiNode, KnownTag::FAMC, 0);
    TMyData *current = FamilyOfLink(line);
    if (current && current->GetXref().compare(familyXref, Qt::CaseInsensitive) != 0)
        line = DetachFromFirstParentFamily();
    const QString x = QString::fromLatin1(familyXref);
    if (line)
        line->SetValue(x);
    else
        line = AddValueAt("FAMC", x);
    // A further FAMC line to the same family would name it twice.
    for (int i = IndiNode->GetChildCount() - 1; i >= 0; --i) {
        TMyData *other = IndiNode->GetChild(i);
        if (other && other != line && other->HasTag(KnownTag::FAMC) && other->ValueEquals(x))
            IndiNode->DeleteChildAt(i);
    }
    TMyData *family = db ? db->FindRecord("FAM", QByteArrayView(familyXref)) : nullptr;
    const QString self = QString::fromLatin1(PersonLinkXref(this));
    if (family && !family->FindChildWithValue("CHIL", self))
        family->AddValueAt("CHIL", self);
    ClearLastParents();
}

void TPerson::SetParent(bool father, TPerson *newParent)
{
    TAllData *db = GetAllData();
    if (!db)
        return;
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
        if (!target) {
            TAllData *db = GetAllData();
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

TPerson *TPerson::GetSibling(int i) const
{
    QList<TPerson *> list;
    CollectSiblings(list);
    return (i >= 0 && i < list.size()) ? list[i] : nullptr;
}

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

// ---- children ------------------------------------------------------------------------------

namespace
{

// Calls f(chilLine, family) for every CHIL line of every existing own family, in
// order; f returns false to stop.
template <typename F> void forEachChildLine(const TMyData *indi, F &&f)
{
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

int TPerson::GetChildCount() const
{
    int n = 0;
    forEachChildLine(IndiNode, [&](TMyData *, TMyData *) {
        ++n;
        return true;
    });
    return n;
}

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
        if (n-- > 0)
            return true;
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

TPerson *TPerson::GetChildWithPartner(int n, const TPerson *partner) const
{
    if (n < 0)
        return nullptr;
    TPerson *found = nullptr;
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *family) {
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

void TPerson::CollectChildrenExcluding(QList<TPerson *> &list, const TMyData *excludedFamily,
                                       const TPerson *excludedPerson) const
{
    const QString excludedFamilyXref =
        excludedFamily ? QString::fromLatin1(excludedFamily->GetXref()) : QString();
    const QString excludedXref =
        excludedPerson ? QString::fromLatin1(PersonLinkXref(excludedPerson)) : QString();
    forEachOwnFamily(IndiNode, [&](TMyData *famsLine, TMyData *family) {
        if (!family || (excludedFamily && famsLine->ValueEquals(excludedFamilyXref)))
            return true;
        const int n = family->GetChildCount();
        for (int k = 0; k < n; ++k) {
            TMyData *line = family->GetChild(k);
            if (!line || !line->HasTag(KnownTag::CHIL))
                continue;
            if (excludedPerson && line->ValueEquals(excludedXref))
                continue;
            if (TPerson *child = line->GetLinkedPerson())
                list.append(child);
        }
        return true;
    });
}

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
            matches = partner == nullptr;
        } else {
            TMyData *family = child->GetFirstParentFamily();
            TPerson *h = nullptr;
            TPerson *w = nullptr;
            if (family)
                family->GetPartners(h, w);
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
    if (ChildList)
        ChildList->clear();
    forEachChildLine(IndiNode, [&](TMyData *line, TMyData *) {
        AddToChildList(line->GetLinkedPerson());
        return true;
    });
}

void TPerson::AddToChildList(TPerson *person)
{
    if (!person)
        return;
    if (!ChildList)
        ChildList = std::make_unique<std::vector<TPerson *>>();
    if (std::find(ChildList->begin(), ChildList->end(), person) == ChildList->end())
        ChildList->push_back(person);
}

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
    RebuildChildList();
    if (std::find(GetChildList().begin(), GetChildList().end(), child) != GetChildList().end())
        return false;
    AddToChildList(child);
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
        newFather = this;
        newMother = mother;
    } else {
        newFather = father;
        newMother = this;
    }
    if (TAllData *db = GetAllData())
        db->SetParentsOfChild(newFather, newMother, child);
    if (father && father != newFather)
        father->RebuildChildList();
    if (mother && mother != newMother)
        mother->RebuildChildList();
    return true;
}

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

TPerson *TPerson::GetPartner(int i) const
{
    const TMyData *family = GetFamily(i);
    return family ? GetOtherPartner(family, this) : nullptr;
}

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
    for (int i = GetFamilyCount() - 1; i >= 0; --i)
        if (IsMarriedInFamily(i))
            ++n;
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

bool TPerson::SwapFamilyLinks(int i, int j)
{
    TMyData *a = GetFamilyLink(i);
    TMyData *b = GetFamilyLink(j);
    if (!a || !b)
        return false;
    return a == b || a->SwapPosition(b);
}

bool TPerson::DeleteFamily(int i)
{
    TMyData *line = GetFamilyLink(i);
    if (!line)
        return false;
    TMyData *family = FamilyOfLink(line);
    if (!family) {
        // A line that names no record simply goes.
        delete line;
        return true;
    }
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
    if (!partner) {
        if (GetFamilyLink(i))
            DeleteFamily(i);
        return false;
    }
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
        if (now && !now->FindChildWithValue("FAMS", familyXref))
            now->AddValueAt("FAMS", familyXref);
        if (before && before != now && before != this && before != partner) {
            before->DeleteValueAt("FAMS", familyXref);
            before->RebuildChildList();
        }
    };
    if (h == this) {
        setRole("WIFE", w, partner, partnerXref);
    } else if (w == this) {
        setRole("HUSB", h, partner, partnerXref);
    } else if (h == partner && partner) {
        setRole("WIFE", w, this, selfXref);
    } else if (w == partner && partner) {
        setRole("HUSB", h, this, selfXref);
    } else if (GetSex() == SexMale || partner->GetSex() == SexFemale) {
        setRole("HUSB", h, this, selfXref);
        setRole("WIFE", w, partner, partnerXref);
    } else {
        setRole("WIFE", w, this, selfXref);
        setRole("HUSB", h, partner, partnerXref);
    }
    partner->RebuildChildList();
    return created || changed;
}

namespace
{

void setMarriageValue(TPerson *person, int i, const char *path, const QString &value)
{
    TMyData *family = person->GetFamilyEx(i, !value.isEmpty());
    if (!family)
        return;
    family->SetValueAt(path, value);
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
