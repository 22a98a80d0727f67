// The block pool across many chunks of growing size: blocks never overlap, the counts stay
// right, and a size class emptied entirely starts afresh and serves again; the chunks it
// kept serve other classes too; blocks pass between threads, and the blocks a thread kept
// for itself go back when it ends; the pages a class holds past its last block go back to the
// system when asked, and the class grows into them again.
#include "model/NodePool.h"

#include "foundation/HugePageBlocks.h"
#include "platform/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace
{

// Sizes no other part of the program asks for, so this test alone empties their classes.
constexpr std::size_t kBlockBytes = 232;
constexpr std::size_t kOtherBytes = 248;
constexpr std::size_t kThreadBytes = 224;
constexpr std::size_t kTailBytes = 240;

// Block i holds the byte i + salt.
std::vector<unsigned char *> fillBlocks(int count, std::size_t bytes = kBlockBytes, int salt = 0)
{
    std::vector<unsigned char *> blocks;
    for (int i = 0; i < count; ++i) {
        auto *block = static_cast<unsigned char *>(BlockPool::Allocate(bytes));
        std::memset(block, (i + salt) & 0xFF, bytes);
        blocks.push_back(block);
    }
    return blocks;
}

bool blocksIntact(const std::vector<unsigned char *> &blocks, std::size_t bytes = kBlockBytes, int salt = 0)
{
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        for (std::size_t k = 0; k < bytes; ++k) {
            if (blocks[i][k] != ((i + salt) & 0xFF))
                return false;
        }
    }
    return true;
}

TEST(BlockPool, BlocksOfManyChunksStayApartAndServeAgainAfterTheClassEmptied)
{
    // About 70 MB: the first small chunks and several of the largest, mapped ones.
    constexpr int kCount = 300000;
    const std::size_t before = BlockPool::LiveCount(kBlockBytes);
    for (int round = 0; round < 2; ++round) {
        std::vector<unsigned char *> blocks = fillBlocks(kCount);
        EXPECT_EQ(BlockPool::LiveCount(kBlockBytes), before + kCount);
        EXPECT_TRUE(blocksIntact(blocks)) << "round " << round;
        // Every other block back and taken again: the freed slots are reused.
        for (std::size_t i = 0; i < blocks.size(); i += 2)
            BlockPool::Release(blocks[i], kBlockBytes);
        for (std::size_t i = 0; i < blocks.size(); i += 2) {
            blocks[i] = static_cast<unsigned char *>(BlockPool::Allocate(kBlockBytes));
            std::memset(blocks[i], int(i & 0xFF), kBlockBytes);
        }
        EXPECT_TRUE(blocksIntact(blocks)) << "round " << round;
        for (unsigned char *block : blocks)
            BlockPool::Release(block, kBlockBytes);
        EXPECT_EQ(BlockPool::LiveCount(kBlockBytes), before);
    }
}

TEST(BlockPool, ChunksKeptFromAnEmptiedClassServeTwoClassesWithoutSharingABlock)
{
    constexpr int kCount = 300000;
    for (unsigned char *block : fillBlocks(kCount))
        BlockPool::Release(block, kBlockBytes);
    // Both classes now grow, out of the kept chunks and new ones.
    const std::vector<unsigned char *> blocks = fillBlocks(kCount);
    const std::vector<unsigned char *> others = fillBlocks(kCount, kOtherBytes, 0x55);
    EXPECT_TRUE(blocksIntact(blocks));
    EXPECT_TRUE(blocksIntact(others, kOtherBytes, 0x55));
    for (unsigned char *block : blocks)
        BlockPool::Release(block, kBlockBytes);
    for (unsigned char *block : others)
        BlockPool::Release(block, kOtherBytes);
}

TEST(BlockPool, BlocksPassBetweenThreadsAndAThreadsEndGivesItsSpareBlocksBack)
{
    const std::size_t before = BlockPool::LiveCount(kThreadBytes);
    std::vector<unsigned char *> handed;
    std::thread worker([&] {
        handed = fillBlocks(1000, kThreadBytes);
        // Blocks of its own, taken and given back: the thread keeps some of them for later.
        for (unsigned char *block : fillBlocks(100, kThreadBytes))
            BlockPool::Release(block, kThreadBytes);
    });
    worker.join();
    EXPECT_EQ(BlockPool::LiveCount(kThreadBytes), before + 1000);
    EXPECT_TRUE(blocksIntact(handed, kThreadBytes));
    for (unsigned char *block : handed)
        BlockPool::Release(block, kThreadBytes);
    EXPECT_EQ(BlockPool::LiveCount(kThreadBytes), before);

    // Threads at work at once, each on blocks of its own pattern.
    std::atomic<int> broken{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &broken] {
            for (int round = 0; round < 20; ++round) {
                const std::vector<unsigned char *> blocks = fillBlocks(5000, kThreadBytes, t * 40 + round);
                if (!blocksIntact(blocks, kThreadBytes, t * 40 + round))
                    ++broken;
                for (unsigned char *block : blocks)
                    BlockPool::Release(block, kThreadBytes);
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(broken.load(), 0);
    EXPECT_EQ(BlockPool::LiveCount(kThreadBytes), before);
}

TEST(BlockPool, PagesPastTheLastBlockGoBackAndServeAgain)
{
    if (AddressSanitizerBuild)
        GTEST_SKIP() << "under the sanitizer every block comes from the heap";
    // Into the largest chunks, about a megabyte past the start of one.
    std::vector<unsigned char *> blocks = fillBlocks(40000, kTailBytes);
    const auto after = reinterpret_cast<std::uintptr_t>(blocks.back()) + kTailBytes;
    auto *nextPage = reinterpret_cast<unsigned char *>((after + HugePageBytes - 1) & ~std::uintptr_t(HugePageBytes - 1));
    nextPage[0] = 1; // as a chunk made ready ahead has its pages already
    BlockPool::HandBackUnused();
    unsigned char resident = 1;
    ASSERT_EQ(mincore(nextPage, 4096, &resident), 0);
    EXPECT_EQ(resident & 1, 0) << "the page after the last block was kept";
    // The class fills the pages it gave back, and nothing written before is lost.
    std::vector<unsigned char *> more = fillBlocks(20000, kTailBytes, 7);
    EXPECT_TRUE(blocksIntact(blocks, kTailBytes));
    EXPECT_TRUE(blocksIntact(more, kTailBytes, 7));
    for (unsigned char *block : blocks)
        BlockPool::Release(block, kTailBytes);
    for (unsigned char *block : more)
        BlockPool::Release(block, kTailBytes);
    EXPECT_EQ(BlockPool::LiveCount(kTailBytes), 0u);
}

} // namespace
