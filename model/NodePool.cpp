#include "model/NodePool.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace
{

constexpr std::size_t SlotSize = 64;
constexpr std::size_t SlotsPerChunk = 16384; // 1 MiB per chunk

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

struct FreeSlot {
    FreeSlot *next;
};

class Pool
{
public:
    void *allocate()
    {
        std::lock_guard<SpinLock> guard(m_lock);
        ++m_live;
        if (m_free) {
            FreeSlot *s = m_free;
            m_free = s->next;
            return s;
        }
        if (m_bump == m_bumpEnd) {
            char *chunk = static_cast<char *>(std::aligned_alloc(SlotSize, SlotSize * SlotsPerChunk));
            if (!chunk) {
                --m_live;
                throw std::bad_alloc();
            }
            m_chunks.push_back(chunk);
            m_bump = chunk;
            m_bumpEnd = chunk + SlotSize * SlotsPerChunk;
        }
        void *p = m_bump;
        m_bump += SlotSize;
        return p;
    }

    void release(void *slot) noexcept
    {
        std::lock_guard<SpinLock> guard(m_lock);
        --m_live;
        if (m_live == 0) {
            // Nothing alive: keep the first chunk and start it afresh.
            for (std::size_t i = 1; i < m_chunks.size(); ++i)
                std::free(m_chunks[i]);
            m_chunks.resize(m_chunks.empty() ? 0 : 1);
            m_free = nullptr;
            m_bump = m_chunks.empty() ? nullptr : m_chunks.front();
            m_bumpEnd = m_chunks.empty() ? nullptr : m_bump + SlotSize * SlotsPerChunk;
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
    std::vector<char *> m_chunks;
    FreeSlot *m_free = nullptr;
    char *m_bump = nullptr;
    char *m_bumpEnd = nullptr;
    std::size_t m_live = 0;
};

// Never destroyed: nodes of static objects may still be freed during exit.
Pool &pool()
{
    static Pool *instance = new Pool;
    return *instance;
}

} // namespace

namespace NodePool
{

void *Allocate(std::size_t bytes)
{
    if (bytes > SlotSize)
        throw std::bad_alloc();
    return pool().allocate();
}

void Release(void *slot) noexcept
{
    if (slot)
        pool().release(slot);
}

std::size_t LiveCount()
{
    return pool().live();
}

} // namespace NodePool
