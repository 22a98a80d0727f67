// Line tests of the board (does a position cut a sibling or partner line, would child
// lines cross, what stands between two frames) and the row shifts of the layout.
#include <algorithm>

#include "charts/ChartBoard.h"
#include "model/Person.h"

namespace
{

// Running minimum of positions: a found position replaces a negative value, otherwise the
// smaller one stays (so a missing frame, -1, resets it).
void RunningMin(int &value, int position)
{
    // Because of the reset the result depends on the order of the calls: positions 5, -1, 7 end at
    // 7, not 5, and 5, 7, -1 end at -1.
    value = value < 0 ? position : std::min(value, position);
}

} // namespace

namespace
{
// A frame left of index is linked through the list to a frame at index or beyond.
bool LineSpans(const TArray &board, int row, int index, bool inclusive, TFrameList TRahmenData::*list)
{
    const TFrameList &r = board.RowFrames(row);
    // Starting left of index and clipping to the row's end means an index of 0 or less yields
    // false and an index past the end never reads beyond the row. Links are read from the left
    // frame's list, so one held only by the right frame is not seen.
    for (int j = std::min(index - 1, int(r.size()) - 1); j >= 0; --j)
        for (const TRahmenData *s : r[j]->*list) {
            const int p = board.IndexOfFrame(row, s);
            // With linked frames at 1 and 3, index 2 is spanned either way. Index 3 is spanned
            // only when inclusive: a frame inserted there would push the right one to 4 and stand
            // between the two.
            if (inclusive ? p >= index : p > index)
                return true;
        }
    return false;
}
} // namespace

bool TArray::SiblingLineSpans(int row, int index, bool inclusive) const
{
    return LineSpans(*this, row, index, inclusive, &TRahmenData::Siblings);
}

bool TArray::PartnerLineSpans(int row, int index, bool inclusive) const
{
    return index >= 0 && LineSpans(*this, row, index, inclusive, &TRahmenData::Partners);
}

// Exclusive test: a partner line that ends at the frame itself does not count, and the frame's own
// partner list is not read, since the search covers only frames to its left.
bool TArray::InsidePartnerSpan(int row, const TRahmenData *frame) const
{
    const int i = IndexOfFrame(row, frame);
    return i >= 0 && PartnerLineSpans(row, i, false);
}

bool TArray::InsideForeignSiblingSpan(int row, const TRahmenData *frame) const
{
    const int i = IndexOfFrame(row, frame);
    if (i < 0)
        return false;
    // The search goes outward to the left, and the first pair found to enclose the frame decides
    // the answer; pairs further out are not looked at. Being a sibling of either end is enough to
    // make the line its own.
    for (int j = i - 1; j >= 0; --j) {
        const TRahmenData *f = GetFrame(row, j);
        for (const TRahmenData *s : f->Siblings)
            if (s && IndexOfFrame(row, s) > i)
                return !f->HasSibling(frame) && !s->HasSibling(frame);
    }
    return false;
}

int TArray::FindFreeInsertIndex(int row, int from, bool inclusive, int to) const
{
    if (from >= 0 && to >= 0 && to < from) {
        // Reversed bounds are accepted only for direct neighbours: from 3, to 2 becomes from 2, to
        // 3 and yields 3. Wider reversed bounds give -1, so callers must check for it.
        if (from - to != 1)
            return -1;
        std::swap(from, to);
    }
    if (!rowAt(row))
        return from + 1;
    // Positions are tried from to down to from + 1, so the rightmost free one wins: from 2, to 5
    // tries 5, 4, 3. The first pass wants a place that cuts neither kind of line.
    for (int i = to; i > from; --i)
        if (!SiblingLineSpans(row, i, inclusive) && !PartnerLineSpans(row, i, inclusive))
            return i;
    // With no such place, cutting a partner line is accepted before cutting a sibling line.
    for (int i = to; i > from; --i)
        if (!SiblingLineSpans(row, i, inclusive))
            return i;
    // Last resort, also reached when from equals to: directly after from, even if a line is cut
    // there.
    return from + 1;
}

