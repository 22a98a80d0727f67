// Board layout as one run object with the steps in their order.
#include "charts/ChartLayout.h"

#include <algorithm>
#include <cstdlib>

#include "charts/ChartBoard.h"
#include "charts/ChartState.h"
#include "localisation/Settings.h"
#include "model/Person.h"

namespace
{

// The cast cuts toward zero, so callers add 0.5 where they want the nearest integer. That rounds
// only values from zero up: 2.6 gives int(3.1) = 3, but -2.6 gives int(-2.1) = -2.
int tr(double v)
{
    return int(v);
}

// X == 1 is the mark for "no position yet". The placing steps test it on neighbours as well as on
// the frame itself, so a coordinate of exactly 1 cannot be told apart from an open one.
bool Unplaced(const TRahmenData *f)
{
    return f->X == 1;
}

// Holds the board by reference and changes the X of its frames in place, so each step starts from
// the positions left by the one before. Rows count from 1 and frames within a row from 0; a
// frame's parents stand in row r + 1 and its children in row r - 1. X is a frame's left edge.
class TBoardLayout
{
public:
    TBoardLayout(TArray &board, double fw, int width) : b(board), FW(fw), C(tr(1.1 * fw + 0.5)), A(width) {}

    void PlaceRows();
    void LineReach();
    void Compact();
    int Extent();
    void CentreGroup(TPerson *person, bool ancestorSide, int contentWidth);

private:
    // Largest X that frame i of n may take so that it and the frames to its right still end within
    // A. With A = 1000, FW = 100 and n = 3, frame 0 may go to 680, which leaves 790 and 900 for
    // the other two.
    int lim(int n, int i) const { return tr(A - FW * (1.1 * (n - i) - 0.1) + 0.5); }
    // Smallest X for frame i, with i frames packed from 0 on its left at a distance of 1.1 frame
    // widths.
    int evenX(int i) const { return tr(1.1 * i * FW + 0.5); }
    void placeBelowUnderParents(int row);
    void placeBelowRest(int row);
    int siblingsOnBoard(const TRahmenData *f) const;
    void reachFrame(int r, int i);
    int groupRoom(int row, const TPerson *person, int contentWidth, int &vl, int &vr);

