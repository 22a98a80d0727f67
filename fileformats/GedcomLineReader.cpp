#include "fileformats/GedcomLineReader.h"

#include "fileformats/GedcomCharsets.h"
#include "model/XrefSets.h"

#include <QFile>

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace
{

/// The text holds "@@" (memchr rather than a substring search: this runs for every value).
bool hasDoubleAt(QByteArrayView text)
{
    const char *at = text.data();
    const char *const end = at + text.size();
    while (at < end && (at = static_cast<const char *>(std::memchr(at, '@', std::size_t(end - at))))) {
        if (++at < end && *at == '@')
            return true;
    }
    return false;
}

inline bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

inline bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline unsigned char upperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

bool equalsNoCase(QByteArrayView a, const char *b)
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(b));
    if (a.size() != n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (upperAscii(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
            return false;
    }
    return true;
}

bool startsWithNoCase(QByteArrayView a, const char *prefix)
{
    const qsizetype n = static_cast<qsizetype>(std::strlen(prefix));
    return a.size() >= n && equalsNoCase(a.first(n), prefix);
}

QByteArrayView trimBlanks(QByteArrayView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlank(static_cast<unsigned char>(v[b])))
        ++b;
    while (e > b && isBlank(static_cast<unsigned char>(v[e - 1])))
        --e;
    return v.sliced(b, e - b);
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t'))
        ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t'))
        --e;
    return s.mid(b, e - b);
}

// First CR or LF in [q, end), nullptr when there is none. Eight bytes at a time.
const char *findLineEnd(const char *q, const char *end)
{
    if constexpr (std::endian::native == std::endian::little) {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        while (end - q >= 8) {
            quint64 x;
            std::memcpy(&x, q, 8);
            const quint64 a = x ^ (ones * '\n');
            const quint64 b = x ^ (ones * '\r');
            const quint64 hit = (((a - ones) & ~a) | ((b - ones) & ~b)) & highs;
            if (hit)
                return q + (std::countr_zero(hit) >> 3);
            q += 8;
        }
    }
    for (; q < end; ++q) {
        if (*q == '\n' || *q == '\r')
            return q;
    }
    return nullptr;
}

inline char16_t unitAt(const unsigned char *p, bool littleEndian)
{
    return littleEndian ? char16_t(p[0] | (p[1] << 8)) : char16_t((p[0] << 8) | p[1]);
}

