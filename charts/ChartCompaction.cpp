// Compaction of a laid-out board: frames and connected groups of frames are pulled toward
// each other until neighbours stand one gap apart, keeping couple and sibling lines short.
//
// A group move numbers a group, tests that its frames stand together in every row, asks
// for the room and shifts it. TGroupMarks keeps the members of each number, so all of this
// costs the group's size, not the board's (LiteralScans uses the whole-board forms).
#include <algorithm>
#include <climits>
#include <initializer_list>

#include "charts/ChartBoard.h"

// ---- whole-board forms

bool TArray::MarkedRunsContiguous(std::int64_t key) const
{
    for (const TRow &r : m_rows) {
        int state = 0; // 0 before the run, 1 inside, 2 after
        for (const TRahmenData *f : r) {
            const bool in = f->Group == key;
            if (in && state == 2)
                return false;
            if (in)
                state = 1;
            else if (state == 1)
                state = 2;
        }
    }
    return true;
}

int TArray::RightmostX() const
{
    bool any = false;
    int x = 0;
    for (const TRow &r : m_rows)
        if (!r.empty()) {
            x = any ? std::max(x, r.back()->X) : r.back()->X;
            any = true;
        }
    return x;
}

int TArray::LeftmostX() const
{
    bool any = false;
    int x = 0;
    for (const TRow &r : m_rows)
        if (!r.empty() && r.front()->X != 0) {
            x = any ? std::min(x, r.front()->X) : r.front()->X;
            any = true;
        }
    return x;
}

int TArray::FreeRightOfMarked(int gap, std::int64_t key) const
{
    const int edge = RightmostX();
    int result = INT_MAX;
    for (const TRow &r : m_rows)
        for (size_t i = 0; i < r.size(); ++i) {
            if (r[i]->Group != key)
                continue;
            if (i + 1 == r.size())
                result = std::min(result, std::max(0, edge - r[i]->X));
            else if (r[i + 1]->Group != key)
                result = std::min(result, std::max(0, r[i + 1]->X - r[i]->X - gap));
        }
    return result == INT_MAX ? 0 : result;
}

int TArray::FreeLeftOfMarked(int gap, std::int64_t key) const
{
    const int edge = LeftmostX();
    int result = INT_MAX;
    for (const TRow &r : m_rows)
        for (size_t i = 0; i < r.size(); ++i) {
            if (r[i]->Group != key)
                continue;
            if (i == 0)
                result = std::min(result, std::max(0, r[i]->X - edge));
            else if (r[i - 1]->Group != key)
                result = std::min(result, std::max(0, r[i]->X - r[i - 1]->X - gap));
        }
    return result == INT_MAX ? 0 : result;
}

// ---- group numbers with member lists

class TGroupMarks
{
public:
    explicit TGroupMarks(TArray &board) : m_board(board) {}
    ~TGroupMarks() { clear(); }

    void mark(TRahmenData *f, std::int64_t key)
    {
        f->Group = key;
        members(key).push_back(f);
        m_touched.push_back(f);
    }
    void markConnected(TRahmenData *start, std::int64_t key)
    {
        TFrameList got;
        start->MarkConnected(key, &got);
        for (TRahmenData *f : got)
            members(key).push_back(f);
        m_touched.insert(m_touched.end(), got.begin(), got.end());
    }
    /// Group 1: what start reaches without passing the barrier frames. Every caller moves the
    /// group only when it stands together in each row, so the walk stops as soon as one of its
    /// frames stands on each side of a barrier frame in a row: the group is then known to be
    /// split (contiguous(1) is false) and its members are left incomplete. On boards where
    /// partners are cousins almost every group reaches round the barriers, and walking it
    /// whole for each frame pair made the compaction quadratic.
    void markBeyond(TRahmenData *start, const TFrameList &barriers)
    {
        for (TRahmenData *b : barriers)
            if (b)
                b->Group = 1;
        markSplitting(start, 1, barriers);
        for (TRahmenData *b : barriers)
            if (b)
                b->Group = 0;
        // A barrier reached before it was set stays a member; drop the ones now unmarked.
        TFrameList &m = members(1);
        m.erase(std::remove_if(m.begin(), m.end(), [](TRahmenData *f) { return f->Group != 1; }), m.end());
    }

