// The entries libFuzzer calls, for a target whose one-input function returns what broke (null
// when every promise held): a broken promise aborts with its text. Settings and other files the
// readers may write go to Qt's test folders, never to the user's.
#pragma once

#include <QStandardPaths>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define WZH_FUZZ_TARGET(run)                                                                       \
    extern "C" int LLVMFuzzerInitialize(int *, char ***)                                           \
    {                                                                                              \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        return 0;                                                                                  \
    }                                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                        \
    {                                                                                              \
        if (const char *broken = run(data, size)) {                                                \
            std::fprintf(stderr, "broken promise: %s\n", broken);                                  \
            std::abort();                                                                          \
        }                                                                                          \
        return 0;                                                                                  \
    }
