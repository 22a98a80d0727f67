// Marker walks: write a value into TPerson::Mark of every person they reach, to
// select ancestors, descendants, relatives within budgets or connected groups.
// They read only the family links and never change the data. Callers clear or
// set the marks of all persons first and act on the persons whose mark is not 0.
// Every walk runs on an explicit stack, so deep or looping data cannot overflow it.
#pragma once

#include <cstdint>

class TOpenFamily;
class TPerson;

/// The person and all its ancestors (father and mother of the first parent family).
void MarkAncestors(TPerson *person);
/// The person and its ancestors up to the given number of generations (the person is
/// the first); negative means no limit. Marks with 1. A person reached again with more
/// generations left (pedigree collapse) has its own ancestors marked with that budget;
/// a person marked 1 before the walk started ends its branch.
void MarkAncestorGenerations(TPerson *person, int generations);
/// The person and all descendants through the children of all its families, with 1.
void MarkDescendants(TPerson *person);

/// The general relatives walk through parents (all parent families), siblings, children
/// and partners. value is the mark written; with countUp it grows by one per step (the
/// mark ends as the shortest distance found plus the start value). steps, down and up
/// are budgets, negative for no limit; going up one generation allows one more down,
/// going down one allows one more up.
void MarkRelatives(TPerson *person, std::int32_t value, bool countUp, int steps, int down, int up);
void MarkRelativesFrom(TPerson *person, std::int32_t value, int steps, int down, int up);
void MarkRelativesWithin(TPerson *person, int steps, int down, int up);
void MarkRelativesByDistance(TPerson *person, int steps);
/// Labels the group connected to the person with value; stops at persons marked already.
void MarkConnectedPersons(TPerson *person, std::int32_t value, int steps);

/// Every person of the family's chain that counts as living (deceased) gets 1; the marks of
/// the others stay.
void MarkLivingPersons(const TOpenFamily &family);
void MarkDeceasedPersons(const TOpenFamily &family);
