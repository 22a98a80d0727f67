#include "model/NodePool.h"

#include "foundation/HugePageBlocks.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace
{

constexpr std::size_t Granularity = 8;
constexpr std::size_t ClassCount = BlockPool::MaxPooledBytes / Granularity;
constexpr std::size_t NodeBytes = 64;

// A size class starts with a small chunk, so a small family stays small, and doubles the
// chunks up to the largest. Chunks of whole huge pages are asked to be backed by them: a
// family of millions of nodes then takes one page fault per 2 MiB rather than one per
// 4 KiB, and a fault costs far more than writing the page.
constexpr std::size_t FirstChunkBytes = 256 * 1024;
constexpr std::size_t LargestChunkBytes = 8 * 1024 * 1024;
constexpr std::size_t MappedChunkBytes = 2 * HugePageBytes;

struct Chunk {
    char *bytes;
    std::size_t size;
};

class SpinLock
{
public:
    void lock()
    {
        while (m_flag.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { m_flag.clear(std::memory_order_release); }

private:
    std::atomic_flag m_flag = ATOMIC_FLAG_INIT;
};

// The mapped chunks of emptied size classes, kept for the next family of any class. The
// system takes their pages back only when it runs short of memory; until then, a family
// opened after another fills pages the program has already, where each new page would
// first be cleared by the system, which costs more than filling it.
class SpareChunks
{
public:
    char *take(std::size_t size)
    {
        std::lock_guard<SpinLock> guard(m_lock);
        for (std::size_t i = m_chunks.size(); i-- > 0;) {
            if (m_chunks[i].size == size) {
                char *bytes = m_chunks[i].bytes;
                m_chunks[i] = m_chunks.back();
                m_chunks.pop_back();
                return bytes;
            }
        }
        return nullptr;
    }

    void keep(const Chunk &chunk) noexcept
    {
#ifdef MADV_FREE
        if (madvise(chunk.bytes, chunk.size, MADV_FREE) == 0) {
            std::lock_guard<SpinLock> guard(m_lock);
            try {
                m_chunks.push_back(chunk);
                return;
            } catch (const std::bad_alloc &) {
            }
        }
#endif
        UnmapHugePageBlock(chunk.bytes, chunk.size);
    }

private:
    SpinLock m_lock;
    std::vector<Chunk> m_chunks;
};

// Never destroyed, like the pools.
SpareChunks &spareChunks()
{
    static SpareChunks *instance = new SpareChunks;
    return *instance;
}

// A chunk of the size, 64-byte aligned; large ones are mapped on a huge-page boundary.
char *allocateChunk(std::size_t size)
{
    if (size < MappedChunkBytes) {
        void *p = std::aligned_alloc(64, size);
        if (!p)
            throw std::bad_alloc();
        return static_cast<char *>(p);
    }
    if (char *spare = spareChunks().take(size))
        return spare;
    return MapHugePageBlock(size);
}

void freeChunk(const Chunk &chunk)
{
    if (chunk.size < MappedChunkBytes)
        std::free(chunk.bytes);
    else
        spareChunks().keep(chunk);
}

struct FreeSlot {
    FreeSlot *next;
};

// Slots of one size: a free list, a bump pointer into the newest chunk.
class SizeClass
{
public:
    void init(std::size_t slotBytes) { m_slot = slotBytes; }

    void *allocate()
    {
        std::lock_guard<SpinLock> guard(m_lock);
        if (m_free) {
            ++m_live;
            FreeSlot *s = m_free;
            m_free = s->next;
            return s;
        }
        if (m_bump + m_slot > m_bumpEnd) {
            const std::size_t size =
                m_chunks.empty() ? FirstChunkBytes : std::min(2 * m_chunks.back().size, LargestChunkBytes);
            char *chunk = allocateChunk(size);
            m_chunks.push_back({chunk, size});
            m_bump = chunk;
            m_bumpEnd = chunk + size;
        }
        ++m_live;
        void *p = m_bump;
        m_bump += m_slot;
        return p;
    }

    void release(void *slot) noexcept
    {
        std::lock_guard<SpinLock> guard(m_lock);
        if (--m_live == 0) {
            // Nothing alive: keep the first chunk and start it afresh.
            for (std::size_t i = 1; i < m_chunks.size(); ++i)
                freeChunk(m_chunks[i]);
            m_chunks.resize(m_chunks.empty() ? 0 : 1);
            m_free = nullptr;
            m_bump = m_chunks.empty() ? nullptr : m_chunks.front().bytes;
            m_bumpEnd = m_chunks.empty() ? nullptr : m_bump + m_chunks.front().size;
            return;
        }
        auto *s = static_cast<FreeSlot *>(slot);
        s->next = m_free;
        m_free = s;
    }

    std::size_t live()
    {
        std::lock_guard<SpinLock> guard(m_lock);
        return m_live;
    }

private:
    SpinLock m_lock;
    std::size_t m_slot = 0;
    std::vector<Chunk> m_chunks;
    FreeSlot *m_free = nullptr;
    char *m_bump = nullptr;
    char *m_bumpEnd = nullptr;
    std::size_t m_live = 0;
};

struct Pools {
    Pools()
    {
        for (std::size_t i = 0; i < ClassCount; ++i)
            classes[i].init((i + 1) * Granularity);
    }
    std::array<SizeClass, ClassCount> classes;
};

// Never destroyed: blocks of static objects may still be freed during exit.
Pools &pools()
{
    static Pools *instance = new Pools;
    return *instance;
}

std::size_t classOf(std::size_t bytes)
{
    return (bytes + Granularity - 1) / Granularity - 1;
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from the heap, so the sanitizer
// sees each block's use after its release. The counts stay right.
constexpr bool UsePools = false;
#else
constexpr bool UsePools = true;
#endif

std::atomic<std::size_t> heapLive[ClassCount];

} // namespace

namespace BlockPool
{

void *Allocate(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (!UsePools && bytes <= MaxPooledBytes) {
        void *p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        ++heapLive[classOf(bytes)];
        return p;
    }
    if (bytes > MaxPooledBytes) {
        void *p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    return pools().classes[classOf(bytes)].allocate();
}

void Release(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    if (!UsePools && bytes <= MaxPooledBytes) {
        --heapLive[classOf(bytes)];
        std::free(block);
        return;
    }
    if (bytes > MaxPooledBytes)
        std::free(block);
    else
        pools().classes[classOf(bytes)].release(block);
}

std::size_t LiveCount(std::size_t bytes)
{
    if (bytes == 0 || bytes > MaxPooledBytes)
        return 0;
    return UsePools ? pools().classes[classOf(bytes)].live() : heapLive[classOf(bytes)].load();
}

} // namespace BlockPool

namespace NodePool
{

void *Allocate(std::size_t bytes)
{
    if (bytes != NodeBytes)
        throw std::bad_alloc();
    return BlockPool::Allocate(NodeBytes);
}

void Release(void *slot) noexcept
{
    BlockPool::Release(slot, NodeBytes);
}

std::size_t LiveCount()
{
    return BlockPool::LiveCount(NodeBytes);
}

} // namespace NodePool
