// What the fact type fuzz target does with one input; shared by the libFuzzer build
// (fuzz_fact_types.cpp) and the test that replays the corpus.
//
// Promises checked: the input read as a user-defined person and family type (from the types'
// folders and on its own) gives the catalogue its type, whose flags and texts are looked up.
#pragma once

#include "fuzz/FuzzFile.h"
#include "model/GedcomTagInfo.h"

namespace wzhfuzz
{

inline void lookUpTypes(const TGedcomTagInfo &info, const TTagStringList &files, bool isPerson)
{
    for (int i = 0; i < files.Count(); ++i) {
        const QByteArray key = files.NameAt(i);
        QString name, description;
        info.GetEventTypeTexts(key, isPerson, name, description);
        for (int flag = 0; flag <= 22; ++flag)
            isPerson ? info.GetIndiTagFlag(key, flag) : info.GetFamTagFlag(key, flag);
        info.GetTagClass(key);
        isPerson ? info.IsSameIndiTagKind(key, "EVEN") : info.IsSameFamTagKind(key, "EVEN");
    }
}

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzFactTypes(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("Fuzz.ini"));
    if (!file.Ok)
        return nullptr;
    TGedcomTagInfoSources sources;
    sources.PersonFolder = file.Dir.path();
    sources.FamilyFolder = file.Dir.path();
    sources.LangId = 1031;
    TGedcomTagInfo info(sources);
    if (info.IndiEventFiles.Count() != info.FamEventFiles.Count())
        return "the same file gives a person and a family type apart";
    info.LoadIndiEventDefinition(file.Path);
    info.LoadFamEventDefinition(file.Path);
    lookUpTypes(info, info.IndiEventFiles, true);
    lookUpTypes(info, info.FamEventFiles, false);
    return nullptr;
}

} // namespace wzhfuzz