    bool contiguous(std::int64_t key)
    {
        if (isSplit(key))
            return false;
        if (m_board.LiteralScans)
            return m_board.MarkedRunsContiguous(key);
        struct TSpan {
            int lo = INT_MAX, hi = -1, count = 0;
        };
        std::vector<TSpan> spans(m_board.RowCount() + 1);
        for (TRahmenData *f : members(key)) {
            const int row = m_board.BoardRowOf(f);
            if (!row)
                continue;
            const int p = m_board.posIn(row, f);
            TSpan &s = spans[row];
            s.lo = std::min(s.lo, p);
            s.hi = std::max(s.hi, p);
            ++s.count;
        }
        for (const TSpan &s : spans)
            if (s.count && s.hi - s.lo + 1 != s.count)
                return false;
        return true;
    }

    int freeRight(int gap, std::int64_t key) { return freeRoom(gap, key, 1); }
    int freeLeft(int gap, std::int64_t key) { return freeRoom(gap, key, -1); }

    /// Room of the group to the right (dir 1) or left (-1): to the nearest frame of another
    /// group, less the gap, or to the board's edge; 0 without members.
    int freeRoom(int gap, std::int64_t key, int dir)
    {
        if (m_board.LiteralScans)
            return dir > 0 ? m_board.FreeRightOfMarked(gap, key) : m_board.FreeLeftOfMarked(gap, key);
        const int edge = dir > 0 ? m_board.RightmostX() : m_board.LeftmostX();
        int result = INT_MAX;
        for (TRahmenData *a : members(key)) {
            const int row = m_board.BoardRowOf(a);
            if (!row)
                continue;
            const int i = m_board.posIn(row, a);
            const TFrameList &r = m_board.RowFrames(row);
            const int j = i + dir;
            int room = 0;
            if (j < 0 || j >= int(r.size()))
                room = dir * (edge - a->X);
            else if (r[j]->Group != key)
                room = dir * (r[j]->X - a->X) - gap;
            else
                continue;
            result = std::min(result, std::max(0, room));
        }
        return result == INT_MAX ? 0 : result;
    }

    void shift(int delta, std::int64_t key)
    {
        if (m_board.LiteralScans) {
            m_board.ShiftMarked(delta, key);
            return;
        }
        for (TRahmenData *f : members(key))
            if (m_board.BoardRowOf(f))
                f->X += delta;
    }

    /// Contiguous and with room: moves by min(room, limit) to the right (dir 1) or left (-1);
    /// the distance moved.
    int move(int gap, std::int64_t key, int dir, int limit = INT_MAX)
    {
        if (!contiguous(key))
            return 0;
        const int d = std::min(dir > 0 ? freeRight(gap, key) : freeLeft(gap, key), limit);
        if (d <= 0)
            return 0;
        shift(dir * d, key);
        return d;
    }

    void clear()
    {
        m_split.clear();
        if (m_board.LiteralScans)
            m_board.ClearMarks();
        for (TRahmenData *f : m_touched)
            f->Group = 0;
        m_touched.clear();
        for (TFrameList &m : m_members)
            m.clear();
    }

    TFrameList &members(std::int64_t key)
    {
        if (key >= std::int64_t(m_members.size()))
            m_members.resize(size_t(key) + 1);
        return m_members[size_t(key)];
    }

    /// The group of the key: what start reaches over frames not numbered yet. Its frames are
    /// moved only when they stand together in every row, so with `frames` set (frames that
    /// already carry another number) the walk stops as soon as two of its frames stand on
    /// both sides of one of those: the group is then known to be split (contiguous is false)
    /// and its members are left incomplete.
    void markSplitting(TRahmenData *start, std::int64_t key, const TFrameList &others)
    {
        if (m_board.LiteralScans) {
            markConnected(start, key);
            return;
        }
        TRowPositions cuts;
        for (const TRahmenData *b : others)
            if (const int row = b ? m_board.BoardRowOf(b) : 0)
                cuts.push_back({row, m_board.posIn(row, b)});
        std::sort(cuts.begin(), cuts.end());
        walk(start, key, cuts);
    }

private:
    using TRowPositions = std::vector<std::pair<int, int>>; // (row, position), sorted

