#include "model/DuplicatePersons.h"

#include "model/NodeUtilities.h"

#include "model/ChildLineIndex.h"
#include "model/MergeServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"

#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace
{

// The child is one of the family's children (HasChildPerson), its lines noted in `lines` once
// rather than searched once a child.
bool holdsChild(TChildLineIndex &lines, const TMyData *family, const TPerson *child)
{
    return child && lines.Find(family, QString::fromLatin1(PersonLinkXref(child)));
}

QString personName(const TPerson *p)
{
    if (!p)
        return {};
    return JoinWithBlank(p->GetGivenNames().trimmed(), p->GetSurname().trimmed());
}

bool equalNoCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using DateGetter = QString (TPerson::*)() const;
constexpr DateGetter EventDates[5] = {&TPerson::GetBirthDate, &TPerson::GetChristeningDate,
                                      &TPerson::GetConfirmationDate, &TPerson::GetDeathDate,
                                      &TPerson::GetBurialDate};

bool relatedAsParent(const TPerson *parent, const TPerson *other)
{
    return parent &&
           (parent->IsFullSiblingOf(other) || parent->HasChild(other) || parent->IsPartnerOf(other));
}

int compareForMerge(TPerson *a, TPerson *b, QList<TPerson *> *listA, QList<TPerson *> *listB)
{
    TOpenFamily *family = a ? a->Family() : nullptr;
    return family ? ComparePersonsForDuplicate(*family, a, b, listA, listB) : 0;
}

} // namespace

bool IsVagueDateText(const QString &text)
{
    const qsizetype n = text.size();
    if (n < 4)
        return true;
    if (n >= 8)
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return true;
    return false;
}

bool HaveSameParentNames(const TPerson *a, const TPerson *b)
{
    if (!a || !b)
        return false;
    const QString fa = WideTrimBlanks(personName(a->GetFather()));
    const QString fb = WideTrimBlanks(personName(b->GetFather()));
    const QString ma = WideTrimBlanks(personName(a->GetMother()));
    const QString mb = WideTrimBlanks(personName(b->GetMother()));
    if (fa.isEmpty() || fb.isEmpty() || ma.isEmpty() || mb.isEmpty())
        return false;
    if (!fa.contains(u' ') || !ma.contains(u' '))
        return false;
    return equalNoCase(fa, fb) && equalNoCase(ma, mb);
}

bool IsPairDistinct(TPerson *a, TPerson *b, TPersonPairList *listA, TPersonPairList *listB)
{
    if (!a || !b)
        return true;
    if (a == b)
        return false;
    if (IsPairInPairLists(a, b, listA, listB))
        return true;
    const QString sa = a->GetSurname();
    const QString sb = b->GetSurname();
    const QString ga = a->GetGivenNames();
    const QString gb = b->GetGivenNames();
    if (sa.size() >= 4 && sb.size() >= 4 && equalNoCase(sa, sb) && ga.size() >= 4 && gb.size() >= 4 &&
        equalNoCase(ga, gb))
        return false;
    for (int e = 0; e < 5; ++e) {
        const QString da = (a->*EventDates[e])();
        const QString db = (b->*EventDates[e])();
        if (da.size() >= 4 && db.size() >= 4 && (e == 0 ? equalNoCase(da, db) : da == db))
            return false;
    }
    bool allAgree = true;
    for (int e = 0; e < 5 && allAgree; ++e) {
        const QString da = (a->*EventDates[e])();
        const QString db = (b->*EventDates[e])();
        allAgree = (da.isEmpty() && db.isEmpty()) || (e == 0 ? equalNoCase(da, db) : da == db);
    }
    if (allAgree && ((sa.isEmpty() && sb.isEmpty()) || equalNoCase(sa, sb)) && ga.size() > 3 &&
        gb.size() > 3 && equalNoCase(ga, gb))
        return false;
    if (listA && listB) {
        listA->append(a);
        listB->append(b);
    }
    return true;
}

int ComparePersonsForDuplicate(const TOpenFamily &family, TPerson *a, TPerson *b, TPersonPairList *listA,
                               TPersonPairList *listB)
{
    if (!a || !b)
        return 0;
    if (a == b)
        return 1;
    const TSexCode xa = a->GetSex();
    const TSexCode xb = b->GetSex();
    if (xa != SexOther && xb != SexOther && xa != xb)
        return 0;
    if (a->GetSurname().isEmpty() && a->GetGivenNames().isEmpty())
        return 0;
    if (b->GetSurname().isEmpty() && b->GetGivenNames().isEmpty())
        return 0;
    if (listA && listB && IsPairDistinct(a, b, listA, listB))
        return 0;
    if (!a->HasSameNameAs(b))
        return 0;
    // Looking up both pairs of parents costs more than the rest of the test: only a vague
    // date asks for them.
    int sameParents = -1;
    const auto haveSameParents = [&sameParents, a, b] {
        if (sameParents < 0)
            sameParents = HaveSameParentNames(a, b) ? 1 : 0;
        return sameParents == 1;
    };
    const TDateContext context = family.Dates.Context();
    bool anyAgrees = false;
    for (int e = 0; e < 5; ++e) {
        const QString p = (a->*EventDates[e])();
        const QString q = (b->*EventDates[e])();
        if (p.isEmpty() || q.isEmpty())
            continue; // undecided
        int state = 0;
        if (p == q) {
            const QString gedcom = DisplayDateToGedcom(context, p);
            if (!gedcom.isEmpty() && !gedcom.front().isDigit())
                state = 2;
        } else {
            int dp = 0, mp = 0, yp = 0, dq = 0, mq = 0, yq = 0;
            DecodeDateText(context, p, dp, mp, yp);
            DecodeDateText(context, q, dq, mq, yq);
            if (yp <= 999 && yq <= 999)
                return 0;
            if (std::abs(yp) != std::abs(yq))
                return 0;
            if ((dp != 0 || mp != 0) && (dq != 0 || mq != 0) &&
                (std::abs(dp) != std::abs(dq) || std::abs(mp) != std::abs(mq)))
                return 0;
        }
        if (IsVagueDateText(p) && !haveSameParents())
            state = 2;
        anyAgrees = anyAgrees || state == 0;
    }
    if (anyAgrees)
        return 1;
    if (IsPairDistinct(a, b, listA, listB))
        return -1;
    if (relatedAsParent(a->GetFather(), b) || relatedAsParent(a->GetMother(), b) ||
        relatedAsParent(b->GetFather(), a) || relatedAsParent(b->GetMother(), a))
        return 0;
    QList<TPerson *> list;
    a->CollectChildren(list);
    for (const TPerson *c : list)
        if (c && b->GetChildIndex(c) >= 0)
            return 1;
    list.clear();
    b->CollectChildren(list);
    for (const TPerson *c : list)
        if (c && a->GetChildIndex(c) >= 0)
            return 1;
    for (int i = 0; i < a->GetFamilyCount(); ++i)
        if (TPerson *partner = a->GetPartner(i); partner && b->IsPartnerOf(partner))
            return 1;
    for (int i = 0; i < b->GetFamilyCount(); ++i)
        if (TPerson *partner = b->GetPartner(i); partner && a->IsPartnerOf(partner))
            return 1;
    return -1;
}

