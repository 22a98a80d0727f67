// Small steps the chart walks share: a frame made for a row and the two-way link between two
// partner frames (the parent-child link is LinkParentChild in charts/ChartFrame.h).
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

inline void LinkPartnerFrames(TRahmenData *a, TRahmenData *b)
{
    a->AddPartner(b);
    b->AddPartner(a);
}
