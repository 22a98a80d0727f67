// Work split between two threads: every item is done once, however many there are and
// whether or not a second thread joins in.
#include "foundation/SecondCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

TEST(SecondCore, EveryItemIsDoneOnce)
{
    const struct {
        std::size_t count;
        std::size_t minimumForTwo;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {5000, 2}, {5000, 5001}, {5000, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, two threads from " << c.minimumForTwo);
        auto done = std::make_unique<std::atomic<int>[]>(c.count + 1);
        ForEachOnTwoCores(c.count, c.minimumForTwo, [&](std::size_t i) {
            done[i].fetch_add(1);
        });
        int wrong = 0;
        for (std::size_t i = 0; i < c.count; ++i)
            wrong += done[i].load() != 1;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(done[c.count].load(), 0);
    }
}

// A failing item on either thread comes out of the call once both threads have stopped (a thread
// left running would end the program).
TEST(SecondCore, AFailingItemComesOutAfterBothStopped)
{
    for (std::size_t failing : {std::size_t(0), std::size_t(1), std::size_t(2500)}) {
        SCOPED_TRACE(failing);
        EXPECT_THROW(ForEachOnTwoCores(5000, 2,
                                       [&](std::size_t i) {
                                           if (i == failing)
                                               throw std::runtime_error("item failed");
                                       }),
                     std::runtime_error);
    }
}
