// One run of the relatives walk (inside charts/RelativesWalk*.cpp only): the steps of a walk
// from one frame up the ancestor board, its siblings (RelativesWalkSiblings.cpp) and its
// parents and step-parents (RelativesWalkSteps.cpp).
#pragma once

#include <unordered_set>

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
    /// A reused mother frame standing away from the father's frame moves beside him when she
    /// has no other partner nor parents shown and her children's lines stay clear.
    void MoveBesideFather(TRahmenData *wf, const TRahmenData *vf, int up);
    TRahmenData *MotherCandidate(TRahmenData *F, int row, int limit, TRahmenData *vf);
    TWalkStep Father(TRahmenData *F, int row, int limit, const TPlaced &placed, TRahmenData *&vf, bool &stop);
    TWalkStep Mother(TRahmenData *F, int row, int limit, const TPlaced &placed, TRahmenData *vf,
                     TRahmenData *&wf, bool &stop);
    /// The further partners of F's father or mother (frame pf) beside it in row + 1, with
    /// their children in row; otherFrame is the other parent's frame (null: none).
    TWalkStep StepParents(TRahmenData *F, TRahmenData *pf, TRahmenData *otherFrame, bool father, int row,
                          int limit);
    /// The frame of x in the row that may serve as further partner of pf: no frame with
    /// children or partners stands between them; null: none.
    TRahmenData *ReusedStepParent(TRahmenData *pf, TPerson *x, int row) const;
    /// The children of the couple pf and xf (row + 1) without frames, one after another in row.
    void HalfSiblingsOf(TRahmenData *pf, TRahmenData *xf, int row);
    /// Links the new or reused parent frame (father or mother of F's person) to F and, with
    /// siblings shown in this row, to the frames of the parent's children with the same other
    /// parent in the row. The father's children with another mother are noted in HalfSiblings.
    void LinkParentOfChildren(TRahmenData *F, int row, TRahmenData *parent);
    /// Siblings are shown for frames of the row.
    bool SiblingsInRow(int row) const;
    /// A half sibling that gets a frame under its parents (see HalfSiblings) or is not framed.
    bool TakesHalfSibling(const TPerson *child) const;

    /// Children of the walked fathers with another mother: they may get a further frame
    /// under their father and step-mother even when framed elsewhere already.
    std::unordered_set<const TPerson *> HalfSiblings;
};