    TArray &b;
    double FW;
    // Least distance between the left edges of two neighbours: a frame plus a gap of a tenth. A
    // width of 100 gives 110.
    int C;
    int A;
    // Upper bound on the frames for which the reach pass may move anything, counted over the whole
    // life of the object.
    int budget = 99999;
};

// ---- steps 3 and 4: the widest row and the rows above it

void TBoardLayout::PlaceRows()
{
    const int m = b.MaxRowLength();
    int widest = 1;
    // The first of several equally long rows is taken. It needs no neighbour row for its
    // positions, so both directions can start from it.
    for (int r = 1; r <= b.RowCount(); ++r)
        if (b.RowLength(r) == m) {
            widest = r;
            break;
        }
    // Going up, the children in row r - 1 already have their final X for this step when their
    // parents are placed. Within the row the order is right to left, because each frame is capped
    // by its right neighbour.
    for (int r = widest; r <= b.RowCount(); ++r) {
        const int n = b.RowLength(r);
        for (int i = n - 1; i >= 0; --i) {
            TRahmenData *f = b.GetFrame(r, i);
            // Other rows of the same maximum length are packed evenly too, whatever their
            // children's positions.
            if (n == m) {
                f->X = evenX(i);
            } else if (Unplaced(f) && !f->Children.empty()) {
                long long sum = 0;
                for (const TRahmenData *c : f->Children)
                    sum += c->X;
                // The mean of the children. For a couple each partner then goes half a pitch to
                // its side: with a mean of 500 and FW = 100 they get 555 and 445, which is 110
                // apart.
                const int c = tr(double(sum) / f->Children.size() + 0.5);
                const TRahmenData *last = f->Children.back();
                if (last->Parents.size() <= 1) {
                    f->X = c;
                } else {
                    const TRahmenData *p0 = last->Parents[0];
                    const TRahmenData *p1 = last->Parents[1];
                    // Only the last child's parents decide who the partner is. If f is neither of
                    // them, it stays unplaced and takes the right-hand limit below. As the row
                    // runs from right to left, a partner still unplaced means that f is the right
                    // one of the two.
                    const TRahmenData *other = f == p0 ? p1 : (f == p1 ? p0 : nullptr);
                    if (other)
                        f->X = Unplaced(other) ? tr(c + 0.55 * FW + 0.5) : tr(c - 0.55 * FW + 0.5);
                }
            }
            const int limit = lim(n, i);
            if (Unplaced(f) || f->X > limit)
                f->X = limit;
            // Applied after the upper limit, so the lower bound wins if the row does not fit into
            // A.
            const int lo = evenX(i);
            if (f->X < lo)
                f->X = lo;
            if (i < n - 1) {
                // Keeps 1.1 frame widths to the right neighbour, but never pushes the frame below
                // its own lower bound.
                const int cap = std::max(lo, tr(b.GetFrame(r, i + 1)->X - 1.1 * FW));
                if (f->X > cap)
                    f->X = cap;
            }
        }
    }
    // Going down, the parents in row r + 1 are placed first. Frames with parents must be set
    // before the rest, which are then fitted into the gaps between them.
    for (int r = widest - 1; r >= 1; --r) {
        placeBelowUnderParents(r);
        placeBelowRest(r);
    }
}

// ---- step 5: rows below the widest row

int TBoardLayout::siblingsOnBoard(const TRahmenData *f) const
{
    int q = 0;
    auto count = [&q](const TPerson *c) {
        if (c && c->Mark > 0)
            ++q;
    };
    const TPerson *p0 = f->Parents[0] ? f->Parents[0]->Person : nullptr;
    if (!p0)
        return 0;
    if (f->Parents.size() == 1) {
        // One parent frame can mean that the person has only one parent, or that the other one has
        // no frame here. In the first case only the children without a partner count, in the
        // second all children of p0.
        if (f->Person && f->Person->CountParents() == 1) {
            for (int k = 0, n = p0->CountOwnChildrenWithPartner(nullptr); k < n; ++k)
                count(p0->GetOwnChildWithPartner(k, nullptr));
        } else {
            for (int k = 0, n = p0->CountOwnChildren(); k < n; ++k)
                count(p0->GetOwnChild(k));
        }
    } else {
        const TPerson *p1 = f->Parents[1] ? f->Parents[1]->Person : nullptr;
        for (int k = 0, n = p0->CountOwnChildrenWithPartner(p1); k < n; ++k)
            count(p0->GetOwnChildWithPartner(k, p1));
    }
    return q;
}

void TBoardLayout::placeBelowUnderParents(int r)
{
    const int n = b.RowLength(r);
    for (int i = n - 1; i >= 0; --i) {
        TRahmenData *f = b.GetFrame(r, i);
        const int k = int(f->Parents.size());
        if (k > 0) {
            const int q = siblingsOnBoard(f);
            long long sum = 0;
            for (const TRahmenData *p : f->Parents)
                sum += p->X;
            // Aims at the right end of a sibling group centred under the parents. With three
            // siblings, a parent mean of 500 and FW = 100 this gives 610 for each of them; the
            // right-hand limit further down then moves the next ones to 500 and 390.
            f->X = tr(0.5 * 1.1 * FW * (q - 1) + double(sum / k) + 0.5);
        }
        // Frames without parents that are still open are left to placeBelowRest.
        if (Unplaced(f))
            continue;
        f->X = std::max(f->X, evenX(i));
        int s = 0;
        // Each open frame on the way to the nearest placed one on the left reserves a pitch, so
        // that it still finds room later.
        for (int j = i - 1; j >= 0; --j) {
            const TRahmenData *l = b.GetFrame(r, j);
            if (Unplaced(l)) {
                s = tr(s + 1.1 * FW);
            } else {
                s = tr(s + l->X + 1.1 * FW);
                break;
            }
        }
        f->X = std::max(f->X, s);
        f->X = std::min(f->X, lim(n, i));
        // The same count to the right: the frame's own width plus a pitch for each open frame in
        // between. Without a placed frame there, the board width A is the border. This limit comes
        // last and so wins over the left one.
        s = tr(FW);
        bool placed = false;
        for (int j = i + 1; j < n; ++j) {
            const TRahmenData *rr = b.GetFrame(r, j);
            if (Unplaced(rr)) {
                s += tr(1.1 * FW + 0.5);
            } else {
                s = tr(rr->X - 0.1 * FW - s + 0.5);
                placed = true;
                break;
            }
        }
        if (!placed)
            s = A - s;
        f->X = std::min(f->X, s);
    }
}

void TBoardLayout::placeBelowRest(int r)
{
    const int n = b.RowLength(r);
    for (int i = n - 1; i >= 0; --i) {
        TRahmenData *f = b.GetFrame(r, i);
        if (!Unplaced(f))
            continue;
        // The middle of the board is the first choice, then x is forced between its neighbours.
        // With FW = 100, a left neighbour at 200 and a right one at 700, x must lie from 310 to
        // 590.
        int x = std::max(tr(A * 0.5), evenX(i));
        int s = 0;
        const TRahmenData *last = nullptr;
        for (int j = i - 1; j >= 0; --j) {
            last = b.GetFrame(r, j);
            if (Unplaced(last)) {
                s += tr(1.1 * FW + 0.5);
            } else {
                s = s + tr(last->X + 1.1 * FW + 0.5);
                break;
            }
        }
        // A partner on the left pulls the frame right up to it instead of only setting a lower
        // bound. The same test on the right side follows later and therefore wins.
        if (x < s || (last && last->HasPartner(f)))
            x = s;
        x = std::min(x, lim(n, i));
        s = tr(FW + 0.5);
        last = nullptr;
        bool placed = false;
        for (int j = i + 1; j < n; ++j) {
            last = b.GetFrame(r, j);
            if (Unplaced(last)) {
                s += tr(1.1 * FW + 0.5);
            } else {
                s = tr(last->X - 0.1 * FW - s + 0.5);
                placed = true;
                break;
            }
        }
        if (!placed)
            s = A - s;
        if (x > s || (last && last->HasPartner(f)))
            x = s;
        f->X = x;
    }
}

// ---- step 6: the line reach pass

void TBoardLayout::LineReach()
{
    if (Settings().Tafel.ChartLinesCompact)
        return;
    const TArray::TFixedRows fixed(b);
    // Rows are handled from 1 upwards, so shifts of the parent row r + 1 are done before that row
    // is checked against its own parents.
    for (int r = 1; r <= b.RowCount(); ++r)
        for (int i = 0; i < b.RowLength(r); ++i)
            reachFrame(r, i);
}

void TBoardLayout::reachFrame(int r, int i)
{
    const int T = Settings().Tafel.ChartLinesUserDefinedValue;
    TRahmenData *P = b.GetFrame(r, i);
    if (P->Parents.empty())
        return;
    TRahmenData *p = P->Parents[0];
    TRahmenData *F = P->Parents.size() > 1 ? P->Parents[1] : nullptr;
    // From here on p is the left parent and F the right one; F is null for a single parent.
    if (F && p->X > F->X)
        std::swap(p, F);
    int D = p->X;
    // H is the place in the parent row from which frames may be shifted. The index can be
    // negative, which is why it is tested before use.
    int H = b.IndexOfFrame(r + 1, p);
    TRahmenData *E = nullptr;
    if (F) {
        D = CoupleLineX(p, F);
        E = CoupleLineFrameOnBoard(&b, p, F);
        if (E) {
            D = E->X;
            H = b.IndexOfFrame(r + 1, E);
        } else {
            const int hp = b.IndexOfFrame(r + 1, p);
            const int hf = b.IndexOfFrame(r + 1, F);
            H = std::min(hp, hf);
        }
    }
    int o = 0;
    long long sum = 0;
    int cmin = -1;
    int xmin = 0;
    int xmax = 0;
    for (const TRahmenData *j : p->Children) {
        // Children that p has with another partner do not count towards this couple's mean and
        // ends.
        if (!j || !p->BelongsToCouple(j, F))
            continue;
        const int pos = b.IndexOfFrame(r, j);
        cmin = cmin < 0 ? pos : std::min(cmin, pos);
        xmin = o == 0 ? j->X : std::min(xmin, j->X);
        xmax = o == 0 ? j->X : std::max(xmax, j->X);
        sum += j->X;
        ++o;
    }
    // With several children both ends move in by a tenth of the pitch: with C = 110, 300 and 520
    // become 311 and 509.
    if (o >= 2) {
        xmin += C / 10;
        xmax -= C / 10;
    }
    // Nothing to move. The frame is still marked Shifted2, because the search for a starting frame
    // in the last branch skips marked frames. The reach test is made only for couples without a
    // line frame on the board.
    if (o == 0 || (F && !E && p->ChildrenWithinReach(F, C, T))) {
        if (TRahmenData *line = CoupleLineFrame(p, F))
            line->Shifted2 = true;
        else
            (p->X < F->X ? p : F)->Shifted2 = true;
        return;
    }
    // Once the budget is used up, later frames outside the reach keep their positions.
    if (budget <= 0)
        return;
    --budget;
    // o is at least 1 here, since the case without children has returned above.
    const int I = int(sum / o);
    // The parents' line lies right of the children's mean. The missing distance v is taken first
    // from free space left of the parents, and only what remains moves the children to the right.
    if (D > I) {
        E = CoupleLineFrameOnBoard(&b, p, F);
        int v = !E ? p->ChildrenOverhangDefault(F, C, T)
                   : (E == p ? E->ChildrenOverhang(F, C, E, T) : E->ChildrenOverhang(p, C, E, T));
        TRahmenData *lead = E ? E : p;
        const int fl = b.FreeSpaceLeft(lead, C);
        if (fl > 0) {
            const int m = E ? E->X : (p->X + F->X) / 2;
            // The move stops at whichever comes first: the overhang, the free space, or the point
            // where the line stands over the mean I.
            const int d = std::min({v, fl, m - I});
            const int leadRow = b.BoardRowOf(lead);
            b.ShiftRowTail(leadRow, b.IndexOfFrame(leadRow, lead), -d);
            v = std::max(0, v - d);
        }
        if (H >= 0) {
            TRahmenData *G = b.GetFrame(r + 1, H);
            const int xl = H > 0 ? b.GetFrame(r + 1, H - 1)->X : 0;
            if (G->Partners.size() <= 1 && G->X - xl > C) {
                // Space beyond the least distance C. With C = 110, G at 500 and its left neighbour
                // at 300, room is 90: a v of 60 is covered fully, while a v of 120 leaves 30 for
                // the children's row.
                const int room = G->X - xl - C;
                if (room >= v) {
                    b.ShiftRowTail(r + 1, H, -v);
                    v = 0;
                } else {
                    b.ShiftRowTail(r + 1, H, -room);
                    v -= room;
                }
            } else if (G->Partners.size() >= 2 && F && std::abs(p->X - F->X) >= C) {
                const int fPos = b.IndexOfFrame(r + 1, F);
                const int fLeft = fPos > 0 ? b.GetFrame(r + 1, fPos - 1)->X : 0;
                // Only F and the frames after it move here, not p, so the middle of the couple
                // shifts by half as much. Hence the factor 2.
                const int e = 2 * (std::abs(D - I) - C * T);
                const int room = std::abs(fLeft - F->X) - C;
                if (e <= std::abs(p->X - F->X) - C) {
                    b.ShiftRowTail(r + 1, fPos, -std::min(room, e));
                    v = 0;
                } else {
                    b.ShiftRowTail(r + 1, fPos, -room);
                }
            }
        }
        if (v > 0) {
            int j = cmin;
            // Frames that already started a shift are passed over, so that each call begins at a
            // fresh one. j may run past the end of the row, so the frame is tested before it is
            // marked.
            while (j >= 0 && j < b.RowLength(r) && b.GetFrame(r, j)->Shifted)
                ++j;
            if (TRahmenData *g = b.GetFrame(r, j))
                g->Shifted = true;
            b.ShiftRowRight(true, r, T, C, v, j);
        }
        return;
    }
    E = CoupleLineFrameOnBoard(&b, p, F);
    int j;
    if (E)
        j = b.IndexOfFrame(r + 1, E);
    else if (p->HasChildNotWith(F))
        j = b.IndexOfFrame(r + 1, F);
    else
        j = std::min(b.IndexOfFrame(r + 1, p), b.IndexOfFrame(r + 1, F));
    const TRahmenData *L = i > 0 ? b.GetFrame(r, i - 1) : nullptr;
    // Here the line lies left of or on the mean. If the gap before P is larger than the missing
    // distance, the children's row moves left and the parents stay. With D = 300, I = 700, C = 110
    // and T = 2, 180 are missing.
    if (L && std::abs(D - I) - C * T < P->X - L->X - C && b.NoChildrenFrom(r, i)) {
        if (TRahmenData *g = b.GetFrame(r + 1, j))
            g->Shifted2 = true;
        b.ShiftRowTail(r, i, -p->ChildrenOverhangDefault(F, C, T));
        return;
    }
    // The couple's own line frame is used even if it is marked; any other start moves on past
    // marked frames.
    if (b.GetFrame(r + 1, j) != E)
        while (j >= 0 && j < b.RowLength(r + 1) && b.GetFrame(r + 1, j)->Shifted2)
            ++j;
    if (TRahmenData *g = b.GetFrame(r + 1, j))
        g->Shifted2 = true;
    int v;
    // Zero while E is within C * T of the children's ends. With C = 110, T = 2, xmin = 700 and E
    // at 400, v is 80, which would bring E to 480, exactly 220 from xmin.
    if (E)
        v = C * T + xmax < E->X ? C * T + xmax - E->X : (xmin - C * T > E->X ? xmin - C * T - E->X : 0);
    else
        v = p->ChildrenOverhangDefault(F, C, T);
    b.ShiftRowAndParents(true, r + 1, C, v, j);
}

// ---- steps 7 and 8

void TBoardLayout::Compact()
{
    for (int k = 0; k < 10 && b.CloseNeighbourGaps(C); ++k) {
    }
    b.CloseSiblingGaps(C);
    for (int k = 0; k < 10 && b.CenterCouplesOverChildren(C); ++k) {
    }
    b.CloseSiblingGaps(C);
    b.SpreadComponents(C);
    for (int k = 0; k < 10 && b.CloseNeighbourGaps(C); ++k) {
    }
    b.CloseWideGaps(C);
    b.PackComponents(C);
    b.CloseWideGaps(C);
}

// Moves the whole board so that its leftmost frame is at 0 and returns its width. Only the first
// and last frame of each row are read, so the rows must be in order of X. With lo = -40, hi = 860
// and FW = 100 the width is 1000 and every frame moves by 40.
int TBoardLayout::Extent()
{
    bool any = false;
    int lo = 0;
    int hi = 0;
    for (int r = 1; r <= b.RowCount(); ++r) {
        const TFrameList &row = b.RowFrames(r);
        if (row.empty())
            continue;
        lo = any ? std::min(lo, row.front()->X) : row.front()->X;
        hi = any ? std::max(hi, row.back()->X) : row.back()->X;
        any = true;
    }
    const int wc = hi + tr(FW + 0.5) - lo;
    if (lo != 0)
        for (int r = 1; r <= b.RowCount(); ++r)
            for (TRahmenData *f : b.RowFrames(r))
                f->X -= lo;
    return wc;
}

// ---- step 10: the start person's group

int TBoardLayout::groupRoom(int row, const TPerson *person, int wc, int &vl, int &vr)
{
    vl = vr = -1;
    bool found = false;
    const TFrameList &frames = b.RowFrames(row);
    const int n = int(frames.size());
    int clearedUpTo = 0;
    // Keeps the smallest candidate and ignores negative ones, which would mean that the frames are
    // already closer than C.
    auto lower = [](int &v, int cand) {
        if (cand >= 0)
            v = v < 0 ? cand : std::min(v, cand);
    };
    for (int k = 0; k < n; ++k) {
        TRahmenData *g = frames[k];
        if (g->Person == person)
            found = true;
        if (g->Group != 0) {
            const TRahmenData *prev = k > 0 ? frames[k - 1] : nullptr;
            if (!prev)
                lower(vl, g->X);
            else if (prev->Group == 0)
                lower(vl, g->X - prev->X - C);
            if (k == n - 1) {
                lower(vr, wc - g->X - C);
            } else if (frames[k + 1]->Group == 0) {
                if (found) {
                    lower(vr, frames[k + 1]->X - g->X - C);
                    for (int j = k + 1; j < n; ++j)
                        frames[j]->Group = 0;
                } else {
                    for (int j = clearedUpTo; j <= k; ++j)
                        frames[j]->Group = 0;
                    // Start of the next clearing, so that frames already unmarked are not walked
                    // again.
                    clearedUpTo = k + 1;
                    vl = vr = -1;
                }
            }
        }
        if (found)
            break;
    }
    vl = std::max(vl, 0);
    vr = std::max(vr, 0);
    return found;
}

// Must run after Extent, because it takes the board to span 0 to wc. A null person, as passed by
// LayoutBoard, leaves the board as it is.
void TBoardLayout::CentreGroup(TPerson *person, bool ancestorSide, int wc)
{
    if (!person || b.RowCount() <= 1)
        return;
    const int row = ancestorSide ? 1 : b.RowCount();
    TRahmenData *p0 = b.FindFrameInRow(row, person);
    // With at most one parent, or one child on the descendant side, the group stays where it is.
    if (!p0 || (ancestorSide ? p0->Parents.size() : p0->Children.size()) <= 1)
        return;
    b.ClearMarks();
    p0->MarkPartnersAndSiblings();
    int vl = 0;
    int vr = 0;
    groupRoom(row, person, wc, vl, vr);
    const int c10 = C / 10;
    int w = p0->X;
    int xr = p0->X;
    const TRahmenData *lm = p0;
    const TRahmenData *rm = p0;
    // Widens the span w to xr and remembers the frames at its ends. The comparisons must come
    // before w and xr are updated, or lm and rm would never change.
    auto take = [&](const TRahmenData *q) {
        if (q->X < w)
            lm = q;
        if (q->X > xr)
            rm = q;
        w = std::min(w, q->X);
        xr = std::max(xr, q->X);
    };
    int shift = 0;
    if (ancestorSide) {
        const TAncestorPosterSettings &at = Settings().Ahnenposter;
        bool extra = false;
        if (at.ATPartner && at.ATProbandPartnerVorfahren && !p0->Partners.empty()) {
            if (p0->Partners.size() == 1) {
                take(p0->Partners[0]);
                extra = true;
            }
        } else if (at.ATGeschwister && (!at.ATGwNichtAlleGen || at.ATGwMaxAnzGen > 0)) {
            for (const TRahmenData *s : p0->Siblings) {
                take(s);
                extra = true;
            }
        }
        if (extra) {
            w += c10;
            xr -= c10;
        }
        // Left edge at which the span would be centred. With wc = 1000, C = 110 and frames at 300
        // and 520, the inset span is 198 and tx is 346, so the group should go 46 to the right.
        const int tx = tr((wc - (xr - w) - C) * 0.5);
        if (lm->X > tx) {
            int d = std::min(vl, lm->X - tx);
            // Every marked frame with parents can shorten the move, so that the siblings' right
            // end does not pass the left parent. The branch for moving right mirrors this with the
            // left end and the right parent.
            for (const TRahmenData *g : b.RowFrames(1)) {
                if (g->Group == 0 || g->Parents.empty())
                    continue;
                const TRahmenData *pl = g->Parents[0];
                if (g->Parents.size() > 1 && g->Parents[1]->X < pl->X)
                    pl = g->Parents[1];
                const int xp = pl->X + (g->Parents.size() >= 2 ? c10 : 0);
                d = std::min(d, g->SiblingsRightX(c10) - xp);
            }
            shift = -d;
        } else {
            int d = std::min(vr, tx - lm->X);
            for (const TRahmenData *g : b.RowFrames(1)) {
                if (g->Group == 0 || g->Parents.empty())
                    continue;
                const TRahmenData *pr = g->Parents[0];
                if (g->Parents.size() > 1 && g->Parents[1]->X > pr->X)
                    pr = g->Parents[1];
                const int xp = pr->X - (g->Parents.size() >= 2 ? c10 : 0);
                d = std::min(d, xp - g->SiblingsLeftX(c10));
            }
            shift = d;
        }
    } else {
        const TDescendantPosterSettings &st = Settings().Stammposter;
        if (!st.STAllePersonen) {
            if (st.STPartner)
                for (const TRahmenData *q : p0->Partners)
                    take(q);
            else if (st.STProbandenGeschwister)
                for (const TRahmenData *q : p0->Siblings)
                    take(q);
        }
        const int tx = tr((wc - C) * 0.5);
        const int mid = (rm->X + lm->X) / 2;
        // The wish is to bring the middle to tx, bounded by the free space on the side of the
        // move.
        int allowance = std::min(mid < tx ? vr : vl, std::abs(tx - mid));
        for (const TRahmenData *g : b.RowFrames(row)) {
            if (g->Group == 0)
                continue;
            // e = -1 stands for the children without a partner. The cast to int is needed:
            // compared with an unsigned size, -1 would become a huge number and the loop would not
            // start.
            for (int e = -1; e < int(g->Partners.size()); ++e) {
                const TRahmenData *partner = e < 0 ? nullptr : g->Partners[e];
                int cnt = 0;
                int cmin2 = 0;
                int cmax2 = 0;
                for (const TRahmenData *c : g->Children) {
                    if (!g->BelongsToCouple(c, partner))
                        continue;
                    cmin2 = cnt == 0 ? c->X : std::min(cmin2, c->X);
                    cmax2 = cnt == 0 ? c->X : std::max(cmax2, c->X);
                    ++cnt;
                }
                if (cnt == 0)
                    continue;
                if (cnt > 1) {
                    cmin2 += c10;
                    cmax2 -= c10;
                }
                int a = g->X;
                int bb = g->X;
                if (partner) {
                    a = std::min(g->X, partner->X) + c10;
                    bb = std::max(g->X, partner->X) - c10;
                }
                // Keeps the couple over its children. With C = 110, partners at 300 and 410 and
                // children at 350 and 570, a is 311 and cmax2 is 559, so a move to the right is
                // limited to 248. The floor at 0 keeps the direction from turning round.
                allowance = mid < tx ? std::min(allowance, std::max(0, cmax2 - a))
                                     : std::min(allowance, std::max(0, bb - cmin2));
            }
        }
        shift = mid < tx ? allowance : -allowance;
    }
    // Only frames still marked after groupRoom move; the rest of the row stays.
    for (TRahmenData *g : b.RowFrames(row))
        if (g->Group != 0)
            g->X += shift;
}

} // namespace

