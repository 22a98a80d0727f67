// The relatives walk up the ancestor side: one step per frame (kept on the heap, see
// charts/WalkSteps.h) places the frame, its full siblings on the side away from its partner,
// the father with his whole ancestry, then the mother with hers, and the step-parents with
// their children. A parent that finds no free place between its neighbours' parents is left
// out (with "all persons" the child is shown once more at the row's end instead).
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "charts/BoardLinks.h"
#include "charts/RelativesWalkStep.h"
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

/// The compaction group of a parent's frame: the child's key doubled, plus one for the mother
/// (ancestor numbering). A pedigree deeper than the keys reach puts the parent in no group.
std::int64_t ParentGroup(std::int64_t child, bool mother)
{
    if (child <= 0 || child > (std::numeric_limits<std::int64_t>::max() - 1) / 2)
        return 0;
    return 2 * child + (mother ? 1 : 0);
}
} // namespace

void TRelativesWalk::TWalk::moveTo(TRahmenData *f, int row, int to)
{
    const int from = place(row, f);
    if (from < 0 || from == to)
        return;
    // The place was counted with the frame still standing at from.
    b->MoveFrame(row, from, from < to ? to - 1 : to);
    f->Row = row;
}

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
    else if (slot < 0 && place(row, F) >= 0 && place(row, F) < b->RowLength(row) - 1)
        slot = place(row, F);
    if (F->Row < 1)
        F->Row = row;
    TPlaced placed;
    placed.Slot = slot;
    if (const int k = place(row, F); k >= 0) {
        placed.Left = b->GetFrame(row, k - 1);
        placed.Right = b->GetFrame(row, k + 1);
    }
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
            Siblings(F, row, limit, slot);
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
    co_await Father(F, row, limit, placed, vf, stop);
    if (stop)
        co_return true;
    co_await Mother(F, row, limit, placed, vf, wf, stop);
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

// ---- places in the parents' row

int TRelativesWalk::TWalk::ParentPlace(TRahmenData *F, int row, bool isNew, const TPlaced &placed) const
{
    const int up = row + 1, top = row + 2;
    const int own = place(row, F);
    // The parents of the frames that stood left and right of this one when it came (its
    // siblings, added since, stand between).
    const int leftEnd = placed.Left && place(row, placed.Left) >= 0 ? place(row, placed.Left) : own - 1;
    const int rightStart =
        placed.Right && place(row, placed.Right) > own ? place(row, placed.Right) : own + 1;
    int lo = b->LastParentIndexUpTo(row, leftEnd);
    int hi = b->FirstParentIndexFrom(row, rightStart);
    // Narrowed by the grandparents' row: a frame whose parents stand right of the left
    // neighbour's parents stays left of the new frame, and the other way round.
    if (lo >= 0 && lo < b->RowLength(up) && !b->SiblingLineSpans(up, lo, false)) {
        const int q = b->FirstParentIndex(top, b->GetFrame(up, lo));
        if (q >= 0)
            if (const int n = b->LastChildIndexBefore(top, q + 1); n < hi)
                lo = std::max(lo, n);
    }
    if (hi < b->RowLength(up) && !b->SiblingLineSpans(up, hi, false)) {
        const int r = b->LastParentIndex(top, b->GetFrame(up, hi));
        if (r >= 0)
            if (const int n = b->FirstChildIndexAfter(top, r - 1); n >= 0 && n > lo)
                hi = std::min(hi, n);
    }
    const int f = lo < 0 ? 0 : b->FindFreePartnerIndex(up, lo, isNew, hi);
    if (f < 0 || b->PartnerLineSpans(up, f, isNew))
        return -1;
    return f;
}

int TRelativesWalk::TWalk::PlaceFromMother(TRahmenData *F, int row, const TRahmenData *mother) const
{
    const int m = mother ? place(row + 1, mother) : -1;
    if (m < 0)
        return -1;
    const int own = place(row, F);
    const int lo = b->LastParentIndexUpTo(row, own - 1);
    if (lo >= 0)
        return m > lo ? m : -1;
    const int hi = b->FirstParentIndexFrom(row, own + 1);
    if (m >= hi)
        return -1;
    return mother->Partners.empty() ? m + 1 : m;
}

