// The ancestor list of one start person (the proband), numbered in the Kekule scheme:
// the proband has the start number, the father of n has 2n, the mother 2n + 1. It serves
// the ancestor list, the top ancestors and the male and female lines of the list dialog,
// written by numbers (generation by generation) or grouped by surname lines.
#pragma once

#include <cstdint>

class TPerson;

/// Ordering of CreateAncestorList.
inline constexpr int AncestorListByNumbers = 1;
inline constexpr int AncestorListByLines = 2;

/// Writes the list to the target (preview or file). `flags` are Druck/PersDaten. Returns 1
/// when the list was made, 0 when the file has no persons or the output was cancelled.
/// The persons' work fields Mark (the number, -1 beyond 63 bits) and Group are overwritten.
int CreateAncestorList(TPerson *proband, int target, int type, int flags);

/// Number of significant bits; 0 for 0 and every negative value.
int GetBitLength(std::int64_t value);