int TArray::FindFreePartnerIndex(int row, int from, bool inclusive, int to) const
{
    if (from >= to)
        return -1;
    // With a single candidate there is nothing to choose, so the line test is skipped.
    if (to == from + 1)
        return to;
    if (!rowAt(row))
        return from + 1;
    for (int i = to; i > from; --i)
        if (!PartnerLineSpans(row, i, inclusive))
            return i;
    // Every candidate cuts a partner line; the place next to from is taken all the same.
    return from + 1;
}

namespace
{
// Both frames are looked up in the row named by a's Row field, so a frame b standing in another
// row gives false. The ends themselves are not tested, and their order does not matter.
template <class Test>
bool AnyFrameBetween(const TArray &board, const TRahmenData *a, const TRahmenData *b, Test test)
{
    if (!a || !b)
        return false;
    const int ia = board.IndexOfFrame(a->Row, a);
    const int ib = board.IndexOfFrame(a->Row, b);
    if (ia < 0 || ib < 0)
        return false;
    for (int k = std::min(ia, ib) + 1; k < std::max(ia, ib); ++k)
        if (test(board.GetFrame(a->Row, k)))
            return true;
    return false;
}
} // namespace

bool TArray::ParentFrameBetween(const TRahmenData *a, const TRahmenData *b) const
{
    return AnyFrameBetween(*this, a, b, [](const TRahmenData *f) { return !f->Children.empty(); });
}

bool TArray::PartnerFrameBetween(const TRahmenData *a, const TRahmenData *b) const
{
    return AnyFrameBetween(*this, a, b, [](const TRahmenData *f) { return !f->Partners.empty(); });
}

bool TArray::HasPartnerBetween(const TRahmenData *a, const TRahmenData *b) const
{
    if (!a || !b)
        return false;
    return PartnerFrameBetweenIndexes(a->Row, IndexOfFrame(a->Row, a), IndexOfFrame(a->Row, b));
}

bool TArray::PartnerFrameBetweenIndexes(int row, int indexA, int indexB) const
{
    if (indexA < 0 || indexB < 0 || !rowAt(row))
        return false;
    for (int k = std::min(indexA, indexB) + 1; k < std::max(indexA, indexB); ++k)
        if (const TRahmenData *f = GetFrame(row, k); f && !f->Partners.empty())
            return true;
    return false;
}

bool TArray::ForeignFrameBetween(const TRahmenData *a, const TRahmenData *b) const
{
    return AnyFrameBetween(*this, a, b, [a, b](const TRahmenData *f) {
        // The sibling link is asked from both sides, so an entry in either frame's list is enough.
        // Frames without parent frames never count as foreign, whatever stands in their sibling
        // lists.
        const bool sibling = a->HasSibling(f) || f->HasSibling(a) || b->HasSibling(f) || f->HasSibling(b);
        return !f->Parents.empty() && !sibling;
    });
}

TRahmenData *CoupleLineFrameOnBoard(const TArray *board, TRahmenData *a, TRahmenData *b)
{
    if (TRahmenData *f = CoupleLineFrame(a, b))
        return f;
    if (!a || !b)
        return nullptr;
    // CoupleLineFrame found none, but a frame between the two has children or partners of its own.
    // On equal partner counts a is chosen, so the order of the arguments matters.
    if (board->ParentFrameBetween(a, b) || board->PartnerFrameBetween(a, b))
        return a->Partners.size() <= b->Partners.size() ? a : b;
    return nullptr;
}

