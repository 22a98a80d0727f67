// libFuzzer target: reading the headers of pictures and audio files.
#include "fuzz/MediaHeaderFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzMediaHeader)
