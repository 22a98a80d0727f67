// The board's rows, frames of the chart run, person lookups and neighbour queries.
#include "charts/ChartBoard.h"

#include <algorithm>

#include "model/Person.h"

namespace
{
// Lets RowFrames return a reference even for a row that does not exist.
const TFrameList EmptyRow;
}

// Frames that stand in a row but were not made by NewFrame are not deleted here.
TArray::~TArray()
{
    // The whole run ends: links among the board's own frames need no tidying, only the
    // reverse links held by frames made elsewhere.
    for (TRahmenData *f : m_owned) {
        for (TFrameList *list : {&f->Parents, &f->Children, &f->Partners, &f->Siblings}) {
            for (TRahmenData *n : *list) {
                if (!n || m_owned.count(n))
                    continue;
                // The back link can be of another kind than the link itself, a parent's Children
                // entry for instance, so all four lists of the neighbour are searched.
                for (TFrameList *back : {&n->Parents, &n->Children, &n->Partners, &n->Siblings})
                    back->erase(std::remove(back->begin(), back->end(), f), back->end());
            }
            list->clear();
        }
    }
    // Deleting waits for a second pass, so the pass above works while the board's frames are all
    // alive.
    for (TRahmenData *f : m_owned)
        delete f;
}

// The board owns the new frame, but the frame stands in no row until AddFrame or InsertFrame
// places it.
TRahmenData *TArray::NewFrame(TPerson *person)
{
    auto *f = new TRahmenData(person);
    m_owned.insert(f);
    return f;
}

void TArray::DeleteFrame(TRahmenData *frame)
{
    if (!frame)
        return;
    // A frame that is in no row gives 0 here and skips this step.
    if (const int row = BoardRowOf(frame); row > 0)
        dropFromRow(row, posIn(row, frame));
    // The frame must leave the owned set, or the destructor would delete it a second time.
    m_owned.erase(frame);
    delete frame;
}

// ---- rows

TArray::TRow *TArray::rowAt(int row)
{
    // Rows count from 1 while the vector counts from 0, so row 1 is m_rows[0]. Any number outside
    // the board gives null.
    return row >= 1 && row <= RowCount() ? &m_rows[row - 1] : nullptr;
}

const TArray::TRow *TArray::rowAt(int row) const
{
    return row >= 1 && row <= RowCount() ? &m_rows[row - 1] : nullptr;
}

const TFrameList &TArray::RowFrames(int row) const
{
    const TRow *r = rowAt(row);
    return r ? *r : EmptyRow;
}

// The board only grows here, and m_dirty keeps one flag for each row. Growing can move the rows in
// memory, so callers take their row reference after this call.
void TArray::ensureRows(int rows)
{
    if (rows > RowCount()) {
        m_rows.resize(rows);
        m_dirty.resize(rows, 0);
    }
}

// Brings the places noted in the frames up to date. This is put off until a position is asked for,
// so many inserts in a row cost one pass instead of one each.
void TArray::renumber(int row) const
{
    const TRow &r = m_rows[row - 1];
    for (int i = 0; i < int(r.size()); ++i) {
        r[i]->m_boardRow = row;
        r[i]->m_boardPos = i;
    }
    m_dirty[row - 1] = 0;
}

// Gives -1 for a null frame, a missing row or a frame that is not in the row; many callers below
// rely on this instead of testing first.
int TArray::posIn(int row, const TRahmenData *frame) const
{
    const TRow *r = rowAt(row);
    if (!r || !frame)
        return -1;
    // This mode searches the row itself and ignores the places noted in the frames.
    if (LiteralScans) {
        const auto it = std::find(r->begin(), r->end(), frame);
        return it == r->end() ? -1 : int(it - r->begin());
    }
    // The noted place is a single one, so this mode knows a frame in one row at most.
    if (frame->m_boardRow != row)
        return -1;
    if (m_dirty[row - 1])
        renumber(row);
    return frame->m_boardPos;
}

// The index must be valid; it is not checked here.
void TArray::dropFromRow(int row, int index)
{
    TRow &r = m_rows[row - 1];
    r[index]->m_boardRow = 0;
    r.erase(r.begin() + index);
    // Dropping the last frame moves no other, so the noted places stay right. Dropping index 1 of
    // 5 shifts the three frames behind it, and the row has to be renumbered.
    if (index < int(r.size()))
        markDirty(row);
}

