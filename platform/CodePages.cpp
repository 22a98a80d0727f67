// Code page conversion: own tables for the single-byte code pages whose round trips must be exact,
// Qt's converters (ICU) by name for the rest.
#include "platform/CodePages.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <map>
#include <memory>

namespace
{

// Upper halves (bytes 0x80-0xFF) of the tabled code pages; the lower halves are ASCII.
// The five bytes that Windows-1252 leaves undefined map to the C1 controls of the same value,
// as Windows does, so every byte survives a round trip.
constexpr std::array<char16_t, 128> kUpper1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152,
    0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122,
    0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0,
    0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD,
    0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA,
    0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4,
    0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

constexpr std::array<char16_t, 128> kUpper850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::array<char16_t, 128> kUpper437 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr std::array<char16_t, 128> kUpperMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

struct ByteTable {
    const std::array<char16_t, 128> &upper;
    std::array<unsigned char, 65536> reverse{}; // 0 = not in the code page (for chars >= 0x80)

    explicit ByteTable(const std::array<char16_t, 128> &u) : upper(u)
    {
        for (int i = 0; i < 128; ++i)
            reverse[u[i]] = static_cast<unsigned char>(0x80 + i);
    }

    char16_t decode(unsigned char b) const { return b < 0x80 ? char16_t(b) : upper[b - 0x80]; }

    int encode(char16_t c) const
    {
        if (c < 0x80)
            return c;
        const unsigned char b = reverse[c];
        return b ? int(b) : -1;
    }
};

const ByteTable *tableFor(int codePage)
{
    switch (codePage) {
    case 1252: {
        static const ByteTable t(kUpper1252);
        return &t;
    }
    case 850: {
        static const ByteTable t(kUpper850);
        return &t;
    }
    case 437: {
        static const ByteTable t(kUpper437);
        return &t;
    }
    case 10000: {
        static const ByteTable t(kUpperMacRoman);
        return &t;
    }
    default:
        return nullptr;
    }
}

QString decodeTable(const ByteTable &t, QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t.decode(static_cast<unsigned char>(bytes[i])));
    return out;
}

// The text with its letters composed (NFC), or empty when it holds nothing to compose. A letter
// given as base letter and combining mark ("U" and U+0308, as Mac file systems and some input
// methods give it) is then the code page's one letter rather than the base letter and "?".
QString composedForm(QStringView text)
{
    QString composed = text.toString().normalized(QString::NormalizationForm_C);
    return composed == text ? QString() : composed;
}

QByteArray encodeTable(const ByteTable &t, QStringView text, bool *lossless)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    bool ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = t.encode(text[i].unicode());
        if (b < 0) {
            ok = false;
            d[i] = kDefaultAnsiChar;
        } else {
            d[i] = static_cast<char>(b);
        }
    }
    if (!ok)
        if (const QString composed = composedForm(text); !composed.isEmpty())
            out = encodeTable(t, composed, nullptr);
    if (lossless)
        *lossless = ok;
    return out;
}

bool probeName(const QByteArray &name)
{
    QStringDecoder d(name.constData());
    return d.isValid();
}

} // namespace

QByteArray CodePageConverterName(int codePage)
{
    switch (codePage) {
    case 65001:
        return "UTF-8";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "US-ASCII";
    case 10000:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    case 10079:
        return "x-mac-icelandic";
    case 10081:
        return "x-mac-turkish";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 54936:
        return "GB18030";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    default:
        break;
    }
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return "windows-" + QByteArray::number(codePage);
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    if (codePage >= 437 && codePage <= 869)
        return "ibm-" + QByteArray::number(codePage);
    return {};
}

