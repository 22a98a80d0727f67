// Block allocator of the family data: nodes, child lists and value texts live
// in fixed-size slots of large chunks, so a family file of millions of nodes is
// built and freed without a heap call, and without heap headers, per block. The
// large chunks of an emptied size class are kept for the family that comes next.
#pragma once

#include <cstddef>

namespace BlockPool
{

/// Largest block served from the pool; larger ones come from the heap.
constexpr std::size_t MaxPooledBytes = 256;

/// A block of at least the size; thread-safe.
void *Allocate(std::size_t bytes);

/// Returns a block; bytes must be the size it was allocated with.
void Release(void *block, std::size_t bytes) noexcept;

/// Gives memory the pools hold but no block uses yet back to the system (after a large family
/// was read); the pools take it again when they grow.
void HandBackUnused() noexcept;

/// Number of blocks of that size class in use (for tests and measurements). Free blocks
/// that other running threads keep for later count as in use.
std::size_t LiveCount(std::size_t bytes);

} // namespace BlockPool

namespace NodePool
{

/// Bytes of a node slot (the size of a node).
constexpr std::size_t NodeBytes = 48;

/// A slot of the node size.
void *Allocate(std::size_t bytes);
void Release(void *slot) noexcept;
/// Number of nodes alive.
std::size_t LiveCount();

} // namespace NodePool
