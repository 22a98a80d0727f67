// Walk steps: results of awaited steps reach the step that waits, a false result can end a
// walk early, and an exception reaches the caller with every unfinished step destroyed.
#include "charts/WalkSteps.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

namespace
{

struct TTrace {
    std::vector<int> entered;
    int alive = 0;
};

struct TAlive {
    explicit TAlive(TTrace &t) : trace(t) { ++trace.alive; }
    ~TAlive() { --trace.alive; }
    TTrace &trace;
};

// Depth-first over a chain of `depth` levels; the level `stopAt` answers false and the level
// `throwAt` throws.
TWalkStep Level(TTrace &trace, int level, int depth, int stopAt, int throwAt)
{
    TAlive alive(trace);
    trace.entered.push_back(level);
    if (level == throwAt)
        throw std::runtime_error("walk failed");
    if (level == stopAt)
        co_return false;
    if (level + 1 < depth && !co_await Level(trace, level + 1, depth, stopAt, throwAt))
        co_return false;
    co_return true;
}

TEST(WalkSteps, ResultsAndExceptionsReachTheWaitingStep)
{
    struct Case {
        int depth, stopAt, throwAt;
        bool result, throws;
        size_t entered;
    };
    const Case cases[] = {
        {50000, -1, -1, true, false, 50000}, // far deeper than the call stack would allow
        {10, 4, -1, false, false, 5},
        {10, -1, 6, false, true, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth * 100 + c.stopAt * 10 + c.throwAt);
        TTrace trace;
        bool result = false;
        bool threw = false;
        try {
            result = RunWalkSteps(Level(trace, 0, c.depth, c.stopAt, c.throwAt));
        } catch (const std::runtime_error &) {
            threw = true;
        }
        EXPECT_EQ(threw, c.throws);
        if (!c.throws)
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(trace.entered.size(), c.entered);
        EXPECT_EQ(trace.alive, 0) << "every step was destroyed";
    }
}

} // namespace