    /// Breadth first from start, numbering each frame when it is found; stops when the group
    /// is split at one of the cuts.
    void walk(TRahmenData *start, std::int64_t key, const TRowPositions &cuts)
    {
        TFrameList &found = members(key);
        const auto take = [&](TRahmenData *f) {
            f->Group = key;
            found.push_back(f);
            m_touched.push_back(f);
        };
        const size_t first = found.size();
        if (start->Group == 0)
            take(start);
        for (int row : m_spanRows)
            m_spans[size_t(row)] = {INT_MAX, -1};
        m_spanRows.clear();
        if (m_spans.size() < size_t(m_board.RowCount()) + 1)
            m_spans.resize(size_t(m_board.RowCount()) + 1, {INT_MAX, -1});
        for (size_t next = first; next < found.size(); ++next) {
            TRahmenData *f = found[next];
            if (!cuts.empty() && splitAt(f, cuts)) {
                setSplit(key);
                return;
            }
            for (const TFrameList *list : {&f->Siblings, &f->Partners, &f->Children, &f->Parents})
                for (TRahmenData *n : *list)
                    if (n && n->Group == 0)
                        take(n);
        }
    }

    /// Widens the frame's row span of the group; true when a cut lies inside the span.
    bool splitAt(const TRahmenData *f, const TRowPositions &cuts)
    {
        const int row = m_board.BoardRowOf(f);
        if (!row)
            return false;
        const int pos = m_board.posIn(row, f);
        auto &[lo, hi] = m_spans[size_t(row)];
        if (pos >= lo && pos <= hi)
            return false;
        if (hi < 0)
            m_spanRows.push_back(row);
        lo = std::min(lo, pos);
        hi = std::max(hi, pos);
        const auto cut = std::upper_bound(cuts.begin(), cuts.end(), std::make_pair(row, lo));
        return cut != cuts.end() && cut->first == row && cut->second < hi;
    }

    void setSplit(std::int64_t key)
    {
        if (key >= std::int64_t(m_split.size()))
            m_split.resize(size_t(key) + 1);
        m_split[size_t(key)] = 1;
    }
    bool isSplit(std::int64_t key) const
    {
        return key < std::int64_t(m_split.size()) && m_split[size_t(key)];
    }

    TArray &m_board;
    TFrameList m_touched;
    std::vector<TFrameList> m_members;
    std::vector<char> m_split;                ///< per key: the group is known to be split
    std::vector<std::pair<int, int>> m_spans; ///< per row: outermost positions of the group walked
    std::vector<int> m_spanRows;              ///< the rows whose span is set
};

namespace
{

bool IsMarriedIn(const TRahmenData *f)
{
    return f->Parents.empty() && f->Siblings.empty() && f->Partners.size() == 1 &&
           f->CountChildrenWith(nullptr) == 0;
}

TFrameList JointChildren(const TRahmenData *r, const TRahmenData *l)
{
    TFrameList out;
    for (TRahmenData *c : r->Children)
        if (c && c->HasParent(l))
            out.push_back(c);
    return out;
}

int MinX(const TFrameList &list)
{
    int x = INT_MAX;
    for (const TRahmenData *f : list)
        x = std::min(x, f->X);
    return x;
}

int MaxX(const TFrameList &list)
{
    int x = INT_MIN;
    for (const TRahmenData *f : list)
        x = std::max(x, f->X);
    return x;
}

} // namespace

// ---- passes

