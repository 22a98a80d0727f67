#include "fileformats/GedcomCharsets.h"

#include "fileformats/GedcomCodePageAccess.h"

#include <array>
#include <cstring>

namespace
{

// One-byte ANSEL characters from A1 to CF; 0 where the byte has no mapping
// (it is then taken as the character with the byte's code).
constexpr std::array<char16_t, 0x30> kAnselSpecial = {
    /* A0 */ 0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02CA,
    /* A8 */ 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    /* B0 */ 0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,
    /* B8 */ 0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0,      0,
    /* C0 */ 0x02DA, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,
    /* C8 */ 0x20AC, 0,      0,      0,      0,      0,      0,      0x00DF,
};

// The combining marks: the Unicode mark and, for the letters listed, the
// precomposed letter (canonical composition, except E7+i = dotless i and the
// comma-below letters that Unicode names "with cedilla").
struct AnselMark {
    unsigned char Byte;
    char16_t Mark;
    const char *Letters;
    const char16_t *Composed;
};

// clang-format off
constexpr AnselMark kAnselMarks[] = {
    // 0xE0 hook above
    {0xE0, 0x0309, "AEIOUYaeiouy",
        u"\u1EA2\u1EBA\u1EC8\u1ECE\u1EE6\u1EF6\u1EA3\u1EBB\u1EC9\u1ECF\u1EE7\u1EF7"},
    // 0xE1 grave accent
    {0xE1, 0x0300, "AEINOUWYaeinouwy",
        u"\u00C0\u00C8\u00CC\u01F8\u00D2\u00D9\u1E80\u1EF2\u00E0\u00E8\u00EC\u01F9"
        u"\u00F2\u00F9\u1E81\u1EF3"},
    // 0xE2 acute accent
    {0xE2, 0x0301, "ACEGIKLMNOPRSUWYZacegiklmnoprsuwyz",
        u"\u00C1\u0106\u00C9\u01F4\u00CD\u1E30\u0139\u1E3E\u0143\u00D3\u1E54\u0154"
        u"\u015A\u00DA\u1E82\u00DD\u0179\u00E1\u0107\u00E9\u01F5\u00ED\u1E31\u013A"
        u"\u1E3F\u0144\u00F3\u1E55\u0155\u015B\u00FA\u1E83\u00FD\u017A"},
    // 0xE3 circumflex accent
    {0xE3, 0x0302, "ACEGHIJOSUWYZaceghijosuwyz",
        u"\u00C2\u0108\u00CA\u011C\u0124\u00CE\u0134\u00D4\u015C\u00DB\u0174\u0176"
        u"\u1E90\u00E2\u0109\u00EA\u011D\u0125\u00EE\u0135\u00F4\u015D\u00FB\u0175"
        u"\u0177\u1E91"},
    // 0xE4 tilde
    {0xE4, 0x0303, "AEINOUVYaeinouvy",
        u"\u00C3\u1EBC\u0128\u00D1\u00D5\u0168\u1E7C\u1EF8\u00E3\u1EBD\u0129\u00F1"
        u"\u00F5\u0169\u1E7D\u1EF9"},
    // 0xE5 macron
    {0xE5, 0x0304, "AEGIOUYaegiouy",
        u"\u0100\u0112\u1E20\u012A\u014C\u016A\u0232\u0101\u0113\u1E21\u012B\u014D"
        u"\u016B\u0233"},
    // 0xE6 breve
    {0xE6, 0x0306, "AEGIOUaegiou",
        u"\u0102\u0114\u011E\u012C\u014E\u016C\u0103\u0115\u011F\u012D\u014F\u016D"},
    // 0xE7 dot above
    {0xE7, 0x0307, "ABCDEFGHIMNOPRSTWXYZabcdefghimnoprstwxyz",
        u"\u0226\u1E02\u010A\u1E0A\u0116\u1E1E\u0120\u1E22\u0130\u1E40\u1E44\u022E"
        u"\u1E56\u1E58\u1E60\u1E6A\u1E86\u1E8A\u1E8E\u017B\u0227\u1E03\u010B\u1E0B"
        u"\u0117\u1E1F\u0121\u1E23\u0131\u1E41\u1E45\u022F\u1E57\u1E59\u1E61\u1E6B"
        u"\u1E87\u1E8B\u1E8F\u017C"},
    // 0xE8 diaeresis
    {0xE8, 0x0308, "AEIOUWYaeiouwy",
        u"\u00C4\u00CB\u00CF\u00D6\u00DC\u1E84\u0178\u00E4\u00EB\u00EF\u00F6\u00FC"
        u"\u1E85\u00FF"},
    // 0xE9 caron
    {0xE9, 0x030C, "ACDEGHIKNORSTUZacdeghiknorstuz",
        u"\u01CD\u010C\u010E\u011A\u01E6\u021E\u01CF\u01E8\u0147\u01D1\u0158\u0160"
        u"\u0164\u01D3\u017D\u01CE\u010D\u010F\u011B\u01E7\u021F\u01D0\u01E9\u0148"
        u"\u01D2\u0159\u0161\u0165\u01D4\u017E"},
    // 0xEA ring above
    {0xEA, 0x030A, "AUau",
        u"\u00C5\u016E\u00E5\u016F"},
    // 0xEB ligature left half
    {0xEB, 0xFE20, "", u""},
    // 0xEC ligature right half
    {0xEC, 0xFE21, "", u""},
    // 0xED comma above right
    {0xED, 0x0315, "", u""},
    // 0xEE double acute accent
    {0xEE, 0x030B, "OUou",
        u"\u0150\u0170\u0151\u0171"},
    // 0xEF candrabindu
    {0xEF, 0x0310, "", u""},
    // 0xF0 cedilla
    {0xF0, 0x0327, "CHSTchst",
        u"\u00C7\u1E28\u015E\u0162\u00E7\u1E29\u015F\u0163"},
    // 0xF1 ogonek
    {0xF1, 0x0328, "AEIUaeiu",
        u"\u0104\u0118\u012E\u0172\u0105\u0119\u012F\u0173"},
    // 0xF2 dot below
    {0xF2, 0x0323, "ABDEHIKLMNORSTUVWYZabdehiklmnorstuvwyz",
        u"\u1EA0\u1E04\u1E0C\u1EB8\u1E24\u1ECA\u1E32\u1E36\u1E42\u1E46\u1ECC\u1E5A"
        u"\u1E62\u1E6C\u1EE4\u1E7E\u1E88\u1EF4\u1E92\u1EA1\u1E05\u1E0D\u1EB9\u1E25"
        u"\u1ECB\u1E33\u1E37\u1E43\u1E47\u1ECD\u1E5B\u1E63\u1E6D\u1EE5\u1E7F\u1E89"
        u"\u1EF5\u1E93"},
    // 0xF3 diaeresis below
    {0xF3, 0x0324, "Uu",
        u"\u1E72\u1E73"},
    // 0xF4 ring below
    {0xF4, 0x0325, "Aa",
        u"\u1E00\u1E01"},
    // 0xF5 double low line
    {0xF5, 0x0333, "", u""},
    // 0xF6 low line
    {0xF6, 0x0332, "", u""},
    // 0xF7 comma below
    {0xF7, 0x0326, "GKLNRSTgklnrst",
        u"\u0122\u0136\u013B\u0145\u0156\u0218\u021A\u0123\u0137\u013C\u0146\u0157"
        u"\u0219\u021B"},
    // 0xF8 left half ring below
    {0xF8, 0x031C, "", u""},
    // 0xF9 breve below
    {0xF9, 0x032E, "Hh",
        u"\u1E2A\u1E2B"},
    // 0xFA double tilde left half
    {0xFA, 0xFE22, "", u""},
    // 0xFB double tilde right half
    {0xFB, 0xFE23, "", u""},
    // 0xFE comma above
    {0xFE, 0x0313, "", u""},
};
// clang-format on

constexpr int kMarkSlots = 0x1F; // E0..FE

constexpr int markSlot(unsigned char b)
{
    return b - 0xE0;
}

// Lookup tables built at compile time from the rows above: the combining
// character per mark and the precomposed letter per mark and ASCII letter.
struct AnselTables {
    std::array<char16_t, kMarkSlots> Mark{};
    std::array<std::array<char16_t, 128>, kMarkSlots> Composed{};
};

constexpr AnselTables buildAnselTables()
{
    AnselTables t{};
    for (const AnselMark &m : kAnselMarks) {
        t.Mark[markSlot(m.Byte)] = m.Mark;
        for (int i = 0; m.Letters[i] != 0; ++i)
            t.Composed[markSlot(m.Byte)][static_cast<unsigned char>(m.Letters[i])] = m.Composed[i];
    }
    return t;
}

constexpr AnselTables kAnsel = buildAnselTables();

// Decodes one ANSEL byte that is not a mark.
inline char16_t anselSingle(unsigned char b)
{
    if (b >= 0xA0 && b <= 0xCF) {
        const char16_t special = kAnselSpecial[b - 0xA0];
        if (special != 0)
            return special;
    }
    return b;
}

// Windows-1252 bytes of the Macintosh bytes 80-FF (0x2E: no ANSI form).
constexpr std::array<unsigned char, 128> kMacToAnsi = {
    0xC4, 0xC5, 0xC7, 0xC9, 0xD1, 0xD6, 0xDC, 0xE1, 0xE0, 0xE2, 0xE4, 0xE3, 0xE5, 0xE7, 0xE9, 0xE8, // 80
    0xEA, 0xEB, 0xED, 0xEC, 0xEE, 0xEF, 0xF1, 0xF3, 0xF2, 0xF4, 0xF6, 0xF5, 0xFA, 0xF9, 0xFB, 0xFC, // 90
    0xDD, 0xB0, 0xA2, 0xA3, 0xA7, 0x2E, 0xB6, 0xDF, 0xAE, 0xA9, 0x2E, 0xB4, 0xA8, 0x2E, 0xC6, 0xD8, // A0
    0x2E, 0xB1, 0x2E, 0x2E, 0xA5, 0xB5, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0xAA, 0xBA, 0x2E, 0xE6, 0xF8, // B0
    0xBF, 0xA1, 0xAC, 0x2E, 0x2E, 0x2E, 0x2E, 0xAB, 0xBB, 0x2E, 0x2E, 0xC0, 0xC3, 0xD5, 0x2E, 0x2E, // C0
    0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0x2E, 0xF7, 0x2E, 0xFF, 0x2E, 0x2E, 0xA4, 0xD0, 0xF0, 0xDE, 0xFE, // D0
    0xFD, 0xB7, 0x2E, 0x2E, 0x2E, 0xC2, 0xCA, 0xC1, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0xD3, 0xD4, // E0
    0x2E, 0xD2, 0xDA, 0xDB, 0xD9, 0x2E, 0x2E, 0x2E, 0xAF, 0x2E, 0x2E, 0x2E, 0xB8, 0x2E, 0x2E, 0x2E, // F0
};

inline unsigned char macToAnsiByte(unsigned char b)
{
    return b < 0x80 ? b : kMacToAnsi[b - 0x80];
}

qsizetype lengthToNul(QByteArrayView v)
{
    if (v.isEmpty())
        return 0; // an empty view may have no data pointer
    const void *nul = std::memchr(v.data(), 0, static_cast<size_t>(v.size()));
    return nul ? static_cast<const char *>(nul) - v.data() : v.size();
}

} // namespace