namespace
{
bool ChildLinesCrossAt(const TArray &board, int row, int parentRow, const TRahmenData *frame,
                       const TRahmenData *parentA, const TRahmenData *parentB)
{
    if (!frame || (!parentA && !parentB))
        return false;
    // A single parent is moved into parentB, so that below parentB is always set and both ends of
    // the couple fall on the same position.
    if (!parentB) {
        parentB = parentA;
        parentA = nullptr;
    }
    const int b = board.IndexOfFrame(row, frame);
    const int d = board.IndexOfFrame(parentRow, parentB);
    const int e = parentA ? board.IndexOfFrame(parentRow, parentA) : d;
    const TFrameList &parents = board.RowFrames(parentRow);
    // Parents left of the couple must not have children right of the frame. With the couple at 2
    // and 3 and the frame at 4, a child at 5 of the parent at 1 is a crossing. Frames standing
    // between the couple are not tested.
    for (int k = 0; k < std::min(d, e); ++k)
        for (const TRahmenData *c : parents[k]->Children)
            if (c && board.IndexOfFrame(row, c) > b)
                return true;
    // The mirror case: parents right of the couple with a child left of the frame.
    for (int k = int(parents.size()) - 1; k > std::max(d, e); --k)
        for (const TRahmenData *c : parents[k]->Children)
            if (c && board.IndexOfFrame(row, c) < b)
                return true;
    return false;
}
} // namespace

// Takes the parents from the row numbered one lower, whatever the frames' Row fields say.
bool TArray::ChildLinesWouldCross(int row, const TRahmenData *frame, const TRahmenData *parentA,
                                  const TRahmenData *parentB) const
{
    return ChildLinesCrossAt(*this, row, row - 1, frame, parentA, parentB);
}

// Takes both rows from the frames' Row fields, so it does not depend on whether parents stand in
// the row above or below. If both parents are given, the row of parentA is used for both.
bool TArray::ChildLinesCross(const TRahmenData *frame, const TRahmenData *parentA,
                             const TRahmenData *parentB) const
{
    if (!frame)
        return false;
    const TRahmenData *first = parentA ? parentA : parentB;
    return first && ChildLinesCrossAt(*this, frame->Row, first->Row, frame, parentA, parentB);
}

bool TArray::NeighbourHasSameParents(int row, const TRahmenData *frame, const TRahmenData *parentA,
                                     const TRahmenData *parentB) const
{
    if (!frame)
        return false;
    if (!parentB) {
        parentB = parentA;
        parentA = nullptr;
    }
    const int i = IndexOfFrame(row, frame);
    const int n = RowLength(row);
    if (parentB) {
        auto sameParents = [&](const TRahmenData *g) {
            // With one parent given, the neighbour must have exactly that one; a half-sibling with
            // a second parent frame does not match.
            return g && g->HasParent(parentB) && (parentA ? g->HasParent(parentA) : g->Parents.size() == 1);
        };
        const TRahmenData *left = nullptr;
        // Frames without parent frames, such as partners who married in, are skipped, so the
        // neighbour compared may stand several places away.
        for (int k = i - 1; k >= 0 && !left; --k)
            if (!GetFrame(row, k)->Parents.empty())
                left = GetFrame(row, k);
        const TRahmenData *right = nullptr;
        // The test of i keeps a frame that is not in the row from taking the row's first frames as
        // its right neighbours.
        for (int k = i + 1; i >= 0 && k < n && !right; ++k)
            if (!GetFrame(row, k)->Parents.empty())
                right = GetFrame(row, k);
        return sameParents(left) || sameParents(right);
    }
    if (!frame->Person || i < 0)
        return false;
    const TPerson *father = frame->Person->GetFather();
    const TPerson *mother = frame->Person->GetMother();
    auto sameFamily = [&](const TRahmenData *g) {
        return g->Person && g->Person->GetFather() == father && g->Person->GetMother() == mother;
    };
    // No parent frames were given, so the parents recorded for the persons are compared instead.
    // The search ends at the first frame that has parent frames.
    for (int k = i - 1; k >= 0 && GetFrame(row, k)->Parents.empty(); --k)
        if (sameFamily(GetFrame(row, k)))
            return true;
    for (int k = i + 1; k < n && GetFrame(row, k)->Parents.empty(); ++k)
        if (sameFamily(GetFrame(row, k)))
            return true;
    return false;
}

