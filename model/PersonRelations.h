// Walks over the family graph that are not bound to one person: the nearest common
// ancestor of two persons and the ancestor counts of families.
#pragma once

#include <array>
#include <cstdint>

class TMyData;
class TPerson;

/// Generation distances of a common-ancestor search: [0] the first side, [1] the second
/// side (0 = none).
using TAncestorDistances = std::array<std::int32_t, 2>;

/// One side of the common-ancestor search: generation positive on the first side,
/// negative on the second. The caller clears all marks and the distances, walks the
/// first person with 1 (which only marks) and then the second with -1, which returns
/// the common ancestor whose two distances add up to the least (its mark and work
/// number); `smallest` keeps the smallest distance met on each side.
TPerson *FindNearestCommonAncestor(TPerson *person, std::int32_t generation, TAncestorDistances &smallest);

/// The nearest common ancestor of two persons and its distance from each.
struct TCommonAncestor {
    TPerson *Ancestor = nullptr;
    TAncestorDistances Generations{0, 0};
};

/// Convenience: clears the marks and runs both sides; no ancestor and distances 0 when
/// the two have none in common.
TCommonAncestor SearchNearestCommonAncestor(TPerson *first, TPerson *second);

/// Known persons among the couple of the family and the given number of generations
/// above it (through each partner's first parent family); saturates instead of overflowing.
std::int64_t CountFamilyAncestors(const TMyData *family, int generations);

/// The partner of a family with children whose ancestry is more complete (the husband
/// on a tie); each existing partner's count goes into its group field. Null for a family
/// without CHIL line or without partners.
TPerson *GetPartnerWithMoreAncestors(const TMyData *family);

/// The person the navigator starts at when the file names none: over the families with
/// children, the partner with the most known ancestors over four generations; the first
/// with all 30 ends the search; else the first person of the chain. Null for null.
TPerson *FindDefaultStartPerson(TPerson *anyPerson);
