// Replays the fuzz corpus through the fuzz target's entry, so every test run
// covers what the fuzzer found.
#include "common/FuzzCorpusReplay.h"
#include "fuzz/GedcomReadFuzz.h"

namespace
{

TEST(GedcomReadFuzzCorpus, EveryInputKeepsThePromises)
{
    wzhtest::ExpectCorpusKeepsPromises("gedcom_read", wzhfuzz::FuzzGedcomRead);
}

} // namespace