int TArray::FirstChildIndexWith(int row, const TRahmenData *frame, const TRahmenData *partner) const
{
    if (!frame) {
        frame = partner;
        partner = nullptr;
    }
    if (!frame)
        return -1;
    int result = -1;
    for (const TRahmenData *c : frame->Children)
        if (c && frame->BelongsToCouple(c, partner))
            RunningMin(result, IndexOfFrame(row, c));
    return result;
}

// Only the first entry of the partner list counts; if either frame is missing from the row the
// answer is false.
bool TArray::FirstPartnerIsLeft(int row, const TRahmenData *frame) const
{
    if (!frame || frame->Partners.empty())
        return false;
    const int pf = IndexOfFrame(row, frame->Partners[0]);
    const int pi = IndexOfFrame(row, frame);
    return pf >= 0 && pi >= 0 && pf < pi;
}

bool TArray::NoChildrenFrom(int row, int index) const
{
    if (!rowAt(row) || index < 0)
        return true;
    for (int k = index; k < RowLength(row); ++k)
        if (!GetFrame(row, k)->Children.empty())
            return false;
    return true;
}

// The gap is measured from X to X, not from edge to edge: X 300 with a left neighbour at 100 and a
// gap of 150 leaves 50. The result is negative when the two stand closer. The first frame of a row
// may move as far as 0.
int TArray::FreeSpaceLeft(const TRahmenData *frame, int gap) const
{
    const int i = IndexOfFrame(frame->Row, frame);
    if (i <= 0)
        return frame->X;
    return frame->X - GetFrame(frame->Row, i - 1)->X - gap;
}

// ---- row shifts

void TArray::ShiftRowTail(int row, int index, int delta)
{
    TRow *r = rowAt(row);
    if (!r || index < 0)
        return;
    for (int k = index; k < int(r->size()); ++k)
        (*r)[k]->X += delta;
}

// Shifts the row from index on, then goes on to the children's row with the same delta, starting
// at a child that has fallen out of reach. It ends when no child is out of reach or the next row
// does not exist.
void TArray::ShiftRowRight(bool flag, int row, double factor, int frameWidth, int delta, int index)
{
    for (;;) {
        const TRow *r = rowAt(row);
        if (!r || index < 0 || index >= int(r->size()))
            return;
        // A left neighbour whose sole link is its partnership with this frame moves along, since
        // nothing else would bring it after its partner.
        if (index > 0) {
            const TRahmenData *f = (*r)[index];
            const TRahmenData *l = (*r)[index - 1];
            if (f->HasPartner(l) && l->Children.empty() && l->Siblings.empty() && l->Parents.empty() &&
                l->Partners.size() == 1)
                --index;
        }
        ShiftRowTail(row, index, delta);
        const int next = flag ? row - 1 : row + 1;
        int first = -1;
        for (int k = index; k < int(r->size()); ++k) {
            const TRahmenData *d = (*r)[k];
            if (d->Children.empty())
                continue;
            // Reach is tested after the shift, once without a partner and once for each of the
            // first two partners, so that one group of children can trigger the next row while
            // another stays in reach.
            if (!d->ChildrenWithinReach(nullptr, frameWidth, factor))
                RunningMin(first, FirstChildIndexWith(next, d, nullptr));
            for (size_t j = 0; j < std::min<size_t>(2, d->Partners.size()); ++j) {
                const TRahmenData *p = d->Partners[j];
                if (p && !d->ChildrenWithinReach(p, frameWidth, factor))
                    RunningMin(first, FirstChildIndexWith(next, d, p));
            }
        }
        if (first < 0)
            return;
        row = next;
        index = first;
    }
}

