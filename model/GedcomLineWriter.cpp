#include "model/GedcomLineWriter.h"

#include "model/MyData.h"
#include "platform/CodePages.h"

#include <QIODevice>
#include <QTime>

#include <charconv>
#include <cstring>

namespace
{

constexpr int MinSplitPosition = 20;
constexpr int LongestEscape = 40;

// Length of the escape "@#...@" starting at i, or 0 when there is none.
qsizetype escapeLength(QStringView text, qsizetype i)
{
    if (i + 2 >= text.size() || text[i + 1] != u'#')
        return 0;
    const qsizetype end = text.indexOf(u'@', i + 2);
    if (end < 0 || end - i + 1 > LongestEscape)
        return 0;
    return end - i + 1;
}

qsizetype digitCount(int number)
{
    qsizetype digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// Makes room for a physical line "level tag" followed by `extra` bytes and writes the prefix;
// returns where the extra bytes go.
char *appendPrefix(QByteArray &out, int level, QByteArrayView tag, qsizetype extra)
{
    char number[16];
    const qsizetype digits = std::to_chars(number, number + sizeof number, level).ptr - number;
    const qsizetype at = out.size();
    out.resize(at + digits + 1 + tag.size() + extra);
    char *dst = out.data() + at;
    std::memcpy(dst, number, size_t(digits));
    dst[digits] = ' ';
    if (!tag.isEmpty())
        std::memcpy(dst + digits + 1, tag.data(), size_t(tag.size()));
    return dst + digits + 1 + tag.size();
}

// One physical line: the prefix (level and tag) and the escaped chunk.
void appendLine(QByteArray &out, int level, QByteArrayView tag, QStringView chunk, bool utf8)
{
    // ASCII, the usual case, takes one byte a character and goes straight in.
    const char16_t *src = reinterpret_cast<const char16_t *>(chunk.data());
    const qsizetype n = chunk.size();
    qsizetype ascii = 0;
    while (ascii < n && src[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        char *dst = appendPrefix(out, level, tag, (n > 0 ? n + 1 : 0) + 2);
        if (n > 0) {
            *dst++ = ' ';
            for (qsizetype i = 0; i < n; ++i)
                *dst++ = char(src[i]);
        }
        dst[0] = '\r';
        dst[1] = '\n';
        return;
    }
    appendPrefix(out, level, tag, 0);
    out += ' ';
    out += utf8 ? chunk.toUtf8() : WideToAnsi(chunk);
    out.append("\r\n", 2);
}

// One line of the value (no line breaks in it): the first physical line under the tag, the
// rest on CONC lines.
void appendValueLine(QByteArray &out, int level, int concLevel, QByteArrayView tag, QStringView text,
                     bool pointer, bool utf8)
{
    // The usual short line without at signs (or a pointer, whose at signs stay single) needs
    // neither escaping nor splitting.
    if (digitCount(level) + tag.size() + 2 + text.size() <= GedcomMaxLineLength &&
        (pointer || !text.contains(u'@'))) {
        appendLine(out, level, tag, text, utf8);
        return;
    }
    // Escape first, remembering where an atom (a doubled @, an escape, a surrogate pair) ends,
    // so that a split only falls between atoms.
    QString escaped;
    escaped.reserve(text.size() + 8);
    std::vector<qsizetype> atomEnds; // only filled when the text is long
    const bool mayNeedSplit = text.size() * 2 + tag.size() + 12 > GedcomMaxLineLength;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype take = 1;
        const QChar ch = text[i];
        if (ch == u'@' && !pointer) {
            take = escapeLength(text, i);
            if (take == 0) {
                escaped += QStringLiteral("@@");
                ++i;
                if (mayNeedSplit)
                    atomEnds.push_back(escaped.size());
                continue;
            }
        } else if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            take = 2;
        }
        escaped += text.mid(i, take);
        i += take;
        if (mayNeedSplit)
            atomEnds.push_back(escaped.size());
    }

    QByteArrayView lineTag = tag;
    int lineLevel = level;
    qsizetype start = 0;
    std::size_t atom = 0;
    for (;;) {
        const qsizetype prefix = digitCount(lineLevel) + 1 + lineTag.size() + 1;
        const qsizetype room = std::max<qsizetype>(GedcomMaxLineLength - prefix, MinSplitPosition + 1);
        if (escaped.size() - start <= room) {
            appendLine(out, lineLevel, lineTag, QStringView(escaped).mid(start), utf8);
            return;
        }
        // The last atom end within the room.
        while (atom < atomEnds.size() && atomEnds[atom] <= start)
            ++atom;
        std::size_t last = atom;
        while (last + 1 < atomEnds.size() && atomEnds[last + 1] - start <= room)
            ++last;
        // Move back while the split would fall next to a blank, but not below the minimum.
        std::size_t chosen = last;
        while (chosen > atom && atomEnds[chosen] - start > MinSplitPosition &&
               (escaped[atomEnds[chosen] - 1] == u' ' ||
                (atomEnds[chosen] < escaped.size() && escaped[atomEnds[chosen]] == u' ')))
            --chosen;
        if (atomEnds[chosen] - start <= MinSplitPosition)
            chosen = last;
        const qsizetype end = atomEnds[chosen];
        appendLine(out, lineLevel, lineTag, QStringView(escaped).mid(start, end - start), utf8);
        start = end;
        atom = chosen + 1;
        lineLevel = concLevel;
        lineTag = "CONC";
    }
}

} // namespace

void AppendGedcomLine(QByteArray &out, int level, QByteArrayView tag, const QString &value, bool utf8)
{
    // Long values are never cut: CONC lines carry them whole.
    const QString &text = value;
    const bool pointer = IsXrefText(QStringView(text));
    QByteArrayView lineTag = tag;
    int lineLevel = level;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        const QChar *data = text.constData();
        while (end < text.size() && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        // CONC lines of a CONT line stand beside it, one level below the value's own line.
        appendValueLine(out, lineLevel, level + 1, lineTag, QStringView(text).mid(start, end - start),
                        pointer, utf8);
        if (end >= text.size())
            return;
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        lineLevel = level + 1;
        lineTag = "CONT";
    }
}

bool AppendPlainGedcomLine(QByteArray &out, int level, QByteArrayView tag, QLatin1StringView value)
{
    if (level < 0 || digitCount(level) + tag.size() + 2 + value.size() > GedcomMaxLineLength)
        return false;
    bool at = false;
    for (const char c : value) {
        if (uchar(c) >= 0x80 || c == '\r' || c == '\n')
            return false;
        at = at || c == '@';
    }
    // At signs stay single only in a pointer.
    if (at && !IsXrefText(QByteArrayView(value.data(), value.size())))
        return false;
    char *dst = appendPrefix(out, level, tag, (value.isEmpty() ? 0 : value.size() + 1) + 2);
    if (!value.isEmpty()) {
        *dst++ = ' ';
        std::memcpy(dst, value.data(), size_t(value.size()));
        dst += value.size();
    }
    dst[0] = '\r';
    dst[1] = '\n';
    return true;
}

void WriteGedcomLine(QIODevice *file, int level, QByteArrayView tag, const QString &value, bool utf8)
{
    if (!file)
        return;
    thread_local QByteArray buffer;
    buffer.clear();
    AppendGedcomLine(buffer, level, tag, value, utf8);
    file->write(buffer);
}

QString GetNowGedcomTime()
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}
