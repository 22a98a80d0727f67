/*
 * Turns the bytes of a GEDCOM value into UTF-16, either by strict UTF-8 decoding or by looking
 * each byte up in a code page table. DecodeInto handles the cases that need at most one unit per
 * byte and returns -1 for the others; Decode tries it first and gives those others to the separate
 * converters. The code page setters refresh the table pointers at once, while SetEncoding only
 * selects the branch, so they can be called in any order. A value that fails as UTF-8 is read
 * again in full through the system table.
 */
#include "fileformats/GedcomTextDecoder.h"

#include "fileformats/GedcomCharsets.h"
#include "fileformats/GedcomCodePageAccess.h"
#include "platform/CodePages.h"

#include <cstring>

namespace
{

// Continuation bytes have the top bits 10, which is the range 0x80 to 0xBF.
inline bool isCont(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The bytes 0xE4 0xF6 0xFC 0xC4 0xD6 0xDC 0xDF (German umlauts and sharp s in
// Windows-1252): an "OEM" line holding one of them was really written as ANSI.
bool containsAnsiUmlauts(QByteArrayView bytes)
{
    for (char c : bytes) {
        switch (static_cast<unsigned char>(c)) {
        case 228:
        case 246:
        case 252:
        case 196:
        case 214:
        case 220:
        case 223:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Strict UTF-8 into dst, which has room for n units: the units written, or -1.
qsizetype decodeUtf8StrictInto(const unsigned char *s, qsizetype n, char16_t *dst)
{
    // i counts bytes read and w units written; w never passes i, since 2 and 3 bytes give one unit
    // and 4 bytes give two, so n units of room are enough.
    qsizetype w = 0;
    qsizetype i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time while there are.
        while (i + 8 <= n) {
            quint64 block;
            // Copying avoids an unaligned read, and the mask tests the top bit of all eight bytes
            // at once, whatever the byte order.
            std::memcpy(&block, s + i, 8);
            if (block & 0x8080808080808080ULL)
                break;
            for (int k = 0; k < 8; ++k)
                dst[w + k] = s[i + k];
            w += 8;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char b = s[i];
        if (b < 0x80) {
            dst[w++] = b;
            ++i;
            continue;
        }
        // 0xC3 0xA4 gives (3 << 6) | 0x24 = 0xE4. The leads 0xC0 and 0xC1 could only form overlong
        // codes; they match no branch and reach the final -1, like stray continuation bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            if (i + 1 >= n || !isCont(s[i + 1]))
                return -1;
            dst[w++] = char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        if (b >= 0xE0 && b <= 0xEF) {
            if (i + 2 >= n || !isCont(s[i + 1]) || !isCont(s[i + 2]))
                return -1;
            const unsigned char b1 = s[i + 1];
            // 0xE0 0x9F 0xBF would give 0x7FF, which fits in two bytes, and 0xED 0xA0 0x80 would
            // give the surrogate 0xD800.
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F))
                return -1; // overlong or surrogate
            dst[w++] = char16_t(((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (s[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        if (b >= 0xF0 && b <= 0xF4) {
            if (i + 3 >= n || !isCont(s[i + 1]) || !isCont(s[i + 2]) || !isCont(s[i + 3]))
                return -1;
            const unsigned char b1 = s[i + 1];
            if ((b == 0xF0 && b1 < 0x90) || (b == 0xF4 && b1 > 0x8F))
                return -1; // overlong or above U+10FFFF
            // 0xF0 0x9F 0x98 0x80 gives 0x1F600, written as the pair 0xD83D 0xDE00.
            const char32_t cp = (char32_t(b & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
                                (char32_t(s[i + 2] & 0x3F) << 6) | char32_t(s[i + 3] & 0x3F);
            dst[w++] = QChar::highSurrogate(cp);
            dst[w++] = QChar::lowSurrogate(cp);
            i += 4;
            continue;
        }
        return -1;
    }
    return w;
}

// The table needs an entry for each of the 256 byte values, as the byte is the index without a
// check.
void decodeTableInto(const unsigned char *s, qsizetype n, const char16_t *table, char16_t *dst)
{
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = table[s[i]];
}

} // namespace

bool DecodeUtf8Strict(QByteArrayView bytes, QString &out)
{
    out.resize(bytes.size());
    const qsizetype w = decodeUtf8StrictInto(reinterpret_cast<const unsigned char *>(bytes.data()),
                                             bytes.size(), reinterpret_cast<char16_t *>(out.data()));
    if (w < 0)
        return false;
    out.truncate(w);
    return true;
}

TGedcomTextDecoder::TGedcomTextDecoder()
{
    // The table pointers start as null, so they must be set before the first decoding.
    updateTables();
}

void TGedcomTextDecoder::SetEncoding(TGedcomEncoding encoding)
{
    m_encoding = encoding;
}

void TGedcomTextDecoder::SetCodePage(int codePage)
{
    if (codePage == m_codePage)
        return;
    m_codePage = codePage;
    updateTables();
}

void TGedcomTextDecoder::SetOemCodePage(int codePage)
{
    if (codePage == m_oemCodePage)
        return;
    m_oemCodePage = codePage;
    updateTables();
}

void TGedcomTextDecoder::updateTables()
{
    m_systemTable = gedcomcp::SingleByteTable(kSystemAnsiCodePage);
    m_ansiTable = gedcomcp::SingleByteTable(m_codePage);
    m_multiByte = !m_ansiTable && gedcomcp::IsMultiByteCodePage(m_codePage);
    // Keeps the pointer usable for an unknown code page, which then reads as the system one. For a
    // multi-byte page the table goes unused, because DecodeInto returns first.
    if (!m_ansiTable)
        m_ansiTable = m_systemTable;
    m_oemTable = gedcomcp::SingleByteTable(m_oemCodePage);
    if (!m_oemTable)
        m_oemTable = gedcomcp::SingleByteTable(kDefaultOemCodePage);
}

void TGedcomTextDecoder::Decode(QByteArrayView bytes, QString &out)
{
    out.resize(bytes.size());
    const qsizetype written = DecodeInto(bytes, reinterpret_cast<char16_t *>(out.data()));
    if (written >= 0) {
        out.truncate(written);
        return;
    }
    // The encodings whose text may come out longer than its bytes.
    switch (m_encoding) {
    case TGedcomEncoding::Ansel:
        AnselToWideInto(bytes, out);
        return;
    case TGedcomEncoding::Macintosh:
        MacToWideInto(bytes, out);
        return;
    // Only ANSI with a multi-byte code page gets here; the remaining encodings have returned a
    // count.
    default:
        out = DecodeCodePage(bytes, m_codePage);
        return;
    }
}

qsizetype TGedcomTextDecoder::DecodeInto(QByteArrayView bytes, char16_t *dst) const
{
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    const char16_t *table = nullptr;
    switch (m_encoding) {
    case TGedcomEncoding::Unknown:
        table = m_systemTable;
        break;
    case TGedcomEncoding::Ansi:
        if (m_codePage != 65001) {
            if (m_multiByte)
                return -1;
            table = m_ansiTable;
            break;
        }
        [[fallthrough]];
    case TGedcomEncoding::Utf8:
    case TGedcomEncoding::Utf16LE:
    case TGedcomEncoding::Utf16BE: {
        const qsizetype w = decodeUtf8StrictInto(s, n, dst);
        if (w >= 0)
            return w;
        // The failed pass may have left units in dst; the table pass starts again at the first
        // byte and overwrites them.
        table = m_systemTable;
        break;
    }
    case TGedcomEncoding::Oem:
        // The choice is made for each value, so one OEM file can use both tables.
        table = containsAnsiUmlauts(bytes) ? m_systemTable : m_oemTable;
        break;
    case TGedcomEncoding::Ansel:
    case TGedcomEncoding::Macintosh:
        return -1;
    }
    decodeTableInto(s, n, table, dst);
    return n;
}
