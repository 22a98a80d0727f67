#include "model/NameShortening.h"

#include <QStringList>

namespace
{

bool isNameSeparator(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'-';
}

} // namespace

QString MakeInitial(const QString &part)
{
    // Letters of every alphabet count, so names of every language are treated alike.
    if (part.size() > 2 && part[0].isLetter())
        return part.left(1) + u'.';
    return part;
}

QString MakeInitialsOfAll(const QString &text)
{
    QStringList words = text.split(u' ');
    for (QString &w : words)
        w = MakeInitial(w);
    return words.join(u' ');
}

QString ExtractNameSeparators(const QString &text)
{
    QString separators;
    for (const QChar c : text)
        if (isNameSeparator(c))
            separators += c;
    return separators;
}

QString AbbreviateOneGivenName(const QString &givenNames, int &position, const QString &callName)
{
    if (position <= 0)
        return givenNames;
    const QString separators = ExtractNameSeparators(givenNames);
    QString plain = givenNames;
    plain.replace(u'\t', u' ').replace(u'-', u' ');
    QStringList words = plain.split(u' ');

    auto wordAt = [&words](int n) { return (n >= 1 && n <= words.size()) ? words[n - 1] : QString(); };
    QString word = wordAt(position);
    if (word == callName) {
        --position;
        word = wordAt(position);
    }
    if (!word.isEmpty())
        words[position - 1] = MakeInitial(word);
    --position;

    QString result = words.value(0);
    for (qsizetype i = 1; i < words.size(); ++i)
        result += separators.at(i - 1) + words[i];
    return result;
}

QString ShortenTextToWidth(const TTextWidthFunction &textWidth, const QString &text, int width)
{
    if (text.isEmpty() || !textWidth || textWidth(text) <= width)
        return text;
    QString cut = text;
    const QString dots = QStringLiteral("...");
    while (!cut.isEmpty() && textWidth(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}

QString RemovePlusSigns(const QString &text)
{
    QString result = text;
    result.remove(u'+');
    return result;
}
