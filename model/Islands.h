// Groups of persons that no parent, child, sibling or partner link joins to the rest of the
// file ("islands"): every person gets its group number in TPerson::Group, and the groups
// come back largest first with their sizes.
#pragma once

#include <QList>

class TOpenFamily;
class TPerson;

struct TIsland {
    int Group = 0; ///< the number in TPerson::Group, from 1 in chain order of each group's first person
    int Size = 0;
};

/// Numbers the groups of the family's whole chain and returns them by size, largest first;
/// groups of equal size keep their numbering order. One pass finds the groups and one counts
/// them, so it stays linear in the persons.
QList<TIsland> FindIslands(const TOpenFamily &family);

/// The persons of a group of the family in chain order (after FindIslands).
QList<TPerson *> IslandMembers(const TOpenFamily &family, int group);
