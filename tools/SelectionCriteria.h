// The criterion bits of the person selection (the setting "GLFlag"): at most one criterion
// bit, and SelNotInverted when the selection is not inverted.
#pragma once

enum TSelectionBit : int {
    SelSearchTerms = 1,
    SelDirectAncestors = 2,
    SelDirectDescendants = 4,
    SelNotInverted = 8,
    SelRelatives = 16,
    SelByHand = 32,
    SelCompleteAncestors = 64,
    SelCompleteDescendants = 128,
    SelLiving = 256,
};

/// The criterion that decides, in the order the selection tests them (relatives otherwise).
inline int DecidingCriterion(int flag)
{
    for (int bit : {SelByHand, SelSearchTerms, SelLiving, SelDirectAncestors, SelDirectDescendants,
                    SelCompleteAncestors, SelCompleteDescendants})
        if (flag & bit)
            return bit;
    return SelRelatives;
}
