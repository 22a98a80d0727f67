#include "foundation/LatinSpelling.h"

#include "foundation/Transliteration.h"

#include <QHash>

namespace
{

// Latin letters without a base letter, and their usual spelling (a capital is spelled like its
// small letter, with the first letter in capitals).
const QHash<char16_t, const char *> &spellings()
{
    static const QHash<char16_t, const char *> table = [] {
        QHash<char16_t, const char *> t;
        const std::pair<char16_t, const char *> letters[] = {
            {u'ł', "l"}, {u'đ', "d"}, {u'ħ', "h"}, {u'ı', "i"}, {u'ŀ', "l"}, {u'ŧ', "t"},
            {u'ø', "o"}, {u'æ', "ae"}, {u'œ', "oe"}, {u'ß', "ss"}, {u'þ', "th"}, {u'ð', "d"},
        };
        for (const auto &[letter, spelling] : letters)
            t.insert(letter, spelling);
        return t;
    }();
    return table;
}

// The signs of the hard and soft Cyrillic letters, which have no Latin letter of their own.
bool isPrimeSign(QChar c)
{
    return c == QChar(0x02B9) || c == QChar(0x02BA);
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
        // Greek and Cyrillic by the one transliteration of the program, then held letters.
        const QString latin = LatinLettersAt(text, i);
        if (!latin.isEmpty()) {
            for (const QChar l : LatinSpelling(latin, held))
                if (!isPrimeSign(l) || held(l))
                    out += l;
            continue;
        }
        const QChar small = c.toLower();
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