// Appending shifts no other frame, so the row needs no dirty mark. Rows count from 1, and missing
// ones are made. Only the noted place is set; the frame's Row field stays as it was.
int TArray::AddFrame(int row, TRahmenData *frame)
{
    ensureRows(row);
    TRow &r = m_rows.at(row - 1);
    r.push_back(frame);
    frame->m_boardRow = row;
    frame->m_boardPos = int(r.size()) - 1;
    return int(r.size()) - 1;
}

// A row below 1 becomes row 1. A negative index, or one at or past the end, appends the frame.
void TArray::InsertFrame(int row, int index, TRahmenData *frame)
{
    row = std::max(row, 1);
    ensureRows(row);
    TRow &r = m_rows[row - 1];
    if (index < 0 || index >= int(r.size())) {
        AddFrame(row, frame);
        return;
    }
    r.insert(r.begin() + index, frame);
    frame->m_boardRow = row;
    // The frames behind the new one have moved up, and the new frame has no noted position yet.
    markDirty(row);
}

// The target index counts in the row without the frame: moving A from 0 to 2 in A B C D first
// leaves B C D, then gives B C A D. A negative target puts the frame at the end.
void TArray::MoveFrame(int row, int from, int to)
{
    TRahmenData *f = GetFrame(row, from);
    if (!f || from == to)
        return;
    RemoveFrameAt(row, from);
    InsertFrame(row, to, f);
}

// Takes the frame out of its row without deleting it; a frame made by NewFrame stays owned by the
// board.
void TArray::RemoveFrame(int row, int index, bool unlink)
{
    TRahmenData *f = GetFrame(row, index);
    if (!f)
        return;
    if (unlink) {
        // Only frames standing in rows are visited, and each of their lists loses one entry for
        // the frame. The lists of the removed frame itself are not emptied.
        forEachFrameBackwards([f](TRahmenData *n) {
            for (TFrameList *list : {&n->Parents, &n->Children, &n->Partners, &n->Siblings}) {
                const auto it = std::find(list->begin(), list->end(), f);
                if (it != list->end())
                    list->erase(it);
            }
        });
    }
    dropFromRow(row, index);
}

// Visits the last row first and each row from right to left. The callback must not add or remove
// frames, since the loop holds on to the row while it runs.
template <class F> void TArray::forEachFrameBackwards(F f) const
{
    for (int r = RowCount(); r >= 1; --r) {
        const TRow &row = m_rows[r - 1];
        for (int i = int(row.size()) - 1; i >= 0; --i)
            f(row[i]);
    }
}

int TArray::RowLength(int row) const
{
    const TRow *r = rowAt(row);
    return r ? int(r->size()) : 0;
}

int TArray::MaxRowLength() const
{
    size_t m = 0;
    for (const TRow &r : m_rows)
        m = std::max(m, r.size());
    return int(m);
}

int TArray::FrameCount() const
{
    size_t n = 0;
    for (const TRow &r : m_rows)
        n += r.size();
    return int(n);
}

TRahmenData *TArray::GetFrame(int row, int index) const
{
    const TRow *r = rowAt(row);
    return r && index >= 0 && index < int(r->size()) ? (*r)[index] : nullptr;
}

TPerson *TArray::GetPerson(int row, int index) const
{
    const TRahmenData *f = GetFrame(row, index);
    return f ? f->Person : nullptr;
}

int TArray::IndexOfFrame(int row, const TRahmenData *frame) const
{
    return posIn(row, frame);
}

// Searches from the left, so a person shown twice in the row gives the left frame; FindFrameInRow
// gives the right one.
int TArray::IndexOfPerson(int row, const TPerson *person) const
{
    const TRow &r = RowFrames(row);
    for (int i = 0; i < int(r.size()); ++i)
        if (r[i]->Person == person)
            return i;
    return -1;
}

