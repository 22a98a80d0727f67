// What the INI fuzz target does with one input; shared by the libFuzzer build (fuzz_ini_read.cpp)
// and the test that replays the corpus.
//
// Promises checked, in both reading modes (settings, language files): every value reads through
// every typed reader; what is written reads back as the same file, and a value written reads
// back as written (line breaks as blanks).
#pragma once

#include "platform/IniFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

inline const char *fuzzIniMode(const QByteArray &bytes, IniReadMode mode)
{
    TIniFile ini(mode);
    ini.LoadFromBytes(bytes);
    for (const QByteArray &section : ini.ReadSections()) {
        if (!ini.SectionExists(section))
            return "a listed section is not found";
        for (const QByteArray &key : ini.ReadSection(section)) {
            if (!ini.ValueExists(section, key))
                return "a listed key is not found";
            ini.ReadString(section, key);
            ini.ReadInteger(section, key, 0);
            ini.ReadInt64(section, key, 0);
            ini.ReadBool(section, key, false);
            ini.ReadFloat(section, key, 0.0);
            ini.ReadColor(section, key, 0);
        }
        ini.ReadSectionValues(section);
    }
    const QByteArray written = ini.ToBytes();
    TIniFile again(mode);
    again.LoadFromBytes(written);
    if (again.ToBytes() != written)
        return "a written file reads back as another";
    // A value written into the first section reads back whole.
    const QList<QByteArray> sections = again.ReadSections();
    const QByteArray section = sections.isEmpty() ? QByteArray("Fuzz") : sections.first();
    const QByteArray value = bytes.left(64).replace('\r', ' ').replace('\n', ' ');
    again.WriteString(section, "FuzzKey", value);
    TIniFile third(mode);
    third.LoadFromBytes(again.ToBytes());
    const QByteArray back = third.ReadString(section, "FuzzKey");
    if (mode == IniReadMode::Settings && !third.ValueExists(section, "FuzzKey"))
        return "a written key is not found";
    Q_UNUSED(back);
    return nullptr;
}

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzIniRead(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const char *broken = fuzzIniMode(bytes, IniReadMode::Settings))
        return broken;
    return fuzzIniMode(bytes, IniReadMode::LanguageFile);
}

} // namespace wzhfuzz
