// libFuzzer target: the whole GEDCOM import, opening and adding a file.
#include "fuzz/GedcomImportFuzz.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (const char *broken = wzhfuzz::FuzzGedcomImport(data, size)) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
    return 0;
}
