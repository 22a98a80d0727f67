#include "platform/IniFile.h"

#include "platform/SaveFiles.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace
{

bool isTrimByte(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

QByteArray trimmed(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimByte(text[begin]))
        ++begin;
    while (end > begin && isTrimByte(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// One line of a written file must stay one line.
QByteArray oneLine(const QByteArray &text)
{
    if (!text.contains('\r') && !text.contains('\n'))
        return text;
    QByteArray result = text;
    result.replace('\r', ' ');
    result.replace('\n', ' ');
    return result;
}

bool isAscii(const QByteArray &text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray TIniFile::FoldName(const QByteArray &name)
{
    if (isAscii(name))
        return name.toLower();
    // Non-ASCII names: UTF-8 when well-formed, else Windows-1252 (whose letters
    // coincide with Latin-1), folded as Unicode so "Ränder" matches in either form.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString wide = utf8.decode(name);
    if (utf8.hasError())
        wide = QString::fromLatin1(name);
    return wide.toCaseFolded().toUtf8();
}

void TIniFile::Section::rebuildIndex()
{
    index.clear();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != TIniLine::Kind::Value)
            continue;
        const QByteArray folded = FoldName(lines[i].key);
        if (!index.contains(folded))
            index.insert(folded, i);
    }
}

TIniFile::TIniFile(IniReadMode mode) : m_mode(mode) {}

TIniFile::TIniFile(const QString &fileName, IniReadMode mode) : m_fileName(fileName), m_mode(mode)
{
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadFailed = true;
        m_error = file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadFailed = true;
        m_error = file.errorString();
        return;
    }
    LoadFromBytes(bytes);
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    Clear();
    m_modified = false;
    qsizetype pos = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype size = bytes.size();
    Section *current = nullptr;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArray line = trimmed(bytes.mid(pos, end - pos));
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        pos = end + 1;

        if (line.isEmpty())
            continue;
        if (line.startsWith(';')) {
            if (current)
                current->lines.append({TIniLine::Kind::Comment, line, {}});
            else
                m_header.append(line);
            continue;
        }
        if (line.startsWith('[') && line.endsWith(']') && line.size() >= 2) {
            current = &ensureSection(trimmed(line.mid(1, line.size() - 2)));
            continue;
        }
        if (!current)
            continue; // lines before the first section carry nothing
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            current->lines.append({TIniLine::Kind::Bare, line, {}});
            continue;
        }
        QByteArray key = trimmed(line.left(eq));
        QByteArray value = line.mid(eq + 1);
        value = m_mode == IniReadMode::LanguageFile ? trimmed(value) : value;
        const QByteArray folded = FoldName(key);
        if (!current->index.contains(folded))
            current->index.insert(folded, int(current->lines.size()));
        current->lines.append({TIniLine::Kind::Value, key, value});
    }
    m_modified = false;
}

