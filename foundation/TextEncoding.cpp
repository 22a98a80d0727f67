// The stored-text rule, code-page input and JSON escaping.
#include "foundation/TextEncoding.h"

#include "platform/CodePages.h"

#include <cstring>

namespace
{

inline bool isCont(unsigned char b)
{
    return b >= 0x80 && b <= 0xBF;
}

// Scans the bytes; returns false at the first malformed sequence. *nonAscii tells whether a byte
// of 0x80 or above was seen.
bool scanUtf8(QByteArrayView bytes, bool *nonAscii)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool high = false;
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        int extra;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the first continuation byte
        // C0 and C1 are left out, since they could only begin overlong forms of ASCII characters;
        // they end in the last branch, as do stray continuation bytes and F5 to FF.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b == 0xE0) {
            extra = 2;
            // Below A0 the sequence would be an overlong form of a character that fits in two
            // bytes; the 90 after F0 does the same for three bytes.
            lo = 0xA0;
        } else if (b == 0xED) {
            // Surrogate code points are not characters: a text holding them is read as ANSI.
            extra = 2;
            hi = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            extra = 2;
        } else if (b == 0xF0) {
            extra = 3;
            lo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            extra = 3;
        } else if (b == 0xF4) {
            extra = 3;
            // Anything higher would lie beyond U+10FFFF, the last Unicode code point.
            hi = 0x8F;
        } else {
            return false;
        }
        // With C3 as the only byte, i + extra is 1 and n is 1, so the sequence is incomplete; with
        // C3 A4, n is 2 and the check passes.
        if (i + extra >= n) // cut off by the end of the text
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (!isCont(p[i + k]))
                return false;
        i += extra + 1;
    }
    // Set only when the whole text is well formed; after a false result the caller's variable
    // keeps its old value.
    if (nonAscii)
        *nonAscii = high;
    return true;
}

} // namespace

bool IsWellFormedUtf8(QByteArrayView bytes)
{
    return scanUtf8(bytes, nullptr);
}

bool IsUtf8WithNonAscii(QByteArrayView bytes)
{
    bool high = false;
    return scanUtf8(bytes, &high) && high;
}

// Chooses ANSI only when the bytes will be read back as the same text. Under code page 1252 "ä"
// becomes the single byte E4, which is no UTF-8, and stays ANSI. "Ã¤" would become C3 A4, which
// reads as the UTF-8 form of "ä", so it is stored as UTF-8 instead.
QByteArray WideToAnsiOrUtf8(const QString &text)
{
    if (text.isEmpty())
        return {};
    bool lossless = false;
    QByteArray ansi = WideToAnsi(text, &lossless);
    // Pure ASCII gives the same bytes either way.
    if (lossless && !IsUtf8WithNonAscii(ansi))
        return ansi;
    return text.toUtf8();
}

// Despite the name the result may be ANSI bytes; read it back with AnsiOrUtf8ToWide or Utf8ToWide,
// not with a plain UTF-8 decoder.
QByteArray WideToUtf8(const QString &text)
{
    return WideToAnsiOrUtf8(text);
}

QString AnsiOrUtf8ToWide(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    if (IsUtf8WithNonAscii(bytes))
        return QString::fromUtf8(bytes);
    return AnsiToWide(bytes);
}

QString Utf8ToWide(QByteArrayView bytes)
{
    return AnsiOrUtf8ToWide(bytes);
}

QString PCharToWide(const char *text)
{
    if (!text)
        return {};
    return AnsiOrUtf8ToWide(QByteArrayView(text, qsizetype(std::strlen(text))));
}

QByteArray Utf8ToAnsi(QByteArrayView bytes)
{
    // Does not ask whether the conversion was lossless, so the caller does not learn of characters
    // without an ANSI byte.
    return WideToAnsi(AnsiOrUtf8ToWide(bytes));
}

QByteArray Utf8ToAnsi(const char *text)
{
    if (!text)
        return {};
    return Utf8ToAnsi(QByteArrayView(text, qsizetype(std::strlen(text))));
}

QString AnsiToWideCodePage(QByteArrayView bytes, int codePage)
{
    return DecodeCodePage(bytes, codePage);
}

// The given code page is used only for bytes that are not well-formed UTF-8; pure ASCII counts as
// UTF-8 here, unlike in AnsiOrUtf8ToWide.
QString Utf8OrCodePageToWide(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    if (IsWellFormedUtf8(bytes))
        return QString::fromUtf8(bytes);
    return DecodeCodePage(bytes, codePage);
}

QByteArray EncodeTextUtf8OrAnsi(const QString &text, bool utf8)
{
    return utf8 ? text.toUtf8() : WideToAnsi(text);
}

bool TextNeedsUnicode(const QString &text)
{
    if (text.isEmpty())
        return false;
    if (!EncodesLossless(text, kAnsiCodePage))
        return true;
    // The character of byte FF ("ÿ" in code page 1252) counts as needing Unicode although it has
    // an ANSI byte.
    return text.contains(QChar(AnsiByteToWide(0xFF)));
}

// Looks at single bytes for the 1252 codes of ä, ö, ü, Ä, Ö, Ü and ß and does not decode UTF-8:
// "ä" stored as C3 A4 is not found.
bool ContainsAnsiUmlauts(const char *text)
{
    if (!text || kAnsiCodePage != 1252)
        return false;
    for (const char *p = text; *p; ++p) {
        // Where char is signed, these bytes are negative and would match no case without the cast.
        switch (static_cast<unsigned char>(*p)) {
        case 0xE4:
        case 0xF6:
        case 0xFC:
        case 0xC4:
        case 0xD6:
        case 0xDC:
        case 0xDF:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString EscapeJsonString(const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    QString out;
    // Leaves an eighth spare for escapes: 100 characters reserve 114. More escapes only make the
    // string grow.
    out.reserve(text.size() + text.size() / 8 + 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case 9:
            out += QLatin1String("\\t");
            break;
        case 13:
            out += QLatin1String("\\r");
            break;
        case 10:
            out += QLatin1String("\\n");
            break;
        case 12:
            out += QLatin1String("\\f");
            break;
        case 8:
            out += QLatin1String("\\b");
            break;
        default:
            if (u < 0x20) {
                // The text marks (bold, underline, emphasis, links) are control characters too;
                // JSON allows none of them raw.
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 15]);
            } else {
                // Characters beyond ASCII pass unescaped, so the JSON must be written in a Unicode
                // encoding. The surrounding quotes are left to the caller.
                out += c;
            }
        }
    }
    return out;
}
