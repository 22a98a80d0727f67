// libFuzzer target: reading the placement file of a chart background picture.
#include "fuzz/ChartBackgroundFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzChartBackground)
