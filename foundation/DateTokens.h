// The words of a date text as the date code reads them: runs of characters between blanks, each
// with its place in the text, so that a phrase after a word can be taken whole.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct TDateToken {
    QStringView word;
    qsizetype start = 0; // position of the word in the text
};

/// Splits the text at blanks (character 32); runs of blanks separate two words.
inline QList<TDateToken> TokenizeDate(QStringView text)
{
    QList<TDateToken> tokens;
    tokens.reserve(8);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        const qsizetype start = i;
        while (i < n && text[i] != QLatin1Char(' '))
            ++i;
        if (i > start)
            tokens.append({text.mid(start, i - start), start});
    }
    return tokens;
}

/// The words of the text joined by single blanks (no blanks at the ends).
inline QString DateWordsJoined(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const TDateToken &token : TokenizeDate(text)) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += token.word;
    }
    return result;
}

/// True when the word equals the keyword, case ignored.
inline bool SameWord(QStringView word, QLatin1String keyword)
{
    // Case folding keeps every character a character: words of another length never match.
    if (word.size() != keyword.size())
        return false;
    // ASCII letters fold among themselves; any other character is left to the full comparison.
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t a = word[i].unicode();
        const char16_t b = char16_t(uchar(keyword[i].toLatin1()));
        if (a >= 0x80 || b >= 0x80)
            return word.compare(keyword, Qt::CaseInsensitive) == 0;
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

/// True when the text begins with the word (case ignored) followed by a blank or the end.
inline bool StartsWithWord(QStringView text, QStringView word)
{
    return text.startsWith(word, Qt::CaseInsensitive) &&
           (text.size() == word.size() || text[word.size()] == QLatin1Char(' '));
}