// Gives 0 for a frame in no row. Normally the noted row is enough, provided it lies within the
// board; the literal mode searches the rows from 1 upwards.
int TArray::BoardRowOf(const TRahmenData *frame) const
{
    if (!frame)
        return 0;
    if (!LiteralScans)
        return frame->m_boardRow >= 1 && frame->m_boardRow <= RowCount() ? frame->m_boardRow : 0;
    for (int r = 1; r <= RowCount(); ++r)
        if (posIn(r, frame) >= 0)
            return r;
    return 0;
}

int TArray::PositionOf(const TRahmenData *frame) const
{
    const int row = BoardRowOf(frame);
    return row ? posIn(row, frame) : -1;
}

bool TArray::ContainsFrame(const TRahmenData *frame) const
{
    return BoardRowOf(frame) != 0;
}

// ---- persons

TRahmenData *TArray::FindFrame(const TPerson *person) const
{
    // Of several frames of one person, the one in the row with the highest number is found, and in
    // that row the rightmost. A null person matches a frame without a person.
    for (int r = RowCount(); r >= 1; --r)
        if (TRahmenData *f = FindFrameInRow(r, person))
            return f;
    return nullptr;
}

TRahmenData *TArray::FindFrameInRow(int row, const TPerson *person) const
{
    const TRow &r = RowFrames(row);
    for (int i = int(r.size()) - 1; i >= 0; --i)
        if (r[i]->Person == person)
            return r[i];
    return nullptr;
}

// Looks for another frame with the same Person. The frame given is skipped by its address and need
// not stand on the board itself.
TRahmenData *TArray::FindDuplicate(const TRahmenData *frame) const
{
    if (!frame)
        return nullptr;
    for (int r = RowCount(); r >= 1; --r) {
        const TRow &row = m_rows[r - 1];
        for (int i = int(row.size()) - 1; i >= 0; --i)
            if (row[i] != frame && row[i]->Person == frame->Person)
                return row[i];
    }
    return nullptr;
}

int IndexOfPersonFrame(const TFrameList *list, const TPerson *person)
{
    if (!list)
        return -1;
    // Entries of the list may be null and are passed over.
    for (int i = 0; i < int(list->size()); ++i)
        if ((*list)[i] && (*list)[i]->Person == person)
            return i;
    return -1;
}

namespace
{
// Some frame of the person has exactly `wanted` entries in the list chosen.
template <class List>
bool SomeFrameWithCount(const TArray &board, const TPerson *person, int wanted, List list)
{
    // With nothing to show the answer is false, so a person without recorded parents does not
    // count as having all parents shown. A single frame must hold the full count: frames with 1
    // and 2 entries do not add up to 3.
    if (!person || wanted <= 0)
        return false;
    for (int r = board.RowCount(); r >= 1; --r)
        for (const TRahmenData *f : board.RowFrames(r))
            if (f->Person == person && int(list(f).size()) == wanted)
                return true;
    return false;
}
} // namespace

bool TArray::AllSiblingsShown(const TPerson *person) const
{
    // A null person counts as 0 wanted links and so gives false.
    return SomeFrameWithCount(*this, person, person ? person->CountFullSiblingLinks() : 0,
                              [](const TRahmenData *f) -> const TFrameList & { return f->Siblings; });
}

bool TArray::AllParentsShown(const TPerson *person) const
{
    return SomeFrameWithCount(*this, person, person ? person->CountParents() : 0,
                              [](const TRahmenData *f) -> const TFrameList & { return f->Parents; });
}

// ---- neighbour queries

int TArray::LeftmostPartnerIndex(int row, int index) const
{
    // Partners with parent frames of their own do not count. For a frame at 4 with a partner at 1
    // that has parents and one at 2 that has none, the result is 2. Without a frame at the index,
    // the index comes back unchanged.
    const TRahmenData *f = GetFrame(row, index);
    if (!f)
        return index;
    int result = index;
    for (const TRahmenData *p : f->Partners)
        if (p && p->Parents.empty())
            if (const int i = IndexOfFrame(row, p); i >= 0)
                result = std::min(result, i);
    return result;
}

// Here partners with parents count too. The search uses the frame's Row field, not its noted board
// row, so Row must be up to date. Partners outside that row give -1 and drop out of the maximum.
int TArray::RightmostPartnerIndex(const TRahmenData *frame) const
{
    int result = IndexOfFrame(frame->Row, frame);
    for (const TRahmenData *p : frame->Partners)
        result = std::max(result, IndexOfFrame(frame->Row, p));
    return result;
}

