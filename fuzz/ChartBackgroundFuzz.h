// What the chart background fuzz target does with one input; shared by the libFuzzer build
// (fuzz_chart_background.cpp) and the test that replays the corpus.
//
// Promises checked: the placement of a background picture reads from its INI file, and a key
// the file lacks leaves its value as it was.
#pragma once

#include "fuzz/FuzzFile.h"
#include "localisation/SettingsStore.h"
#include "platform/IniFile.h"

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzChartBackground(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("picture.ini"));
    if (!file.Ok)
        return nullptr;
    TIniFile ini;
    ini.LoadFromBytes(file.Bytes);
    for (const bool start : {false, true}) {
        bool proportional = start, behind = start, cutOff = start;
        ReadChartBackgroundPlacement(file.Path, proportional, behind, cutOff);
        const auto kept = [&](const char *key, bool value) {
            return ini.ValueExists("Tafel", key) || value == start;
        };
        if (!kept("BackgroundPictureProportional", proportional) || !kept("BackgroundPictureBehindChart", behind) ||
            !kept("BackgroundPictureCutOff", cutOff))
            return "a missing key changed its value";
    }
    return nullptr;
}

} // namespace wzhfuzz