char16_t AnselMarkToUnicode(unsigned char b)
{
    return IsAnselMark(b) ? kAnsel.Mark[markSlot(b)] : char16_t(0);
}

void AnselToWideInto(QByteArrayView ansel, QString &out)
{
    const auto *in = reinterpret_cast<const unsigned char *>(ansel.data());
    const qsizetype n = lengthToNul(ansel);
    out.resize(n);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    qsizetype w = 0;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = in[i];
        if (b < 0x80) {
            dst[w++] = b;
            ++i;
            continue;
        }
        if (IsAnselMark(b)) {
            // A run of marks belongs to the base character that follows it.
            qsizetype baseAt = i;
            while (baseAt < n && IsAnselMark(in[baseAt]))
                ++baseAt;
            qsizetype m = i;
            if (baseAt < n) {
                const unsigned char base = in[baseAt];
                const char16_t composed = base < 0x80 ? kAnsel.Composed[markSlot(in[m])][base] : char16_t(0);
                if (composed != 0) {
                    dst[w++] = composed;
                    ++m;
                } else {
                    dst[w++] = anselSingle(base);
                }
            }
            for (; m < baseAt; ++m)
                dst[w++] = kAnsel.Mark[markSlot(in[m])];
            i = baseAt < n ? baseAt + 1 : n;
            continue;
        }
        if (b >= 0xE0) {
            // FC, FD, FF: no character; the byte after it is taken as it is.
            if (i + 1 < n) {
                dst[w++] = in[i + 1];
                i += 2;
            } else {
                dst[w++] = b;
                ++i;
            }
            continue;
        }
        dst[w++] = anselSingle(b);
        ++i;
    }
    out.truncate(w);
}

