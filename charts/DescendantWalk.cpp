// The descendant walk, step by step: limits, placing, partner frames in family order,
// the couples' children (reused or new, placed where lines do not cross), partners of
// partners, and the sibling frames of a start person.
#include "charts/DescendantWalk.h"

#include <algorithm>

#include "charts/ChartBoard.h"
#include "charts/WalkSteps.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChainHelpers.h"

namespace
{
// Compares surname and prefix together, ignoring case. Both pointers must be set. Two persons with
// no surname count as equal, so a caller that cares about empty names has to test for them first.
bool SameSurname(const TPerson *a, const TPerson *b)
{
    return a->GetSurnameWithPrefix().compare(b->GetSurnameWithPrefix(), Qt::CaseInsensitive) == 0;
}

constexpr int NoFamily = -1; ///< the pass over the children without a partner
// PlaceStep compares with > before it raises Mark, so a person at Mark 5 still gets a frame and
// one at Mark 6 is refused. This also stops the recursion where a person turns up again among
// their own relatives' families.
constexpr int MaxFramesPerPerson = 5;

// Returns null once the live count is past the limit, so callers must test the result. They then
// leave out that person or family instead of failing the chart.
TRahmenData *NewWalkFrame(TArray *board, TPerson *person)
{
    if (LiveFrameCount > DescendantWalkFrameLimit)
        return nullptr;
    return board->NewFrame(person);
}

// Lowers the count that NewWalkFrame tests, so a dropped frame makes room for another. The pointer
// is dead afterwards.
void DropWalkFrame(TArray *board, TRahmenData *frame)
{
    board->DeleteFrame(frame);
    --LiveFrameCount;
}

// Removes the link from both ends. A null parent is accepted because the children without a
// partner have no partner frame.
void UnlinkParentChild(TRahmenData *parent, TRahmenData *child)
{
    if (!parent)
        return;
    parent->RemoveChild(child);
    child->RemoveParent(parent);
}

/// The family order of step 8: first choice, second choice, the existing-partner rule.
struct TFamilyOrder {
    QList<int> order; ///< family indexes, NoFamily for the children without a partner
    int first = -1;
    int second = -1;
    // True when the frame's existing partner stands to its right; partnerFrame then puts new
    // partners on the left.
    bool existingRule = false;
};

// Ranks the families by the number of children, a tie going to the partner with fewer families.
// The second choice is the leader that was overtaken, not the runner-up by score. With 1, 3 and 2
// children, family 1 overtakes family 0, the swap below puts the lower index first, and the order
// becomes 0, NoFamily, 1, 2.
TFamilyOrder ChooseFamilies(TArray *board, TRahmenData *f, TPerson *p)
{
    const int n = p->GetFamilyCount();
    int best = -1;
    int second = -1;
    int bestScore = 0;
    int bestFamilies = 0;
    for (int i = 0; i < n; ++i) {
        TPerson *q = p->GetPartner(i);
        if (!q || !p->IsPartnerOrCoParent(q))
            continue;
        const int score = q->CountOwnChildrenWithPartner(p);
        const int families = q->GetFamilyCount();
        if (best < 0 || score > bestScore || (score == bestScore && families < bestFamilies)) {
            second = best;
            best = i;
            bestScore = score;
            bestFamilies = families;
        }
    }
    // Family 0 fills whichever choice is still open. If it already is the first choice, the next
    // test clears the second again, and the remaining families follow through the last loop.
    if (n > 0 && p->GetPartner(0)) {
        if (best < 0)
            best = 0;
        if (second < 0)
            second = 0;
    }
    if (best == second)
        second = -1;
    else if (best >= 0 && second >= 0 && best > second)
        std::swap(best, second);
    TFamilyOrder result;
    if (!f->Partners.empty() && f->Partners[0]) {
        const int existing = p->GetFamilyIndexOfPartner(f->Partners[0]->Person);
        if (existing >= 0) {
            // A partner already linked to the frame takes the first place whatever its score, and
            // the family that won by score moves to second.
            if (existing != best) {
                second = best;
                best = existing;
            }
            if (second == best)
                second = -1;
            const int row = board->BoardRowOf(f);
            result.existingRule = board->IndexOfFrame(row, f->Partners[0]) >= board->IndexOfFrame(row, f);
        }
    }
    result.first = best;
    result.second = second;
    if (best >= 0)
        result.order.append(best);
    result.order.append(NoFamily);
    if (second >= 0)
        result.order.append(second);
    for (int i = 0; i < n; ++i)
        if (i != best && i != second)
            result.order.append(i);
    return result;
}

/// The walk from one frame as a step: the frame placed (or dropped), then Run.
TWalkStep PlaceStep(TArray *board, TRahmenData *frame, int row, bool place, int index, int lastRow);

// Walks the descendants of one placed frame. The index tells how the frame came into its row and
// steers where relatives go: -1 for appended at the end, 0 for inserted at the front, otherwise a
// position. PlaceStep creates one such object per frame and has already refused frames without a
// person.
class TDescendantWalk
{
public:
    TDescendantWalk(TArray *board, TRahmenData *frame, int row, int index, int lastRow)
        : b(board), F(frame), p(frame->Person), row(row), index(index), lastRow(lastRow)
    {
    }
    /// Steps 4 to 12 for a frame already placed.
    TWalkStep Run();

private:
    // A lastRow of -1 means no limit. Frames in the last row itself get no children.
    bool childrenAllowed() const { return lastRow == -1 || row < lastRow; }
    TWalkStep walkWithoutPartners();
    TRahmenData *partnerFrame(TPerson *q, bool firstChoice, bool existingRule, bool &created);
    /// Steps with a false result end the whole walk from F.
    TWalkStep walkCoupleChildren(int family, TPerson *q, TRahmenData *d, bool firstChoice);
    TWalkStep walkChild(TPerson *c, TPerson *q, TRahmenData *d, bool lastChild, bool earlyFamily);
    TWalkStep partnersOfPartner(TPerson *q, TRahmenData *d);
    // Looked up afresh at each use, since a partner inserted to the left shifts F.
    int posF() const { return b->IndexOfFrame(row, F); }

