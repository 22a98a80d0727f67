// A lock for a few instructions' work that is almost never contended: taking it is one atomic
// exchange, and a thread that finds it taken yields until it is free.
#pragma once

#include <atomic>
#include <thread>

class TSpinLock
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