// Width of m frames with gaps between them but none after the last: three frames of 100 give 320.
int WidestRowWidth(double frameWidth, int m)
{
    return tr(frameWidth * (1.1 * m - 0.1) + 0.5);
}

// Returns the width of the laid out frames, not the page width, or -1 if the size question is
// declined; in that case no frame has been changed yet.
int LayoutBoardAround(TArray *board, int framePictureWidth, bool ancestorSide, TPerson *person, int width,
                      int pageWidth, double factor, TChartState *state)
{
    (void)pageWidth; // the page width is worked out here (step 9)
    if (board->FrameCount() > ChartSizeQuestionLimit &&
        !AskChartSizeQuestion(board->FrameCount(), board->LargeChartAgreed))
        return -1;
    board->RemoveIsolatedFrames();
    // Done after the removal, so that Row matches the rows as they now stand.
    for (int r = 1; r <= board->RowCount(); ++r)
        for (TRahmenData *f : board->RowFrames(r))
            f->Row = r;
    TBoardLayout layout(*board, framePictureWidth * factor, width);
    layout.PlaceRows();
    layout.LineReach();
    layout.Compact();
    const int wc = layout.Extent();
    int page = 0;
    if (state) {
        page = state->TotalWidthFor(wc);
    } else {
        // Without a state, a default one supplies the page width.
        TChartState defaults;
        page = defaults.TotalWidthFor(wc);
    }
    layout.CentreGroup(person, ancestorSide, wc);
    board->CenterInWidth(page, wc);
    // Removes the marks that CentreGroup may have left on the frames.
    board->ClearMarks();
    return wc;
}

int LayoutBoard(TArray *board, int framePictureWidth, bool ancestorSide, int width, int pageWidth,
                double factor, TChartState *state)
{
    return LayoutBoardAround(board, framePictureWidth, ancestorSide, nullptr, width, pageWidth, factor,
                             state);
}
