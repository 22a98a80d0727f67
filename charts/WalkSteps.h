// Deep walks without deep call stacks: a walk step is a coroutine that returns a bool, and a
// step that needs another step (a walk from a child frame) awaits it. RunWalkSteps keeps the
// waiting steps on a list of its own and resumes one at a time, so a walk over thousands of
// generations uses the heap for its steps, never the thread's stack.
//
//   TWalkStep Child(int n) { ...; co_return true; }
//   TWalkStep Parent() { if (!co_await Child(1)) co_return false; co_return true; }
//   RunWalkSteps(Parent());
//
// An exception thrown in a step goes on to the step that awaited it and, from the first
// step, out of RunWalkSteps; every step not finished is destroyed on the way.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

class TWalkStep
{
public:
    struct promise_type {
        std::coroutine_handle<promise_type> awaited; ///< the step this one waits for
        bool result = true;
        bool awaitedResult = true;
        std::exception_ptr error;
        std::exception_ptr awaitedError;

        TWalkStep get_return_object()
        {
            return TWalkStep(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(bool value) { result = value; }
        void unhandled_exception() { error = std::current_exception(); }
    };
    using THandle = std::coroutine_handle<promise_type>;

    TWalkStep(TWalkStep &&other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    TWalkStep(const TWalkStep &) = delete;
    TWalkStep &operator=(const TWalkStep &) = delete;
    TWalkStep &operator=(TWalkStep &&) = delete;
    ~TWalkStep()
    {
        if (m_handle)
            m_handle.destroy();
    }

    /// Hands the step's frame over (to RunWalkSteps or to the awaiting step).
    THandle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a step: the waiting step suspends and names the step it waits for; the
    // runner runs that one and gives its result (or exception) back.
    struct TAwaiter {
        THandle step;
        THandle waiting;
        bool await_ready() const noexcept { return false; }
        void await_suspend(THandle caller) noexcept
        {
            waiting = caller;
            caller.promise().awaited = step;
        }
        bool await_resume()
        {
            promise_type &p = waiting.promise();
            if (p.awaitedError)
                std::rethrow_exception(std::exchange(p.awaitedError, {}));
            return p.awaitedResult;
        }
    };
    TAwaiter operator co_await() && { return TAwaiter{Release(), {}}; }

private:
    explicit TWalkStep(THandle handle) : m_handle(handle) {}
    THandle m_handle;
};

/// Runs the step and every step it awaits to its end; the first step's result.
inline bool RunWalkSteps(TWalkStep first)
{
    std::vector<TWalkStep::THandle> waiting{first.Release()};
    struct TCleanup {
        std::vector<TWalkStep::THandle> &steps;
        ~TCleanup()
        {
            for (auto h : steps)
                h.destroy();
        }
    } cleanup{waiting};
    bool result = true;
    std::exception_ptr error;
    while (!waiting.empty()) {
        TWalkStep::THandle step = waiting.back();
        step.resume();
        if (!step.done()) {
            waiting.push_back(std::exchange(step.promise().awaited, {}));
            continue;
        }
        result = step.promise().result;
        error = step.promise().error;
        waiting.pop_back();
        step.destroy();
        if (!waiting.empty()) {
            waiting.back().promise().awaitedResult = result;
            waiting.back().promise().awaitedError = error;
        }
    }
    if (error)
        std::rethrow_exception(error);
    return result;
}
