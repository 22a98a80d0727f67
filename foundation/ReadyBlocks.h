// Huge-page blocks made ready ahead on a thread of their own. The first touch of fresh memory
// makes the system clear the page, which on some machines costs more than filling it: a pool
// that grows by many blocks of one size takes them from here, and a second core has
// already touched their pages while the first was filling the blocks before.
#pragma once

#include <cstddef>

namespace ReadyBlocks
{

/// Bytes of a block.
constexpr std::size_t BlockBytes = 8 * 1024 * 1024;
/// Blocks kept ready as a growth starts: one is mostly made in less time than the filling of one
/// takes, and a single ready block keeps the memory held in advance small.
constexpr std::size_t Stock = 1;
/// Blocks kept ready once a growth has taken a block while none was ready (the filling
/// outran the making): until that growth ends, one more is made ahead.
constexpr std::size_t MaxStock = 2;

/// A block of BlockBytes on a huge-page boundary, zero-filled, given back with
/// UnmapHugePageBlock(block, BlockBytes); throws std::bad_alloc. Taken from the ready ones
/// where there is one, else mapped now; either way the next is made ready, on a machine with
/// more than one core. Ready blocks nobody took for a while are given back.
char *Take();

/// Gives the ready blocks back at once (the growth they were made for has ended).
void HandBack() noexcept;

/// Blocks ready now (for tests and measurements).
std::size_t ReadyCount();

} // namespace ReadyBlocks
