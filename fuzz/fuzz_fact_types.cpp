// libFuzzer target: reading user-defined fact type files.
#include "fuzz/FactTypesFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzFactTypes)
