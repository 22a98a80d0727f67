/*
 * Cuts name texts into their parts and builds persons from them. A GEDCOM value is cut at its
 * slashes, a typed name by the letter case of its words. The person makers drop outer parentheses,
 * split the rest the second way and store both parts; the 8-bit maker converts its text first and
 * then hands it on.
 */
#include "model/NamesFromText.h"

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "model/Person.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstring>

void SplitGedcomNameValue(const QString &value, QString &givenNames, QString &surname, QString &suffix)
{
    givenNames.clear();
    surname.clear();
    suffix.clear();
    if (value.isEmpty())
        return;
    const qsizetype first = value.indexOf(u'/');
    const qsizetype last = value.lastIndexOf(u'/');
    if (first < 0) {
        givenNames = value;
        return;
    }
    givenNames = WideTrimBlanks(value.left(first));
    if (first == last) {
        surname = WideTrimBlanks(value.mid(first + 1));
        return;
    }
    // For "Johann /Müller/ jr." the slashes stand at 7 and 14, so the surname is the 6 characters
    // from 8 on.
    surname = WideTrimBlanks(value.mid(first + 1, last - first - 1));
    suffix = WideTrimBlanks(value.mid(last + 1));
}

void SplitNameIntoGivenAndSurname(const QString &fullName, QString &givenNames, QString &surname)
{
    givenNames.clear();
    surname.clear();
    // Words are runs of characters other than blanks and tabs, so doubled
    // blanks never produce empty words (which would cost the surname).
    static const QRegularExpression separators(QStringLiteral("[ \\t]+"));
    const QStringList words = fullName.split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return;
    // The last word is the surname at least, so a non-empty name has one. With "Anna Maria de la
    // Cruz" start goes from 4 over "la" and "de" to 2, where "Maria" stops it.
    qsizetype start = words.size() - 1;
    // In an all lower-case text the loop would draw each word into the surname, so there the last
    // word alone is taken.
    if (!IsLowerCaseText(fullName)) {
        while (start > 0) {
            // Empty parts were skipped in the split, so a first character exists.
            const QChar c = words[start - 1].at(0);
            if (c.toLower() != c)
                break;
            --start;
        }
    }
    givenNames = words.mid(0, start).join(u' ');
    surname = words.mid(start).join(u' ');
}

bool IsLowerCaseText(const QString &text)
{
    return text == text.toLower();
}

bool MatchesNamePrefix(const QString &filter, const QString &name)
{
    if (filter.isEmpty())
        return true;
    return name.startsWith(filter, Qt::CaseInsensitive);
}

int CountNameParts(const QString &text)
{
    int parts = 0;
    bool inPart = false;
    for (const QChar c : text) {
        const bool separator = c == u' ' || c == u'\t' || c == u'-';
        if (!separator && !inPart)
            ++parts;
        inPart = !separator;
    }
    return parts;
}

void TrimBlanksInPlace(char *text)
{
    if (!text)
        return;
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        text[--length] = '\0';
    std::size_t start = 0;
    while (start < length && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    // The extra 1 moves the terminating zero along with the text.
    if (start > 0)
        std::memmove(text, text + start, length - start + 1);
}

TPerson *CreatePersonFromNameText(TAllData *db, const QString &fullName)
{
    QString given;
    QString surname;
    SplitNameIntoGivenAndSurname(StripOuterParentheses(fullName), given, surname);
    auto *person = new TPerson(db);
    person->SetSurname(surname);
    person->SetGivenNames(given);
    return person;
}

TPerson *CreatePersonFromAnsiNameText(TAllData *db, const char *fullName)
{
    return CreatePersonFromNameText(db, PCharToWide(fullName));
}
