// The relatives walk up the ancestor side: one step per frame (kept on the heap, see
// charts/WalkSteps.h) places the frame, its full siblings on the side away from its partner,
// the father with his whole ancestry, then the mother with hers, and the step-parents with
// their children. A parent that finds no free place between its neighbours' parents is left
// out (with "all persons" the child is shown once more at the row's end instead).
#include <algorithm>
#include <cstdlib>

#include "charts/ChartBoard.h"
#include "charts/RelativesWalk.h"
#include "charts/WalkSteps.h"
#include "localisation/Settings.h"
#include "model/Person.h"

namespace
{
constexpr int MaxFramesPerAncestor = 3;

void PartnerFirst(TRahmenData *a, TRahmenData *b)
{
    a->RemovePartner(b);
    a->Partners.insert(a->Partners.begin(), b);
}

/// The mother's frame goes left of the father's when her children stand left of his last
/// one (his children with another partner stand right of hers), so their lines do not cross.
bool MotherGoesLeft(const TArray &b, const TRahmenData *father, const TRahmenData *mother)
{
    if (father->Children.size() == mother->Children.size())
        return false;
    const int hers = b.LastChildIndex(mother);
    return hers >= 0 && hers < b.LastChildIndex(father);
}
} // namespace

struct TRelativesWalk::TWalk {
    TRelativesWalk &w;
    TArray *b;
    const TAncestorPosterSettings &at;

    int place(int row, const TRahmenData *f) const { return b->IndexOfFrame(row, f); }
    int nearEnd(int row, const TRahmenData *f) const
    {
        return b->RowLength(row) * 0.5 > place(row, f) ? 0 : -1;
    }
    void put(TRahmenData *f, int row, int slot)
    {
        if (slot < 0 || slot >= b->RowLength(row))
            b->AddFrame(row, f);
        else
            b->InsertFrame(row, slot, f);
        f->Row = row;
    }

    TWalkStep Run(TRahmenData *F, int row, int slot, bool isNew, int limit);
    TWalkStep Duplicate(TRahmenData *F, int row, int limit, bool condition);
    void Siblings(TRahmenData *F, int row, int limit);
    void ChildrenBelow(TRahmenData *sibling, int row);
    /// Free place in row + 1 for a parent of F between the parents of F's neighbours; -1: none.
    int ParentPlace(TRahmenData *F, int row, bool isNew) const;
    TWalkStep Father(TRahmenData *F, int row, int limit, TRahmenData *&vf, bool &stop);
    TWalkStep Mother(TRahmenData *F, int row, int limit, TRahmenData *vf, TRahmenData *&wf, bool &stop);
    TWalkStep StepParents(TRahmenData *pf, TPerson *other, int row, int limit, bool left);
    void LinkChildrenOfCouple(TRahmenData *F, TRahmenData *parent, TPerson *father, TPerson *mother);
};

TWalkStep TRelativesWalk::TWalk::Duplicate(TRahmenData *F, int row, int limit, bool condition)
{
    if (row != limit && at.ATAllePersonen && condition)
        if (TRahmenData *g = w.NewFrame(F->Person))
            co_await Run(g, row, nearEnd(row, F), true, limit);
    co_return true;
}

