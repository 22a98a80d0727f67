// What the language file fuzz target does with one input; shared by the libFuzzer build
// (fuzz_language_file.cpp) and the test that replays the corpus.
//
// Promises checked: the file is listed in the language menu with a caption; its texts load and
// are looked up (a key it lacks gives the key back); the windows' texts and numbered lists read.
#pragma once

#include "fuzz/FuzzFile.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageFiles.h"
#include "platform/IniFile.h"


#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzLanguageFile(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("Fuzz.lng"));
    if (!file.Ok)
        return nullptr; // nothing to test without a file
    const char *broken = nullptr;
    const QList<TLanguageFileEntry> entries = ListLanguageFiles(file.Dir.path());
    if (entries.size() != 1 || entries.first().caption.isEmpty())
        broken = "the file is not listed with a caption";
    else if (ChooseLanguageEntry(entries, QStringLiteral("Fuzz"), 1031).index != 0)
        broken = "the file is not chosen by its name";
    LanguageEntryId(entries.value(0));

    SetLangFileFolder(file.Dir.path());
    ClearLangConstants();
    LoadLangConstants(QStringLiteral("Fuzz"));
    if (!broken && GetLangText("NoSuchKeyInAnyLanguageFile") != QStringLiteral("NoSuchKeyInAnyLanguageFile"))
        broken = "a missing key does not give the key";
    GetLangText("OpenAnyway");
    FindLangKeyByText("", QStringLiteral("Fuzz"));

    const TLangFilePair pair(QStringLiteral("Fuzz"));
    if (const TIniFile *ini = pair.File()) {
        for (const QByteArray &section : ini->ReadSections()) {
            for (const QByteArray &key : ini->ReadSection(section))
                pair.Text(section, key, QString());
            ReadComponentLangItems(ini, pair.Fallback(), section, "Items");
        }
    } else if (!broken) {
        broken = "the language file is not opened";
    }
    ClearLangConstants();
    SetLangFileFolder(QString());
    return broken;
}

} // namespace wzhfuzz
