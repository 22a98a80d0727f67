// libFuzzer target: GEDCOM line reading and character set decoding.
#include "fuzz/GedcomReadFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const char *broken = wzhfuzz::FuzzGedcomRead(data, size)) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
    return 0;
}