    TArray *b;
    TRahmenData *F;
    TPerson *p;
    int row;
    int index;
    int lastRow;
    TRahmenData *firstOfNextRow = nullptr; ///< the next row's first frame when F's walk began
};

TWalkStep TDescendantWalk::Run()
{
    // Must be read before children are added. walkChild later inserts an early family's children
    // in front of this frame.
    firstOfNextRow = b->GetFrame(row + 1, 0);
    const TDescendantPosterSettings &st = Settings().Stammposter;
    // A frame inside a partner span that has no children gets no partners or children here. With
    // STAllePersonen, and relatives still unmarked, the person gets a further frame at the nearer
    // end of the row, where the walk goes on: in a row of 6, position 2 goes to the front and
    // position 3 to the end.
    if (b->InsidePartnerSpan(row, F) && F->Children.empty()) {
        const bool withChildren = lastRow == -1 || row < lastRow;
        if (st.STAllePersonen && !p->AreRelativesMarked(withChildren)) {
            if (TRahmenData *g = NewWalkFrame(b, p)) {
                const int at = posF() < b->RowLength(row) / 2 ? 0 : -1;
                co_await PlaceStep(b, g, row, true, at, lastRow);
            }
        }
        co_return true;
    }
    if (!st.STPartner || !ShowsDescendantPartners(p) || p->GetFamilyCount() == 0) {
        co_await walkWithoutPartners();
        co_return true;
    }
    const TFamilyOrder families = ChooseFamilies(b, F, p);
    // The children without a partner are due once per walk. Their turn can come early, when a
    // partner gets no frame, so both places share this flag.
    bool withoutPartnerDone = false;
    for (int family : families.order) {
        if (family == NoFamily) {
            if (withoutPartnerDone || !p->IsPartnerOrCoParent(nullptr))
                continue;
            withoutPartnerDone = true;
            if (!co_await walkCoupleChildren(NoFamily, nullptr, nullptr, false))
                co_return true;
            continue;
        }
        TPerson *q = p->GetPartner(family);
        if (!q || !p->IsPartnerOrCoParent(q))
            continue;
        bool created = false;
        const bool firstChoice = family == families.first;
        TRahmenData *d = partnerFrame(q, firstChoice, families.existingRule, created);
        if (!d) {
            if (withoutPartnerDone)
                continue;
            withoutPartnerDone = true;
            if (!co_await walkCoupleChildren(NoFamily, nullptr, nullptr, false))
                co_return true;
            continue;
        }
        const bool early = firstChoice || family == families.second;
        if (childrenAllowed() && !co_await walkCoupleChildren(family, q, d, early))
            co_return true;
        // This test sees the row that d had before this round. Setting d->Row earlier would let
        // every partner frame through.
        if (d->Row == row && Settings().Stammposter.STPartnerPartner && !co_await partnersOfPartner(q, d))
            co_return true;
        d->Row = row;
    }
    co_return true;
}

// Hangs the children directly under F when partners are not shown. The row limit is left to
// PlaceStep, which drops a child beyond it.
TWalkStep TDescendantWalk::walkWithoutPartners()
{
    // Mark 1 means this is the person's first counted frame; repeats do not get the children
    // again. It is tested in every round because a nested walk can place the same person once
    // more.
    for (int i = 0, n = p->CountOwnChildren(); i < n && p->Mark == 1; ++i) {
        TPerson *c = p->GetOwnChild(i);
        if (!c || !FollowsDescendantLine(p, c) || F->HasChildPerson(c))
            continue;
        TRahmenData *child = NewWalkFrame(b, c);
        if (!child)
            co_return true;
        LinkParentChild(F, child);
        // The other parent may already stand beside F as a partner; the child is then linked to
        // both, and its place is measured from that partner.
        TRahmenData *h = nullptr;
        if (p == c->GetFather() && c->GetMother())
            h = F->FindPartner(c->GetMother());
        else if (p == c->GetMother() && c->GetFather())
            h = F->FindPartner(c->GetFather());
        if (h)
            LinkParentChild(h, child);
        child->LinkSiblings();
        // The child goes between the children hanging left and right of this position. With none
        // to the right it is appended (-1), with none to the left it goes to the front (0).
        const int e = b->IndexOfFrame(row, h ? h : F);
        const int first = b->LastChildIndexBefore(row, e);
        const int last = b->FirstChildIndexAfter(row, e);
        int at = -1;
        if (last >= 0)
            at = first < 0 ? 0 : b->FindFreeInsertIndex(row + 1, first, true, last);
        co_await PlaceStep(b, child, F->Row + 1, true, at, lastRow);
    }
    co_return true;
}

// Finds or makes the frame for partner q, links it with F both ways, and inserts it if it is new.
// Null means that this family is not drawn from F: the frame limit is reached, q's frame in the
// row already has p as a partner, or q stands too far off and both persons have been drawn enough.
TRahmenData *TDescendantWalk::partnerFrame(TPerson *q, bool firstChoice, bool existingRule, bool &created)
{
    TRahmenData *d = nullptr;
    TRahmenData *inRow = nullptr;
    const int j = b->IndexOfPerson(row, q);
    if (j >= 0)
        inRow = b->GetFrame(row, j);
    if (!inRow) {
        d = NewWalkFrame(b, q);
        created = d != nullptr;
    } else if (TRahmenData *known = F->FindPartner(q)) {
        d = known;
    } else {
        // The distance is measured from the slot where F was placed, with -1 standing for the
        // row's end. In a row of 8 with index -1, q at 6 is reused, while q at 5 is 3 away and
        // needs a second frame.
        const int v = index < 0 ? b->RowLength(row) : index;
        if (inRow->HasPartnerPerson(p))
            return nullptr;
        if (std::abs(j - v) > 2) {
            if (p->Mark < 2 || q->Mark == 0) {
                d = NewWalkFrame(b, q);
                created = d != nullptr;
            }
        } else {
            d = inRow;
        }
    }
    if (!d)
        return nullptr;
    F->AddPartner(d);
    d->AddPartner(F);
    if (created) {
        // The first-choice partner goes left of F when p has several families or is female, which
        // leaves the right side for later partners. Otherwise a new partner goes right of the
        // rightmost one.
        const bool left =
            (firstChoice && (p->GetFamilyCount() > 1 || p->GetSex() == SexFemale)) || existingRule;
        if (left)
            b->InsertFrame(row, posF(), d);
        else
            b->InsertFrame(row, b->RightmostPartnerIndex(F) + 1, d);
        // A new partner is inserted here without PlaceStep, so its mark has to be raised here. A
        // reused frame was counted when it was placed.
        ++q->Mark;
    }
    return d;
}

// Adds the children of one couple, or with a null q those without a partner. They are filtered
// into a list first, so that walkChild can be told which one is really the last.
TWalkStep TDescendantWalk::walkCoupleChildren(int family, TPerson *q, TRahmenData *d, bool early)
{
    if (!childrenAllowed())
        co_return true;
    const int n = p->CountOwnChildrenWithPartner(q);
    QList<TPerson *> children;
    for (int k = 0; k < n; ++k)
        if (TPerson *c = p->GetOwnChildWithPartner(k, q); c && FollowsDescendantLine(p, c))
            children.append(c);
    // A couple drawn before, whose children all have frames, is not expanded again. One unmarked
    // child is enough to go through the family.
    if (p->Mark > 1 && (!q || q->Mark > 1) &&
        std::all_of(children.begin(), children.end(), [](const TPerson *c) { return c->Mark > 0; }))
        co_return true;
    F->LinkChildrenOfSiblings();
    if (d)
        d->LinkChildrenOfSiblings();
    (void)family;
    for (int k = 0; k < children.size(); ++k) {
        TPerson *c = children[k];
        // A child linked to just one of the two parents still goes through walkChild, which adds
        // the missing link.
        if (F->HasChildPerson(c) && (!d || d->HasChildPerson(c)))
            continue;
        if (!co_await walkChild(c, q, d, k == children.size() - 1, early || family == NoFamily))
            co_return false;
    }
    co_return true;
}

// Tries to reuse the child's frame in the next row, otherwise makes one, links it to the parents
// and walks on from it. The position g serves twice: as the slot for a new frame and as the index
// of the child's own walk, so a reused frame needs it too.
TWalkStep TDescendantWalk::walkChild(TPerson *c, TPerson *q, TRahmenData *d, bool lastChild, bool earlyFamily)
{
    (void)q;
    const TDescendantPosterSettings &st = Settings().Stammposter;
    const int next = row + 1;
    TRahmenData *u = b->FindFrameInRow(next, c);
    if (u && !F->HasChild(u) && !u->HasParent(F)) {
        bool drop = false;
        if (b->ChildLinesWouldCross(next, u, F, d)) {
            // If u has no parents and a single partner, moving it to that partner's other side can
            // avoid the crossing.
            TRahmenData *o = u->Partners.size() == 1 ? u->Partners[0] : nullptr;
            if (u->Parents.empty() && o && !b->ChildLinesWouldCross(next, o, F, d)) {
                const int pu = b->IndexOfFrame(next, u);
                const int po = b->IndexOfFrame(next, o);
                if (pu >= 0 && po >= 0) {
                    b->RemoveFrameAt(next, pu);
                    // Removing u can shift its partner, so the partner is looked up again. With u
                    // at 3 and o at 4, o drops to 3 and u goes in at 4; with u at 4 and o at 3, u
                    // goes in at 3.
                    const int po2 = b->IndexOfFrame(next, o);
                    b->InsertFrame(next, pu < po ? po2 + 1 : po2, u);
                }
            } else {
                drop = true;
            }
        } else if (index == -1 && !b->NeighbourHasSameParents(next, u, F, d) &&
                   b->IndexOfFrame(next, u) != b->RowLength(next) - 1) {
            // When appending, an existing frame is reused if a neighbour has the same parents or
            // if it is the last in its row. Anywhere else the child gets a new frame.
            drop = true;
        } else if (index != -1) {
            // A child of a couple further right that stands before u rules out reuse. When
            // building at the front, u must also be one of the first two frames of its row.
            const int own = b->FirstOwnChildIndexAfter(row, index);
            const int pu = b->IndexOfFrame(next, u);
            if ((own > 0 && own < pu) || (index == 0 && pu > 1))
                drop = true;
        }
        // A partner with parents of its own ties u to another family's place, so u is accepted
        // just for the last child, next to which that family can follow.
        if (!drop && !lastChild && !u->Partners.empty() && !u->Partners[0]->Parents.empty())
            drop = true;
        // The existing frame stays on the board; the child simply gets another one below.
        if (drop)
            u = nullptr;
    }
    const bool created = u == nullptr;
    if (created) {
        u = NewWalkFrame(b, c);
        // True, because the frame limit costs just this child and is no reason to end the walk.
        if (!u)
            co_return true;
    }
    LinkParentChild(F, u);
    if (d)
        LinkParentChild(d, u);
    u->LinkSiblings();
    int g = -1;
    if (index != 0) {
        if (!created) {
            g = b->IndexOfFrame(next, u);
        } else {
            // The couple's line runs between d and o, which is F for the first two partners and
            // the preceding partner from the third on. The variables i and f are the left and
            // right ends of that span.
            TRahmenData *o = F;
            int i = posF();
            int f = i;
            if (d) {
                const int di =
                    int(std::find(F->Partners.begin(), F->Partners.end(), d) - F->Partners.begin());
                if (di >= 2)
                    o = F->Partners[di - 1];
                const int pd = b->IndexOfFrame(row, d);
                const int pO = b->IndexOfFrame(row, o);
                i = std::min(pd, pO);
                f = std::max(pd, pO);
                // A child line hanging from an end frame narrows the span. With F at 3 and d at 5
                // carrying a line, i moves from 3 to 4 and f from 5 to 4.
                if (d->CarriesChildLine() || o->CarriesChildLine())
                    ++i;
                if (d->CarriesChildLine())
                    f += posF() > f ? 1 : -1;
            }
            const int first = b->LastOwnChildIndexBefore(row, i);
            const int last = b->FirstOwnChildIndexAfter(row, f);
            if (last >= 0)
                g = first < 0 ? 0 : b->FindFreeInsertIndex(next, first, true, last);
            // No room only when both neighbours' children were found and overlap; a couple
            // with no children to its right appends its child.
            if (g < 0 && last >= 0 && first >= 0 && last < first) {
                UnlinkParentChild(d, u);
                if (d && o != F)
                    UnlinkParentChild(o, u);
                // Without STAllePersonen the child is given up, and false ends F's remaining
                // families. With it, the child is kept apart from its siblings at one end of the
                // row.
                if (!st.STAllePersonen) {
                    DropWalkFrame(b, u);
                    co_return false;
                }
                u->UnlinkSiblings();
                // Compares the middle of the two positions with the middle of the row. For last 2
                // and first 5, a row of 10 gives the front (7 is below 10), a row of 7 gives the
                // end.
                g = last + first >= b->RowLength(next) ? -1 : 0;
            }
        }
    } else if (d && b->IndexOfFrame(row, d) < posF()) {
        // The new child follows the last child hanging left of F; a result of -1 becomes 0, the
        // front.
        g = created ? b->LastOwnChildIndexBefore(row, posF()) + 1 : b->IndexOfFrame(next, u);
        // Keeps a sibling and its married-in partner together. If the sibling is at 4 and its
        // parentless partner at 5, the slot moves from 5 to 6.
        if (!u->Siblings.empty()) {
            const TRahmenData *at = b->GetFrame(next, g);
            const TRahmenData *before = b->GetFrame(next, g - 1);
            if (at && at->Person && at->Person->CountParents() == 0 && before && u->HasSibling(before) &&
                before->HasPartner(at))
                ++g;
        }
    } else if (b->RowLength(next) == 0) {
        g = -1;
    } else if (earlyFamily && firstOfNextRow && b->IndexOfFrame(next, firstOfNextRow) >= 0) {
        // Looked up for each child, so they keep their order: the first goes in at 0 and pushes
        // the old first frame to 1, and the next then goes in at 1.
        g = b->IndexOfFrame(next, firstOfNextRow);
    } else if (const int lc = b->LastChildIndexOf(row, posF()); lc >= 0) {
        g = lc + 1;
    } else {
        g = b->FirstOwnChildIndexAfter(row, posF());
    }
    co_await PlaceStep(b, u, next, created, g, lastRow);
    co_return true;
}

// Gives q's other partners frames beside d and, if the settings follow every child, adds the
// children of those families too. A false result means no slot was found and ends F's walk.
TWalkStep TDescendantWalk::partnersOfPartner(TPerson *q, TRahmenData *d)
{
    const TDescendantPosterSettings &st = Settings().Stammposter;
    const int next = row + 1;
    int l = b->IndexOfFrame(row, d);
    for (int fam = 0, n = q->GetFamilyCount(); fam < n; ++fam) {
        TPerson *r = q->GetPartner(fam);
        if (r == p)
            continue;
        // Just persons without a frame so far are added. A null r stands for q's children without
        // a partner.
        TRahmenData *rf = r && r->Mark == 0 ? NewWalkFrame(b, r) : nullptr;
        const bool leftFamily = b->IndexOfFrame(row, d) < posF();
        // Further partners grow away from F. With d at 4 on the left, each goes in at 4 and pushes
        // the others right; on the right they go in at 5, then 6.
        if (rf) {
            if (!leftFamily)
                ++l;
            b->InsertFrame(row, l, rf);
            ++r->Mark;
            rf->AddPartner(d);
            d->AddPartner(rf);
            rf->Row = row;
        }
        // A family whose partner exists but got no frame here is skipped along with its children.
        if (st.ZuDruckendeNF != 2 || !(q->Mark < 2 || !r || r->Mark < 2) || !(rf || !r))
            continue;
        int e = b->FirstOwnChildIndexAfter(row, b->IndexOfFrame(row, rf ? rf : d));
        // Steps left over parentless frames whose first partner stands at e or beyond, so the new
        // children do not split that couple. With the child at 6 and its partner at 5, e becomes
        // 5.
        while (e > 0) {
            const TRahmenData *g = b->GetFrame(next, e - 1);
            if (!g || !g->Parents.empty() || g->Partners.empty() || b->IndexOfFrame(next, g->Partners[0]) < e)
                break;
            --e;
        }
        bool xKnown = false;
        int x = -1;
        // Runs backwards because the children share one slot: each insertion pushes the earlier
        // ones right, which leaves them in family order.
        for (int k = q->CountOwnChildrenWithPartner(r) - 1; k >= 0; --k) {
            TPerson *c = q->GetOwnChildWithPartner(k, r);
            if (!c || d->HasChildPerson(c))
                continue;
            TRahmenData *u = NewWalkFrame(b, c);
            if (!u)
                co_return true;
            LinkParentChild(d, u);
            if (rf)
                LinkParentChild(rf, u);
            u->LinkSiblings();
            int at = e < 0 ? b->RowLength(next) : e;
            if (index == -1 && leftFamily) {
                // The slot is worked out once per family. Later children must use the same one, or
                // the backward order would no longer come out right.
                if (!xKnown) {
                    xKnown = true;
                    int m = b->IndexOfFrame(row, d);
                    if (rf) {
                        // True when o is third or later in a's partner list. The line then starts
                        // from the new partner's position instead of d's.
                        const auto far = [](const TRahmenData *a, const TRahmenData *o) {
                            return std::find(a->Partners.begin(), a->Partners.end(), o) -
                                       a->Partners.begin() >=
                                   2;
                        };
                        if (far(rf, d) || far(d, rf))
                            m = b->IndexOfFrame(row, rf);
                    }
                    const int first = b->LastOwnChildIndexBefore(row, rf ? b->IndexOfFrame(row, rf) : m);
                    const int last = b->FirstOwnChildIndexAfter(row, m);
                    if (last < 0)
                        x = -1;
                    else if (first < 0)
                        x = 0;
                    else if ((x = b->FindFreeInsertIndex(next, first, true, last)) < 0) {
                        DropWalkFrame(b, u);
                        co_return false;
                    }
                }
                at = x;
            } else if (index == -1) {
                at = -1;
            } else if (index == 0) {
                if (leftFamily)
                    at = 0, ++e;
                else
                    at = e;
            }
            co_await PlaceStep(b, u, next, true, at, lastRow);
        }
    }
    co_return true;
}

// Puts one frame into its row and walks on from it; the walk's steps come back here for each
// relative. With place false the frame must already be in the row, and neither its position nor
// its mark changes.
TWalkStep PlaceStep(TArray *board, TRahmenData *frame, int row, bool place, int index, int lastRow)
{
    TPerson *p = frame->Person;
    // A refused new frame is deleted, so callers must not touch it after this step. A frame
    // already on the board is left alone.
    if ((lastRow != -1 && row > lastRow) || !p || p->Mark > MaxFramesPerPerson) {
        if (place)
            DropWalkFrame(board, frame);
        co_return true;
    }
    if (place) {
        if (index == -1)
            board->AddFrame(row, frame);
        else
            board->InsertFrame(row, index, frame);
        // Raised before the walk starts, since walkWithoutPartners expects 1 for a first frame and
        // deeper steps must see this person as drawn.
        ++p->Mark;
    }
    frame->Row = row;
    // The walk object lives in this step, which waits for Run to finish, so the suspended inner
    // steps can keep using it.
    TDescendantWalk walk(board, frame, row, index, lastRow);
    co_await walk.Run();
    co_return true;
}

} // namespace

