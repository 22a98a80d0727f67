#include "model/NodePool.h"

#include "foundation/HugePageBlocks.h"
#include "foundation/ReadyBlocks.h"
#include "model/SpinLock.h"
#include "platform/SanitizerBuild.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace
{

constexpr std::size_t Granularity = 8;
constexpr std::size_t ClassCount = BlockPool::MaxPooledBytes / Granularity;

// A size class starts with a small chunk, so a small family stays small, and doubles the
// chunks up to the largest. Chunks of whole huge pages are asked to be backed by them: a
// family of millions of nodes then takes one page fault per 2 MiB rather than one per
// 4 KiB, and a fault costs far more than writing the page.
constexpr std::size_t FirstChunkBytes = 256 * 1024;
constexpr std::size_t LargestChunkBytes = 8 * 1024 * 1024;
constexpr std::size_t MappedChunkBytes = 2 * HugePageBytes;
// A class that has grown to the largest chunks takes them made ready ahead.
static_assert(LargestChunkBytes == ReadyBlocks::BlockBytes);

struct Chunk {
    char *bytes;
    std::size_t size;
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
        std::lock_guard<TSpinLock> guard(m_lock);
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
            std::lock_guard<TSpinLock> guard(m_lock);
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
    TSpinLock m_lock;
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
    return size == ReadyBlocks::BlockBytes ? ReadyBlocks::Take() : MapHugePageBlock(size);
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

// Slots of one size: a free list, a bump pointer into the newest chunk. Slots go out and
// come back in lists of several, to and from the threads' own caches.
class SizeClass
{
public:
    void init(std::size_t slotBytes) { m_slot = slotBytes; }

    /// Up to `wanted` slots, at least one, linked in the order they lie in memory when new;
    /// `last` is the list's last slot.
    FreeSlot *takeSome(std::size_t wanted, std::uint32_t &taken, FreeSlot *&last)
    {
        FreeSlot *head = nullptr;
        FreeSlot **tail = &head;
        std::size_t n = 0;
        char *fresh = nullptr;
        std::size_t freshCount = 0;
        {
            std::lock_guard<TSpinLock> guard(m_lock);
            for (; n < wanted && m_free; ++n) {
                last = m_free;
                *tail = m_free;
                tail = &m_free->next;
                m_free = m_free->next;
            }
            if (n == 0 && m_bump + m_slot > m_bumpEnd)
                newChunk();
            // Fresh slots are only counted off here and linked once the lock is let go: the
            // first write to a page may have the system clear it first, which takes long enough
            // to hold up another thread waiting for the lock.
            freshCount = std::min(wanted - n, std::size_t(m_bumpEnd - m_bump) / m_slot);
            fresh = m_bump;
            m_bump += freshCount * m_slot;
            m_live.store(m_live.load(std::memory_order_relaxed) + n + freshCount, std::memory_order_relaxed);
        }
        for (std::size_t i = 0; i < freshCount; ++i) {
            last = reinterpret_cast<FreeSlot *>(fresh + i * m_slot);
            *tail = last;
            tail = &last->next;
        }
        *tail = nullptr;
        taken = std::uint32_t(n + freshCount);
        return head;
    }

    /// Takes back a list of `count` slots that ends in `last`.
    void giveBack(FreeSlot *head, FreeSlot *last, std::size_t count) noexcept
    {
        std::lock_guard<TSpinLock> guard(m_lock);
        const std::size_t live = m_live.load(std::memory_order_relaxed) - count;
        m_live.store(live, std::memory_order_relaxed);
        if (live == 0) {
            // Nothing alive: keep the first chunk and start it afresh.
            for (std::size_t i = 1; i < m_chunks.size(); ++i)
                freeChunk(m_chunks[i]);
            m_chunks.resize(m_chunks.empty() ? 0 : 1);
            m_free = nullptr;
            m_bump = m_chunks.empty() ? nullptr : m_chunks.front().bytes;
            m_bumpEnd = m_chunks.empty() ? nullptr : m_bump + m_chunks.front().size;
            return;
        }
        last->next = m_free;
        m_free = head;
    }

    /// Gives the whole huge pages of the newest chunk past the bump pointer back to the system:
    /// a chunk made ready ahead has all its pages, and those no slot has reached yet would stay
    /// counted against the program until the class grows into them.
    void handBackTail() noexcept
    {
        std::lock_guard<TSpinLock> guard(m_lock);
        if (m_chunks.empty() || m_chunks.back().size < MappedChunkBytes || !m_bump)
            return;
        const auto pageMask = std::uintptr_t(HugePageBytes - 1);
        char *from = reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(m_bump) + pageMask) & ~pageMask);
        if (from < m_bumpEnd)
            madvise(from, std::size_t(m_bumpEnd - from), MADV_DONTNEED);
    }

    /// Slots out of the class: in use, or in a thread's cache. Read without the lock, so only
    /// a hint while other threads take or give slots.
    std::size_t outHint() const { return m_live.load(std::memory_order_relaxed); }

    std::size_t out()
    {
        std::lock_guard<TSpinLock> guard(m_lock);
        return m_live.load(std::memory_order_relaxed);
    }

private:
    void newChunk()
    {
        const std::size_t size =
            m_chunks.empty() ? FirstChunkBytes : std::min(2 * m_chunks.back().size, LargestChunkBytes);
        m_chunks.reserve(m_chunks.size() + 1); // nothing can throw between mapping and keeping
        char *chunk = allocateChunk(size);
        m_chunks.push_back({chunk, size});
        m_bump = chunk;
        m_bumpEnd = chunk + size;
    }

    TSpinLock m_lock;
    std::size_t m_slot = 0;
    std::vector<Chunk> m_chunks;
    FreeSlot *m_free = nullptr;
    char *m_bump = nullptr;
    char *m_bumpEnd = nullptr;
    std::atomic<std::size_t> m_live{0};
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

// Each thread keeps a few free slots of each class to itself, so most blocks are taken and
// given back without the class's lock. The slots go back to the class when a cache is full,
// when they are all the class has out (so an emptied class starts afresh), and when the
// thread ends.
constexpr std::uint32_t CacheSlots = 64;
constexpr std::uint32_t RefillSlots = 32;

struct ThreadCache {
    FreeSlot *head[ClassCount];
    FreeSlot *last[ClassCount];
    std::uint32_t count[ClassCount];
    bool armed;
};

// Plain data, so no thread pays for a guard at each use; zero in every new thread.
thread_local ThreadCache tCache;

void returnCached(std::size_t c) noexcept
{
    FreeSlot *head = tCache.head[c];
    if (!head)
        return;
    FreeSlot *last = tCache.last[c];
    const std::uint32_t count = tCache.count[c];
    tCache.head[c] = tCache.last[c] = nullptr;
    tCache.count[c] = 0;
    pools().classes[c].giveBack(head, last, count);
}

struct CacheReturn {
    void arm() noexcept { tCache.armed = true; }
    ~CacheReturn()
    {
        for (std::size_t c = 0; c < ClassCount; ++c)
            returnCached(c);
    }
};

thread_local CacheReturn tCacheReturn;

void *takeCached(std::size_t c)
{
    FreeSlot *slot = tCache.head[c];
    if (!slot) {
        if (!tCache.armed)
            tCacheReturn.arm(); // the thread's end now gives its slots back
        std::uint32_t taken = 0;
        slot = pools().classes[c].takeSome(RefillSlots, taken, tCache.last[c]);
        tCache.count[c] = taken;
    }
    tCache.head[c] = slot->next;
    if (!slot->next)
        tCache.last[c] = nullptr;
    --tCache.count[c];
    return slot;
}

void giveCached(std::size_t c, void *block) noexcept
{
    auto *slot = static_cast<FreeSlot *>(block);
    if (!tCache.head[c]) {
        if (!tCache.armed)
            tCacheReturn.arm();
        tCache.last[c] = slot;
    }
    slot->next = tCache.head[c];
    tCache.head[c] = slot;
    const std::uint32_t count = ++tCache.count[c];
    if (count >= CacheSlots || count == pools().classes[c].outHint())
        returnCached(c);
}

// Under AddressSanitizer every block comes from the heap and goes back to it, never to a free
// list, so the sanitizer reports each use of a node after its release. The counts stay right.
constexpr bool UsePools = !AddressSanitizerBuild;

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
    return takeCached(classOf(bytes));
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
        giveCached(classOf(bytes), block);
}

void HandBackUnused() noexcept
{
    if (UsePools)
        for (SizeClass &sizeClass : pools().classes)
            sizeClass.handBackTail();
    ReadyBlocks::HandBack();
}

std::size_t LiveCount(std::size_t bytes)
{
    if (bytes == 0 || bytes > MaxPooledBytes)
        return 0;
    const std::size_t c = classOf(bytes);
    return UsePools ? pools().classes[c].out() - tCache.count[c] : heapLive[c].load();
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