void TArray::ShiftRowAndParents(bool flag, int row, int gap, int delta, int index)
{
    for (;;) {
        const TRow *r = rowAt(row);
        // A shift of nothing changes nothing here nor in the rows it would go on to.
        if (!r || index < 0 || index >= int(r->size()) || delta == 0)
            return;
        const int next = flag ? row + 1 : row - 1;
        // Taken before anything moves: frames up to this X, the partners of the first frame, get
        // the full shift, while those beyond it may absorb part of it.
        const int rightEdge = (*r)[index]->RightmostPartnerX();
        int shift = delta;
        int parentIndex = -1;
        int noted = 0;
        for (int k = index; k < int(r->size()); ++k) {
            // Once the shift is used up the rest of the row stays; with no parent found yet
            // the next row would be shifted by nothing, so the work ends here.
            if (shift == 0 && parentIndex < 0)
                return;
            // With the rows fixed, what the rest of the row adds is known: its lowest parent
            // position, or, where a parent stands outside the next row, a restart that would
            // shift the next row by nothing.
            if (shift == 0 && m_fixedRows) {
                const TParentTail &tail = parentTail(row, next);
                if (tail.missing[size_t(k)])
                    return;
                if (tail.lowest[size_t(k)] >= 0)
                    parentIndex = std::min(parentIndex, tail.lowest[size_t(k)]);
                break;
            }
            TRahmenData *a = (*r)[k];
            a->X += shift;
            for (const TRahmenData *p : a->Parents) {
                // The next row moves by the shift in force when its first parent was found, not by
                // the smaller one left over later. A parent outside that row resets the index, and
                // the next parent found then notes the shift anew.
                if (parentIndex < 0)
                    noted = shift;
                RunningMin(parentIndex, IndexOfFrame(next, p));
            }
            if (k + 1 < int(r->size())) {
                const TRahmenData *b = (*r)[k + 1];
                // Passes on only what is needed to keep the gap: a at 200 moves by 100 to 300, and
                // with a gap of 150 and b at 400 the shift drops to 50. It never grows again along
                // the row.
                if (b->X > rightEdge)
                    shift = std::min(shift, std::max(0, a->X + gap - b->X));
            }
        }
        if (parentIndex < 0)
            return;
        row = next;
        index = parentIndex;
        delta = noted;
    }
}

const TArray::TParentTail &TArray::parentTail(int row, int next) const
{
    TParentTail &tail = m_parentTails[{row, next}];
    const TRow *r = rowAt(row);
    const size_t n = r ? r->size() : 0;
    // A filled entry has one element more than the row, so even an empty row is told apart from a
    // new entry. A changed order of equal length would go unnoticed, which is why this is used
    // only while the rows are fixed.
    if (tail.lowest.size() == n + 1)
        return tail;
    tail.lowest.assign(n + 1, -1);
    tail.missing.assign(n + 1, 0);
    // Built from the right, each frame adding its parents to the answer of the one after it; the
    // extra last element stands for "nothing follows". Lowest parents 4, none, 2 give 2, 2, 2, -1.
    for (size_t k = n; k-- > 0;) {
        int lowest = tail.lowest[k + 1];
        bool missing = tail.missing[k + 1];
        for (const TRahmenData *p : (*r)[k]->Parents) {
            const int at = IndexOfFrame(next, p);
            if (at < 0)
                missing = true;
            else
                lowest = lowest < 0 ? at : std::min(lowest, at);
        }
        tail.lowest[k] = lowest;
        tail.missing[k] = missing;
    }
    return tail;
}

TArray::TFixedRows::TFixedRows(TArray &board) : m_board(board)
{
    m_board.m_fixedRows = true;
    m_board.m_parentTails.clear();
}

// The rows may change from here on, so the tails are dropped and ShiftRowAndParents walks the rows
// in full again.
TArray::TFixedRows::~TFixedRows()
{
    m_board.m_fixedRows = false;
    m_board.m_parentTails.clear();
}
