// Huge-page blocks and the allocator built on them: blocks of any size hold what is
// written into them, and vectors keep their elements as they grow from heap memory into
// mapped blocks and shrink back.
#include "foundation/HugePageBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(HugePageBlocks, BlocksOfAnySizeAreAlignedAndHoldTheirBytes)
{
    for (const std::size_t size :
         {std::size_t(1), HugePageBytes - 1, HugePageBytes, 3 * HugePageBytes + 17}) {
        char *block = MapHugePageBlock(size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % HugePageBytes, 0u) << size;
        EXPECT_EQ(block[size - 1], 0) << size; // fresh memory reads as zero
        std::memset(block, 'a', size);
        EXPECT_EQ(block[0], 'a');
        EXPECT_EQ(block[size - 1], 'a');
        UnmapHugePageBlock(block, size);
    }
    UnmapHugePageBlock(nullptr, 1);
}

TEST(HugePageBlocks, VectorsKeepTheirElementsAcrossBothKindsOfMemory)
{
    std::vector<std::uint32_t, THugePageAllocator<std::uint32_t>> values;
    const std::uint32_t count = 3 * HugePageBytes / sizeof(std::uint32_t); // ends in a mapped block
    for (std::uint32_t i = 0; i < count; ++i)
        values.push_back(i * 7u);
    std::uint64_t wrong = 0;
    for (std::uint32_t i = 0; i < count; ++i)
        wrong += values[i] != i * 7u;
    EXPECT_EQ(wrong, 0u);
    values.resize(10);
    values.shrink_to_fit(); // back to the heap
    EXPECT_EQ(values[9], 63u);
}
