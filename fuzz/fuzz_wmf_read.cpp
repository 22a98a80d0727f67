// libFuzzer target: reading and playing Windows metafiles, and writing them again.
#include "fuzz/MetafileFuzz.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    wzhfuzz::StartMetafileFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wzhfuzz::FuzzMetafileOrAbort(data, size);
    return 0;
}