int TRelativesWalk::TWalk::MotherPlace(TRahmenData *F, int row, const TPlaced &placed, TRahmenData *vf,
                                       TRahmenData *wf) const
{
    const int up = row + 1, top = row + 2;
    TPerson *W = wf->Person;
    if (!vf) {
        const int f = ParentPlace(F, row, true, placed);
        return f < 0 ? -2 : f;
    }
    const int v = place(up, vf);
    if (vf->Parents.empty() || !W->HasParents())
        return MotherGoesLeft(*b, vf, wf) ? v : v + 1;
    // Both couples of grandparents stand above: she goes to the side of hers.
    const int his = b->LastParentIndex(top, vf);
    const int hers = b->LastParentPersonIndex(top, W);
    if (his >= 0 && hers >= 0 && !b->IsChildOfParentFrame(top, W))
        return hers > his ? v + 1 : v;
    if (placed.Slot >= 0) {
        if (v == b->RowLength(up) - 1) {
            // Nothing right of him: the first frame right of the child (and its partners)
            // that hangs in his row under other parents gives her the place of its leftmost
            // parent. His own children there (the child's siblings) leave her right of him.
            int from = place(row, F);
            for (const TRahmenData *p : F->Partners)
                from = std::max(from, place(row, p));
            for (int i = from + 1; i < b->RowLength(row); ++i) {
                const TRahmenData *g = b->GetFrame(row, i);
                if (g->HasParent(vf))
                    continue;
                if (const int k = b->FirstParentIndex(up, g); k >= 0)
                    return k;
            }
        } else {
            return v + 1;
        }
    }
    // Left of him when all her children stand left of his children with one parent shown.
    const int single = b->FirstSingleParentChildIndex(vf);
    if (!wf->Children.empty() && single >= 0 && b->LastChildIndex(wf) < single)
        return v;
    if (b->RowLength(up) - v > 5)
        return v + 1;
    return -1;
}

bool TRelativesWalk::TWalk::SiblingsInRow(int row) const
{
    const int generations = at.SiblingDescendantGenerations;
    return at.ATGeschwister && (generations == -1 || row <= generations + w.StartPersonRow);
}

bool TRelativesWalk::TWalk::TakesHalfSibling(const TPerson *child) const
{
    return child->Mark == 0 || HalfSiblings.count(child) > 0;
}

void TRelativesWalk::TWalk::LinkParentOfChildren(TRahmenData *F, int row, TRahmenData *parent)
{
    TPerson *P = F->Person;
    TPerson *pp = parent->Person;
    const bool father = pp == P->GetFather();
    TPerson *mother = P->GetMother();
    if (!SiblingsInRow(row)) {
        LinkParentChild(parent, F);
        F->LinkSiblings();
        return;
    }
    // The father's children (the mother's only with him): this frame, its sibling frame of
    // the child, else the child's last frame in the row when no other family stands between.
    TPerson *other = father ? nullptr : P->GetFather();
    const int n = father ? pp->CountOwnChildren() : pp->CountOwnChildrenWithPartner(other);
    for (int i = 0; i < n; ++i) {
        TPerson *C = father ? pp->GetOwnChild(i) : pp->GetOwnChildWithPartner(i, other);
        if (!C)
            continue;
        if (father && C->GetMother() != mother) {
            if (C != P)
                HalfSiblings.insert(C);
            continue;
        }
        TRahmenData *cf = C == P ? F : F->FindSibling(C);
        if (!cf)
            cf = b->FindFrameInRow(row, C);
        if (!cf || place(row, cf) < 0 || cf->Parents.size() >= 2 || cf->HasParent(parent))
            continue;
        if (cf != F && (b->ForeignFrameBetween(cf, F) || b->InsideForeignSiblingSpan(row, cf)))
            continue;
        if (TRahmenData *old = cf->FindParent(pp)) {
            // Another frame of the same parent gives way to this one.
            old->RemoveChild(cf);
            cf->RemoveParent(old);
        }
        LinkParentChild(parent, cf);
        cf->LinkSiblings();
    }
    if (!F->HasParent(parent) && F->Parents.size() < 2) {
        LinkParentChild(parent, F);
        F->LinkSiblings();
    }
}

