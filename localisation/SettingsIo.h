// Reading and writing the keys of one settings section through an INI object.
// Each reader call takes the member's current value as its default, so a struct
// filled with defaults is read key by key; the writer stores the members back.
#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/ColorUtils.h"
#include "platform/IniFile.h"

/// The text a colour is written as in the settings file: "0x" and at least six
/// hexadecimal digits, lower-case unless upperCase is set.
QByteArray FormatWinColor(TWinColor color, bool upperCase = false);

/// Reads keys of one section into members; a missing key leaves the member as it is.
class TSectionReader
{
public:
    static constexpr bool Reading = true;

    TSectionReader(const TIniFile &ini, const QByteArray &section) : m_ini(ini), m_section(section) {}

    void operator()(const char *key, bool &value) const;
    void operator()(const char *key, int &value) const;
    void operator()(const char *key, TWinColor &value) const;
    /// Wide text: stored 8-bit, decoded as UTF-8 when it is well-formed, else as ANSI.
    void operator()(const char *key, QString &value) const;
    /// 8-bit text kept exactly as stored.
    void operator()(const char *key, QByteArray &value) const;
    /// A whole percentage held as a factor (percent / 100).
    void operator()(const char *key, float &factor) const;

private:
    const TIniFile &m_ini;
    QByteArray m_section;
};

/// Writes members as keys of one section.
class TSectionWriter
{
public:
    static constexpr bool Reading = false;

    /// upperHexColors: colours as "0x" with upper-case digits, else lower-case.
    TSectionWriter(TIniFile &ini, const QByteArray &section, bool upperHexColors = false)
        : m_ini(ini), m_section(section), m_upperHexColors(upperHexColors)
    {
    }

    void operator()(const char *key, bool value) const;
    void operator()(const char *key, int value) const;
    void operator()(const char *key, TWinColor value) const;
    void operator()(const char *key, const QString &value) const;
    void operator()(const char *key, const QByteArray &value) const;
    void operator()(const char *key, float factor) const;

    void remove(const char *key) const;

private:
    TIniFile &m_ini;
    QByteArray m_section;
    bool m_upperHexColors;
};

// Section and key names with letters outside ASCII, as the settings file spells
// them (Windows-1252 bytes; the INI class also matches their UTF-8 form).
namespace SettingsNames
{
inline const QByteArray Raender = QByteArrayLiteral("R\xe4nder");
inline const QByteArray SchriftGroesse = QByteArrayLiteral("Gr\xf6\xdf"
                                                           "e");
inline const QByteArray Uebereinstimmung = QByteArrayLiteral("\xdc"
                                                             "bereinstimmung");
} // namespace SettingsNames
