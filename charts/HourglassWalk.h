// The descendant half of the hourglass: a walk of its own beside the chart engine's descendant
// walk. From a frame it places the person, the partners in partner order (only partners whose
// children the chart shows take part in the choice) and each couple's children one row
// further, depth first, reusing a child's frame where its lines stay clear.
//
// Rows grow downward with the generations: the children of a frame in row r stand in row r + 1.
// A person's Mark counts its frames while the walk runs; a couple that already stands twice is
// not expanded again. Every frame is made through the board and belongs to its run; no frame is
// made once LiveFrameCount is above PosterFrameStop, so the driver's next limit check stops the
// chart. Each frame's walk is a step of its own (charts/WalkSteps.h), so deep lines need no deep
// call stack.
#pragma once

class TArray;
class TPerson;
class TRahmenData;

class THourglassWalk
{
public:
    explicit THourglassWalk(TArray *board) : Board(board) {}

    TArray *Board;

    /// Places the frame (placeFrame: appended for slot -1, else inserted at slot) and walks its
    /// partners and children down to limitRow (-1: no limit).
    void WalkDescendants(TRahmenData *frame, int row, bool placeFrame, int slot, int limitRow);
    void AddDescendants(TRahmenData *frame, int row, int limitRow)
    {
        AddDescendantsAt(frame, row, -1, limitRow);
    }
    void AddDescendantsPlaced(TRahmenData *frame, int row, bool placeFrame, int limitRow)
    {
        WalkDescendants(frame, row, placeFrame, -1, limitRow);
    }
    void AddDescendantsAt(TRahmenData *frame, int row, int slot, int limitRow)
    {
        WalkDescendants(frame, row, true, slot, limitRow);
    }
    /// The frame's person and its siblings in one row, each with its descendants, linked as
    /// siblings of the frame; a sibling already standing in the row is not shown twice.
    void AddSiblingsWithDescendants(TRahmenData *frame, int row, bool keepOrder, bool fullSiblingsOnly,
                                    int limitRow);

    /// Whether the chart shows the person's family with the partner (null: the children without
    /// a second parent): a family with that partner, or a common child the line rule follows.
    static bool ShowsChildrenWith(const TPerson *person, const TPerson *partner);
};
