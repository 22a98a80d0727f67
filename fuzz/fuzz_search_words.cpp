// libFuzzer target: reading search word lists.
#include "fuzz/SearchWordsFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzSearchWords)
