// The two lists of one row per generation: how complete a person's known ancestry is,
// and a summary of a person's descendants.
#pragma once

class TPerson;

/// Completeness of ancestors of `person`: possible, filled and repeated positions per
/// generation (or summed from generation 1 on). doublesMode: the "Double" column 0 never,
/// 1 when a repeat was found, 2 always. False when nothing was written.
bool CreateAncestorCompletenessList(TPerson *person, int target, bool coloured, bool cumulative,
                                    int doublesMode);
/// Descendant statistics of `person`: persons, birth years, own families and children per
/// person in each generation; `personData` writes the person's entry first.
bool CreateDescendantStatisticsList(TPerson *person, int target, bool coloured, bool personData);