namespace
{

// Availability of Qt converters, probed once per code page and thread.
bool qtConverterAvailable(int codePage)
{
    thread_local std::map<int, bool> known;
    auto it = known.find(codePage);
    if (it != known.end())
        return it->second;
    const QByteArray name = CodePageConverterName(codePage);
    const bool ok = !name.isEmpty() && probeName(name);
    known.emplace(codePage, ok);
    return ok;
}

QStringDecoder &qtDecoder(int codePage)
{
    thread_local std::map<int, std::unique_ptr<QStringDecoder>> cache;
    auto &slot = cache[codePage];
    if (!slot)
        slot = std::make_unique<QStringDecoder>(CodePageConverterName(codePage).constData(),
                                                QStringConverter::Flag::Stateless);
    return *slot;
}

std::unique_ptr<QStringEncoder> &qtEncoderSlot(int codePage)
{
    thread_local std::map<int, std::unique_ptr<QStringEncoder>> cache;
    auto &slot = cache[codePage];
    if (!slot)
        slot = std::make_unique<QStringEncoder>(CodePageConverterName(codePage).constData(),
                                                QStringConverter::Flag::Stateless);
    return slot;
}

QString decodeQt(int codePage, QByteArrayView bytes)
{
    QStringDecoder &d = qtDecoder(codePage);
    d.resetState();
    return d.decode(bytes);
}

QByteArray encodeQtRaw(int codePage, QStringView text, bool *error)
{
    std::unique_ptr<QStringEncoder> &slot = qtEncoderSlot(codePage);
    slot->resetState();
    QByteArray out = slot->encode(text);
    *error = slot->hasError();
    if (*error) // some converters keep their error flag through resetState(): start afresh
        slot.reset();
    return out;
}

QByteArray encodeQt(int codePage, QStringView text, bool *lossless)
{
    bool error = false;
    QByteArray out = encodeQtRaw(codePage, text, &error);
    if (error) {
        if (const QString composed = composedForm(text); !composed.isEmpty()) {
            if (lossless)
                *lossless = false;
            return encodeQt(codePage, composed, nullptr);
        }
        // Rebuild piece by piece so that every missing character becomes the default byte
        // (the converters write their own substitution byte).
        out.clear();
        for (qsizetype i = 0; i < text.size();) {
            qsizetype n =
                (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
            bool e = false;
            const QByteArray piece = encodeQtRaw(codePage, text.mid(i, n), &e);
            if (e || piece.isEmpty())
                out += kDefaultAnsiChar;
            else
                out += piece;
            i += n;
        }
    }
    if (lossless)
        *lossless = !error && decodeQt(codePage, out) == text;
    return out;
}

} // namespace

bool IsCodePageAvailable(int codePage)
{
    return tableFor(codePage) != nullptr || qtConverterAvailable(codePage);
}

QString DecodeCodePage(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (const ByteTable *t = tableFor(codePage))
        return decodeTable(*t, bytes);
    if (qtConverterAvailable(codePage))
        return decodeQt(codePage, bytes);
    return decodeTable(*tableFor(kAnsiCodePage), bytes);
}

QByteArray EncodeCodePage(QStringView text, int codePage, bool *lossless)
{
    if (text.isEmpty()) {
        if (lossless)
            *lossless = true;
        return {};
    }
    if (const ByteTable *t = tableFor(codePage))
        return encodeTable(*t, text, lossless);
    if (qtConverterAvailable(codePage))
        return encodeQt(codePage, text, lossless);
    return encodeTable(*tableFor(kAnsiCodePage), text, lossless);
}

bool EncodesLossless(QStringView text, int codePage)
{
    if (const ByteTable *t = tableFor(codePage)) {
        for (QChar c : text)
            if (t->encode(c.unicode()) < 0)
                return false;
        return true;
    }
    bool ok = false;
    EncodeCodePage(text, codePage, &ok);
    return ok;
}

QString AnsiToWide(QByteArrayView bytes)
{
    return decodeTable(*tableFor(kAnsiCodePage), bytes);
}

QByteArray WideToAnsi(QStringView text, bool *lossless)
{
    return encodeTable(*tableFor(kAnsiCodePage), text, lossless);
}

char16_t AnsiByteToWide(unsigned char byte)
{
    return tableFor(kAnsiCodePage)->decode(byte);
}

int WideCharToAnsiByte(char16_t ch)
{
    return tableFor(kAnsiCodePage)->encode(ch);
}
