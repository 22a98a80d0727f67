// libFuzzer target: reading frame style files.
#include "fuzz/FrameStylesFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzFrameStyles)
