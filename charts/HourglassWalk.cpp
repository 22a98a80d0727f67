// The hourglass's descendant walk, step by step: the frame placed, the partner passes (main
// partner, the children without partner, the second partner, the other families), each
// couple's children reused or made and placed between the neighbours' children, and the
// further partners of a new partner with their children.
#include "charts/HourglassWalk.h"

#include <algorithm>
#include <cstdlib>

#include <QList>

#include "charts/BoardLinks.h"
#include "charts/ChartBoard.h"
#include "charts/DescendantWalk.h"
#include "charts/RelativesWalk.h"
#include "charts/WalkSteps.h"
#include "localisation/Settings.h"
#include "model/Person.h"

namespace
{
// Grows the descendants of a frame on the board as a chain of coroutine steps: WalkStep places a
// frame and creates a TFrameWalk for it, Run goes through the partner passes, and child() awaits
// WalkStep for the row below. The steps share the board's rows, the Mark of each person and
// LiveFrameCount. Frames are made without being counted; Mark rises when a frame enters its row.
// Once the frame limit is passed no frame is made, and the null result makes each walk that meets
// it end early.
TRahmenData *HourglassWalkNewWalkFrame(TArray *b, TPerson *person)
{
    return LiveFrameCount > PosterFrameStop ? nullptr : b->NewFrame(person);
}

/// Takes back a frame the walk made and never counted for its person.
void DropUncountedFrame(TArray *b, TRahmenData *f)
{
    if (f->Person)
        ++f->Person->Mark; // the frame's destructor takes one count back
    b->DeleteFrame(f);
    --LiveFrameCount;
}

/// The passes of a frame's walk; the early ones put the children at the next row's first frame.
enum class TPass { Main, WithoutPartner, Second, Later };

// One entry in the order of a frame's passes; family is an index into the person's families.
struct TPassPlan {
    int family; ///< -1: the children without partner
    TPass kind;
};

// Declared ahead because TFrameWalk awaits it for the next row while it creates the TFrameWalk
// itself. It yields true in every case, so a subtree that ended early does not by itself end the
// walk above it.
TWalkStep WalkStep(TArray *b, TRahmenData *f, int row, bool placeFrame, int slot, int limitRow);

// The walk of one frame. The object lives in the coroutine of WalkStep, so its fields last while
// the children are walked. Those walks insert into deeper rows only, which is why the indices a
// and right into this row stay valid between passes.
class TFrameWalk
{
public:
    TFrameWalk(TArray *board, TRahmenData *frame, int row, int slot, int limitRow)
        : b(board), F(frame), P(frame->Person), row(row), slot(slot), limitRow(limitRow)
    {
    }
    TWalkStep Run();

private:
    bool childRowAllowed() const { return limitRow == -1 || row + 1 <= limitRow; }
    // Asked anew each time, since partners inserted on the left shift the frames after them.
    int place(const TRahmenData *f) const { return b->IndexOfFrame(row, f); }
    QList<TPassPlan> passes();
    TWalkStep withoutPartners();
    /// One pass; false ends the walk of F (no room for a child, or the frame limit). x becomes
    /// null when the partner is already linked with F (the pass then shows the children
    /// without other parent).
    TWalkStep pass(TPerson *&x, TPass kind);
    TRahmenData *partnerFrame(TPerson *&x, bool &isNew);
    TWalkStep child(TPerson *c, TRahmenData *q, TPass kind, bool lastChild);
    TWalkStep partnersOfPartner(TPerson *x, TRahmenData *q);

