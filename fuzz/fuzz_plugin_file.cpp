// libFuzzer target: reading plug-in description files.
#include "fuzz/PluginFileFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzPluginFile)
