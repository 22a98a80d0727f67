// The descendant list of one proband, generation by generation, and the family list of
// all persons grouped in surname lines (alphabetical or chronological). Both number the
// persons they write from 1 and announce each group of children with its count and the
// parent's number. The file itself is left as it is: children and persons are walked in
// sorted copies, never sorted in place.
#pragma once

#include <QString>

class TPerson;

/// Modes: 1 descendants with in-laws as an appendix, 2 with partner data in the entries,
/// 3 without in-laws; 4 family list alphabetical, 5 family list chronological.
inline constexpr int DescendantListAppendix = 1;
inline constexpr int DescendantListPartnersInText = 2;
inline constexpr int DescendantListNoInLaws = 3;
inline constexpr int FamilyListAlphabetical = 4;
inline constexpr int FamilyListChronological = 5;

/// Writes the list; `flags` are Druck/PersDaten; `filter` limits the family list to the
/// birth names, events and places of the list dialog's filter. Returns 1 when the list was
/// made, 0 when there were no persons, none passed the filter or the output was cancelled.
int CreateFamilyList(TPerson *proband, int target, int mode, int flags, bool filter);
/// The heading of a generation in the descendant and family lists.
QString DescendantGenerationHeading(int generation);
/// The descendant list: CreateFamilyList without filter.
int CreateDescendantList(TPerson *proband, int target, int mode, int flags);