    TArray *b;
    TRahmenData *F;
    TPerson *P;
    int row;
    int slot;
    int limitRow;
    int K = -1;               ///< >= 0: a partner already stands right of F, new ones go left
    TRahmenData *B = nullptr; ///< the next row's first frame when F's walk began
    int a = -1, right = -1;   ///< where new partners go left (a) and right (right + 1) of F
    bool referenced = false;  ///< a and right are set by the first pass that runs
};

// Orders the families: main partner, children without partner, second partner, the rest by index.
// A partner already linked with F takes the main place and pushes the former main family to
// second: with Main 0, Second 1 and a linked partner from family 1, the result is Main 1, Second
// 0.
QList<TPassPlan> TFrameWalk::passes()
{
    TPartnerOrder order =
        ChoosePartnerOrder(P, [this](const TPerson *x) { return THourglassWalk::ShowsChildrenWith(P, x); });
    if (!F->Partners.empty() && F->Partners[0] && F->Partners[0]->Person) {
        K = P->GetFamilyIndexOfPartner(F->Partners[0]->Person);
        if (K >= 0 && K != order.Main) {
            order.Second = order.Main;
            order.Main = K;
        }
        if (order.Second == order.Main)
            order.Second = -1;
        const int existing = place(F->Partners[0]);
        // From here on K tells just the side. A linked partner standing left of F clears it, so
        // further partners are not forced to the left.
        if (existing >= 0 && existing < place(F))
            K = -1;
    }
    QList<TPassPlan> plan;
    if (order.Main >= 0)
        plan.append({order.Main, TPass::Main});
    plan.append({-1, TPass::WithoutPartner});
    if (order.Second >= 0)
        plan.append({order.Second, TPass::Second});
    for (int i = 0, n = P->GetFamilyCount(); i < n; ++i)
        if (i != order.Main && i != order.Second)
            plan.append({i, TPass::Later});
    return plan;
}

TWalkStep TFrameWalk::Run()
{
    const TDescendantPosterSettings &st = Settings().Stammposter;
    // Such a frame keeps its place but gets no partners or children from this walk.
    if (b->InsidePartnerSpan(row, F))
        co_return true;
    // Without partners to show, the children of all families hang from F alone.
    if (!st.STPartner || !ShowsDescendantPartners(P) || P->GetFamilyCount() == 0) {
        co_await withoutPartners();
        co_return true;
    }
    const QList<TPassPlan> plan = passes();
    // Remembered as a frame, not an index, since children inserted before it move it. Null stands
    // for a row that was still empty.
    B = b->GetFrame(row + 1, 0);
    bool withoutPartnerDone = false;
    for (const TPassPlan &p : plan) {
        // x is null for the pass without partner and also for a family whose partner is unknown.
        // Both would show the same children, so withoutPartnerDone lets just one of them run.
        TPerson *x = p.family >= 0 ? P->GetPartner(p.family) : nullptr;
        if ((!x && withoutPartnerDone) || !THourglassWalk::ShowsChildrenWith(P, x))
            continue;
        if (!co_await pass(x, p.kind))
            co_return true;
        // Tested after the pass on purpose: the pass may have set x to null and then shown the
        // children without other parent.
        if (!x)
            withoutPartnerDone = true;
    }
    co_return true;
}

TWalkStep TFrameWalk::withoutPartners()
{
    // Mark 0 is a frame whose count the driver cleared to walk it again (a half sibling's).
    for (int i = 0, n = P->CountOwnChildren(); i < n && P->Mark <= 1 && childRowAllowed(); ++i) {
        TPerson *c = P->GetOwnChild(i);
        // A child already hanging from this frame is not added again.
        if (!c || !FollowsDescendantLine(P, c) || F->HasChildPerson(c))
            continue;
        TRahmenData *cf = HourglassWalkNewWalkFrame(b, c);
        if (!cf)
            co_return true;
        LinkParentChild(F, cf);
        cf->LinkSiblings();
        co_await WalkStep(b, cf, F->Row + 1, true, -1, limitRow);
    }
    co_return true;
}

// Finds or makes the frame for partner x. A person not yet on the chart gets a new one. Otherwise
// x's frame in this row is reused if it stands at most two places from the slot and is not yet a
// partner of P's person: for a frame just appended to a row now 7 long, index 5 is near enough and
// index 4 is not. A null result with isNew set means the frame limit; without it, no partner frame
// is needed.
TRahmenData *TFrameWalk::partnerFrame(TPerson *&x, bool &isNew)
{
    isNew = false;
    if (!x)
        return nullptr;
    if (x->Mark == 0) {
        isNew = true;
        return HourglassWalkNewWalkFrame(b, x);
    }
    const int j = b->IndexOfPerson(row, x);
    TRahmenData *d = j >= 0 ? b->GetFrame(row, j) : nullptr;
    if (d && F->HasPartner(d)) {
        x = nullptr; // a partner already linked: only the children without other parent
        return nullptr;
    }
    const int u = slot < 0 ? b->RowLength(row) : slot;
    if (!d || std::abs(j - u) > 2 || d->HasPartnerPerson(P)) {
        isNew = true;
        return HourglassWalkNewWalkFrame(b, x);
    }
    return d;
}

TWalkStep TFrameWalk::pass(TPerson *&x, TPass kind)
{
    bool isNew = false;
    TRahmenData *q = partnerFrame(x, isNew);
    if (isNew && !q)
        co_return false;
    if (!referenced) {
        referenced = true;
        // a stays at F's first index while right grows. With F at 4, a partner inserted at 4 moves
        // F to 5 and right becomes 5, so the next partner on the right goes to 6 and the next on
        // the left to 4, outside the earlier one.
        a = right = place(F);
    }
    if (q) {
        LinkPartnerFrames(F, q);
        if (isNew) {
            // The main partner goes left of a woman and of anyone with several families; the only
            // wife of a man goes right. Later partners go right unless one already stands there.
            const bool left =
                (kind == TPass::Main && (P->GetFamilyCount() > 1 || P->GetSex() == SexFemale)) || K >= 0;
            if (left)
                b->InsertFrame(row, a, q);
            else
                b->InsertFrame(row, right + 1, q);
            ++right;
            // Partners do not pass through WalkStep, so their frame is counted here.
            ++x->Mark;
        }
    }
    // One of the two standing for the first time is enough: Marks 2 and 1 still show the children,
    // 2 and 2 do not. Without a partner P's Mark alone decides.
    if (childRowAllowed() && (P->Mark <= 1 || (x && x->Mark <= 1))) {
        const int n = P->CountOwnChildrenWithPartner(x);
        for (int i = 0; i < n; ++i) {
            TPerson *c = P->GetOwnChildWithPartner(i, x);
            if (!c || !FollowsDescendantLine(P, c))
                continue;
            if (!co_await child(c, q, kind, i == n - 1))
                co_return false;
        }
    }
    if (x && q && isNew && Settings().Stammposter.STPartnerPartner && !co_await partnersOfPartner(x, q))
        co_return false;
    // WalkStep sets the row of walked frames; a partner's frame gets it here.
    if (q)
        q->Row = row;
    co_return true;
}

// Hangs child c under the couple, reusing its frame in the next row if every test below allows it,
// else making a second one, and then walks it. False means the frame limit or no free place, and
// ends F's whole walk.
TWalkStep TFrameWalk::child(TPerson *c, TRahmenData *q, TPass kind, bool lastChild)
{
    const int next = row + 1;
    TRahmenData *e = b->FindFrameInRow(next, c);
    if (e && F->HasChild(e) && (!q || q->HasChild(e)))
        co_return true; // this couple's child is placed already
    if (e) {
        const int pe = b->IndexOfFrame(next, e);
        bool reuse = !b->ChildLinesWouldCross(next, e, F, q);
        // For an appended frame the child must stand beside a child of the same parents or at the
        // end of the row.
        if (reuse && slot == -1)
            reuse = b->NeighbourHasSameParents(next, e, F, q) || pe == b->RowLength(next) - 1;
        if (reuse && slot >= 0) {
            // For an inserted frame the child may not stand beyond the first own child to the
            // right: with own 3, index 5 is refused and 3 passes. At slot 0 just indices 0 and 1
            // qualify.
            const int own = b->FirstOwnChildIndexAfter(row, slot);
            reuse = !(own >= 0 && pe > own) && !(slot == 0 && pe > 1);
        }
        // A child standing with a partner who has parents on the chart is reused only as the last
        // of its family.
        if (reuse && !lastChild && !e->Partners.empty() && e->Partners[0] && !e->Partners[0]->Parents.empty())
            reuse = false;
        if (!reuse)
            e = nullptr;
    }
    const bool isNew = !e;
    if (isNew && !(e = HourglassWalkNewWalkFrame(b, c)))
        co_return false;
    LinkParentChild(F, e);
    if (q)
        LinkParentChild(q, e);
    e->LinkSiblings();

    // -1 appends. A reused frame is not moved: at then merely serves as the slot for its own walk.
    int at = isNew ? -1 : b->IndexOfFrame(next, e);
    if (slot == 0) {
        if (q && place(q) < place(F)) {
            at = isNew ? 0 : at;
        } else if (!B) {
            at = -1;
        } else if (kind != TPass::Later) {
            // Before the row's former first frame, asked again for each child. The first child
            // goes to 0 and moves that frame to 1, the second goes to 1, so they keep their order.
            at = b->IndexOfFrame(next, B);
        } else {
            const int last = b->LastChildIndexOf(row, place(F));
            at = last >= 0 ? last + 1 : b->FirstOwnChildIndexAfter(row, place(F));
        }
    } else if (isNew) {
        // Elsewhere a new child goes between the nearest own children of the frames left and right
        // of the couple. With none on the right it is appended, with none on the left it goes to
        // the front.
        const int fp = place(F), qp = q ? place(q) : fp;
        const int leftChild = b->LastOwnChildIndexBefore(row, std::min(fp, qp));
        const int rightChild = b->FirstOwnChildIndexAfter(row, std::max(fp, qp));
        if (rightChild < 0)
            at = -1;
        else if (leftChild < 0)
            at = 0;
        else if ((at = b->FindFreeInsertIndex(next, leftChild, true, rightChild)) < 0) {
            // The frame has not entered a row or raised its person's Mark, so it can be taken
            // back.
            DropUncountedFrame(b, e);
            co_return false;
        }
    }
    // Depth first: the whole subtree stands before the next child looks for its place.
    co_await WalkStep(b, e, next, isNew, at, limitRow);
    co_return true;
}

// Adds the other partners of a new partner x, linked to q and not to F, on the side where q
// stands. An unknown or already shown partner y gets no new frame; children of that pair then hang
// from q alone.
TWalkStep TFrameWalk::partnersOfPartner(TPerson *x, TRahmenData *q)
{
    const TDescendantPosterSettings &st = Settings().Stammposter;
    const int next = row + 1;
    for (int k = 0, n = x->GetFamilyCount(); k < n; ++k) {
        TPerson *y = x->GetPartner(k);
        if (y == P)
            continue;
        TRahmenData *yf = nullptr;
        if (y && y->Mark == 0) {
            if (!(yf = HourglassWalkNewWalkFrame(b, y)))
                co_return false;
            if (place(q) < place(F))
                b->InsertFrame(row, a, yf);
            else
                b->InsertFrame(row, right + 1, yf);
            ++right;
            ++y->Mark;
            LinkPartnerFrames(q, yf);
            yf->Row = row;
        }
        // Any setting other than 2 shows these partners without their children.
        if (st.ZuDruckendeNF != 2 || !(x->Mark <= 1 || !y || y->Mark <= 1) || !childRowAllowed())
            continue;
        // All children of the pair, between the children left and right of the pair's frame.
        const int anchor = place(yf ? yf : q);
        const int leftChild = b->LastOwnChildIndexBefore(row, anchor);
        const int rightChild = b->FirstOwnChildIndexAfter(row, anchor);
        int at = -1;
        if (rightChild >= 0)
            at = leftChild < 0 ? 0 : b->FindFreeInsertIndex(next, leftChild, true, rightChild);
        // The frame is the anchor because indices move: with at 3 the first child takes 3 and
        // pushes it to 4, where the second child goes. With no index found the children are
        // appended.
        const TRahmenData *before = at >= 0 ? b->GetFrame(next, at) : nullptr;
        for (int i = 0, m = x->CountOwnChildrenWithPartner(y); i < m; ++i) {
            TPerson *c = x->GetOwnChildWithPartner(i, y);
            if (!c || q->HasChildPerson(c))
                continue;
            TRahmenData *cf = HourglassWalkNewWalkFrame(b, c);
            if (!cf)
                co_return false;
            LinkParentChild(q, cf);
            if (yf)
                LinkParentChild(yf, cf);
            cf->LinkSiblings();
            co_await WalkStep(b, cf, next, true, before ? b->IndexOfFrame(next, before) : -1, limitRow);
        }
    }
    co_return true;
}

TWalkStep WalkStep(TArray *b, TRahmenData *f, int row, bool placeFrame, int slot, int limitRow)
{
    TPerson *p = f->Person;
    // Beyond the limit, or without a person, the frame is neither placed nor counted.
    if ((limitRow != -1 && row > limitRow) || !p)
        co_return true;
    if (placeFrame) {
        b->InsertFrame(row, slot, f); // a slot below 0 or past the end appends
        // Counted before the walk, so a Mark of 1 inside it means the person's first frame.
        ++p->Mark;
    }
    f->Row = row;
    TFrameWalk walk(b, f, row, slot, limitRow);
    co_await walk.Run();
    co_return true;
}
} // namespace

