// The board of a chart (TArray): the person frames of one chart in rows, one row per
// generation line, each row in left-to-right order; the queries of the builders, the line
// tests and row shifts, and the compaction passes that pull frames and groups together.
//
// Ownership: the board owns its rows, and every frame made through NewFrame (the frames of
// one chart run), which it frees when it is destroyed, whatever path the run took. Frames
// made elsewhere are never freed by the board. Rows are numbered from 1, positions from 0.
//
// Speed: every frame knows its row and position, so position lookups cost nothing; the
// compaction's group moves work on the list of the group's members, never on the whole
// board. LiteralScans switches both back to plain scans of the rows (tests compare them).
//
// Where the members of TArray are defined:
//   ChartBoard.cpp       rows, frames, person lookups and neighbour queries
//   ChartBoardLines.cpp  line tests and row shifts
//   ChartCompaction.cpp  the compaction passes
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "charts/ChartFrame.h"

class TPerson;

class TArray
{
public:
    TArray() = default;
    ~TArray();
    TArray(const TArray &) = delete;
    TArray &operator=(const TArray &) = delete;

    /// Position lookups and group moves by scanning rows, as a reference for tests.
    bool LiteralScans = false;
    /// The user agreed to go on with this many frames while the board was built; the layout
    /// does not ask again.
    bool LargeChartAgreed = false;

    // ---- frames of this chart run
    /// A frame owned by the board until DeleteFrame or the board's end.
    TRahmenData *NewFrame(TPerson *person);
    /// Takes the frame out of its row (when it stands in one) and deletes it.
    void DeleteFrame(TRahmenData *frame);
    /// Number of frames the board still owns.
    int OwnedFrameCount() const { return int(m_owned.size()); }

    // ---- rows
    int AddFrame(int row, TRahmenData *frame);
    void InsertFrame(int row, int index, TRahmenData *frame);
    void RemoveFrame(int row, int index, bool unlink);
    void RemoveFrameAt(int row, int index) { RemoveFrame(row, index, false); }
    /// Moves the frame at from within its row so that it stands at index to afterwards (to is
    /// counted in the row as it is after the move; past the end: last). Links stay as they are.
    void MoveFrame(int row, int from, int to);
    int RowCount() const { return int(m_rows.size()); }
    int RowLength(int row) const;
    int MaxRowLength() const;
    int FrameCount() const;
    TRahmenData *GetFrame(int row, int index) const;
    TPerson *GetPerson(int row, int index) const;
    int IndexOfFrame(int row, const TRahmenData *frame) const;
    int IndexOfPerson(int row, const TPerson *person) const;
    bool ContainsFrame(const TRahmenData *frame) const;
    /// Position of the frame in its own row (its board row, not its Row field); -1 off the board.
    int PositionOf(const TRahmenData *frame) const;
    /// The board row the frame stands in; 0 when it stands in none.
    int BoardRowOf(const TRahmenData *frame) const;

    // ---- finding frames of persons
    TRahmenData *FindFrame(const TPerson *person) const;
    TRahmenData *FindFrameInRow(int row, const TPerson *person) const;
    TRahmenData *FindDuplicate(const TRahmenData *frame) const;
    bool AllSiblingsShown(const TPerson *person) const;
    bool AllParentsShown(const TPerson *person) const;

    // ---- neighbour queries of the builders
    int LeftmostPartnerIndex(int row, int index) const;
    int RightmostPartnerIndex(const TRahmenData *frame) const;
    int FirstChildIndexAfter(int row, int index) const;
    int LastChildIndexBefore(int row, int index) const;
    int FirstOwnChildIndexAfter(int row, int index) const;
    int LastOwnChildIndexBefore(int row, int index) const;
    int LastChildIndex(const TRahmenData *frame) const;
    int FirstSingleParentChildIndex(const TRahmenData *frame) const;
    int LastChildIndexOf(int row, int index) const;
    int FirstParentIndex(int row, const TRahmenData *frame) const;
    int LastParentIndex(int row, const TRahmenData *frame) const;
    int FirstParentIndexFrom(int row, int index) const;
    int LastParentIndexUpTo(int row, int index) const;
    int LastParentPersonIndex(int row, const TPerson *person) const;
    bool IsChildOfParentFrame(int row, const TPerson *person) const;
    bool IsChildOfFatherFrame(int row, const TPerson *person) const;
    bool IsChildOfMotherFrame(int row, const TPerson *person) const;
    bool AreSiblingsInRow(int row, const TPerson *person, const TPerson *other) const;

    // ---- board-wide operations
    void CountPersonFrames();
    void ClearMarks();
    int ShiftMarked(int delta, std::int64_t key);
    int ShiftMarkedOne(int delta) { return ShiftMarked(delta, 1); }
    void ClearShiftFlags();
    void ReverseRows();
    void LinkAllSiblings();
    void RemoveIsolatedFrames();
    /// Moves every frame so that the content stands centred in the page width.
    void CenterInWidth(int pageWidth, int contentWidth);

