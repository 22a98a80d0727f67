#include "fileformats/CallNameMarks.h"

namespace
{

constexpr char16_t Degree = 0x00B0;

QString trimmedBlanks(QStringView text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b).toString();
}

// Replaces the single marks at first and last (first < last) by underscores.
bool replacePair(QString &text, qsizetype first, qsizetype last)
{
    if (first < 0 || last < 0 || first >= last)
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
    if (first < 0 || last < 0 || first >= last)
        return false;
    text.replace(last, 2, u'_');
    text.replace(first, 2, u'_');
    return true;
}

bool asterisk(QString &text)
{
    const qsizetype first = text.indexOf(u'*');
    if (first < 0 || first + 1 >= text.size() || text.at(first + 1) == u' ')
        return false;
    qsizetype last = text.lastIndexOf(u'*');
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
    if (name.isEmpty())
        return true;
    const qsizetype at = before.indexOf(name);
    if (at < 0)
        return true;
    QString result = before;
    result.insert(at + name.size(), u'_');
    result.insert(at, u'_');
    text = result;
    return true;
}

} // namespace

QString ConvertRufnameMarks(const QString &givenNames)
{
    QString text = givenNames;
    if (degreeWithBlanks(text))
        return text;
    if (replacePair(text, text.indexOf(QChar(Degree)), text.lastIndexOf(QChar(Degree))))
        return text;
    if (replacePair(text, text.indexOf(u'>'), text.lastIndexOf(u'<')))
        return text;
    if (replacePair(text, text.indexOf(u'"'), text.lastIndexOf(u'"')))
        return text;
    if (asterisk(text))
        return text;
    apostrophes(text);
    return text;
}
