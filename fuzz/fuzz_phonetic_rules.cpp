// libFuzzer target: reading phonetic rule files.
#include "fuzz/PhoneticRulesFuzz.h"
#include "fuzz/FuzzMain.h"

WZH_FUZZ_TARGET(wzhfuzz::FuzzPhoneticRules)