// ---- the father

bool TRelativesWalk::TWalk::KeepsFatherCandidate(TRahmenData *F, int row, const TRahmenData *cand,
                                                 const TPlaced &placed) const
{
    const int up = row + 1;
    const int n = b->RowLength(up);
    const int k = place(up, cand);
    if (F->SiblingHasParent(cand) || k == n - 1)
        return true;
    // Appended under a row that ends in him and the mother: the child hangs right below them.
    TPerson *W = F->Person->GetMother();
    if (placed.Slot < 0 && k == n - 2 && W && b->GetPerson(up, n - 1) == W)
        return true;
    if (cand->HasChild(F) || F->Person->Mark >= 2)
        return true;
    const TPerson *last = b->GetPerson(row, b->RowLength(row) - 1);
    return last && last != F->Person && last->IsFullSiblingOf(F->Person);
}

TWalkStep TRelativesWalk::TWalk::Father(TRahmenData *F, int row, int limit, const TPlaced &placed,
                                        TRahmenData *&vf, bool &stop)
{
    TPerson *P = F->Person;
    TPerson *V = P->GetFather();
    TPerson *W = P->GetMother();
    if (!V)
        co_return true;
    if ((vf = F->FindParent(V)))
        co_return true;
    const int up = row + 1;
    TRahmenData *cand = b->FindFrameInRow(up, V);
    if (cand) {
        if (TRahmenData *other = cand->FindChild(P); other && other != F) {
            // P stands twice: this frame hangs under the same father frame (no second copy of
            // his ancestry) when its lines stay clear; else it gets no parents.
            if (b->InsideForeignSiblingSpan(row, F) || crosses(F, cand)) {
                stop = true;
                co_return true;
            }
            vf = cand;
            LinkParentChild(vf, F);
            F->LinkSiblings();
            co_await Run(vf, up, -1, false, limit);
            co_return true;
        }
        if (!KeepsFatherCandidate(F, row, cand, placed))
            cand = nullptr;
    }
    // The mother's frame of the couple, when it is there already.
    TRahmenData *mother = nullptr;
    if (W) {
        mother = cand ? cand->FindPartner(W) : nullptr;
        if (!mother) {
            mother = b->FindFrameInRow(up, W);
            if (mother && (mother->FindChild(P) || crosses(F, mother)))
                mother = nullptr;
        }
    }
    if (cand && crosses(F, cand)) {
        // His lines to this child would cross others: a new frame of him instead.
        cand->RemoveChild(F);
        F->RemoveParent(cand);
        F->LinkSiblings();
        cand = nullptr;
    }
    bool isNew = false;
    int f = -1;
    if (cand) {
        vf = cand;
        f = place(up, cand);
    } else {
        f = PlaceFromMother(F, row, mother);
        if (f < 0)
            f = ParentPlace(F, row, true, placed);
        else if (b->PartnerLineSpans(up, f, true))
            f = -1;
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
        if (mother)
            LinkPartnerFrames(vf, mother);
    }
    vf->Group = ParentGroup(F->Group, false);
    LinkParentOfChildren(F, row, vf);
    if (!co_await Run(vf, up, f, isNew, limit))
        vf = nullptr;
    if (vf && at.ATStiefeltern)
        co_await StepParents(F, vf, nullptr, true, row, limit);
    co_return true;
}

// ---- the mother

