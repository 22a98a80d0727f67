#include "foundation/Transliteration.h"

#include <QChar>

namespace
{

// Cyrillic capitals U+0400 to U+042F and the lower-case letters U+0430 to U+045F share these
// Latin forms (written here in capitals, lower-cased for the small letters).
constexpr const char16_t *kCyrillic[] = {
    u"È", u"Ë", u"Đ", u"Ǵ", u"Je", u"Dz", u"I", u"Ji", u"J", u"Lj", u"Nj", u"Ć", u"Ḱ", u"Ì", u"Ŭ",  u"Dž",
    u"A", u"B", u"V", u"G", u"D",  u"E",  u"Ž", u"Z",  u"I", u"J",  u"K",  u"L", u"M", u"N", u"O",  u"P",
    u"R", u"S", u"T", u"U", u"F",  u"Ch", u"C", u"Č",  u"Š", u"Šč", u"ʺ",  u"Y", u"ʹ", u"È", u"Ju", u"Ja",
};

// Greek capitals U+0391 to U+03A9 (U+03A2 is unassigned); the small letters U+03B1 to U+03C9
// follow them at 0x20 (final sigma at U+03C2).
constexpr const char16_t *kGreek[] = {
    u"A", u"V", u"G", u"D", u"E", u"Z", u"I", u"Th", u"I", u"K",  u"L",  u"M", u"N",
    u"X", u"O", u"P", u"R", u"S", u"S", u"T", u"Y",  u"F", u"Ch", u"Ps", u"O",
};

QString cyrillic(char16_t c)
{
    if (c >= 0x0400 && c <= 0x042F)
        return QString::fromUtf16(kCyrillic[c - 0x0400]);
    if (c >= 0x0430 && c <= 0x044F)
        return QString::fromUtf16(kCyrillic[c - 0x0430 + 16]).toLower();
    if (c >= 0x0450 && c <= 0x045F)
        return QString::fromUtf16(kCyrillic[c - 0x0450]).toLower();
    switch (c) {
    case 0x0490:
        return QStringLiteral("G");
    case 0x0491:
        return QStringLiteral("g");
    case 0x0462:
        return QStringLiteral("Ě");
    case 0x0463:
        return QStringLiteral("ě");
    case 0x0472:
        return QStringLiteral("F");
    case 0x0473:
        return QStringLiteral("f");
    case 0x0474:
        return QStringLiteral("Y");
    case 0x0475:
        return QStringLiteral("y");
    default:
        return {};
    }
}

// Accented Greek letters (also those of polytonic Greek) are their base letter.
char16_t baseLetter(char16_t c)
{
    for (QString base = QChar(c).decomposition(); !base.isEmpty() && base.front() != QChar(c);
         base = QChar(c).decomposition())
        c = base.front().unicode();
    return c;
}

QString greek(char16_t c)
{
    c = baseLetter(c);
    if (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2)
        return QString::fromUtf16(kGreek[c - 0x0391]);
    if (c >= 0x03B1 && c <= 0x03C9)
        return QString::fromUtf16(kGreek[c - 0x03B1]).toLower();
    return {};
}

bool isCapital(const QString &text, qsizetype i)
{
    return i >= 0 && i < text.size() && text[i].isUpper();
}

} // namespace

QString LatinLettersAt(const QString &text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    QString latin = cyrillic(c);
    if (latin.isEmpty() && ((c >= 0x0370 && c <= 0x03FF) || (c >= 0x1F00 && c <= 0x1FFF)))
        latin = greek(c);
    if (latin.isEmpty())
        return latin;
    // Omicron and upsilon are the one sound "ou".
    if ((latin == u"Y" || latin == u"y") && i > 0 && (baseLetter(text[i - 1].unicode()) | 0x20) == 0x03BF)
        latin = latin == u"Y" && isCapital(text, i - 1) ? QStringLiteral("U") : QStringLiteral("u");
    // A capital written with two letters is all capitals inside a word in capitals (ЩЕРБА).
    const bool nextSmall = i + 1 < text.size() && text[i + 1].isLower();
    if (latin.size() > 1 && text[i].isUpper() &&
        (isCapital(text, i + 1) || (isCapital(text, i - 1) && !nextSmall)))
        latin = latin.toUpper();
    return latin;
}

QString LatinTransliteration(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString latin = LatinLettersAt(text, i);
        out += latin.isEmpty() ? QString(text[i]) : latin;
    }
    return out;
}
