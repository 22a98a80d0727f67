#include "foundation/LatinSpelling.h"

#include <QHash>

namespace
{

// Lower-case letters and their spelling; a capital is spelled like its small letter, with the
// first letter of the spelling in capitals.
const QHash<char16_t, const char *> &spellings()
{
    static const QHash<char16_t, const char *> table = [] {
        QHash<char16_t, const char *> t;
        const std::pair<char16_t, const char *> letters[] = {
            // Greek
            {u'α', "a"}, {u'β', "v"}, {u'γ', "g"}, {u'δ', "d"}, {u'ε', "e"}, {u'ζ', "z"},
            {u'η', "i"}, {u'θ', "th"}, {u'ι', "i"}, {u'κ', "k"}, {u'λ', "l"}, {u'μ', "m"},
            {u'ν', "n"}, {u'ξ', "x"}, {u'ο', "o"}, {u'π', "p"}, {u'ρ', "r"}, {u'σ', "s"},
            {u'ς', "s"}, {u'τ', "t"}, {u'υ', "y"}, {u'φ', "f"}, {u'χ', "ch"}, {u'ψ', "ps"},
            {u'ω', "o"},
            // Cyrillic (Russian, Ukrainian, Belarusian, Serbian, Macedonian, Bulgarian)
            {u'а', "a"}, {u'б', "b"}, {u'в', "v"}, {u'г', "g"}, {u'д', "d"}, {u'е', "e"},
            {u'ё', "yo"}, {u'ж', "zh"}, {u'з', "z"}, {u'и', "i"}, {u'й', "i"}, {u'к', "k"},
            {u'л', "l"}, {u'м', "m"}, {u'н', "n"}, {u'о', "o"}, {u'п', "p"}, {u'р', "r"},
            {u'с', "s"}, {u'т', "t"}, {u'у', "u"}, {u'ф', "f"}, {u'х', "kh"}, {u'ц', "ts"},
            {u'ч', "ch"}, {u'ш', "sh"}, {u'щ', "shch"}, {u'ъ', ""}, {u'ы', "y"}, {u'ь', ""},
            {u'э', "e"}, {u'ю', "yu"}, {u'я', "ya"}, {u'є', "ye"}, {u'і', "i"}, {u'ї', "yi"},
            {u'ґ', "g"}, {u'ў', "u"}, {u'ђ', "dj"}, {u'ј', "j"}, {u'љ', "lj"}, {u'њ', "nj"},
            {u'ћ', "c"}, {u'џ', "dz"}, {u'ѓ', "gj"}, {u'ќ', "kj"}, {u'ѕ', "dz"},
            // Latin letters without a base letter
            {u'ł', "l"}, {u'đ', "d"}, {u'ħ', "h"}, {u'ı', "i"}, {u'ŀ', "l"}, {u'ŧ', "t"},
            {u'ø', "o"}, {u'æ', "ae"}, {u'œ', "oe"}, {u'ß', "ss"}, {u'þ', "th"}, {u'ð', "d"},
        };
        for (const auto &[letter, spelling] : letters)
            t.insert(letter, spelling);
        return t;
    }();
    return table;
}

// The letter without its marks ("ύ" gives "υ").
QChar baseLetter(QChar c)
{
    const QString parts = QString(c).normalized(QString::NormalizationForm_D);
    return parts.isEmpty() ? c : parts[0];
}

} // namespace

QString LatinSpelling(const QString &text, const std::function<bool(QChar)> &held)
{
    QString out;
    out.reserve(text.size());
    // A capital among capitals is spelled in capitals ("ΘΕΑ" gives "THEA", "Θέα" gives "Thea").
    const auto amongCapitals = [&text](qsizetype i) {
        const qsizetype next = i + 1 < text.size() && text[i + 1].isLetter() ? i + 1 : i - 1;
        return next >= 0 && next != i && text[next].isLetter() && text[next].isUpper();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (held(c)) {
            out += c;
            continue;
        }
        const QChar small = c.toLower();
        // Greek "ου" is one sound, written "ou".
        if (baseLetter(small) == u'υ' && i > 0 && baseLetter(text[i - 1].toLower()) == u'ο') {
            out += small == c ? u'u' : u'U';
            continue;
        }
        const auto known = spellings().constFind(small.unicode());
        if (known != spellings().constEnd()) {
            QString spelling = QString::fromLatin1(*known);
            if (small != c && amongCapitals(i))
                spelling = spelling.toUpper();
            else if (small != c && !spelling.isEmpty())
                spelling[0] = spelling[0].toUpper();
            out += spelling;
            continue;
        }
        // A letter with marks: its base letter, when that is held or has a spelling of its own.
        const QString parts = QString(c).normalized(QString::NormalizationForm_D);
        if (parts.size() > 1 && parts[0] != c) {
            const QString base = LatinSpelling(parts.left(1), held);
            if (base != parts.left(1) || held(parts[0])) {
                out += base;
                continue;
            }
        }
        out += c;
    }
    return out;
}
