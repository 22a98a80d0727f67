// libFuzzer target: reading INI files (settings and language file modes).
#include "fuzz/IniReadFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzIniRead)