TWalkStep TRelativesWalk::TWalk::Run(TRahmenData *F, int row, int slot, bool isNew, int limit)
{
    TPerson *P = F ? F->Person : nullptr;
    if ((limit != -1 && row > limit) || !P || P->Mark - (isNew ? 1 : 0) > MaxFramesPerAncestor) {
        if (isNew && F)
            w.DropFrame(F);
        co_return false;
    }
    if (slot >= b->RowLength(row))
        slot = -1;
    if (!isNew && b->InsideForeignSiblingSpan(row, F)) {
        co_await Duplicate(F, row, limit,
                           !P->AreParentsMarked() || (!P->HasParents() && !P->AreSiblingsMarked()));
        co_return true;
    }
    const int startRow = w.StartPersonRow + 1;
    const bool caseA = row > startRow || b->RowCount() == 0 || b->RowLength(1) == 0;
    if (!caseA && !at.ATAllePersonen && isNew)
        if (TRahmenData *found = b->FindFrameInRow(startRow, P)) {
            found->Group = F->Group;
            w.DropFrame(F);
            F = found;
            isNew = false;
        }
    if (isNew)
        put(F, row, slot);
    if (F->Row < 1)
        F->Row = row;
    if (caseA) {
        if (P->HasAncestorLoop())
            co_return true;
        if (P->Mark > 1 && !P->HasParents() && P->AreSiblingsMarked() &&
            int(F->Siblings.size()) >= P->GetSiblingCount())
            co_return true;
        const int generations = at.SiblingDescendantGenerations;
        if (at.ATGeschwister && (limit == -1 || row <= limit) &&
            (generations == -1 || row <= generations + w.StartPersonRow) &&
            !(P->Mark > 1 && P->AreSiblingsMarked() && b->AllSiblingsShown(P))) {
            if (b->InsideForeignSiblingSpan(row, F)) {
                co_await Duplicate(F, row, limit, !P->AreParentsMarked());
                co_return true;
            }
            Siblings(F, row, limit);
        }
    }
    if (limit != -1 && row >= limit)
        co_return true;
    if (b->InsideForeignSiblingSpan(row, F)) {
        co_await Duplicate(F, row, limit, !P->AreParentsMarked());
        co_return true;
    }
    if (P->Mark > 1 && P->AreParentsMarked() && P->AreSiblingsMarked() &&
        (P->GetSiblingCount() == 0 || !F->Siblings.empty()))
        co_return true;
    if (b->AllParentsShown(P) && F->Parents.size() >= size_t(P->CountParents()))
        co_return true;
    bool stop = false;
    TRahmenData *vf = nullptr, *wf = nullptr;
    co_await Father(F, row, limit, vf, stop);
    if (stop)
        co_return true;
    co_await Mother(F, row, limit, vf, wf, stop);
    if (stop)
        co_return true;
    if (!vf && !wf && at.ATAllePersonen && !P->AreSiblingsMarked())
        for (int i = 0, n = P->GetSiblingCount(); i < n; ++i) {
            TPerson *s = P->GetSibling(i);
            if (!s || s->Mark > 0 || !s->IsFullSiblingOf(P))
                continue;
            TRahmenData *sf = w.NewFrame(s);
            if (!sf)
                break;
            put(sf, row, slot < 0 ? -1 : place(row, F) + 1);
            F->JoinSibling(sf);
        }
    co_return true;
}

// ---- siblings

void TRelativesWalk::TWalk::Siblings(TRahmenData *F, int row, int limit)
{
    TPerson *P = F->Person;
    const bool partnerLeft = b->FirstPartnerIsLeft(row, F);
    const bool right = partnerLeft || (F->Partners.empty() && !F->IsFatherOfChildren());
    int next = -1; // the place of the next sibling on the right
    if (right) {
        next = place(row, F) + 1;
        while (next < b->RowLength(row)) {
            const TRahmenData *g = b->GetFrame(row, next);
            if (!F->HasPartner(g) || !g->Parents.empty())
                break;
            ++next;
        }
    }
    for (int i = 0, n = P->GetSiblingCount(); i < n; ++i) {
        TPerson *s = P->GetSibling(i);
        if (!s || !s->IsFullSiblingOf(P) || F->HasSiblingPerson(s))
            continue;
        TRahmenData *sf = b->FindFrameInRow(row, s);
        if (sf &&
            (sf->HasSibling(F) || b->ForeignFrameBetween(F, sf) || b->InsideForeignSiblingSpan(row, sf)))
            sf = sf->HasSibling(F) ? sf : nullptr;
        if (!sf) {
            if (!(sf = w.NewFrame(s)))
                return;
            if (right) {
                put(sf, row, next);
                next = place(row, sf) + 1;
            } else {
                put(sf, row, place(row, F));
            }
        }
        sf->Row = row;
        sf->AddSibling(F);
        F->AddSibling(sf);
        F->JoinSibling(sf);
        if (at.ATGeschwisterPartner) {
            if (!b->PartnerLineSpans(row, place(row, sf), false))
                w.AddSiblingFamily(sf, row, true, !right, limit);
            if (right)
                next = std::max(next, b->RightmostPartnerIndex(sf) + 1);
        } else if (at.ATGeschwisterKinder) {
            ChildrenBelow(sf, row);
        }
    }
}

