// Replays the plug-in description fuzz corpus through the target's entry.
#include "common/FuzzCorpusReplay.h"
#include "fuzz/PluginFileFuzz.h"

TEST(PluginFileFuzzCorpus, EveryInputKeepsThePromises)
{
    wzhtest::ExpectCorpusKeepsPromises("plugin_file", wzhfuzz::FuzzPluginFile);
}
