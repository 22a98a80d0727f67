// Large blocks of memory for data built once and read much: mapped on a huge-page boundary
// and asked to be backed by huge pages, so that filling them takes one page fault per 2 MiB
// rather than one per 4 KiB (a fault costs far more than writing the page). Without huge
// pages everything works the same, a page at a time.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <vector>

constexpr std::size_t HugePageBytes = 2 * 1024 * 1024;

/// A block of the size, zero-filled on first touch; throws std::bad_alloc.
char *MapHugePageBlock(std::size_t size);
/// Gives a block back; size as it was mapped with.
void UnmapHugePageBlock(char *block, std::size_t size) noexcept;

/// An allocator for vectors that grow large: from a few huge pages on their memory is a
/// huge-page block, below that the heap's.
template <class T> struct THugePageAllocator {
    using value_type = T;
    static constexpr std::size_t MappedBytes = 2 * HugePageBytes;

    THugePageAllocator() = default;
    template <class U> THugePageAllocator(const THugePageAllocator<U> &) noexcept {}

    T *allocate(std::size_t n)
    {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < MappedBytes)
            return static_cast<T *>(::operator new(bytes));
        return reinterpret_cast<T *>(MapHugePageBlock(bytes));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < MappedBytes)
            ::operator delete(p);
        else
            UnmapHugePageBlock(reinterpret_cast<char *>(p), bytes);
    }
    template <class U> bool operator==(const THugePageAllocator<U> &) const noexcept { return true; }
};

/// A vector whose memory comes in huge pages once it is large.
template <class T> using TBigVector = std::vector<T, THugePageAllocator<T>>;