QByteArray TIniFile::ToBytes() const
{
    QByteArray out;
    for (const QByteArray &comment : m_header)
        out += comment + "\r\n";
    for (const Section &section : m_sections) {
        out += '[' + section.name + "]\r\n";
        for (const TIniLine &line : section.lines) {
            if (line.kind == TIniLine::Kind::Value)
                out += line.key + '=' + line.value + "\r\n";
            else
                out += line.key + "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool TIniFile::UpdateFile()
{
    if (m_fileName.isEmpty()) {
        m_error = QStringLiteral("No file name");
        return false;
    }
    if (m_loadFailed) {
        // The file holds settings we could not read; writing would lose them.
        m_error = QStringLiteral("The file could not be read and is left unchanged: %1").arg(m_fileName);
        return false;
    }
    if (!SaveWholeFile(m_fileName, ToBytes(), &m_error))
        return false;
    m_modified = false;
    m_error.clear();
    return true;
}

// ---- sections

const TIniFile::Section *TIniFile::findSection(const QByteArray &section) const
{
    const auto it = m_sectionIndex.constFind(FoldName(trimmed(section)));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

TIniFile::Section *TIniFile::findSection(const QByteArray &section)
{
    const auto it = m_sectionIndex.constFind(FoldName(trimmed(section)));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[*it];
}

TIniFile::Section &TIniFile::ensureSection(const QByteArray &section)
{
    if (Section *found = findSection(section))
        return *found;
    Section fresh;
    fresh.name = oneLine(trimmed(section));
    m_sections.append(fresh);
    m_sectionIndex.insert(FoldName(fresh.name), int(m_sections.size() - 1));
    return m_sections.last();
}

void TIniFile::rebuildSectionIndex()
{
    m_sectionIndex.clear();
    for (int i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(FoldName(m_sections[i].name), i);
}

bool TIniFile::SectionExists(const QByteArray &section) const
{
    return findSection(section) != nullptr;
}

QList<QByteArray> TIniFile::ReadSections() const
{
    QList<QByteArray> names;
    names.reserve(m_sections.size());
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

QList<QByteArray> TIniFile::ReadSection(const QByteArray &section) const
{
    QList<QByteArray> keys;
    if (const Section *found = findSection(section)) {
        for (const TIniLine &line : found->lines)
            if (line.kind == TIniLine::Kind::Value)
                keys.append(line.key);
    }
    return keys;
}

QList<QByteArray> TIniFile::ReadSectionValues(const QByteArray &section) const
{
    QList<QByteArray> lines;
    if (const Section *found = findSection(section)) {
        for (const TIniLine &line : found->lines) {
            if (line.kind == TIniLine::Kind::Value)
                lines.append(line.key + '=' + line.value);
            else if (line.kind == TIniLine::Kind::Bare)
                lines.append(line.key);
        }
    }
    return lines;
}

QList<TIniLine> TIniFile::SectionLines(const QByteArray &section) const
{
    const Section *found = findSection(section);
    return found ? found->lines : QList<TIniLine>();
}

void TIniFile::EraseSection(const QByteArray &section)
{
    const auto it = m_sectionIndex.constFind(FoldName(trimmed(section)));
    if (it == m_sectionIndex.constEnd())
        return;
    m_sections.removeAt(*it);
    rebuildSectionIndex();
    m_modified = true;
}

void TIniFile::Clear()
{
    if (!m_sections.isEmpty() || !m_header.isEmpty())
        m_modified = true;
    m_header.clear();
    m_sections.clear();
    m_sectionIndex.clear();
}

// ---- values

const TIniLine *TIniFile::findLine(const QByteArray &section, const QByteArray &key) const
{
    const Section *found = findSection(section);
    if (!found)
        return nullptr;
    const auto it = found->index.constFind(FoldName(trimmed(key)));
    return it == found->index.constEnd() ? nullptr : &found->lines[*it];
}

bool TIniFile::ValueExists(const QByteArray &section, const QByteArray &key) const
{
    return findLine(section, key) != nullptr;
}

QByteArray TIniFile::ReadString(const QByteArray &section, const QByteArray &key, const QByteArray &def) const
{
    const TIniLine *line = findLine(section, key);
    return line ? line->value : def;
}

bool TIniFile::ParseInteger(const QByteArray &text, qint64 &value)
{
    QByteArray t = trimmed(text);
    bool negative = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negative = t.startsWith('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith("0x") || t.startsWith("0X")) {
        base = 16;
        t = t.mid(2);
    } else if (t.startsWith('$')) {
        base = 16;
        t = t.mid(1);
    }
    if (t.isEmpty())
        return false;
    quint64 magnitude = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (base == 16 && !negative) {
        // Hexadecimal of up to 32 bits is a 32-bit pattern ($FFFFFFFF is -1),
        // as Windows programs write colours and flags.
        if (magnitude <= 0xFFFFFFFFull && magnitude > 0x7FFFFFFFull) {
            value = qint64(qint32(quint32(magnitude)));
            return true;
        }
    }
    if (negative) {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return false;
        value = magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
                    ? std::numeric_limits<qint64>::min()
                    : -qint64(magnitude);
        return true;
    }
    if (magnitude > quint64(std::numeric_limits<qint64>::max()))
        return false;
    value = qint64(magnitude);
    return true;
}

qint64 TIniFile::ReadInt64(const QByteArray &section, const QByteArray &key, qint64 def) const
{
    const TIniLine *line = findLine(section, key);
    qint64 value = 0;
    if (!line || !ParseInteger(line->value, value))
        return def;
    return value;
}

int TIniFile::ReadInteger(const QByteArray &section, const QByteArray &key, int def) const
{
    const qint64 value = ReadInt64(section, key, qint64(def));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return def;
    return int(value);
}

bool TIniFile::ReadBool(const QByteArray &section, const QByteArray &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QByteArray &section, const QByteArray &key, double def) const
{
    const TIniLine *line = findLine(section, key);
    if (!line)
        return def;
    QByteArray text = trimmed(line->value);
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : def;
}

quint32 TIniFile::ReadColor(const QByteArray &section, const QByteArray &key, quint32 def) const
{
    const qint64 value = ReadInt64(section, key, qint64(def));
    if (value < std::numeric_limits<qint32>::min() || value > qint64(0xFFFFFFFFll))
        return def;
    return quint32(value);
}

void TIniFile::WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    Section &target = ensureSection(section);
    const QByteArray cleanKey = oneLine(trimmed(key));
    const QByteArray cleanValue = oneLine(value);
    const QByteArray folded = FoldName(cleanKey);
    const auto it = target.index.constFind(folded);
    if (it != target.index.constEnd()) {
        TIniLine &line = target.lines[*it];
        if (line.value != cleanValue) {
            line.value = cleanValue;
            m_modified = true;
        }
        return;
    }
    target.index.insert(folded, int(target.lines.size()));
    target.lines.append({TIniLine::Kind::Value, cleanKey, cleanValue});
    m_modified = true;
}

void TIniFile::WriteInteger(const QByteArray &section, const QByteArray &key, int value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TIniFile::WriteInt64(const QByteArray &section, const QByteArray &key, qint64 value)
{
    WriteString(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QByteArray &section, const QByteArray &key, bool value)
{
    WriteString(section, key, value ? QByteArray("1") : QByteArray("0"));
}

void TIniFile::WriteFloat(const QByteArray &section, const QByteArray &key, double value)
{
    WriteString(section, key, QByteArray::number(value, 'g', QLocale::FloatingPointShortest));
}

void TIniFile::WriteColor(const QByteArray &section, const QByteArray &key, quint32 value)
{
    WriteString(section, key, QByteArray::number(qint32(value)));
}

void TIniFile::DeleteKey(const QByteArray &section, const QByteArray &key)
{
    Section *found = findSection(section);
    if (!found)
        return;
    const QByteArray folded = FoldName(trimmed(key));
    bool removed = false;
    for (qsizetype i = found->lines.size() - 1; i >= 0; --i) {
        const TIniLine &line = found->lines[i];
        if (line.kind == TIniLine::Kind::Value && FoldName(line.key) == folded) {
            found->lines.removeAt(i);
            removed = true;
        }
    }
    if (removed) {
        found->rebuildIndex();
        m_modified = true;
    }
}
