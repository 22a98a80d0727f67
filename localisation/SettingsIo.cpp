/*
 * Converts single settings members to INI values and back, with one overload per member type, so
 * that the same key list can drive reader and writer. Reading hands the member's present value to
 * the INI object as the default, so a member needs its default before it is read. Writing changes
 * the INI object; storing the file is a separate step left to the caller.
 */
#include "localisation/SettingsIo.h"

#include <cmath>

#include "foundation/TextEncoding.h"

QByteArray FormatWinColor(TWinColor color, bool upperCase)
{
    QByteArray digits = QByteArray::number(color, 16);
    // Pads on the left: 255 gives "ff", then "0000ff", and is returned as "0x0000ff".
    if (digits.size() < 6)
        digits.prepend(QByteArray(6 - digits.size(), '0'));
    return "0x" + (upperCase ? digits.toUpper() : digits);
}

void TSectionReader::operator()(const char *key, bool &value) const
{
    value = m_ini.ReadBool(m_section, key, value);
}

void TSectionReader::operator()(const char *key, int &value) const
{
    value = m_ini.ReadInteger(m_section, key, value);
}

void TSectionReader::operator()(const char *key, TWinColor &value) const
{
    value = m_ini.ReadColor(m_section, key, value);
}

void TSectionReader::operator()(const char *key, QString &value) const
{
    // Testing for the key first spares a missing one the trip of its default through the 8-bit
    // encoding.
    if (m_ini.ValueExists(m_section, key))
        value = AnsiOrUtf8ToWide(m_ini.ReadString(m_section, key));
}

void TSectionReader::operator()(const char *key, QByteArray &value) const
{
    value = m_ini.ReadString(m_section, key, value);
}

void TSectionReader::operator()(const char *key, float &factor) const
{
    // The default goes in as a rounded percentage too, so without a stored key 0.125 becomes 13
    // and comes back as 0.13.
    const int percent = m_ini.ReadInteger(m_section, key, int(std::lround(factor * 100.0f)));
    factor = float(percent) / 100.0f;
}

void TSectionWriter::operator()(const char *key, bool value) const
{
    m_ini.WriteBool(m_section, key, value);
}

void TSectionWriter::operator()(const char *key, int value) const
{
    m_ini.WriteInteger(m_section, key, value);
}

void TSectionWriter::operator()(const char *key, TWinColor value) const
{
    m_ini.WriteString(m_section, key, FormatWinColor(value, m_upperHexColors));
}

void TSectionWriter::operator()(const char *key, const QString &value) const
{
    m_ini.WriteString(m_section, key, WideToAnsiOrUtf8(value));
}

void TSectionWriter::operator()(const char *key, const QByteArray &value) const
{
    m_ini.WriteString(m_section, key, value);
}

void TSectionWriter::operator()(const char *key, float factor) const
{
    // Round, so that a percentage read and saved again stays the same (29 -> 0.29 -> 29).
    m_ini.WriteInteger(m_section, key, int(std::lround(double(factor) * 100.0)));
}

void TSectionWriter::remove(const char *key) const
{
    m_ini.DeleteKey(m_section, key);
}