bool FamiliesMatchByDateOrChild(const TOpenFamily &family, const TMyData *f, const TMyData *g)
{
    if (!f || !g)
        return false;
    const QString d = f->GetValueAt("MARR.DATE");
    const QString e = g->GetValueAt("MARR.DATE");
    if (!d.isEmpty() && !e.isEmpty()) {
        const TDateContext context = family.Dates.Context();
        int dd = 0, dm = 0, dy = 0;
        DecodeDateText(context, d, dd, dm, dy);
        if (dd > 0 && dm > 0 && dy > 0) {
            int ed = 0, em = 0, ey = 0;
            DecodeDateText(context, e, ed, em, ey);
            return dd == ed && dm == em && dy == ey;
        }
    }
    TChildLineIndex lines;
    for (const TPerson *child : g->GetFamilyChildren())
        if (holdsChild(lines, f, child))
            return true;
    return false;
}

TFamilyCouple::TFamilyCouple(const TMyData *family) : Family(family)
{
    if (!family)
        return;
    MarriageDate = family->GetValueAt("MARR.DATE");
    MarriagePlace = family->GetValueAt("MARR.PLAC");
    Husband = family->GetHusband();
    Wife = family->GetWife();
    Children = family->GetFamilyChildCount();
}

bool IsSameFamily(const TMyData *f, const TMyData *g)
{
    return f && g && IsSameFamily(TFamilyCouple(f), TFamilyCouple(g));
}

bool IsSameFamily(const TFamilyCouple &f, const TFamilyCouple &g)
{
    if (!f.Family || !g.Family)
        return false;
    const QString &fd = f.MarriageDate;
    const QString &fp = f.MarriagePlace;
    const QString &gd = g.MarriageDate;
    const QString &gp = g.MarriagePlace;
    auto fits = [](const QString &x, const QString &y) {
        return x.isEmpty() || y.isEmpty() || equalNoCase(x, y) || x.contains(y) || y.contains(x);
    };
    const bool fEmpty = fd.isEmpty() && fp.isEmpty();
    const bool gEmpty = gd.isEmpty() && gp.isEmpty();
    if (!fEmpty && !gEmpty && !(fits(fd, gd) && fits(fp, gp)))
        return false;
    const TPerson *fh = f.Husband;
    const TPerson *fw = f.Wife;
    const TPerson *gh = g.Husband;
    const TPerson *gw = g.Wife;
    if (fh && fh == gh && fw && fw == gw)
        return true;
    const bool husbandsAndWifeMissing = fh == gh && (!fw || !gw);
    const bool wivesAndHusbandMissing = fw == gw && (!fh || !gh);
    if ((husbandsAndWifeMissing || wivesAndHusbandMissing) && f.Children > 0 && g.Children > 0) {
        const bool gSmaller = g.Children < f.Children;
        const TMyData *smaller = gSmaller ? g.Family : f.Family;
        const TMyData *other = gSmaller ? f.Family : g.Family;
        TChildLineIndex lines;
        for (const TPerson *child : smaller->GetFamilyChildren())
            if (child && !holdsChild(lines, other, child))
                return false;
        return true;
    }
    return false;
}

bool HasDuplicateNeighbours(const TOpenFamily &family)
{
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        if (p->GetNext() && ComparePersonsForDuplicateBasic(family, p, p->GetNext()) == 1)
            return true;
        if (p->GetPrev() && ComparePersonsForDuplicateBasic(family, p, p->GetPrev()) == 1)
            return true;
    }
    return false;
}

void InstallDuplicatePersonTest()
{
    MergeServices().ComparePersons = &compareForMerge;
}

bool TPerson::HasSameNameAs(const TPerson *other) const
{
    if (!other)
        return false;
    const QString s = GetSurname();
    if (s.size() < 2 || !s.front().isLetter())
        return false;
    if (!equalNoCase(s, other->GetSurname()))
        return false;
    const QString g = RemoveUnderscores(GetGivenNames());
    if (g.size() < 2 || !g.front().isLetter())
        return false;
    return equalNoCase(g, RemoveUnderscores(other->GetGivenNames()));
}