// The result is an index in the children's row, not in the given one. The first frame right of the
// index with a usable child decides, even if a later frame has a child further left.
int TArray::FirstChildIndexAfter(int row, int index) const
{
    const int n = RowLength(row);
    for (int i = std::max(index + 1, 0); i < n; ++i) {
        const TRahmenData *f = GetFrame(row, i);
        int best = -1;
        for (const TRahmenData *c : f->Children) {
            // Under a frame with more than two partners, children with two or more parent frames
            // are passed over; those with fewer still count.
            if (!c || !(c->Parents.size() < 2 || f->Partners.size() <= 2))
                continue;
            // The row before is tried first and the one after it second, so this works whichever
            // side the children stand on.
            int p = IndexOfFrame(row - 1, c);
            if (p < 0)
                p = IndexOfFrame(row + 1, c);
            if (p >= 0)
                best = best < 0 ? p : std::min(best, p);
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

// Goes leftwards from the index and takes the rightmost child of the first frame that has one.
// Unlike the search to the right, it leaves out no children because of their parents or partners.
int TArray::LastChildIndexBefore(int row, int index) const
{
    for (int i = std::min(index - 1, RowLength(row) - 1); i >= 0; --i) {
        const TRahmenData *f = GetFrame(row, i);
        int best = -1;
        for (const TRahmenData *c : f->Children) {
            if (!c)
                continue;
            int p = IndexOfFrame(row - 1, c);
            if (p < 0)
                p = IndexOfFrame(row + 1, c);
            best = std::max(best, p);
        }
        if (best >= 0)
            return best;
    }
    return -1;
}

namespace
{
// A child of frame whose line belongs to frame (not to the child's other parent).
bool IsOwnLineChild(const TRahmenData *frame, const TRahmenData *child)
{
    // A child without a second parent frame belongs to this frame. Otherwise the couple's line
    // must not be drawn from the other parent.
    TRahmenData *other = OtherParentFrame(child, frame);
    return !other || other != CoupleLineFrame(other, const_cast<TRahmenData *>(frame));
}
} // namespace

// Children are looked for in row + 1 only, and just those whose line belongs to the frame.
int TArray::FirstOwnChildIndexAfter(int row, int index) const
{
    const int n = RowLength(row);
    for (int i = std::max(index + 1, 0); i < n; ++i) {
        const TRahmenData *f = GetFrame(row, i);
        int best = -1;
        const TRahmenData *bestChild = nullptr;
        for (const TRahmenData *c : f->Children) {
            if (!c || !IsOwnLineChild(f, c))
                continue;
            const int p = IndexOfFrame(row + 1, c);
            if (p >= 0 && (best < 0 || p < best)) {
                best = p;
                bestChild = c;
            }
        }
        if (best < 0)
            continue;
        // The child's partners to its left belong to its group if they have no parents on the
        // chart. With the child at 3, such a partner at 2 and a stranger at 1, the result is 2.
        while (best > 0) {
            const TRahmenData *g = GetFrame(row + 1, best - 1);
            if (!bestChild->HasPartner(g) || !g->Parents.empty())
                break;
            --best;
        }
        return best;
    }
    return -1;
}

// Mirrors the search to the right: nearest frame left of the index, its rightmost own child, then
// on over that child's partners without parents.
int TArray::LastOwnChildIndexBefore(int row, int index) const
{
    for (int i = std::min(index - 1, RowLength(row) - 1); i >= 0; --i) {
        const TRahmenData *f = GetFrame(row, i);
        int best = -1;
        const TRahmenData *bestChild = nullptr;
        for (const TRahmenData *c : f->Children) {
            if (!c || !IsOwnLineChild(f, c))
                continue;
            const int p = IndexOfFrame(row + 1, c);
            // A child outside the row gives -1, which is never above best, so it needs no test of
            // its own.
            if (p > best) {
                best = p;
                bestChild = c;
            }
        }
        if (best < 0)
            continue;
        while (best + 1 < RowLength(row + 1)) {
            const TRahmenData *g = GetFrame(row + 1, best + 1);
            if (!bestChild->HasPartner(g) || !g->Parents.empty())
                break;
            ++best;
        }
        return best;
    }
    return -1;
}

// Each child is looked up in the row its Row field names, so indexes from different rows may be
// compared.
int TArray::LastChildIndex(const TRahmenData *frame) const
{
    int best = -1;
    for (const TRahmenData *c : frame->Children)
        if (c)
            best = std::max(best, IndexOfFrame(c->Row, c));
    return best;
}

// Children with two or more parent frames are left out. The result is -1 when no other child is
// found in its row.
int TArray::FirstSingleParentChildIndex(const TRahmenData *frame) const
{
    int best = -1;
    for (const TRahmenData *c : frame->Children) {
        if (!c || c->Parents.size() >= 2)
            continue;
        const int p = IndexOfFrame(c->Row, c);
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    }
    return best;
}

int TArray::LastChildIndexOf(int row, int index) const
{
    const TRahmenData *f = GetFrame(row, index);
    if (!f)
        return -1;
    int best = -1;
    for (const TRahmenData *c : f->Children)
        best = std::max(best, IndexOfFrame(row + 1, c));
    return best;
}

// The row given is the one searched for parents, not the row of the frame.
int TArray::FirstParentIndex(int row, const TRahmenData *frame) const
{
    if (!frame || !rowAt(row))
        return -1;
    int best = -1;
    for (const TRahmenData *p : frame->Parents) {
        const int i = IndexOfFrame(row, p);
        if (i >= 0 && (best < 0 || i < best))
            best = i;
    }
    return best;
}

int TArray::LastParentIndex(int row, const TRahmenData *frame) const
{
    if (!frame || !rowAt(row))
        return -1;
    int best = -1;
    for (const TRahmenData *p : frame->Parents)
        best = std::max(best, IndexOfFrame(row, p));
    return best;
}

// Here the parents are looked for in row + 1, for the frames from the index to the end of the row.
// If those frames have parents at 5 and 3, the result is 3.
int TArray::FirstParentIndexFrom(int row, int index) const
{
    int best = -1;
    for (int i = std::max(index, 0); i < RowLength(row); ++i) {
        const int p = FirstParentIndex(row + 1, GetFrame(row, i));
        if (p >= 0 && (best < 0 || p < best))
            best = p;
    }
    // Without any parent the result is one past the end of the parents' row, so it sets no limit
    // to the right. LastParentIndexUpTo gives -1 for the same reason on the left.
    return best < 0 ? RowLength(row + 1) : best;
}

int TArray::LastParentIndexUpTo(int row, int index) const
{
    int best = -1;
    for (int i = std::min(index, RowLength(row) - 1); i >= 0; --i)
        best = std::max(best, LastParentIndex(row + 1, GetFrame(row, i)));
    return best;
}

// Goes by the persons' own father and mother, so it finds parents whose frames are not linked to
// the child.
int TArray::LastParentPersonIndex(int row, const TPerson *person) const
{
    if (!person)
        return -1;
    const TPerson *father = person->GetFather();
    const TPerson *mother = person->GetMother();
    return std::max(father ? IndexOfPerson(row, father) : -1, mother ? IndexOfPerson(row, mother) : -1);
}

bool TArray::IsChildOfFatherFrame(int row, const TPerson *person) const
{
    if (!person)
        return false;
    // It is not enough that the father stands in the row: his frame must also be linked to the
    // child. If he has several frames there, only the rightmost is tested.
    const TPerson *father = person->GetFather();
    const TRahmenData *f = father ? FindFrameInRow(row, father) : nullptr;
    return f && f->HasChildPerson(person);
}

bool TArray::IsChildOfMotherFrame(int row, const TPerson *person) const
{
    if (!person)
        return false;
    const TPerson *mother = person->GetMother();
    const TRahmenData *f = mother ? FindFrameInRow(row, mother) : nullptr;
    return f && f->HasChildPerson(person);
}

bool TArray::IsChildOfParentFrame(int row, const TPerson *person) const
{
    return IsChildOfFatherFrame(row, person) || IsChildOfMotherFrame(row, person);
}

bool TArray::AreSiblingsInRow(int row, const TPerson *person, const TPerson *other) const
{
    if (!person || !other)
        return false;
    // Only the first person has to stand in the row; the other may be a sibling frame placed
    // elsewhere.
    const TRahmenData *f = FindFrameInRow(row, person);
    return f && f->HasSiblingPerson(other);
}

// ---- board-wide operations

void TArray::CountPersonFrames()
{
    // All counts are set to zero before any is raised, because frames of one person share its
    // Mark; doing both in one pass would lose earlier counts. Afterwards a person with two frames
    // has 2.
    forEachFrameBackwards([](TRahmenData *f) {
        if (f->Person)
            f->Person->Mark = 0;
    });
    for (int r = 1; r <= RowCount(); ++r)
        for (TRahmenData *f : m_rows[r - 1]) {
            if (f->Person)
                ++f->Person->Mark;
            // Also brings the Row field in line with the real row, on which RightmostPartnerIndex
            // and LastChildIndex depend.
            f->Row = r;
        }
}

// Clears the Group of the frames; the Mark of the persons is left alone.
void TArray::ClearMarks()
{
    forEachFrameBackwards([](TRahmenData *f) { f->Group = 0; });
}

// Moves the frames whose Group equals the key; after ClearMarks a key of 0 moves the whole board.
// The result is the number of rows, not of frames moved.
int TArray::ShiftMarked(int delta, std::int64_t key)
{
    forEachFrameBackwards([=](TRahmenData *f) {
        if (f->Group == key)
            f->X += delta;
    });
    return RowCount();
}

void TArray::ClearShiftFlags()
{
    forEachFrameBackwards([](TRahmenData *f) { f->Shifted = f->Shifted2 = false; });
}

void TArray::ReverseRows()
{
    std::reverse(m_rows.begin(), m_rows.end());
    const int n = RowCount();
    for (int r = 1; r <= n; ++r) {
        for (TRahmenData *f : m_rows[r - 1]) {
            // Row is mirrored from its own value, so with 5 rows a 2 becomes 4. It must have been
            // right before the call.
            f->Row = n - f->Row + 1;
            f->m_boardRow = r;
        }
        // The flags are not reversed along with the rows. Marking each row keeps one with outdated
        // positions from landing on a clear flag.
        m_dirty[r - 1] = 1;
    }
}

void TArray::LinkAllSiblings()
{
    forEachFrameBackwards([](TRahmenData *f) {
        // Frames that already have siblings are left as they are. Only the first parent is asked,
        // and with a single child there is nobody to link.
        if (f->Siblings.empty() && !f->Parents.empty() && f->Parents[0] && f->Parents[0]->Children.size() > 1)
            f->LinkSiblings();
    });
}

void TArray::RemoveIsolatedFrames()
{
    // A board holding just one frame keeps it, although that frame has no links.
    if (RowCount() == 0 || (RowCount() == 1 && RowLength(1) < 2))
        return;
    for (int r = RowCount(); r >= 1; --r) {
        // Going from right to left keeps the indexes still to come valid when a frame is dropped.
        // Rows that become empty stay on the board.
        for (int i = RowLength(r) - 1; i >= 0; --i) {
            TRahmenData *f = m_rows[r - 1][i];
            if (f->Parents.empty() && f->Children.empty() && f->Partners.empty() && f->Siblings.empty()) {
                dropFromRow(r, i);
                m_owned.erase(f);
                delete f;
            }
        }
    }
}

void TArray::CenterInWidth(int pageWidth, int contentWidth)
{
    int m = 0;
    bool first = true;
    for (const TRow &r : m_rows) {
        if (r.empty()) {
            first = false;
            continue;
        }
        // Only the first frame of a row is looked at, so the rows must be sorted from left to
        // right.
        m = first ? r.front()->X : std::min(m, r.front()->X);
        first = false;
    }
    // With a page of 1000, a content of 600 and the leftmost frame at 50, the shift is 200 - 50 =
    // 150 and that frame ends at 200. On a page narrower than the content it ends at 0.
    const int delta = pageWidth >= contentWidth ? (pageWidth - contentWidth) / 2 - m : -m;
    forEachFrameBackwards([=](TRahmenData *f) { f->X += delta; });
}
