// Blocks made ready ahead: what a pool gets is the same as a freshly mapped block, the stock
// fills while blocks are taken and is given back when they no longer are.
#include "foundation/HugePageBlocks.h"
#include "foundation/ReadyBlocks.h"
#include "foundation/SecondCore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <thread>

namespace
{

bool waitFor(std::size_t ready)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadyBlocks::ReadyCount() != ready) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Zero on every page, on a huge-page boundary, and ours to write.
void expectFreshBlock(char *block)
{
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePageBytes, 0u);
    for (std::size_t at = 0; at < ReadyBlocks::BlockBytes; at += 4096) {
        ASSERT_EQ(block[at], 0) << at;
        ASSERT_EQ(block[at + 4095], 0) << at;
    }
    block[0] = 1;
    block[ReadyBlocks::BlockBytes - 1] = 2;
}

} // namespace

// A growth starts with the small stock; takes that outrun the making raise it until the growth
// ends, and the next growth starts small again.
TEST(ReadyBlocks, BlocksTakenAheadAreFreshAndTheUntakenOnesAreGivenBack)
{
    if (!SecondCoreAtHand())
        GTEST_SKIP() << "one core: blocks are mapped when taken, nothing is made ahead";
    std::set<char *> taken;
    const auto check = [&taken](char *block) {
        expectFreshBlock(block);
        EXPECT_TRUE(taken.insert(block).second) << "a block was handed out twice";
    };
    const auto take = [&check] { check(ReadyBlocks::Take()); };
    take();
    ASSERT_TRUE(waitFor(ReadyBlocks::Stock)) << "the stock did not fill after a take";
    // Far faster than a block is made: all but the first find none ready. They are looked at
    // afterwards, so that the looking cannot give the making time.
    char *burst[5];
    for (char *&block : burst)
        block = ReadyBlocks::Take();
    // Idleness starts at the last take at the earliest: a loaded machine may see the stock
    // filled late, but never given back sooner than this after the burst.
    const auto burstEnd = std::chrono::steady_clock::now();
    for (char *block : burst)
        check(block);
    ASSERT_TRUE(waitFor(ReadyBlocks::MaxStock)) << "takes that outran the making did not raise the stock";
    EXPECT_TRUE(waitFor(0)) << "ready blocks nobody took were kept";
    EXPECT_GE(std::chrono::steady_clock::now() - burstEnd, std::chrono::milliseconds(500))
        << "ready blocks were given back before they had been idle";
    // The next growth takes slowly: one block kept ready is enough.
    take();
    ASSERT_TRUE(waitFor(ReadyBlocks::Stock)) << "the stock did not fill at the next growth";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(ReadyBlocks::ReadyCount(), ReadyBlocks::Stock) << "the raised stock outlived its growth";
    ReadyBlocks::HandBack();
    EXPECT_EQ(ReadyBlocks::ReadyCount(), 0u);
    for (char *block : taken)
        UnmapHugePageBlock(block, ReadyBlocks::BlockBytes);
}
