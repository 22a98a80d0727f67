// What the frame style fuzz target does with one input; shared by the libFuzzer build
// (fuzz_frame_styles.cpp) and the test that replays the corpus.
//
// Promises checked: the styles of the file (as the main file and as a file of a style folder)
// are listed with their file, and each loads.
#pragma once

#include "charts/FrameStyles.h"
#include "fuzz/FuzzFile.h"

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzFrameStyles(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("Rahmen.ini"));
    if (!file.Ok)
        return nullptr;
    const QList<TFrameStyleEntry> asMain = CollectFrameStyles(file.Path, {}, 1031);
    const QList<TFrameStyleEntry> inFolder = CollectFrameStyles(QString(), {file.Dir.path()}, 1033);
    for (const QList<TFrameStyleEntry> *list : {&asMain, &inFolder}) {
        for (const TFrameStyleEntry &entry : *list) {
            if (entry.File != file.Path)
                return "a style does not name its file";
            LoadFrameStyle(entry);
        }
    }
    return nullptr;
}

} // namespace wzhfuzz