void TRelativesWalk::TWalk::ChildrenBelow(TRahmenData *sibling, int row)
{
    TPerson *s = sibling->Person;
    if (row < 2 || !s)
        return;
    int q = b->FirstChildIndexAfter(row, place(row, sibling));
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

// ---- parents

int TRelativesWalk::TWalk::ParentPlace(TRahmenData *F, int row, bool isNew) const
{
    int first = place(row, F), last = first;
    for (const TRahmenData *s : F->Siblings)
        if (const int p = s ? place(row, s) : -1; p >= 0) {
            first = std::min(first, p);
            last = std::max(last, p);
        }
    int lo = -1, hi = b->RowLength(row + 1);
    for (int i = 0; i < b->RowLength(row); ++i) {
        if (i >= first && i <= last)
            continue;
        for (const TRahmenData *p : b->GetFrame(row, i)->Parents) {
            const int k = p ? place(row + 1, p) : -1;
            if (k < 0)
                continue;
            if (i < first)
                lo = std::max(lo, k);
            else
                hi = std::min(hi, k);
        }
    }
    if (lo < 0)
        return hi >= 0 ? std::min(0, hi) : 0;
    const int f = b->FindFreePartnerIndex(row + 1, lo, isNew, hi);
    if (f < 0 || (f < b->RowLength(row + 1) && b->PartnerLineSpans(row + 1, f, isNew)))
        return -1;
    return f;
}

void TRelativesWalk::TWalk::LinkChildrenOfCouple(TRahmenData *F, TRahmenData *parent, TPerson *father,
                                                 TPerson *mother)
{
    LinkParentChild(parent, F);
    for (TRahmenData *s : TFrameList(F->Siblings)) {
        if (!s || !s->Person || s->Parents.size() >= 2 || s->HasParent(parent))
            continue;
        if (s->Person->GetFather() == father && s->Person->GetMother() == mother)
            LinkParentChild(parent, s);
    }
    F->LinkSiblings();
}

TWalkStep TRelativesWalk::TWalk::Father(TRahmenData *F, int row, int limit, TRahmenData *&vf, bool &stop)
{
    TPerson *P = F->Person;
    TPerson *V = P->GetFather();
    TPerson *W = P->GetMother();
    if (!V)
        co_return true;
    if ((vf = F->FindParent(V)))
        co_return true;
    bool isNew = false;
    TRahmenData *cand = b->FindFrameInRow(row + 1, V);
    if (cand) {
        if (TRahmenData *other = cand->FindChild(P); other && other != F) {
            // P stands twice: this frame hangs under the same father frame (no second copy of
            // his ancestry) when its lines stay clear; else it gets no parents.
            if (b->InsideForeignSiblingSpan(row, F) || b->ChildLinesWouldCross(row, F, cand, nullptr)) {
                stop = true;
                co_return true;
            }
            vf = cand;
            LinkParentChild(vf, F);
            F->LinkSiblings();
            co_await Run(vf, row + 1, -1, false, limit);
            co_return true;
        }
    }
    if (cand && !F->SiblingHasParent(cand)) {
        const bool last = place(row + 1, cand) == b->RowLength(row + 1) - 1;
        if (!last || b->ChildLinesWouldCross(row, F, cand, nullptr))
            cand = nullptr;
    }
    int f = -1;
    if (cand) {
        vf = cand;
        f = place(row + 1, cand);
    } else {
        f = ParentPlace(F, row, true);
        if (f < 0) {
            stop = true;
            if (V->Mark == 0)
                co_await Duplicate(F, row, limit, true);
            co_return true;
        }
        if (!(vf = w.NewFrame(V))) {
            stop = true;
            co_return true;
        }
        isNew = true;
    }
    vf->Group = F->Group > 0 ? 2 * F->Group : 0;
    LinkChildrenOfCouple(F, vf, V, W);
    if (!co_await Run(vf, row + 1, f, isNew, limit))
        vf = nullptr;
    if (vf && at.ATStiefeltern)
        co_await StepParents(vf, W, row, limit, true);
    co_return true;
}

TWalkStep TRelativesWalk::TWalk::Mother(TRahmenData *F, int row, int limit, TRahmenData *vf, TRahmenData *&wf,
                                        bool &stop)
{
    TPerson *P = F->Person;
    TPerson *V = P->GetFather();
    TPerson *W = P->GetMother();
    if (!W)
        co_return true;
    if ((wf = F->FindParent(W)))
        co_return true;
    TRahmenData *cand = vf ? vf->FindPartner(W) : nullptr;
    if (!cand) {
        cand = b->FindFrameInRow(row + 1, W);
        if (cand && cand->FindChild(P))
            cand = nullptr;
        if (cand && vf && std::abs(place(row + 1, cand) - place(row + 1, vf)) > 1)
            cand = nullptr;
        if (cand && !vf && place(row + 1, cand) != b->RowLength(row + 1) - 1)
            cand = nullptr;
    }
    bool isNew = false;
    int f = -1;
    if (cand) {
        wf = cand;
        f = place(row + 1, cand);
    } else {
        f = vf ? place(row + 1, vf) + 1 : ParentPlace(F, row, true);
        if (f < 0) {
            stop = true;
            if (W->Mark == 0)
                co_await Duplicate(F, row, limit, true);
            co_return true;
        }
        if (!(wf = w.NewFrame(W))) {
            stop = true;
            co_return true;
        }
        isNew = true;
    }
    if (vf && !vf->HasPartner(wf)) {
        PartnerFirst(vf, wf);
        PartnerFirst(wf, vf);
    }
    wf->Group = F->Group > 0 ? 2 * F->Group + 1 : 0;
    LinkChildrenOfCouple(F, wf, V, W);
    if (isNew && vf && MotherGoesLeft(*b, vf, wf))
        f = place(row + 1, vf);
    if (!co_await Run(wf, row + 1, f, isNew, limit))
        wf = nullptr;
    if (wf && at.ATStiefeltern)
        co_await StepParents(wf, V, row, limit, false);
    co_return true;
}

TWalkStep TRelativesWalk::TWalk::StepParents(TRahmenData *pf, TPerson *other, int row, int limit, bool left)
{
    TPerson *V = pf->Person;
    const int up = row + 1;
    for (int i = 0, n = V->GetFamilyCount(); i < n; ++i) {
        TPerson *x = V->GetPartner(i);
        if (!x || x == other || pf->HasPartnerPerson(x))
            continue;
        if (const TRahmenData *known = b->FindFrameInRow(up, x); known && known->HasPartnerPerson(V))
            continue;
        TRahmenData *xf = w.NewFrame(x);
        if (!xf)
            co_return true;
        pf->AddPartner(xf);
        xf->AddPartner(pf);
        const int k = left ? place(up, pf) : b->RightmostPartnerIndex(pf) + 1;
        if (V->GetSiblingCount() == 0) {
            if (!co_await Run(xf, up, k, true, limit))
                continue;
        } else {
            put(xf, up, k);
        }
        if (at.ATStiefgeschwister) {
            const int xp = place(up, xf);
            const int lo = b->LastChildIndexBefore(up, xp), hi = b->FirstChildIndexAfter(up, xp);
            int t = lo < 0 ? 0 : hi < 0 ? -1 : b->FindFreeInsertIndex(row, lo, true, hi);
            for (int c = 0, m = V->CountOwnChildrenWithPartner(x); c < m; ++c) {
                TPerson *child = V->GetOwnChildWithPartner(c, x);
                if (!child || child->Mark > 0)
                    continue;
                TRahmenData *cf = w.NewFrame(child);
                if (!cf)
                    co_return true;
                put(cf, row, t);
                LinkParentChild(pf, cf);
                LinkParentChild(xf, cf);
                cf->LinkSiblings();
                t = t < 0 ? -1 : place(row, cf) + 1;
            }
        }
        w.AddPartnersOfPartner(pf, xf, up, place(up, xf));
    }
    co_return true;
}

bool TRelativesWalk::AddRelativesAt(TRahmenData *frame, int row, int slot, bool isNew, int limitRow)
{
    TWalk walk{*this, Board, Settings().Ahnenposter};
    return RunWalkSteps(walk.Run(frame, row, slot, isNew, limitRow));
}
