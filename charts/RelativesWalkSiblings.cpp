// The siblings step of the relatives walk: a frame's full siblings on the side away from its
// partner, with their families. A father's siblings come with their partners and children
// as the sibling families of the ancestor side lay them out; a mother's siblings take their
// partners family by family beside them and the couples' children one row lower.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "charts/BoardLinks.h"
#include "charts/RelativesWalkStep.h"
#include "model/Person.h"

namespace
{
/// The full siblings of the frame's person that the frame has not linked yet, in order.
std::vector<TPerson *> MissingSiblings(const TRahmenData *F)
{
    std::vector<TPerson *> list;
    TPerson *P = F->Person;
    for (int i = 0, n = P->GetSiblingCount(); i < n; ++i)
        if (TPerson *s = P->GetSibling(i); s && s->IsFullSiblingOf(P) && !F->HasSiblingPerson(s))
            list.push_back(s);
    return list;
}

/// Every sibling frame of f in the row stands on the side asked (right of f, else left).
bool SiblingsAllOneSide(const TArray &b, int row, const TRahmenData *f, bool right)
{
    const int at = b.IndexOfFrame(row, f);
    for (const TRahmenData *s : f->Siblings)
        if (const int p = s ? b.IndexOfFrame(row, s) : -1; p >= 0 && (right ? p < at : p > at))
            return false;
    return true;
}

/// The leftmost place of the frame and its partner frames in the row.
int LeftmostOfCouple(const TArray &b, int row, const TRahmenData *f)
{
    int left = b.IndexOfFrame(row, f);
    for (const TRahmenData *p : f->Partners)
        if (const int k = p ? b.IndexOfFrame(row, p) : -1; k >= 0)
            left = std::min(left, k);
    return left;
}

void LinkAsSiblings(TRahmenData *F, TRahmenData *sf, int row)
{
    sf->Row = row;
    sf->AddSibling(F);
    F->AddSibling(sf);
    F->JoinSibling(sf);
}
} // namespace

void TRelativesWalk::TWalk::Siblings(TRahmenData *F, int row, int limit, int slot)
{
    const bool partnerLeft = b->FirstPartnerIsLeft(row, F);
    if (F->IsFatherOfChildren())
        FatherSideSiblings(F, row, limit, partnerLeft);
    else
        MotherSideSiblings(F, row, limit, partnerLeft, slot);
}

void TRelativesWalk::TWalk::FatherSideSiblings(TRahmenData *F, int row, int limit, bool partnerLeft)
{
    // The siblings go in at N from the last to the first, so they stand in order; left of
    // the partners on the left that keep their own siblings right of them, or right of the
    // partners on the right that keep theirs on the left.
    const int own = place(row, F);
    int N = partnerLeft ? own + 1 : own;
    for (const TRahmenData *pf : F->Partners) {
        const int k = pf ? place(row, pf) : -1;
        if (k < 0)
            continue;
        if (!partnerLeft && k < N && SiblingsAllOneSide(*b, row, pf, true))
            N = k;
        if (partnerLeft && k > own && SiblingsAllOneSide(*b, row, pf, false))
            N = std::max(N, k + 1);
    }
    const std::vector<TPerson *> siblings = MissingSiblings(F);
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        TPerson *s = *it;
        TRahmenData *sf = b->FindFrameInRow(row, s);
        // A frame of the sibling serves beside this one, or where nothing foreign stands between.
        if (sf && std::abs(place(row, sf) - place(row, F)) > 1 && b->ForeignFrameBetween(F, sf))
            sf = nullptr;
        const bool isNew = !sf;
        if (isNew) {
            if (!(sf = w.NewFrame(s)))
                return;
            put(sf, row, N);
        }
        LinkAsSiblings(F, sf, row);
        if (at.ATGeschwisterPartner) {
            if (!b->PartnerLineSpans(row, N, isNew))
                w.AddSiblingFamily(sf, row, true, !partnerLeft, limit);
        } else if (at.ATGeschwisterKinder) {
            ChildrenBelow(sf, row, b->FirstChildIndexAfter(row, place(row, sf)));
        }
        if (isNew)
            N = LeftmostOfCouple(*b, row, sf);
    }
}

void TRelativesWalk::TWalk::MotherSideSiblings(TRahmenData *F, int row, int limit, bool partnerLeft, int slot)
{
    TPerson *P = F->Person;
    F->LinkSiblings();
    // Left of the frame: before it and its partners without parents standing directly left.
    const auto leftOfBlock = [&] {
        int n = place(row, F);
        while (n > 0) {
            const TRahmenData *g = b->GetFrame(row, n - 1);
            if (!F->HasPartner(g) || !g->Parents.empty())
                break;
            --n;
        }
        return n;
    };
    // Right of the frame: after its partners without parents standing directly right.
    int next = place(row, F) + 1;
    while (next < b->RowLength(row)) {
        const TRahmenData *g = b->GetFrame(row, next);
        if (!F->HasPartner(g) || !g->Parents.empty())
            break;
        ++next;
    }
    const bool nothingRight = next >= b->RowLength(row);
    for (TPerson *s : MissingSiblings(F)) {
        TRahmenData *sf = b->FindFrameInRow(row, s);
        if (sf && sf->HasSiblingPerson(P))
            continue;
        if (sf && (b->InsideForeignSiblingSpan(row, sf) || b->ForeignFrameBetween(F, sf)))
            sf = nullptr;
        if (!sf) {
            if (!(sf = w.NewFrame(s)))
                return;
            if (slot < 0 || (partnerLeft && nothingRight))
                put(sf, row, -1);
            else
                put(sf, row, partnerLeft ? next : leftOfBlock());
        }
        LinkAsSiblings(F, sf, row);
        if (b->InsidePartnerSpan(row, sf))
            continue;
        if (at.ATGeschwisterPartner)
            MotherSideFamilies(sf, row);
        else if (at.ATGeschwisterKinder)
            ChildrenBelow(sf, row, b->LastChildIndexBefore(row, place(row, sf)) + 1);
        if (partnerLeft && place(row, sf) >= next)
            next = std::max(next, b->RightmostPartnerIndex(sf) + 1);
    }
}