// Decides whether the line continues from person to child: 0 follows children through their
// father, 1 those with the same surname, other values every child. Under 0 a woman's children are
// therefore not followed.
bool FollowsDescendantLine(const TPerson *person, const TPerson *child)
{
    if (!person || !child)
        return false;
    switch (Settings().Stammposter.ZuDruckendeNF) {
    case 0:
        return child->GetFather() == person;
    case 1:
        return SameSurname(child, person);
    default:
        return true;
    }
}

// Tells whether p's partners get frames. With STPartnerNFL set, they are shown where p can pass on
// the line: for men under 0, and under 1 for persons with a child of the same surname.
bool ShowsDescendantPartners(const TPerson *p)
{
    const TDescendantPosterSettings &st = Settings().Stammposter;
    if (!st.STPartnerNFL)
        return true;
    switch (st.ZuDruckendeNF) {
    case 0:
        return p->GetSex() == SexMale;
    case 1: {
        const QString own = p->GetSurnameWithPrefix();
        // Needed because SameSurname treats two empty names as equal.
        if (own.isEmpty())
            return false;
        for (int i = 0, n = p->CountOwnChildren(); i < n; ++i)
            if (const TPerson *c = p->GetOwnChild(i);
                c && !c->GetSurnameWithPrefix().isEmpty() && SameSurname(c, p))
                return true;
        return false;
    }
    default:
        return true;
    }
}