    // ---- line tests (span, free positions, what stands between two frames)
    bool SiblingLineSpans(int row, int index, bool inclusive) const;
    bool PartnerLineSpans(int row, int index, bool inclusive) const;
    bool InsidePartnerSpan(int row, const TRahmenData *frame) const;
    bool InsideForeignSiblingSpan(int row, const TRahmenData *frame) const;
    int FindFreeInsertIndex(int row, int from, bool inclusive, int to) const;
    int FindFreePartnerIndex(int row, int from, bool inclusive, int to) const;
    bool ParentFrameBetween(const TRahmenData *a, const TRahmenData *b) const;
    bool PartnerFrameBetween(const TRahmenData *a, const TRahmenData *b) const;
    bool HasPartnerBetween(const TRahmenData *a, const TRahmenData *b) const;
    bool PartnerFrameBetweenIndexes(int row, int indexA, int indexB) const;
    bool ForeignFrameBetween(const TRahmenData *a, const TRahmenData *b) const;
    bool ChildLinesWouldCross(int row, const TRahmenData *frame, const TRahmenData *parentA,
                              const TRahmenData *parentB) const;
    bool ChildLinesCross(const TRahmenData *frame, const TRahmenData *parentA,
                         const TRahmenData *parentB) const;
    bool NeighbourHasSameParents(int row, const TRahmenData *frame, const TRahmenData *parentA,
                                 const TRahmenData *parentB) const;
    int FirstChildIndexWith(int row, const TRahmenData *frame, const TRahmenData *partner) const;
    bool FirstPartnerIsLeft(int row, const TRahmenData *frame) const;
    bool NoChildrenFrom(int row, int index) const;
    int FreeSpaceLeft(const TRahmenData *frame, int gap) const;

    // ---- row shifts
    /// While one lives, the rows keep their frames and order (only X changes), so the row
    /// shifts may keep what they learn about the rows.
    class TFixedRows
    {
    public:
        explicit TFixedRows(TArray &board);
        ~TFixedRows();
        TFixedRows(const TFixedRows &) = delete;
        TFixedRows &operator=(const TFixedRows &) = delete;

    private:
        TArray &m_board;
    };
    void ShiftRowTail(int row, int index, int delta);
    void ShiftRowRight(bool flag, int row, double factor, int frameWidth, int delta, int index);
    void ShiftRowAndParents(bool flag, int row, int gap, int delta, int index);

    // ---- group moves of the compaction (whole-board forms)
    bool MarkedRunsContiguous(std::int64_t key) const;
    int FreeRightOfMarked(int gap, std::int64_t key) const;
    int FreeRightOfMarkedOne(int gap) const { return FreeRightOfMarked(gap, 1); }
    int FreeLeftOfMarked(int gap, std::int64_t key) const;
    int RightmostX() const;
    int LeftmostX() const;

    // ---- compaction passes
    void MoveLonePartners();
    bool CloseNeighbourGaps(int gap);
    bool CenterCouplesOverChildren(int gap);
    void CloseSiblingGaps(int gap);
    void SpreadComponents(int gap);
    void PackComponents(int gap);
    void CloseWideGaps(int gap);

    /// The frames of a row (read only).
    const TFrameList &RowFrames(int row) const;

private:
    friend class TGroupMarks;
    using TRow = TFrameList;
    TRow *rowAt(int row);
    const TRow *rowAt(int row) const;
    void ensureRows(int rows);
    void renumber(int row) const;
    void markDirty(int row) { m_dirty[row - 1] = 1; }
    /// Position in the board row, using the index unless LiteralScans.
    int posIn(int row, const TRahmenData *frame) const;
    void dropFromRow(int row, int index);
    template <class F> void forEachFrameBackwards(F f) const;

    /// Per frame of a row to the row's end: the lowest position of their parents in the next
    /// row (-1: none), and whether one of those parents stands outside it.
    struct TParentTail {
        std::vector<int> lowest;
        std::vector<char> missing;
    };
    const TParentTail &parentTail(int row, int next) const;

    std::vector<TRow> m_rows;
    mutable std::vector<char> m_dirty;
    bool m_fixedRows = false;
    mutable std::map<std::pair<int, int>, TParentTail> m_parentTails;
    std::unordered_set<TRahmenData *> m_owned;
};

/// Position of the first non-null frame of the list that shows the person; -1.
int IndexOfPersonFrame(const TFrameList *list, const TPerson *person);
/// The couple line frame, or, with a frame with children or partners between the two,
/// the one of them that has fewer partner frames.
TRahmenData *CoupleLineFrameOnBoard(const TArray *board, TRahmenData *a, TRahmenData *b);
