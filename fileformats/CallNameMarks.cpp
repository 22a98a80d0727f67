/*
 * Turns the call-name marks of other programs into underscores by trying one helper per kind of
 * mark, in a fixed order, on a copy of the names. A helper that returns false has left the text
 * untouched, so the next one starts from the original names. The degree sign with blanks must be
 * tried before the plain one, or the blanks would remain inside the underscores.
 */
#include "fileformats/CallNameMarks.h"

#include <algorithm>

namespace
{

constexpr char16_t Degree = 0x00B0;

QString trimmedBlanks(QStringView text)
{
    // Removes only the blank itself, not tabs or other white space; a text of blanks alone becomes
    // empty.
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b).toString();
}

// Replaces the single marks at first and last (first < last) by underscores,
// when they are the text's only two marks of their kind: with more of them it
// is not clear which name they set off.
bool replacePair(QString &text, qsizetype first, qsizetype last, qsizetype marks)
{
    // A single mark is found at the same place from both ends, so first equals last and nothing is
    // replaced.
    if (first < 0 || last < 0 || first >= last || marks != 2)
        return false;
    text[first] = u'_';
    text[last] = u'_';
    return true;
}

bool degreeWithBlanks(QString &text)
{
    const QString open = QString(QChar(Degree)) + u' ';
    const QString close = QString(QChar(u' ')) + QChar(Degree);
    const qsizetype first = text.indexOf(open);
    const qsizetype last = text.lastIndexOf(close);
    if (first < 0 || last < 0 || first >= last || text.count(QChar(Degree)) != 2)
        return false;
    // The closing pair goes first, because replacing two characters by one would shift its index.
    // In "Karl ° Hans ° Otto" the pairs stand at 11 and 5, and the result is "Karl _Hans_ Otto".
    text.replace(last, 2, u'_');
    text.replace(first, 2, u'_');
    return true;
}

bool asterisk(QString &text)
{
    const qsizetype first = text.indexOf(u'*');
    if (first < 0 || first + 1 >= text.size() || text.at(first + 1) == u' ' || text.count(u'*') > 2)
        return false;
    qsizetype last = text.lastIndexOf(u'*');
    // A lone asterisk marks the name up to the next blank or the end of the text. "*Hans Otto"
    // gives last = 5, where an underscore is inserted: "_Hans_ Otto".
    if (last == first) {
        last = text.indexOf(u' ', first + 1);
        if (last < 0)
            last = text.size();
    }
    if (first >= last)
        return false;
    text[first] = u'_';
    if (last < text.size() && text.at(last) == u'*')
        text[last] = u'_';
    else
        text.insert(last, u'_');
    return true;
}

bool apostrophes(QString &text)
{
    const qsizetype first = text.indexOf(u'\'');
    const qsizetype last = text.lastIndexOf(u'\'');
    if (first < 0 || first >= last)
        return false;
    const QString before = trimmedBlanks(QStringView(text).first(first));
    const QString name = text.mid(first + 1, last - first - 1);
    // From here true means the rule applied even though the text stays as it is.
    if (name.isEmpty())
        return true;
    const qsizetype at = before.indexOf(name);
    if (at < 0)
        return true;
    QString result = before;
    // The later position is filled first so that at stays valid: in "Karl Hans" the name starts at
    // 5, so the inserts go in at 9 and then 5.
    result.insert(at + name.size(), u'_');
    result.insert(at, u'_');
    text = result;
    return true;
}

} // namespace

QString ConvertRufnameMarks(const QString &givenNames)
{
    // Most names carry no mark at all: they are given back without a search for each kind.
    const auto isMark = [](QChar c) {
        const char16_t u = c.unicode();
        return u == Degree || u == u'<' || u == u'>' || u == u'"' || u == u'*' || u == u'\'';
    };
    if (std::none_of(givenNames.cbegin(), givenNames.cend(), isMark))
        return givenNames;
    QString text = givenNames;
    if (degreeWithBlanks(text))
        return text;
    if (replacePair(text, text.indexOf(QChar(Degree)), text.lastIndexOf(QChar(Degree)),
                    text.count(QChar(Degree))))
        return text;
    // Both kinds are counted together, so ">Hans<" gives 2 and passes. In "<Hans>" the first ">"
    // stands after the last "<", and the order test refuses it.
    if (replacePair(text, text.indexOf(u'>'), text.lastIndexOf(u'<'), text.count(u'>') + text.count(u'<')))
        return text;
    if (replacePair(text, text.indexOf(u'"'), text.lastIndexOf(u'"'), text.count(u'"')))
        return text;
    if (asterisk(text))
        return text;
    apostrophes(text);
    return text;
}
