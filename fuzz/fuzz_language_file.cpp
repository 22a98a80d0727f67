// libFuzzer target: reading language files.
#include "fuzz/LanguageFileFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzLanguageFile)