void TArray::MoveLonePartners()
{
    for (int row = RowCount(); row >= 1; --row) {
        for (int k = RowLength(row) - 1; k >= 0; --k) {
            TRahmenData *f = GetFrame(row, k);
            if (!f || !f->Parents.empty() || !f->Siblings.empty() || f->Partners.size() != 1)
                continue;
            TRahmenData *p = f->Partners[0];
            // A partner with children of the couple, or one without any child frame (its
            // couple line would otherwise run behind the frames between them).
            const bool lone = f->CountChildrenWith(p) > 0 || f->Children.empty();
            if (!p || !lone || p->Partners.size() > 2 || ParentFrameBetween(f, p))
                continue;
            const int i = k;
            const int j = IndexOfFrame(row, p);
            if (j < 0)
                continue;
            TRow &r = m_rows[row - 1];
            if (i < j && j - i > 1) {
                r.insert(r.begin() + j, f);
                r.erase(r.begin() + i);
                markDirty(row);
            } else if (i > j && i - j > 1) {
                r.erase(r.begin() + i);
                r.insert(r.begin() + j + 1, f);
                markDirty(row);
            }
        }
    }
}

bool TArray::CloseNeighbourGaps(int gap)
{
    const int t = gap / 10;
    bool moved = false;
    TGroupMarks marks(*this);
    for (int row = RowCount(); row >= 1; --row) {
        for (int k = 1; k < RowLength(row); ++k) {
            TRahmenData *r = GetFrame(row, k);
            TRahmenData *l = GetFrame(row, k - 1);
            if (std::abs(r->X - l->X) <= gap + 1)
                continue;
            if (!r->HasPartner(l) && !l->HasPartner(r)) {
                if (r->Partners.size() == 1 && r->Parents.empty() && r->Children.empty() &&
                    r->Partners[0]->X < r->X) {
                    r->X = l->X + gap;
                    moved = true;
                } else if (l->Partners.size() == 1 && l->Parents.empty() && l->Children.empty() &&
                           l->Partners[0]->X > l->X) {
                    l->X = r->X - gap;
                    moved = true;
                }
                continue;
            }
            const TFrameList joint = JointChildren(r, l);
            const int n = int(joint.size());
            const int tt = n > 1 ? t : 0;
            const bool rIn = IsMarriedIn(r);
            const bool lIn = IsMarriedIn(l);
            if (r->CountChildrenWith(l) == 0) {
                if (rIn) {
                    r->X = l->X + gap;
                    moved = true;
                } else if (lIn) {
                    l->X = r->X - gap;
                    moved = true;
                } else {
                    marks.markBeyond(r, {l});
                    const int d = l->CountMarkedParents() == 0 ? marks.move(gap, 1, -1) : 0;
                    marks.clear();
                    if (d == 0) {
                        marks.markBeyond(l, {r});
                        if (r->CountMarkedParents() == 0)
                            marks.move(gap, 1, 1);
                        marks.clear();
                    }
                }
                continue;
            }
            if (n == 0)
                continue;
            TRahmenData *jlast = joint.back();
            bool stepMoved = false;
            if (rIn && lIn) {
                l->X = (r->X + l->X - gap) / 2;
                r->X = l->X + gap;
                moved = stepMoved = true;
            } else if (rIn) {
                int target = std::max(MinX(joint) + tt - gap / 2, l->X) + gap;
                if (target > l->X + gap) {
                    marks.markBeyond(jlast, {r, l});
                    const int d = marks.move(gap, 1, -1, jlast->X - l->X - (n == 1 ? gap / 2 : gap) - t);
                    marks.clear();
                    if (d > 0) {
                        stepMoved = true;
                        target = std::max(l->X + gap, jlast->X + t);
                    }
                }
                if (target < r->X) {
                    r->X = target;
                    moved = stepMoved = true;
                }
            } else if (lIn) {
                int target = std::min(MaxX(joint) - t - tt + gap / 4, r->X) - gap;
                if (target < r->X - gap) {
                    marks.markBeyond(jlast, {r, l});
                    const int d = marks.move(gap, 1, 1, r->X - gap - target);
                    marks.clear();
                    if (d > 0) {
                        stepMoved = true;
                        target = std::min(r->X - gap - t, target + d);
                    }
                }
                if (target > l->X) {
                    l->X = target;
                    moved = stepMoved = true;
                }
            }
            if (stepMoved)
                continue;
            // a) L's side right, toward the children's right end.
            TFrameList lBarrier = joint;
            lBarrier.push_back(r);
            marks.markBeyond(l, lBarrier);
            if (r->CountMarkedParents() == 0 &&
                marks.move(gap, 1, 1, std::max(0, MaxX(joint) - t - tt - l->X)) > 0)
                moved = true;
            marks.clear();
            // b) R's side left, toward L's children with R.
            const TFrameList lKids = JointChildren(l, r);
            if (!lKids.empty()) {
                TFrameList rBarrier = lKids;
                rBarrier.push_back(l);
                marks.markBeyond(r, rBarrier);
                const int m2 = MinX(lKids) + t + (lKids.size() > 1 ? t : 0);
                if (l->CountMarkedParents() == 0 && marks.move(gap, 1, -1, std::max(0, r->X - m2)) > 0)
                    moved = true;
                marks.clear();
            }
            // c) R's side left once more when the children still reach beyond L.
            const int m3 = MaxX(joint) - t - tt;
            if (m3 > l->X) {
                marks.markBeyond(r, {l});
                if (marks.move(gap, 1, -1, m3 - l->X) > 0)
                    moved = true;
                marks.clear();
            }
        }
    }
    return moved;
}

