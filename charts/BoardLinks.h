// Small steps the chart walks share: a frame made for a row, and the two-way links between
// a parent and a child frame and between two partner frames.
#pragma once

#include "charts/ChartBoard.h"
#include "charts/ChartFrame.h"

/// A frame of the person owned by the board, meant for the row (not placed yet).
inline TRahmenData *NewRowFrame(TArray &board, TPerson *person, int row)
{
    TRahmenData *frame = board.NewFrame(person);
    frame->Row = row;
    return frame;
}

inline void LinkParentAndChild(TRahmenData *parent, TRahmenData *child)
{
    parent->AddChild(child);
    child->AddParent(parent);
}

inline void LinkPartnerFrames(TRahmenData *a, TRahmenData *b)
{
    a->AddPartner(b);
    b->AddPartner(a);
}
