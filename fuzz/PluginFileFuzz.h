// What the plug-in description fuzz target does with one input; shared by the libFuzzer build
// (fuzz_plugin_file.cpp) and the test that replays the corpus.
//
// Promises checked: the description reads for German and English; every script line splits into
// a command and its arguments, every parameter template into words; reading starts nothing.
#pragma once

#include "fuzz/FuzzFile.h"
#include "mainwindow/PluginFiles.h"

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzPluginFile(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("Fuzz.whp"));
    if (!file.Ok)
        return nullptr;
    for (const int langId : {1031, 1033}) {
        const TPlugin plugin = ReadPluginFile(file.Path, langId);
        if (plugin.File != file.Path)
            return "the plug-in does not name its file";
        for (const QString &line : plugin.Lines) {
            if (ParseToolCommand(line).isEmpty())
                return "a script line gives no command";
        }
        for (const QString &parameters : plugin.Parameters)
            SplitParameterTemplate(parameters);
    }
    ExpandPlaceholders(QString::fromUtf8(file.Bytes.left(200)), file.Path);
    return nullptr;
}

} // namespace wzhfuzz