bool TArray::CenterCouplesOverChildren(int gap)
{
    bool moved = false;
    TGroupMarks marks(*this);
    for (int row = RowCount(); row >= 1; --row) {
        for (int k = 0; k < RowLength(row) - 1; ++k) {
            TRahmenData *f = GetFrame(row, k);
            if (f->Partners.empty() || f->Partners.size() > 2)
                continue;
            TRahmenData *p = nullptr;
            for (size_t j = 0; j < f->Partners.size() && !p; ++j) {
                TRahmenData *q = f->Partners[j];
                const int pos = IndexOfFrame(row, q);
                if (q && pos >= k && (q->Partners.size() <= 2 || pos == k + 1))
                    p = q;
            }
            if (!p || CoupleLineFrame(p, f) || !p->HasPartner(f))
                continue;
            const TFrameList kids = JointChildren(f, p);
            if (kids.empty())
                continue;
            const int b = HasPartnerBetween(f, p) ? f->X : int((f->X + p->X) * 0.5 + 0.5);
            long long sum = 0;
            for (const TRahmenData *c : kids)
                sum += c->X;
            const int n = int(kids.size());
            const int c = n == 1 ? int(sum) : int(double(sum) / n + 0.5);
            if (c == b)
                continue;
            marks.markBeyond(kids.back(), {f, p});
            int d = 0;
            if (f->CountMarkedParents() == 0 && p->CountMarkedParents() == 0)
                d = c < b ? marks.move(gap, 1, 1, b - c) : marks.move(gap, 1, -1, c - b);
            marks.clear();
            if (d == 0) {
                marks.markBeyond(f, kids);
                d = c > b ? marks.move(gap, 1, 1, c - b) : marks.move(gap, 1, -1, b - c);
                marks.clear();
            }
            if (d > 0)
                moved = true;
        }
    }
    return moved;
}

namespace
{

// S and its unnumbered siblings get 2, then the group of D's first parent 3, so that the
// parents can go along with a sibling move without taking S's side with them.
void MarkParentsApart(TGroupMarks &marks, TRahmenData *d, TRahmenData *s)
{
    for (TRahmenData *x : s->Siblings)
        if (x && x->Group == 0)
            marks.mark(x, 2);
    if (s->Group == 0)
        marks.mark(s, 2);
    TFrameList numbered = marks.members(1);
    numbered.insert(numbered.end(), marks.members(2).begin(), marks.members(2).end());
    marks.markSplitting(d->Parents[0], 3, numbered);
}

TFrameList SiblingsBeside(const TRahmenData *f, bool left)
{
    TFrameList out;
    for (TRahmenData *s : f->Siblings)
        if (s && (left ? s->X < f->X : s->X > f->X))
            out.push_back(s);
    return out;
}

// The sibling of d with the greatest X below d's.
TRahmenData *NearestLeftSibling(const TRahmenData *d)
{
    TRahmenData *best = nullptr;
    for (TRahmenData *s : d->Siblings)
        if (s && s->X < d->X && (!best || s->X > best->X))
            best = s;
    return best;
}

} // namespace

