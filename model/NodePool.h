// Block allocator of the GEDCOM nodes: fixed-size slots in large chunks, so a
// family file of millions of nodes is built and freed without a heap call per node.
#pragma once

#include <cstddef>

namespace NodePool
{

/// A slot of the node size; thread-safe.
void *Allocate(std::size_t bytes);

/// Returns a slot. When no node is left alive, the chunks beyond the first go
/// back to the system.
void Release(void *slot) noexcept;

/// Number of slots in use (for tests and measurements).
std::size_t LiveCount();

} // namespace NodePool
