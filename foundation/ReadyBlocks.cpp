#include "foundation/ReadyBlocks.h"

#include "foundation/HugePageBlocks.h"
#include "foundation/SecondCore.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace
{

using ReadyBlocks::MaxStock;
using ReadyBlocks::Stock;
// Ready blocks untaken this long are given back: the growth they were made for has ended.
constexpr auto IdleTime = std::chrono::seconds(1);

// Writes every page of the block once, so the system backs it now.
void touch(char *block)
{
#ifdef MADV_POPULATE_WRITE
    if (madvise(block, ReadyBlocks::BlockBytes, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    for (std::size_t at = 0; at < ReadyBlocks::BlockBytes; at += 4096)
        reinterpret_cast<volatile char *>(block)[at] = 0;
}

class TMaker
{
public:
    char *take()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wanted = true;
        if (!m_started)
            start();
        char *block = nullptr;
        if (!m_ready.empty()) {
            block = m_ready.back();
            m_ready.pop_back();
        } else if (m_growing) {
            m_stock = MaxStock; // the filling outran the making
        }
        m_growing = true;
        lock.unlock();
        m_wake.notify_one();
        return block ? block : MapHugePageBlock(ReadyBlocks::BlockBytes);
    }

    void handBack() noexcept
    {
        std::array<char *, MaxStock> idle{};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            idle = takeReadyEndingGrowth();
        }
        unmapAll(idle);
    }

    std::size_t readyCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ready.size();
    }

private:
    void start()
    {
        m_started = true;
        if (!SecondCoreAtHand())
            return; // one core: touching ahead would only take turns with the filling
        try {
            m_ready.reserve(MaxStock);
            std::thread(&TMaker::run, this).detach();
        } catch (const std::exception &) {
            // no thread: blocks are mapped when taken
        }
    }

    // Makes blocks ready while they are taken; gives them back when none was taken for a while.
    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_wanted && m_ready.size() < m_stock) {
                lock.unlock();
                char *block = makeOne();
                lock.lock();
                if (block)
                    m_ready.push_back(block);
                continue;
            }
            m_wanted = false;
            if (m_wake.wait_for(lock, IdleTime, [this] { return m_wanted; }))
                continue;
            const std::array<char *, MaxStock> idle = takeReadyEndingGrowth();
            lock.unlock();
            unmapAll(idle);
            lock.lock();
            m_wake.wait(lock, [this] { return m_wanted; });
        }
    }

    // The growth the blocks were made for has ended: its ready blocks are taken out (to be
    // given back outside the lock) and the next growth starts with the small stock. Under the lock.
    std::array<char *, MaxStock> takeReadyEndingGrowth()
    {
        std::array<char *, MaxStock> idle{};
        std::copy(m_ready.begin(), m_ready.end(), idle.begin());
        m_ready.clear();
        m_stock = Stock;
        m_growing = false;
        return idle;
    }

    static void unmapAll(const std::array<char *, MaxStock> &blocks) noexcept
    {
        for (char *block : blocks)
            UnmapHugePageBlock(block, ReadyBlocks::BlockBytes);
    }

    static char *makeOne()
    {
        try {
            char *block = MapHugePageBlock(ReadyBlocks::BlockBytes);
            touch(block);
            return block;
        } catch (const std::bad_alloc &) {
            return nullptr;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<char *> m_ready;
    std::size_t m_stock = Stock;
    bool m_growing = false; ///< a block was taken since the last growth ended
    bool m_wanted = false;
    bool m_started = false;
};

// Never destroyed: its thread may still wait when the program ends.
TMaker &maker()
{
    static TMaker *instance = new TMaker;
    return *instance;
}

} // namespace

namespace ReadyBlocks
{

char *Take()
{
    return maker().take();
}

void HandBack() noexcept
{
    maker().handBack();
}

std::size_t ReadyCount()
{
    return maker().readyCount();
}

} // namespace ReadyBlocks