void TArray::CloseSiblingGaps(int gap)
{
    ClearShiftFlags();
    const int t = gap / 10;
    const int tenth = int(gap * 0.1);
    TGroupMarks marks(*this);
    for (int row = RowCount(); row >= 1; --row) {
        for (int pass = 0; pass < 9; ++pass) {
            bool moved = false;
            for (int k = 1; k < RowLength(row); ++k) {
                TRahmenData *d = GetFrame(row, k);
                TRahmenData *s = NearestLeftSibling(d);
                if (!s)
                    continue;
                const int sPos = IndexOfFrame(row, s);
                if (double(gap + 1) * (k - sPos) >= d->X - s->X)
                    continue;
                // 1. D's side left.
                {
                    int e = d->Parents.empty() ? 0 : MinX(d->Parents) + (d->Parents.size() >= 2 ? t : 0);
                    const TFrameList left = SiblingsBeside(d, true);
                    const int g = std::max(d->X, left.empty() ? INT_MIN : MaxX(left)) -
                                  (d->Siblings.size() >= 2 ? t : 0);
                    if (d->Parents.empty() || g > e) {
                        TFrameList barrier = d->Parents;
                        barrier.insert(barrier.end(), left.begin(), left.end());
                        marks.markBeyond(d, barrier);
                        if (marks.contiguous(1)) {
                            int l = marks.freeLeft(gap, 1);
                            if (l > 0 && !d->Parents.empty() && g - e < l) {
                                MarkParentsApart(marks, d, s);
                                e -= marks.move(gap, 3, -1, l - (g - e));
                                l = std::min(l, g - e - tenth);
                            }
                            if (l > 0) {
                                marks.shift(-l, 1);
                                d->Shifted = true;
                                moved = true;
                            }
                        }
                        marks.clear();
                    }
                }
                // 2. S's side right.
                if (!s->Shifted) {
                    const int h =
                        s->Parents.empty() ? 0 : MaxX(s->Parents) - (s->Parents.size() >= 2 ? t : 0);
                    const TFrameList right = SiblingsBeside(s, false);
                    int m = std::min(s->X, s->Siblings.empty() ? INT_MAX : MinX(s->Siblings)) +
                            (s->Siblings.size() >= 2 ? t : 0);
                    if (s->Parents.empty() || m < h) {
                        TFrameList barrier = s->Parents;
                        barrier.insert(barrier.end(), right.begin(), right.end());
                        marks.markBeyond(s, barrier);
                        if (marks.contiguous(1)) {
                            int w = marks.freeRight(gap, 1);
                            if (w > 0 && !d->Parents.empty() && h - m < w) {
                                MarkParentsApart(marks, d, s);
                                m -= marks.move(gap, 3, 1, w - (h - m));
                                w = std::min(w, h - m - tenth);
                            }
                            if (w > 0) {
                                marks.shift(w, 1);
                                d->Shifted = true;
                                moved = true;
                            }
                        }
                        marks.clear();
                    }
                }
                // 3. S's side right without its parents.
                if (!s->Shifted) {
                    const int e2 =
                        s->Parents.empty() ? 0 : MinX(s->Parents) + (s->Parents.size() >= 2 ? t : 0);
                    const int o = std::max(s->X, s->Siblings.empty() ? INT_MIN : MaxX(s->Siblings)) - t;
                    if (s->Parents.empty() || o > e2) {
                        marks.markBeyond(s, SiblingsBeside(s, false));
                        const int limit = s->Parents.empty() ? INT_MAX : o - e2;
                        if (marks.move(gap, 1, 1, limit) > 0) {
                            d->Shifted = true;
                            moved = true;
                        }
                        marks.clear();
                    }
                }
            }
            if (!moved)
                break;
        }
    }
}

