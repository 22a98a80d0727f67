// Replays the frame style fuzz corpus through the target's entry.
#include "common/FuzzCorpusReplay.h"
#include "fuzz/FrameStylesFuzz.h"

TEST(FrameStylesFuzzCorpus, EveryInputKeepsThePromises)
{
    wzhtest::ExpectCorpusKeepsPromises("frame_styles", wzhfuzz::FuzzFrameStyles);
}
