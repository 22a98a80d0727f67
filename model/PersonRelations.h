// Walks over the family graph that are not bound to one person: the nearest common
// ancestor of two persons and the ancestor counts of families.
#pragma once

#include <array>
#include <cstdint>

class TMyData;
class TPerson;

/// Smallest generation distances of the last common-ancestor search: [0] the first
/// side, [1] the second side (0 = none). Callers set both to 0 before a search.
extern std::array<std::int32_t, 2> CommonAncestorGenerations;

/// One side of the common-ancestor search: generation positive on the first side,
/// negative on the second. The caller clears all marks, walks the first person
/// with 1 (which only marks) and then the second with -1, which returns the common
/// ancestor whose two distances add up to the least (its mark and work number).
TPerson *FindNearestCommonAncestor(TPerson *person, std::int32_t generation);

/// Convenience: clears the marks, runs both sides and returns the ancestor or null;
/// the distances are left in CommonAncestorGenerations.
TPerson *SearchNearestCommonAncestor(TPerson *first, TPerson *second);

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
