// The builders of the ancestor side of a poster: partners beside a person, the families of
// an ancestor's siblings, the further partners of a step-parent, and the relatives walk that
// places a person's siblings, parents and step-parents row by row up the board.
//
// Board convention: the parents of a frame in row r stand in row r + 1, the children of its
// siblings in row r - 1. Every frame is made through the board (TArray::NewFrame) and belongs
// to its run; a person's Mark counts its frames on the board while the walk runs. No frame is
// made once LiveFrameCount is above PosterFrameStop, so one walk never runs far beyond what
// the drivers accept: their next limit check stops the chart.
#pragma once

#include <functional>

class TArray;
class TPerson;
class TRahmenData;

/// Frames made above this stop a poster; the walks make no frame beyond it.
inline constexpr int PosterFrameStop = 8000;
/// A poster of more frames asks once whether to go on.
inline constexpr int PosterFrameQuestion = 2500;

class TRelativesWalk
{
public:
    explicit TRelativesWalk(TArray *board, int startPersonRow = 0)
        : Board(board), StartPersonRow(startPersonRow)
    {
    }

    TArray *Board;
    /// Rows up to StartPersonRow + 1 belong to the start person (and the hourglass's descendants).
    int StartPersonRow;

    /// A new frame of the board counted for its person; null beyond the frame limit.
    TRahmenData *NewFrame(TPerson *person);
    /// Takes back a frame made by NewFrame (out of its row when it stands in one).
    void DropFrame(TRahmenData *frame);

    /// Places the frame (isNew: append for slot -1, else insert at slot) and walks the
    /// person's siblings, parents and step-parents up to limitRow (-1: no limit). False when
    /// the frame was refused (a refused new frame is dropped).
    bool AddRelativesAt(TRahmenData *frame, int row, int slot, bool isNew, int limitRow);
    bool AddRelatives(TRahmenData *frame, int row, bool isNew, int limitRow)
    {
        return AddRelativesAt(frame, row, -1, isNew, limitRow);
    }

    /// All partners of the person beside its frame in the row, in partner order.
    void AddPartnerFrames(TRahmenData *frame, TPerson *person, int row);
    /// The partners of a sibling's person beside it and, one row lower, each couple's
    /// children with their own families.
    void AddSiblingFamily(TRahmenData *siblingFrame, int row, bool withChildren, bool mainPartnerLeft,
                          int limitRow);
    /// The further partners of a step-parent beside its frame.
    void AddPartnersOfPartner(TRahmenData *personFrame, TRahmenData *partnerFrame, int row, int insertIndex);

private:
    struct TWalk;
    /// A sibling's partner beside it (left at o, else right of i, the sibling group's right
    /// end), with the partner's further partners; false at the frame limit.
    bool placeSiblingPartner(TRahmenData *siblingFrame, TPerson *x, int row, bool leftOfSibling, int &o,
                             int &i);
    /// The sibling's children with x (null: without partner) one row younger, each with its
    /// own family; false at the frame limit.
    bool addSiblingChildren(TRahmenData *siblingFrame, TPerson *x, int row, int limitRow);
};

/// The partner order of a person: family indexes of the main partner, the second partner
/// and then every other family with a partner (families without partner left out).
struct TPartnerOrder {
    int Main = -1;
    int Second = -1;
};
/// takesPart, when given, limits the choice of main and second partner to the partners it
/// accepts (the hourglass's descendant walk counts only partners whose children it shows).
TPartnerOrder ChoosePartnerOrder(const TPerson *person,
                                 const std::function<bool(const TPerson *)> &takesPart = {});