QString AnselToWide(QByteArrayView ansel)
{
    QString out;
    AnselToWideInto(ansel, out);
    return out;
}

QByteArray MacToAnsi(QByteArrayView mac)
{
    const qsizetype n = lengthToNul(mac);
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<char>(macToAnsiByte(static_cast<unsigned char>(mac[i])));
    return out;
}

void MacToAnsiChars(char *dest, const char *source)
{
    if (!dest)
        return;
    if (!source) {
        *dest = 0;
        return;
    }
    for (; *source; ++source, ++dest)
        *dest = static_cast<char>(macToAnsiByte(static_cast<unsigned char>(*source)));
    *dest = 0;
}

char16_t MacToWideChar(unsigned char b)
{
    if (b < 0x80)
        return b;
    const unsigned char ansi = kMacToAnsi[b - 0x80];
    if (ansi != 0x2E)
        return gedcomcp::Windows1252ToUnicode(ansi);
    return gedcomcp::MacRomanToUnicode(b);
}

void MacToWideInto(QByteArrayView mac, QString &out)
{
    const qsizetype n = lengthToNul(mac);
    out.resize(n);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *in = reinterpret_cast<const unsigned char *>(mac.data());
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = MacToWideChar(in[i]);
}

QByteArray WideToOem(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // Surrogate pairs are one character without an ANSI form.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text.at(i + 1).unicode()))
            ++i;
        const int ansi = gedcomcp::UnicodeToWindows1252(c);
        const int oem =
            ansi < 0 ? -1 : gedcomcp::UnicodeToCodePage(gedcomcp::Windows1252ToUnicode(uchar(ansi)), 850);
        out[w++] = oem < 0 ? '?' : static_cast<char>(oem);
    }
    out.truncate(w);
    return out;
}

bool CharToOemInPlace(char *buffer)
{
    if (!buffer)
        return false;
    for (; *buffer; ++buffer) {
        const int oem = gedcomcp::UnicodeToCodePage(
            gedcomcp::Windows1252ToUnicode(static_cast<unsigned char>(*buffer)), 850);
        *buffer = oem < 0 ? '?' : static_cast<char>(oem);
    }
    return true;
}
