// libFuzzer target: reading own family files (and writing back what was read).
#include "fuzz/WzhReadFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const char *broken = wzhfuzz::FuzzWzhRead(data, size)) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
    return 0;
}
