// What the metafile fuzz targets do with one input; shared by the libFuzzer build
// (fuzz_emf_read.cpp, fuzz_wmf_read.cpp) and the test that replays the corpus.
//
// Promises checked: reading either succeeds or throws EMetafileError; what was read plays onto
// a small image, and is written as EMF and WMF again, and the written EMF reads back with the
// same number of records.
#pragma once

#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzMetafile(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TMetafile m;
    try {
        m = TMetafile::FromBytes(bytes);
    } catch (const EMetafileError &) {
        return nullptr;
    }
    RenderMetafile(m, QSize(48, 48));
    const QByteArray emf = m.toEmf();
    m.toWmf();
    try {
        const TMetafile again = TMetafile::FromBytes(emf);
        if (again.records.size() != m.records.size())
            return "the written metafile reads back with other records";
    } catch (const EMetafileError &) {
        return "the written metafile cannot be read";
    }
    return nullptr;
}

/// The fuzz targets' set-up: fonts and painting need a GUI application (offscreen).
inline void StartMetafileFuzzing(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

/// One fuzz input: aborts with what broke when a promise did not hold.
inline void FuzzMetafileOrAbort(const uint8_t *data, size_t size)
{
    if (const char *broken = FuzzMetafile(data, size)) {
        std::fprintf(stderr, "broken promise: %s\n", broken);
        std::abort();
    }
}

} // namespace wzhfuzz
