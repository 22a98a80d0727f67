// One run of the relatives walk (inside charts/RelativesWalk*.cpp only): the steps of a walk
// from one frame up the ancestor board, its siblings (RelativesWalkSiblings.cpp) and its
// parents and step-parents (RelativesWalkSteps.cpp).
#pragma once

#include "charts/ChartBoard.h"
#include "charts/RelativesWalk.h"
#include "charts/WalkSteps.h"
#include "localisation/Settings.h"

struct TRelativesWalk::TWalk {
    TRelativesWalk &w;
    TArray *b;
    const TAncestorPosterSettings &at;

    /// Where the walk found a frame before its siblings came: the frames then left and right
    /// of it, and the slot it was given (-1: it stands last in its row).
    struct TPlaced {
        const TRahmenData *Left = nullptr;
        const TRahmenData *Right = nullptr;
        int Slot = -1;
    };

    int place(int row, const TRahmenData *f) const { return b->IndexOfFrame(row, f); }
    int nearEnd(int row, const TRahmenData *f) const
    {
        return b->RowLength(row) * 0.5 > place(row, f) ? 0 : -1;
    }
    void put(TRahmenData *f, int row, int slot)
    {
        if (slot < 0 || slot >= b->RowLength(row))
            b->AddFrame(row, f);
        else
            b->InsertFrame(row, slot, f);
        f->Row = row;
    }
    /// The frame's child lines to the parent frames (in the row above) would cross others.
    bool crosses(const TRahmenData *F, const TRahmenData *parentA, const TRahmenData *parentB = nullptr) const
    {
        return b->ChildLinesCross(F, parentA, parentB);
    }
    /// Moves a frame of the row to the place (counted before the move).
    void moveTo(TRahmenData *f, int row, int to);

    TWalkStep Run(TRahmenData *F, int row, int slot, bool isNew, int limit);
    TWalkStep Duplicate(TRahmenData *F, int row, int limit, bool condition);

    // ---- siblings (RelativesWalkSiblings.cpp)
    void Siblings(TRahmenData *F, int row, int limit, int slot);
    void FatherSideSiblings(TRahmenData *F, int row, int limit, bool partnerLeft);
    void MotherSideSiblings(TRahmenData *F, int row, int limit, bool partnerLeft, int slot);
    /// Each family of a sibling on the mother side: the partner beside it and the couple's
    /// children one row younger.
    void MotherSideFamilies(TRahmenData *S, int row);
    /// Where the children of S (with the partner frame X, null: without partner) go in the
    /// row below; -1: at its end.
    int CoupleChildrenPlace(TRahmenData *S, TRahmenData *X, bool xLeft, int family, int row) const;
    /// The sibling's own children without frames one row lower, from the place on.
    void ChildrenBelow(TRahmenData *sibling, int row, int first);

    // ---- parents (RelativesWalkSteps.cpp)
    /// Free place in row + 1 for a new parent of F between the parents of F's neighbours
    /// (narrowed by the grandparents' row); -1: none.
    int ParentPlace(TRahmenData *F, int row, bool isNew, const TPlaced &placed) const;
    /// The father's place from the mother's frame already in row + 1; -1: none.
    int PlaceFromMother(TRahmenData *F, int row, const TRahmenData *mother) const;
    /// The place of a new mother frame; -1: append (-2: none found without a father frame).
    int MotherPlace(TRahmenData *F, int row, const TPlaced &placed, TRahmenData *vf, TRahmenData *wf) const;
    bool KeepsFatherCandidate(TRahmenData *F, int row, const TRahmenData *cand, const TPlaced &placed) const;
    TRahmenData *MotherCandidate(TRahmenData *F, int row, int limit, TRahmenData *vf);
    TWalkStep Father(TRahmenData *F, int row, int limit, const TPlaced &placed, TRahmenData *&vf, bool &stop);
    TWalkStep Mother(TRahmenData *F, int row, int limit, const TPlaced &placed, TRahmenData *vf,
                     TRahmenData *&wf, bool &stop);
    TWalkStep StepParents(TRahmenData *pf, TPerson *other, int row, int limit, bool left);
    void LinkChildrenOfCouple(TRahmenData *F, TRahmenData *parent, TPerson *father, TPerson *mother);
};
