#include "model/NameShortening.h"

#include <QStringList>

#include <algorithm>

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

namespace
{

/// The words of the given names, split at blanks once tabs and hyphens are blanks.
QStringList givenNameWords(const QString &givenNames)
{
    QString plain = givenNames;
    plain.replace(u'\t', u' ').replace(u'-', u' ');
    return plain.split(u' ');
}

/// One call's work: the 0-based index of the word to abbreviate at the position (the call
/// name skipped), -1 for none; the position is lowered.
qsizetype nextAbbreviatedWord(const QStringList &words, int &position, const QString &callName)
{
    auto wordAt = [&words](int n) { return (n >= 1 && n <= words.size()) ? words[n - 1] : QString(); };
    QString word = wordAt(position);
    if (word == callName) {
        --position;
        word = wordAt(position);
    }
    const qsizetype index = word.isEmpty() ? -1 : position - 1;
    --position;
    return index;
}

/// The words joined again with the separators in their places.
QString joinGivenNameWords(const QStringList &words, const QString &separators)
{
    qsizetype size = separators.size();
    for (const QString &word : words)
        size += word.size();
    QString result;
    result.reserve(size);
    result += words.value(0);
    for (qsizetype i = 1; i < words.size(); ++i) {
        result += separators.at(i - 1);
        result += words[i];
    }
    return result;
}

} // namespace

QString AbbreviateOneGivenName(const QString &givenNames, int &position, const QString &callName)
{
    if (position <= 0)
        return givenNames;
    QStringList words = givenNameWords(givenNames);
    const qsizetype index = nextAbbreviatedWord(words, position, callName);
    if (index >= 0)
        words[index] = MakeInitial(words[index]);
    return joinGivenNameWords(words, ExtractNameSeparators(givenNames));
}

TGivenNameAbbreviations::TGivenNameAbbreviations(const QString &givenNames, int position,
                                                 const QString &callName)
    : m_words(givenNameWords(givenNames)), m_separators(ExtractNameSeparators(givenNames)),
      m_callOfWord(std::size_t(m_words.size()), 0), m_initials(m_words)
{
    // A position only falls, so each word is abbreviated by one call at most.
    while (position > 0) {
        ++m_calls;
        const qsizetype index = nextAbbreviatedWord(m_words, position, callName);
        if (index >= 0) {
            m_callOfWord[std::size_t(index)] = m_calls;
            m_initials[index] = MakeInitial(m_words[index]);
        }
    }
}

QString TGivenNameAbbreviations::After(int calls) const
{
    QStringList words = m_words;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int call = m_callOfWord[std::size_t(i)];
        if (call > 0 && call <= calls)
            words[i] = m_initials[i];
    }
    return joinGivenNameWords(words, m_separators);
}

int FirstFittingStep(int count, const std::function<bool(int step)> &fits)
{
    // Ordinary names take few steps: those are tried one by one, as a plain loop would.
    constexpr int kOneByOne = 8;
    int failed = 0;
    for (int step = 1; step <= std::min(count, kOneByOne); ++step) {
        if (fits(step))
            return step;
        failed = step;
    }
    int holds = 0;
    for (int stride = kOneByOne; !holds && failed < count; stride *= 2) {
        const int step = std::min(count, failed + stride);
        if (fits(step))
            holds = step;
        else
            failed = step;
    }
    if (!holds)
        return 0;
    while (holds - failed > 1) {
        const int middle = failed + (holds - failed) / 2;
        if (fits(middle))
            holds = middle;
        else
            failed = middle;
    }
    return holds;
}

bool FitsWidth(const TTextWidthFunction &textWidth, const QString &text, int width)
{
    qsizetype head = 2 * qsizetype(std::max(width, 0)) + 16;
    if (text.size() > head) {
        if (text[head - 1].isHighSurrogate())
            --head; // a character is not cut in two
        if (textWidth(text.left(head)) > width)
            return false;
    }
    return textWidth(text) <= width;
}

QString ShortenTextToWidth(const TTextWidthFunction &textWidth, const QString &text, int width)
{
    if (text.isEmpty() || !textWidth || FitsWidth(textWidth, text, width))
        return text;
    const QString dots = QStringLiteral("...");
    // Step k cuts the last k characters; when even "..." alone is too wide, it is the answer.
    const qsizetype length = text.size();
    const int cut = FirstFittingStep(int(length), [&](int step) {
        return FitsWidth(textWidth, text.left(length - step) + dots, width);
    });
    return text.left(length - (cut > 0 ? cut : length)) + dots;
}

QString RemovePlusSigns(const QString &text)
{
    QString result = text;
    result.remove(u'+');
    return result;
}