// The plain entry to the walk: RunWalkSteps drives the chain of steps that PlaceStep starts. An
// index of -1 appends and a lastRow of -1 sets no limit.
void PlaceDescendantFrames(TArray *board, TRahmenData *frame, int row, bool place, int index, int lastRow)
{
    RunWalkSteps(PlaceStep(board, frame, row, place, index, lastRow));
}

void AddDescendantFrames(TArray *board, TRahmenData *frame, int row, int lastRow)
{
    PlaceDescendantFrames(board, frame, row, true, -1, lastRow);
}

void InsertDescendantFrames(TArray *board, TRahmenData *frame, int row, int index, int lastRow)
{
    PlaceDescendantFrames(board, frame, row, true, index, lastRow);
}

// With place false this continues from a frame that is already in the row, treating it as
// appended.
void WalkDescendantFrames(TArray *board, TRahmenData *frame, int row, bool place, int lastRow)
{
    PlaceDescendantFrames(board, frame, row, place, -1, lastRow);
}

// Returns the given frame and new frames for the siblings, none of them placed; the caller must
// place or drop the new ones. The list can be incomplete when the frame limit is reached.
TFrameList SiblingFramesOf(TArray *board, TRahmenData *frame, bool keepOrder, bool fullSiblingsOnly)
{
    TPerson *p = frame->Person;
    TFrameList list{frame};
    QList<TPerson *> siblings;
    if (p) {
        TPerson *father = p->GetFather();
        TPerson *mother = p->GetMother();
        if (fullSiblingsOnly && father) {
            for (int k = 0, n = father->CountOwnChildrenWithPartner(mother); k < n; ++k)
                siblings.append(father->GetOwnChildWithPartner(k, mother));
        } else if (fullSiblingsOnly && mother) {
            // With no father known, full siblings are the mother's children that have no other
            // parent recorded.
            for (int k = 0, n = mother->CountOwnChildrenWithPartner(nullptr); k < n; ++k)
                siblings.append(mother->GetOwnChildWithPartner(k, nullptr));
        } else if (!fullSiblingsOnly) {
            for (int k = 0, n = p->GetSiblingCount(); k < n; ++k)
                siblings.append(p->GetSibling(k));
        }
    }
    // The person is normally among their own siblings and has a frame already, so persons in the
    // list are skipped.
    for (TPerson *s : siblings)
        if (s && IndexOfPersonFrame(&list, s) < 0)
            if (TRahmenData *f = NewWalkFrame(board, s))
                list.push_back(f);
    // The stable sort keeps the family's order among persons who compare as equal.
    if (!keepOrder)
        std::stable_sort(list.begin(), list.end(), [](const TRahmenData *a, const TRahmenData *b) {
            return ComparePersonsByMarkThenBirth(CurrentFamily(), a->Person, b->Person) < 0;
        });
    return list;
}

// Links the sibling frames with one another before the first is placed, then walks the descendants
// of each in turn.
void AddSiblingFrames(TArray *board, TRahmenData *frame, int row, bool keepOrder, bool fullSiblingsOnly,
                      int lastRow)
{
    const TFrameList list = SiblingFramesOf(board, frame, keepOrder, fullSiblingsOnly);
    for (TRahmenData *a : list)
        for (TRahmenData *o : list)
            a->AddSibling(o);
    for (TRahmenData *s : list) {
        // Placing raises the mark to 1, the value walkWithoutPartners requires before it adds
        // children. A mark left from earlier would suppress them.
        if (s->Person)
            s->Person->Mark = 0;
        s->Group = 0;
        // An earlier sibling's walk may have put this person into the row, for instance as a
        // partner. The spare frame is then dropped, except the one the caller passed in and still
        // holds.
        if (!board->FindFrameInRow(row, s->Person))
            AddDescendantFrames(board, s, row, lastRow);
        else if (s != frame)
            DropWalkFrame(board, s);
    }
}
