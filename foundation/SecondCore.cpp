/*
 * Finds out once whether a second core may be used and runs work on one or two threads
 * accordingly. In ForEachOnTwoCores both threads draw item numbers from one shared counter until
 * it reaches count. TSecondCoreTask starts its work when constructed, or keeps it in m_work until
 * Wait runs it.
 */
#include "foundation/SecondCore.h"

#include <atomic>
#include <utility>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

bool SecondCoreAtHand()
{
    // Determined at the first call and kept; a later change of the affinity goes unnoticed.
    static const bool atHand = [] {
#ifdef __linux__
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            return CPU_COUNT(&set) > 1;
#endif
        return std::thread::hardware_concurrency() > 1;
    }();
    return atHand;
}

void ForEachOnTwoCores(std::size_t count, std::size_t minimumForTwo,
                       const std::function<void(std::size_t)> &work)
{
    // Relaxed order is enough: the counter only hands out numbers, and join() makes the second
    // thread's results visible.
    std::atomic<std::size_t> next{0};
    const auto take = [&] {
        for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
            work(i);
    };
    if (count < 2 || count < minimumForTwo || !SecondCoreAtHand()) {
        take();
        return;
    }
    // A failure on either thread ends the other's taking and comes out here once both stopped.
    std::exception_ptr failure;
    std::thread second([&] {
        try {
            take();
        } catch (...) {
            failure = std::current_exception();
            next.store(count, std::memory_order_relaxed);
        }
    });
    try {
        take();
    } catch (...) {
        next.store(count, std::memory_order_relaxed);
        // Must come before the rethrow: destroying a joinable thread ends the program, and the
        // thread still uses this function's locals.
        second.join();
        throw;
    }
    second.join();
    if (failure)
        std::rethrow_exception(failure);
}

TSecondCoreTask::TSecondCoreTask(std::function<void()> work) : m_work(std::move(work))
{
    if (!SecondCoreAtHand())
        return;
    m_thread = std::thread([this] {
        try {
            m_work();
        } catch (...) {
            m_failure = std::current_exception();
        }
    });
}

TSecondCoreTask::~TSecondCoreTask()
{
    try {
        Wait();
    } catch (...) {
    }
}

void TSecondCoreTask::Wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
        m_work = nullptr;
    } else if (std::function<void()> work = std::exchange(m_work, nullptr)) {
        work();
    }
    // The exchange empties m_failure, so a second Wait returns quietly.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}
