/*
 * Maps and releases anonymous memory that starts on a huge-page boundary and fills whole huge
 * pages.
 */
#include "foundation/HugePageBlocks.h"

#include <cstdint>

#include <sys/mman.h>

namespace
{

/// Blocks are whole huge pages: a block's last page is then one too.
std::size_t wholePages(std::size_t size)
{
    // Works because HugePageBytes is a power of two: 3 MiB become 4 MiB, and 4 MiB stay.
    return (size + HugePageBytes - 1) & ~(HugePageBytes - 1);
}

} // namespace

char *MapHugePageBlock(std::size_t size)
{
    size = wholePages(size);
    // mmap promises only small-page alignment. One huge page more guarantees an aligned start
    // inside the mapping; the surplus before and after it is given back below.
    void *raw =
        mmap(nullptr, size + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    char *start = static_cast<char *>(raw);
    char *aligned = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(start) + HugePageBytes - 1) &
                                             ~std::uintptr_t(HugePageBytes - 1));
    if (aligned > start)
        munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + size + HugePageBytes - (aligned + size));
    if (tail > 0)
        munmap(aligned + size, tail);
#ifdef MADV_HUGEPAGE
    madvise(aligned, size, MADV_HUGEPAGE); // only a hint
#endif
    return aligned;
}

void UnmapHugePageBlock(char *block, std::size_t size) noexcept
{
    if (block)
        munmap(block, wholePages(size));
}