void TRelativesWalk::TWalk::MotherSideFamilies(TRahmenData *S, int row)
{
    TPerson *s = S->Person;
    const int families = s->GetFamilyCount();
    for (int k = 0; k < families; ++k) {
        TPerson *x = s->GetPartner(k);
        TRahmenData *X = nullptr;
        bool xLeft = false;
        if (x) {
            X = b->FindFrameInRow(row, x);
            if (X && S->HasPartner(X) && (!X->Children.empty() || s->CountChildLinksWithPartner(x) == 0))
                continue;
            // A frame of the partner close by (no couple between) serves, else a new one.
            if (X && (std::abs(place(row, X) - place(row, S)) > 4 || b->PartnerFrameBetween(X, S)))
                X = nullptr;
            if (!X) {
                const bool firstPartnerLeft = b->FirstPartnerIsLeft(row, S);
                if (!(X = w.NewFrame(x)))
                    return;
                const bool firstOfMany = k == 0 && families >= 2;
                bool right = firstOfMany;
                if (firstPartnerLeft) {
                    const TSexCode expected = firstOfMany ? SexFemale : SexMale;
                    right = s->GetSex() == expected;
                }
                put(X, row, place(row, S) + (right ? 1 : 0));
            }
            if (!S->HasPartner(X))
                LinkPartnerFrames(S, X);
            xLeft = place(row, X) < place(row, S);
        }
        if (!at.ATGeschwisterKinder || row < 2)
            continue;
        int t = -2; // not computed yet
        const int count = s->CountOwnChildrenWithPartner(x);
        std::vector<TRahmenData *> added;
        for (int c = count - 1; c >= 0; --c) {
            TPerson *child = s->GetOwnChildWithPartner(c, x);
            if (!child || child->Mark > 0)
                continue;
            if (t == -2)
                t = CoupleChildrenPlace(S, X, xLeft, k, row);
            TRahmenData *cf = w.NewFrame(child);
            if (!cf)
                return;
            put(cf, row - 1, t);
            t = place(row - 1, cf); // the rest go in before it
            LinkParentChild(S, cf);
            if (X)
                LinkParentChild(X, cf);
            for (TRahmenData *other : added) {
                cf->AddSibling(other);
                other->AddSibling(cf);
                cf->JoinSibling(other);
            }
            added.push_back(cf);
        }
    }
}

int TRelativesWalk::TWalk::CoupleChildrenPlace(TRahmenData *S, TRahmenData *X, bool xLeft, int family,
                                               int row) const
{
    const int s = place(row, S);
    if (!X) {
        const int right = b->FirstChildIndexAfter(row, s);
        if (right < 0)
            return -1;
        const int left = b->LastChildIndexBefore(row, s);
        return left < 0 ? 0 : b->FindFreeInsertIndex(row - 1, left, true, right);
    }
    if (xLeft) {
        // Right of the children of everything left of the couple (its third and later
        // partners count from the partner before them).
        int from = place(row, X);
        const auto it = std::find(S->Partners.begin(), S->Partners.end(), X);
        if (family >= 2 && it != S->Partners.end() && it != S->Partners.begin())
            if (const int k = place(row, *(it - 1)); k >= 0)
                from = k;
        return b->LastChildIndexBefore(row, from) + 1;
    }
    // Before the first child of what stands right of the couple, and before that child's
    // partners without parents.
    const int e = std::min(s, place(row, X));
    int t = b->FirstChildIndexAfter(row, e);
    if (t < 0)
        return -1;
    const TRahmenData *g = b->GetFrame(row - 1, t);
    while (t > 0) {
        const TRahmenData *h = b->GetFrame(row - 1, t - 1);
        if (!g->HasPartner(h) || !h->Parents.empty())
            break;
        --t;
    }
    if (t == 0 && b->LastChildIndexBefore(row, e) >= 0)
        t = b->FirstChildIndexAfter(row, e);
    return t;
}

void TRelativesWalk::TWalk::ChildrenBelow(TRahmenData *sibling, int row, int first)
{
    TPerson *s = sibling->Person;
    if (row < 2 || !s)
        return;
    int q = first;
    for (int i = 0, n = s->CountOwnChildren(); i < n; ++i) {
        TPerson *c = s->GetOwnChild(i);
        if (!c || c->Mark > 0)
            continue;
        TRahmenData *cf = w.NewFrame(c);
        if (!cf)
            return;
        put(cf, row - 1, q);
        LinkParentChild(sibling, cf);
        cf->LinkSiblings();
        q = q < 0 ? -1 : place(row - 1, cf) + 1;
    }
}