bool THourglassWalk::ShowsChildrenWith(const TPerson *person, const TPerson *partner)
{
    if (!person)
        return false;
    if (person->IsPartnerOf(partner))
        return true;
    // Without a family link a single common child that the line rule follows is enough.
    for (int i = 0, n = person->CountOwnChildrenWithPartner(partner); i < n; ++i)
        if (FollowsDescendantLine(person, person->GetOwnChildWithPartner(i, partner)))
            return true;
    return false;
}

void THourglassWalk::WalkDescendants(TRahmenData *frame, int row, bool placeFrame, int slot, int limitRow)
{
    if (frame)
        RunWalkSteps(WalkStep(Board, frame, row, placeFrame, slot, limitRow));
}

void THourglassWalk::AddSiblingsWithDescendants(TRahmenData *frame, int row, bool keepOrder,
                                                bool fullSiblingsOnly, int limitRow)
{
    if (!frame)
        return;
    for (TRahmenData *g : SiblingFramesOf(Board, frame, keepOrder, fullSiblingsOnly)) {
        // Cleared so that the sibling's walk treats it as new and shows its children, even if the
        // person was counted before.
        if (g->Person)
            g->Person->Mark = 0;
        g->Group = 0;
        // Looked up for each sibling in turn, since the walk of an earlier one may have put this
        // person into the row. If the frame's own person already stands there, nothing is added.
        TRahmenData *there = Board->FindFrameInRow(row, g->Person);
        if (!there) {
            if (g != frame) {
                frame->AddSibling(g);
                g->AddSibling(frame);
                frame->JoinSibling(g);
            }
            AddDescendants(g, row, limitRow);
        } else if (g != frame) {
            // The spare frame goes, and the one already standing takes over the sibling links.
            DropUncountedFrame(Board, g);
            frame->AddSibling(there);
            there->AddSibling(frame);
            frame->JoinSibling(there);
        }
    }
}