// UTF-16 units to UTF-8 (a lone surrogate becomes U+FFFD).
void utf16ToUtf8(const unsigned char *p, qsizetype units, bool littleEndian, QByteArray &out)
{
    out.resize(units * 3);
    auto *d = reinterpret_cast<unsigned char *>(out.data());
    qsizetype w = 0;
    for (qsizetype k = 0; k < units; ++k) {
        char32_t c = unitAt(p + 2 * k, littleEndian);
        if (c < 0x80) {
            d[w++] = static_cast<unsigned char>(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && k + 1 < units) {
            const char16_t low = unitAt(p + 2 * (k + 1), littleEndian);
            if (QChar::isLowSurrogate(low)) {
                c = QChar::surrogateToUcs4(char16_t(c), low);
                ++k;
            }
        }
        if (QChar::isSurrogate(c))
            c = 0xFFFD;
        if (c < 0x800) {
            d[w++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            d[w++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            d[w++] = static_cast<unsigned char>(0xE0 | (c >> 12));
            d[w++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            d[w++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes from two units: still within units * 3.
            d[w++] = static_cast<unsigned char>(0xF0 | (c >> 18));
            d[w++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            d[w++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            d[w++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    out.truncate(w);
}

// A tag is kept in upper case unless it is a cross-reference id.
inline bool tagInUpperCase(QByteArrayView tag)
{
    return tag.isEmpty() || tag[0] != '@';
}

// A pointer value without its closing "@".
bool pointerIsBroken(QStringView v)
{
    return !v.isEmpty() && v.at(0) == u'@' && !(v.size() >= 2 && v.at(1) == u'@') &&
           !(v.size() >= 2 && v.endsWith(u'@'));
}

bool isLineStartByte(unsigned char c)
{
    return isDigit(c) || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A cross-reference id: more than two characters, "@" first and last, and
// neither the second nor the second-to-last character "@".
bool isXref(QByteArrayView t)
{
    const qsizetype n = t.size();
    return n > 2 && t[0] == '@' && t[n - 1] == '@' && t[1] != '@' && t[n - 2] != '@';
}

} // namespace

TGedcomStart DetectGedcomStart(QByteArrayView b)
{
    auto at = [&](qsizetype i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : -1; };
    TGedcomStart s;
    if (at(0) == 0xFF && at(1) == 0xFE)
        return {TGedcomEncoding::Utf16LE, true, 2};
    if (at(0) == 0xFE && at(1) == 0xFF)
        return {TGedcomEncoding::Utf16BE, true, 2};
    if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF)
        return {TGedcomEncoding::Utf8, true, 3};
    if (at(0) >= 0 && isDigit(static_cast<unsigned char>(at(0))) && at(1) == ' ')
        return {TGedcomEncoding::Oem, false, 0};
    // UTF-16 without signature: a line start (digit or blank) beside zero bytes.
    if (at(0) > 0 && isLineStartByte(static_cast<unsigned char>(at(0))) && at(1) == 0 && at(2) > 0 &&
        at(3) == 0)
        return {TGedcomEncoding::Utf16LE, true, 0};
    if (at(0) == 0 && at(1) > 0 && isLineStartByte(static_cast<unsigned char>(at(1))) && at(2) == 0 &&
        at(3) > 0)
        return {TGedcomEncoding::Utf16BE, true, 0};
    return s;
}

bool GedcomEncodingFromCharset(QByteArrayView value, TGedcomEncoding &encoding)
{
    struct Row {
        const char *Prefix;
        TGedcomEncoding Encoding;
    };
    static constexpr Row rows[] = {
        {"ASCII", TGedcomEncoding::Oem},        {"DOS", TGedcomEncoding::Oem},
        {"MSDOS", TGedcomEncoding::Oem},        {"MS-DOS", TGedcomEncoding::Oem},
        {"IBMPC", TGedcomEncoding::Oem},        {"IBM DOS", TGedcomEncoding::Oem},
        {"ANSI", TGedcomEncoding::Ansi},        {"WINDOWS", TGedcomEncoding::Ansi},
        {"IBM WINDOWS", TGedcomEncoding::Ansi}, {"ANSEL", TGedcomEncoding::Ansel},
        {"UTF-8", TGedcomEncoding::Utf8},       {"UTF8", TGedcomEncoding::Utf8},
        {"UNICODE", TGedcomEncoding::Utf8},     {"MACINTOSH", TGedcomEncoding::Macintosh},
        {"MAC", TGedcomEncoding::Macintosh},
    };
    bool found = false;
    for (const Row &r : rows) {
        if (startsWithNoCase(value, r.Prefix)) {
            encoding = r.Encoding;
            found = true;
        }
    }
    return found;
}

QByteArray GetTagPathPrefix(QByteArrayView path, int n)
{
    if (n <= 0)
        return {};
    qsizetype pos = -1;
    for (int k = 0; k < n; ++k) {
        pos = path.indexOf('.', pos + 1);
        if (pos < 0)
            return path.toByteArray() + '.';
    }
    return path.first(pos + 1).toByteArray();
}

// ---------------------------------------------------------------------------

TGedcomLineReader::TGedcomLineReader() = default;

TGedcomLineReader::~TGedcomLineReader() = default;

bool TGedcomLineReader::Open(const QString &fileName)
{
    Close();
    auto file = std::make_unique<QFile>(fileName);
    m_openError.clear();
    if (!file->open(QIODevice::ReadOnly)) {
        m_openError = file->errorString();
        return false;
    }
    m_ownedFile = std::move(file);
    m_device = m_ownedFile.get();
    return true;
}

void TGedcomLineReader::Open(QIODevice *device)
{
    Close();
    m_device = device;
}

void TGedcomLineReader::OpenData(const QByteArray &data)
{
    Close();
    m_memory = data;
    m_memoryMode = true;
    m_data = m_memory.constData();
    m_end = m_memory.size();
    m_eof = true;
}

void TGedcomLineReader::Close()
{
    m_device = nullptr;
    m_ownedFile.reset();
    m_memory = QByteArray();
    m_memoryMode = false;
    m_buffer.truncate(0);
    m_data = m_buffer.constData();
    m_pos = m_end = m_scanned = 0;
    m_discarded = 0;
    m_eof = false;
    m_started = false;
    m_encoding = TGedcomEncoding::Unknown;
    m_decoder.SetEncoding(m_encoding);
    m_decoder.SetCodePage(kSystemAnsiCodePage);
    m_decoder.SetOemCodePage(kDefaultOemCodePage);
    m_hasPending = false;
    m_carryMarks.truncate(0);
    m_lineCounter = 0;
    m_hasOverflow = false;
    m_queue.clear();
    m_redeliver = false;
    m_ignored.clear();
    setEnd();
}

TGedcomStart TGedcomLineReader::DetectEncoding()
{
    while (m_end - m_pos < 8 && !m_eof)
        fillBuffer();
    const qsizetype avail = m_end - m_pos;
    const TGedcomStart start =
        DetectGedcomStart(QByteArrayView(m_data + m_pos, std::min<qsizetype>(avail, 16)));
    m_pos += start.SignatureBytes;
    m_encoding = start.Encoding;
    m_decoder.SetEncoding(m_encoding);
    return start;
}

void TGedcomLineReader::SetEncoding(TGedcomEncoding encoding)
{
    if (m_started && encoding != m_encoding && (IsUtf16Encoding(encoding) || IsUtf16Encoding(m_encoding)))
        return;
    m_encoding = encoding;
    m_decoder.SetEncoding(encoding);
}

qint64 TGedcomLineReader::Position() const
{
    return m_discarded + m_pos;
}

qint64 TGedcomLineReader::Size() const
{
    if (m_memoryMode)
        return m_memory.size();
    return m_device ? m_device->size() : 0;
}

QList<TGedcomIgnoredLine> TGedcomLineReader::TakeIgnoredLines()
{
    return std::exchange(m_ignored, {});
}

// --- physical lines ---------------------------------------------------------

bool TGedcomLineReader::fillBuffer()
{
    if (m_memoryMode || m_eof || !m_device) {
        m_eof = true;
        return false;
    }
    if (m_pos > 0) {
        const qsizetype keep = m_end - m_pos;
        if (keep > 0)
            std::memmove(m_buffer.data(), m_buffer.constData() + m_pos, static_cast<size_t>(keep));
        m_discarded += m_pos;
        m_end = keep;
        m_pos = 0;
    }
    if (m_buffer.size() - m_end < m_readSize)
        m_buffer.resize(std::max(m_end + m_readSize, m_buffer.size() * 2));
    const qint64 got = m_device->read(m_buffer.data() + m_end, m_readSize);
    m_data = m_buffer.constData();
    if (got <= 0) {
        m_eof = true;
        return false;
    }
    m_end += got;
    return true;
}

bool TGedcomLineReader::readPhysical8(QByteArrayView &line)
{
    for (;;) {
        const char *p = m_data + m_pos;
        const qsizetype avail = m_end - m_pos;
        const char *e = findLineEnd(p + m_scanned, p + avail);
        if (e) {
            if (e + 1 == p + avail && !m_eof) {
                // The line end may be the first of a pair: look at the next byte first.
                m_scanned = e - p;
                fillBuffer();
                continue;
            }
            const qsizetype len = e - p;
            qsizetype skip = 1;
            if (e + 1 < p + avail && ((e[0] == '\r' && e[1] == '\n') || (e[0] == '\n' && e[1] == '\r')))
                skip = 2;
            line = QByteArrayView(p, len);
            m_pos += len + skip;
            m_scanned = 0;
            return true;
        }
        if (m_eof) {
            m_scanned = 0;
            if (avail == 0)
                return false;
            line = QByteArrayView(p, avail);
            m_pos = m_end;
            return true;
        }
        m_scanned = avail;
        fillBuffer();
    }
}

bool TGedcomLineReader::readPhysical16(QByteArrayView &line)
{
    const bool le = m_encoding == TGedcomEncoding::Utf16LE;
    for (;;) {
        const auto *p = reinterpret_cast<const unsigned char *>(m_data + m_pos);
        const qsizetype units = (m_end - m_pos) / 2;
        qsizetype k = m_scanned / 2;
        for (; k < units; ++k) {
            const char16_t u = unitAt(p + 2 * k, le);
            if (u == u'\n' || u == u'\r')
                break;
        }
        if (k < units) {
            if (k + 1 == units && !m_eof) {
                m_scanned = k * 2;
                fillBuffer();
                continue;
            }
            qsizetype skip = 1;
            if (k + 1 < units) {
                const char16_t a = unitAt(p + 2 * k, le);
                const char16_t b = unitAt(p + 2 * (k + 1), le);
                if ((a == u'\r' && b == u'\n') || (a == u'\n' && b == u'\r'))
                    skip = 2;
            }
            utf16ToUtf8(p, k, le, m_line16);
            line = QByteArrayView(m_line16);
            m_pos += (k + skip) * 2;
            m_scanned = 0;
            return true;
        }
        if (m_eof) {
            m_scanned = 0;
            m_pos = m_end; // an odd last byte is no character
            if (units == 0)
                return false;
            utf16ToUtf8(p, units, le, m_line16);
            line = QByteArrayView(m_line16);
            return true;
        }
        m_scanned = units * 2;
        fillBuffer();
    }
}

bool TGedcomLineReader::readPhysical(QByteArrayView &line, int &lineNumber)
{
    if (m_hasPending) {
        m_hasPending = false;
        line = QByteArrayView(m_pendingPhysical);
        lineNumber = m_pendingNumber;
        return true;
    }
    if (!IsOpen())
        return false;
    m_started = true;
    const bool ok = IsUtf16Encoding(m_encoding) ? readPhysical16(line) : readPhysical8(line);
    if (ok)
        lineNumber = ++m_lineCounter;
    return ok;
}

bool TGedcomLineReader::nextPhysicalIsConc()
{
    QByteArrayView next;
    int number = 0;
    if (!readPhysical(next, number))
        return false;
    CopyGedcomBytes(next, m_pendingPhysical);
    m_pendingNumber = number;
    m_hasPending = true;
    const QByteArrayView t(m_pendingPhysical);
    qsizetype i = 0;
    while (i < t.size() && static_cast<unsigned char>(t[i]) <= 32)
        ++i;
    const qsizetype digits = i;
    while (i < t.size() && isDigit(static_cast<unsigned char>(t[i])))
        ++i;
    if (i == digits)
        return false;
    while (i < t.size() && isBlank(static_cast<unsigned char>(t[i])))
        ++i;
    return startsWithNoCase(t.sliced(i), "CONC") &&
           (i + 4 == t.size() || isBlank(static_cast<unsigned char>(t[i + 4])));
}

// --- splitting ----------------------------------------------------------------

void TGedcomLineReader::storeWord(QByteArrayView word, bool upper, QByteArray &target, bool asXref)
{
    target.resize(word.size());
    auto *d = reinterpret_cast<unsigned char *>(target.data());
    bool ascii = true;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        ascii = ascii && c < 0x80;
        d[i] = upper ? upperAscii(c) : c;
    }
    if (ascii)
        return;
    // Letters outside ASCII (rare in tags and ids): decoded, and kept as UTF-8; an id in the
    // form records are looked up under, so that the links naming it find it.
    QString wide;
    m_decoder.Decode(word, wide);
    target = asXref ? XrefText::StoredForm(wide) : (upper ? wide.toUpper() : wide).toUtf8();
}

bool TGedcomLineReader::splitLine(QByteArrayView text, int lineNumber, LineParts &out)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && s[i] <= 32)
            ++i;
        // A byte-order mark in mid-file (files joined together) counts as blank.
        if (i + 2 < n && s[i] == 0xEF && s[i + 1] == 0xBB && s[i + 2] == 0xBF &&
            (m_encoding == TGedcomEncoding::Utf8 || IsUtf16Encoding(m_encoding))) {
            i += 3;
            continue;
        }
        break;
    }
    if (i == n || s[i] == ';')
        return false;
    const qsizetype lineStart = i;

    int level = -1;
    if (isDigit(s[i])) {
        level = 0;
        for (; i < n && isDigit(s[i]); ++i) {
            if (level < 10000000)
                level = level * 10 + (s[i] - '0');
        }
    }
    while (i < n && isBlank(s[i]))
        ++i;

    // First word; an id with blanks in it ("@I 12@") runs to its closing "@".
    const qsizetype w0 = i;
    while (i < n && !isBlank(s[i]))
        ++i;
    if (i - w0 >= 2 && s[w0] == '@' && s[w0 + 1] != '@' && s[i - 1] != '@') {
        const void *at = i < n ? std::memchr(s + i, '@', static_cast<size_t>(n - i)) : nullptr;
        if (at) {
            i = static_cast<const unsigned char *>(at) - s;
            while (i < n && !isBlank(s[i]))
                ++i;
        }
    }
    const qsizetype w1 = i;

    QByteArrayView xref;
    QByteArrayView tag;
    QByteArrayView value;
    const bool hasXref = w1 > w0 && s[w0] == '@' && !(w1 - w0 >= 2 && s[w0 + 1] == '@');
    if (hasXref) {
        xref = text.sliced(w0, w1 - w0);
        while (i < n && isBlank(s[i]))
            ++i;
        const qsizetype t0 = i;
        while (i < n && !isBlank(s[i]))
            ++i;
        tag = text.sliced(t0, i - t0);
        if (!tag.isEmpty() && i < n) {
            // "0 @N1@ NOTE text": the note's text as written; other record
            // types lose the blanks around what follows them.
            value = equalsNoCase(tag, "NOTE") ? text.sliced(i + 1) : trimBlanks(text.sliced(i));
        }
    } else {
        tag = text.sliced(w0, w1 - w0);
        if (w1 + 1 < n) {
            if (equalsNoCase(tag, "CONC") || equalsNoCase(tag, "CONT")) {
                value = text.sliced(w1 + 1);
            } else {
                qsizetype v = w1;
                while (v < n && isBlank(s[v]))
                    ++v;
                value = text.sliced(v);
            }
        }
    }

    if (xref.isEmpty() && tag.isEmpty() && value.isEmpty())
        return false;
    const unsigned char first = static_cast<unsigned char>(hasXref ? xref[0] : tag[0]);
    const bool badTag = !tag.isEmpty() && !(isAsciiLetter(tag[0]) || tag[0] == '_' || tag[0] == '@');
    if (badTag || !(isAsciiLetter(first) || first == '_' || first == '@')) {
        TGedcomIgnoredLine ignored;
        ignored.LineNumber = lineNumber;
        m_decoder.Decode(text.sliced(lineStart), ignored.Text);
        m_ignored.append(std::move(ignored));
        return false;
    }

    out.LineNumber = lineNumber;
    out.Level = level;
    out.Xref = xref;
    out.Tag = tag;

    // "@@" stands for "@" except in pointers; a pointer loses blanks around it.
    if (!value.isEmpty() && value[0] == '@' && !(value.size() >= 2 && value[1] == '@')) {
        const QByteArrayView trimmed = trimBlanks(value);
        if (isXref(trimmed))
            value = trimmed;
    } else if (hasDoubleAt(value)) {
        m_scratch.resize(value.size());
        qsizetype w = 0;
        for (qsizetype k = 0; k < value.size(); ++k) {
            m_scratch[w++] = value[k];
            if (value[k] == '@' && k + 1 < value.size() && value[k + 1] == '@')
                ++k;
        }
        m_scratch.truncate(w);
        value = QByteArrayView(m_scratch);
    }
    out.Value = value;
    return true;
}

void TGedcomLineReader::storeParts(const LineParts &parts, TGEDLine &out)
{
    out.LineNumber = parts.LineNumber;
    out.Level = parts.Level;
    storeWord(parts.Xref, false, out.Xref, true);
    storeWord(parts.Tag, tagInUpperCase(parts.Tag), out.Tag);
    storeValue(parts.Value, out.Value);
}

// With ANSEL, a mark at the end of a line whose word goes on in a CONC line belongs to that
// line's first letter.
bool TGedcomLineReader::valueNeedsAnselCarry(QByteArrayView value) const
{
    return !m_carryMarks.isEmpty() || (m_encoding == TGedcomEncoding::Ansel && !value.isEmpty() &&
                                       IsAnselMark(static_cast<unsigned char>(value.back())));
}

void TGedcomLineReader::storeValue(QByteArrayView value, QString &out)
{
    if (valueNeedsAnselCarry(value)) {
        const bool endsInMark = m_encoding == TGedcomEncoding::Ansel && !value.isEmpty() &&
                                IsAnselMark(static_cast<unsigned char>(value.back()));
        QByteArray held = std::exchange(m_heldLine, {});
        held.truncate(0);
        held.append(m_carryMarks);
        held.append(value);
        m_carryMarks.truncate(0);
        qsizetype keep = held.size();
        if (endsInMark) {
            while (keep > 0 && IsAnselMark(static_cast<unsigned char>(held[keep - 1])))
                --keep;
            if (nextPhysicalIsConc())
                m_carryMarks = held.sliced(keep);
            else
                keep = held.size();
        }
        m_decoder.Decode(QByteArrayView(held).first(keep), out);
        m_heldLine = std::move(held);
        return;
    }
    m_decoder.Decode(value, out);
}

bool TGedcomLineReader::readParts(LineParts &parts)
{
    QByteArrayView text;
    int number = 0;
    while (readPhysical(text, number)) {
        if (splitLine(text, number, parts))
            return true;
    }
    return false;
}

void TGedcomLineReader::appendWord(QByteArrayView word, bool upper, decltype(TGedcomFlatText::Bytes) &to,
                                   bool asXref)
{
    const std::size_t at = to.size();
    to.resize(at + std::size_t(word.size()));
    char *d = to.data() + at;
    unsigned char any = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        any |= c;
        d[i] = static_cast<char>(upper ? upperAscii(c) : c);
    }
    if (any < 0x80)
        return;
    storeWord(word, upper, m_word, asXref);
    to.resize(at);
    to.insert(to.end(), m_word.cbegin(), m_word.cend());
}

void TGedcomLineReader::appendValue(QByteArrayView value, decltype(TGedcomFlatText::Chars) &to)
{
    const std::size_t at = to.size();
    if (!valueNeedsAnselCarry(value)) {
        to.resize(at + std::size_t(value.size()));
        const qsizetype n = m_decoder.DecodeInto(value, to.data() + at);
        if (n >= 0) {
            to.resize(at + std::size_t(n));
            return;
        }
        to.resize(at);
    }
    storeValue(value, m_wide);
    to.insert(to.end(), m_wide.utf16(), m_wide.utf16() + m_wide.size());
}

bool TGedcomLineReader::readLine(TGEDLine &out)
{
    LineParts parts;
    if (!readParts(parts))
        return false;
    storeParts(parts, out);
    return true;
}

// --- repairs and delivery -------------------------------------------------------

bool TGedcomLineReader::readSourceLine(TGEDLine &out)
{
    if (m_hasOverflow) {
        std::swap(out, m_overflow);
        m_hasOverflow = false;
        return true;
    }
    return readLine(out);
}

bool TGedcomLineReader::readJoinedLine(TGEDLine &out)
{
    if (!readSourceLine(out))
        return false;
    joinBrokenXref(out);
    joinBrokenPointer(out);
    return true;
}

void TGedcomLineReader::joinBrokenXref(TGEDLine &line)
{
    if (line.Level != 0 || line.Xref.isEmpty() || !line.Tag.isEmpty())
        return;
    QString text = QString::fromUtf8(line.Xref);
    QString rest;
    qsizetype blank = -1;
    while (rest.isEmpty()) {
        if (!readSourceLine(m_aux))
            break;
        if (m_aux.Tag != "CONC") {
            std::swap(m_overflow, m_aux);
            m_hasOverflow = true;
            break;
        }
        text += m_aux.Value;
        blank = text.indexOf(u' ');
        if (blank >= 0)
            rest = trimBlanks(text.sliced(blank + 1));
    }
    if (blank < 0) {
        line.Xref = XrefText::StoredForm(text);
        return;
    }
    line.Xref = XrefText::StoredForm(QStringView(text).first(blank));
    // What follows the id is split like a record line: type, then its value.
    const QString afterId = text.sliced(blank + 1);
    qsizetype t0 = 0;
    while (t0 < afterId.size() && (afterId.at(t0) == u' ' || afterId.at(t0) == u'\t'))
        ++t0;
    qsizetype t1 = t0;
    while (t1 < afterId.size() && afterId.at(t1) != u' ' && afterId.at(t1) != u'\t')
        ++t1;
    const QString type = afterId.sliced(t0, t1 - t0);
    line.Tag = type.toUpper().toUtf8();
    if (t1 >= afterId.size())
        line.Value.clear();
    else if (line.Tag == "NOTE")
        line.Value = afterId.sliced(t1 + 1);
    else
        line.Value = trimBlanks(afterId.sliced(t1));
}

void TGedcomLineReader::joinBrokenPointer(TGEDLine &line)
{
    if (!pointerIsBroken(line.Value))
        return;
    while (!line.Value.endsWith(u'@') || line.Value.size() < 2) {
        if (!readSourceLine(m_aux))
            break;
        if (m_aux.Tag != "CONC") {
            std::swap(m_overflow, m_aux);
            m_hasOverflow = true;
            break;
        }
        line.Value += m_aux.Value;
    }
    const QString trimmed = trimBlanks(line.Value);
    if (isXref(trimmed.toUtf8()))
        line.Value = trimmed;
}

void TGedcomLineReader::updatePath(const TGEDLine &line)
{
    if (line.Level >= 0)
        updatePath(line.Level, line.Tag.isEmpty() ? line.Xref : line.Tag);
}

void TGedcomLineReader::updatePath(int level, QByteArrayView name)
{
    m_path.Step(level, name);
}

void TGedcomLineReader::setEnd()
{
    m_line.LineNumber = m_lineCounter;
    m_line.Level = -1;
    m_line.Xref.truncate(0);
    m_line.Tag.truncate(0);
    m_line.Value.truncate(0);
    m_path.Clear();
    m_hasLine = false;
}

bool TGedcomLineReader::NextGedcomLine()
{
    if (m_redeliver) {
        m_redeliver = false;
        return m_hasLine;
    }
    if (!m_queue.empty()) {
        m_line = std::move(m_queue.front());
        m_queue.pop_front();
    } else if (!readJoinedLine(m_line)) {
        setEnd();
        return false;
    }
    updatePath(m_line);
    m_hasLine = true;
    return true;
}

TGedcomLineReader::TFlatResult TGedcomLineReader::NextGedcomLineFlat(TGedcomFlatText &text,
                                                                     TGedcomFlatLine &flat)
{
    if (m_redeliver || !m_queue.empty() || m_hasOverflow)
        return NextGedcomLine() ? TFlatResult::Line : TFlatResult::End;
    LineParts parts;
    if (!readParts(parts)) {
        setEnd();
        return TFlatResult::End;
    }
    if (parts.Level <= 0) {
        storeParts(parts, m_line);
        return deliverLine();
    }
    flat.LineNumber = parts.LineNumber;
    flat.Level = parts.Level;
    flat.BytesAt = text.Bytes.size();
    appendWord(parts.Xref, false, text.Bytes, true);
    flat.XrefSize = text.Bytes.size() - flat.BytesAt;
    appendWord(parts.Tag, tagInUpperCase(parts.Tag), text.Bytes);
    flat.TagSize = text.Bytes.size() - flat.BytesAt - flat.XrefSize;
    flat.CharsAt = text.Chars.size();
    appendValue(parts.Value, text.Chars);
    flat.ValueSize = text.Chars.size() - flat.CharsAt;
    if (pointerIsBroken(QStringView(text.Chars.data() + flat.CharsAt, qsizetype(flat.ValueSize)))) {
        takeBackFlat(flat, text);
        return deliverLine();
    }
    const char *bytes = text.Bytes.data() + flat.BytesAt;
    updatePath(flat.Level, flat.TagSize ? QByteArrayView(bytes + flat.XrefSize, qsizetype(flat.TagSize))
                                        : QByteArrayView(bytes, qsizetype(flat.XrefSize)));
    m_hasLine = false;
    return TFlatResult::Flat;
}

// Moves a line from the flat text into `Line`.
void TGedcomLineReader::takeBackFlat(const TGedcomFlatLine &flat, TGedcomFlatText &text)
{
    const char *bytes = text.Bytes.data() + flat.BytesAt;
    m_line.LineNumber = flat.LineNumber;
    m_line.Level = flat.Level;
    m_line.Xref = QByteArray(bytes, qsizetype(flat.XrefSize));
    m_line.Tag = QByteArray(bytes + flat.XrefSize, qsizetype(flat.TagSize));
    m_line.Value =
        QString(reinterpret_cast<const QChar *>(text.Chars.data() + flat.CharsAt), qsizetype(flat.ValueSize));
    text.Bytes.resize(flat.BytesAt);
    text.Chars.resize(flat.CharsAt);
}

// `Line` after the repairs, as the current line.
TGedcomLineReader::TFlatResult TGedcomLineReader::deliverLine()
{
    joinBrokenXref(m_line);
    joinBrokenPointer(m_line);
    updatePath(m_line);
    m_hasLine = true;
    return TFlatResult::Line;
}

const TGEDLine *TGedcomLineReader::PeekLine(int ahead)
{
    if (ahead < 0)
        return nullptr;
    while (m_queue.size() <= static_cast<size_t>(ahead)) {
        m_queue.emplace_back();
        if (!readJoinedLine(m_queue.back())) {
            m_queue.pop_back();
            return nullptr;
        }
    }
    return &m_queue[static_cast<size_t>(ahead)];
}

void CopyGedcomBytes(QByteArrayView from, QByteArray &to)
{
    // Most lines carry no xref: an empty array stays as it is, since one without a buffer of
    // its own would be given an empty one again on every resize.
    if (from.isEmpty() && to.isEmpty())
        return;
    to.resize(from.size());
    if (!from.isEmpty())
        std::memmove(to.data(), from.data(), static_cast<size_t>(from.size()));
}