TRahmenData *TRelativesWalk::TWalk::MotherCandidate(TRahmenData *F, int row, int limit, TRahmenData *vf)
{
    TPerson *P = F->Person;
    TPerson *W = P->GetMother();
    const int up = row + 1;
    TRahmenData *cand = vf ? vf->FindPartner(W) : nullptr;
    if (!cand)
        cand = b->FindFrameInRow(up, W);
    if (cand && cand->FindChild(P))
        cand = nullptr;
    if (cand && place(up, cand) != b->RowLength(up) - 1 && !cand->HasChild(F) && P->Mark < 2) {
        if (!vf) {
            cand = nullptr;
        } else if (const int v = place(up, vf), c = place(up, cand); std::abs(c - v) > 1) {
            // Far from him: she moves next to him when her sibling stands there already.
            const int next = c < v ? v - 1 : v + 1;
            const TRahmenData *there = b->GetFrame(up, next);
            if (int(cand->Parents.size()) == W->CountParents() && there && cand->HasSibling(there))
                moveTo(cand, up, c < v ? v : v + 1);
            else
                cand = nullptr;
        }
    }
    if (cand && vf && !cand->Partners.empty() && W->HasParents() && (limit == -1 || up < limit))
        for (const TRahmenData *x : cand->Partners)
            if (x && x->Person && vf->HasSiblingPerson(x->Person)) {
                cand = nullptr;
                break;
            }
    if (!cand && vf)
        cand = vf->FindPartner(W);
    if (cand && !cand->HasChild(F) && cand->Row >= 1 && crosses(F, cand, vf)) {
        // Her lines would cross others: a new frame, or beside him when she has partners.
        if (cand->Partners.empty())
            cand = nullptr;
        else if (vf)
            moveTo(cand, up, place(up, vf) + 1);
    }
    return cand;
}

void TRelativesWalk::TWalk::MoveBesideFather(TRahmenData *wf, const TRahmenData *vf, int up)
{
    if (!vf || !wf->Parents.empty() || wf->Partners.size() != 1 || !wf->HasPartner(vf))
        return;
    const int from = place(up, wf), v = place(up, vf);
    if (from < 0 || v < 0 || std::abs(from - v) == 1)
        return;
    moveTo(wf, up, MotherGoesLeft(*b, vf, wf) ? v : v + 1);
    for (const TRahmenData *c : wf->Children)
        if (c && crosses(c, c->Parents.empty() ? nullptr : c->Parents[0],
                         c->Parents.size() > 1 ? c->Parents[1] : nullptr)) {
            // Her children's lines would cross others there: she stays where she was.
            b->MoveFrame(up, place(up, wf), from);
            return;
        }
}

TWalkStep TRelativesWalk::TWalk::Mother(TRahmenData *F, int row, int limit, const TPlaced &placed,
                                        TRahmenData *vf, TRahmenData *&wf, bool &stop)
{
    TPerson *P = F->Person;
    TPerson *W = P->GetMother();
    if (!W)
        co_return true;
    const int up = row + 1;
    if ((wf = F->FindParent(W)))
        co_return true;
    if (b->IsChildOfMotherFrame(up, P)) {
        // Another frame of P hangs under her frame: this one joins it there.
        TRahmenData *known = b->FindFrameInRow(up, W);
        if (b->InsideForeignSiblingSpan(row, F) || crosses(F, known, vf))
            co_return true;
        wf = known;
        LinkParentOfChildren(F, row, wf);
        if (vf && !vf->HasPartner(wf)) {
            PartnerFirst(vf, wf);
            PartnerFirst(wf, vf);
        }
        co_await Run(wf, up, -1, false, limit);
        co_return true;
    }
    TRahmenData *cand = MotherCandidate(F, row, limit, vf);
    bool isNew = false;
    int f = -1;
    if (!cand) {
        if (!(cand = w.NewFrame(W))) {
            stop = true;
            co_return true;
        }
        isNew = true;
    }
    wf = cand;
    if (vf && !vf->HasPartner(wf)) {
        PartnerFirst(vf, wf);
        PartnerFirst(wf, vf);
    }
    wf->Group = ParentGroup(F->Group, true);
    LinkParentOfChildren(F, row, wf);
    if (isNew) {
        f = MotherPlace(F, row, placed, vf, wf);
        if (f == -2) {
            // No free place between the neighbours' parents.
            w.DropFrame(wf);
            wf = nullptr;
            stop = true;
            F->LinkSiblings();
            if (W->Mark == 0)
                co_await Duplicate(F, row, limit, true);
            co_return true;
        }
    } else {
        MoveBesideFather(wf, vf, up);
        f = place(up, wf);
    }
    if (!co_await Run(wf, up, f, isNew, limit))
        wf = nullptr;
    if (wf && at.ATStiefeltern)
        co_await StepParents(F, wf, vf, false, row, limit);
    co_return true;
}