namespace
{
int SweepRoundLimit(const TArray &board)
{
    return 4 * board.FrameCount() + 16;
}

// Numbers every connected group 1, 2, 3 ... (rows from the first, each from its end).
int NumberComponents(TArray &board, TGroupMarks &marks)
{
    int key = 0;
    for (int row = 1; row <= board.RowCount(); ++row) {
        const TFrameList &r = board.RowFrames(row);
        for (int i = int(r.size()) - 1; i >= 0; --i)
            if (r[i]->Group == 0)
                marks.markConnected(r[i], ++key);
    }
    return key;
}

// Ends: a round that moves a group raises (dir 1) or lowers (-1) the sum of all X by at least
// one, and no group passes the outermost frames of the board, so the sum is bounded. The
// round limit is a guard, far above what a board needs.
void SweepComponents(TGroupMarks &marks, int groups, int gap, int dir, int roundLimit)
{
    for (bool moved = true; moved && roundLimit-- > 0;) {
        moved = false;
        for (int key = 1; key <= groups; ++key)
            if (marks.move(gap, key, dir) > 0)
                moved = true;
    }
}
} // namespace

void TArray::SpreadComponents(int gap)
{
    TGroupMarks marks(*this);
    SweepComponents(marks, NumberComponents(*this, marks), gap, 1, SweepRoundLimit(*this));
    marks.clear();
}

void TArray::PackComponents(int gap)
{
    TGroupMarks marks(*this);
    const int groups = NumberComponents(*this, marks);
    SweepComponents(marks, groups, gap, 1, SweepRoundLimit(*this));
    SweepComponents(marks, groups, gap, -1, SweepRoundLimit(*this));
    marks.clear();
    // Join the groups one by one from the right; the growing block slides left each time.
    std::vector<int> tail(RowCount() + 1);
    for (int row = 1; row <= RowCount(); ++row)
        tail[row] = RowLength(row) - 1;
    for (;;) {
        TRahmenData *best = nullptr;
        for (int row = 1; row <= RowCount(); ++row) {
            const TFrameList &r = RowFrames(row);
            while (tail[row] >= 0 && r[tail[row]]->Group != 0)
                --tail[row];
            if (tail[row] >= 0 && (!best || r[tail[row]]->X > best->X))
                best = r[tail[row]];
        }
        if (!best)
            break;
        marks.markConnected(best, 1);
        marks.move(gap, 1, -1);
    }
    marks.clear();
}

void TArray::CloseWideGaps(int gap)
{
    const int t = gap / 10;
    TGroupMarks marks(*this);
    std::vector<int> xs;
    // Ends: each round moves every frame from the widest gap on to the left, lowering the sum of
    // all X, and none passes the leftmost frame; each round closes the topmost gap or stops,
    // so there are fewer rounds than frames (the limit is a guard).
    for (int round = FrameCount(); round >= 0; --round) {
        xs.clear();
        for (const TRow &r : m_rows)
            for (const TRahmenData *f : r)
                xs.push_back(f->X);
        std::sort(xs.begin(), xs.end());
        int upper = 0;
        bool found = false;
        for (int i = int(xs.size()) - 1; i > 0 && !found; --i)
            if (xs[i] - xs[i - 1] > gap) {
                upper = xs[i];
                found = true;
            }
        if (!found)
            return;
        for (const TRow &r : m_rows)
            for (TRahmenData *f : r)
                if (f->X >= upper)
                    marks.mark(f, 1);
        bool limited = false;
        int limit = 0;
        auto lower = [&](int v) {
            limit = limited ? std::min(limit, v) : v;
            limited = true;
        };
        for (const TRahmenData *a : marks.members(1)) {
            for (size_t j = 0; j < std::min<size_t>(2, a->Parents.size()); ++j)
                if (const TRahmenData *p = a->Parents[j]; p && p->Group == 0)
                    lower(a->X - t - p->X);
            int cmin = INT_MAX;
            for (const TRahmenData *c : a->Children)
                if (c && c->Group == 0)
                    cmin = std::min(cmin, c->X);
            if (cmin != INT_MAX)
                lower(a->Children.size() == 1 ? a->X - cmin : a->X - (cmin + t));
        }
        int d = marks.freeLeft(gap, 1);
        if (limited)
            d = std::min(d, limit);
        if (d <= 0) {
            marks.clear();
            return;
        }
        marks.shift(-d, 1);
        marks.clear();
    }
}
