// Work split by item between the calling thread and a second one, where the process may run on
// more than one core; with a single core all of it runs on the calling thread.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <thread>

/// Whether the process may run on more than one core.
bool SecondCoreAtHand();

/// Calls work(i) once for every i below count and returns when all calls are done. The items
/// are taken in the order of i, by this thread and, when a second core is at hand and there are
/// at least minimumForTwo of them, by a second thread as well: the calls must depend neither on
/// one another nor on their order, and must touch nothing another call changes. An exception
/// of a call ends the taking of further items and comes out once both threads stopped.
void ForEachOnTwoCores(std::size_t count, std::size_t minimumForTwo,
                       const std::function<void(std::size_t)> &work);

/// Work run beside the calling thread until it is waited for: on a second thread when a second
/// core is at hand, else on the calling thread when it waits. An exception it throws comes out
/// of Wait.
class TSecondCoreTask
{
public:
    explicit TSecondCoreTask(std::function<void()> work);
    /// Waits; an exception of the work is then dropped.
    ~TSecondCoreTask();
    TSecondCoreTask(const TSecondCoreTask &) = delete;
    TSecondCoreTask &operator=(const TSecondCoreTask &) = delete;

    /// Returns once the work is done (at once when it was waited for before).
    void Wait();

private:
    std::function<void()> m_work;
    std::exception_ptr m_failure;
    std::thread m_thread;
};