TRahmenData *TRelativesWalk::TWalk::ReusedStepParent(TRahmenData *pf, TPerson *x, int row) const
{
    TRahmenData *known = b->FindFrameInRow(row, x);
    if (!known || b->ParentFrameBetween(known, pf) || b->PartnerFrameBetween(known, pf))
        return nullptr;
    return known;
}

TWalkStep TRelativesWalk::TWalk::StepParents(TRahmenData *F, TRahmenData *pf, TRahmenData *otherFrame,
                                             bool father, int row, int limit)
{
    TPerson *V = pf->Person;
    const TPerson *other = father ? F->Person->GetMother() : F->Person->GetFather();
    const int up = row + 1;
    for (int i = 0, n = V->GetFamilyCount(); i < n; ++i) {
        TPerson *x = V->GetPartner(i);
        if (!x || x == other || x == F->Person || pf->HasPartnerPerson(x))
            continue;
        if (const TRahmenData *known = b->FindFrameInRow(up, x); known && known->HasPartnerPerson(V))
            continue;
        // The mother's further partner keeps a frame of the row that stands beside her.
        TRahmenData *xf = father ? nullptr : ReusedStepParent(pf, x, up);
        const bool reused = xf != nullptr;
        if (!xf && !(xf = w.NewFrame(x)))
            co_return true;
        LinkPartnerFrames(pf, xf);
        if (!reused) {
            // The father's further partners go left of him; the mother's right of her and her
            // partners, but her first husband takes the father's side while he has no frame.
            const int k = father || (i == 0 && !otherFrame) ? place(up, pf) : b->RightmostPartnerIndex(pf) + 1;
            if (V->GetSiblingCount() == 0) {
                if (!co_await Run(xf, up, k, true, limit))
                    continue;
            } else {
                put(xf, up, k);
            }
        }
        if (at.ATStiefgeschwister)
            HalfSiblingsOf(pf, xf, row);
        w.AddPartnersOfPartner(pf, xf, up, place(up, xf));
    }
    co_return true;
}

void TRelativesWalk::TWalk::HalfSiblingsOf(TRahmenData *pf, TRahmenData *xf, int row)
{
    const int up = row + 1;
    const int xp = place(up, xf);
    const int lo = b->LastChildIndexBefore(up, xp), hi = b->FirstChildIndexAfter(up, xp);
    int t = lo < 0 ? 0 : hi < 0 ? -1 : b->FindFreeInsertIndex(row, lo, true, hi);
    TPerson *V = pf->Person;
    for (int c = 0, m = V->CountOwnChildrenWithPartner(xf->Person); c < m; ++c) {
        TPerson *child = V->GetOwnChildWithPartner(c, xf->Person);
        if (!child || !TakesHalfSibling(child) || pf->HasChildPerson(child) || xf->HasChildPerson(child))
            continue;
        TRahmenData *cf = w.NewFrame(child);
        if (!cf)
            return;
        HalfSiblings.erase(child);
        put(cf, row, t);
        LinkParentChild(pf, cf);
        LinkParentChild(xf, cf);
        cf->LinkSiblings();
        t = t < 0 ? -1 : place(row, cf) + 1;
    }
}

bool TRelativesWalk::AddRelativesAt(TRahmenData *frame, int row, int slot, bool isNew, int limitRow)
{
    TWalk walk{*this, Board, Settings().Ahnenposter, {}};
    return RunWalkSteps(walk.Run(frame, row, slot, isNew, limitRow));
}
