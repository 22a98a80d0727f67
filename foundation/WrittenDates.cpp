#include "foundation/WrittenDates.h"

#include "foundation/DateTriples.h"
#include "foundation/GedcomDateGrammar.h"

#include <QList>

namespace
{

/// The parts of the text between blanks and commas; a comma may only follow a part.
bool SplitWrittenParts(QStringView text, QList<QStringView> &parts)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && text[i] == u' ')
            ++i;
        if (i < n && text[i] == u',')
            return false;
        const qsizetype start = i;
        while (i < n && text[i] != u' ' && text[i] != u',')
            ++i;
        if (i > start)
            parts.append(text.mid(start, i - start));
        if (i < n && text[i] == u',') {
            if (i == start)
                return false;
            ++i;
        }
    }
    return !parts.isEmpty();
}

/// True when the letters of the word stand in the name in the same order, the first ones first
/// ("Mrz" in "März", "Sept" in "September").
bool AbbreviatesName(QStringView word, QStringView name)
{
    if (name.isEmpty() || word.size() > name.size() ||
        word.left(1).compare(name.left(1), Qt::CaseInsensitive) != 0)
        return false;
    qsizetype at = 0;
    for (const QChar c : word) {
        while (at < name.size() && QString(name[at]).compare(QString(c), Qt::CaseInsensitive) != 0)
            ++at;
        if (at == name.size())
            return false;
        ++at;
    }
    return true;
}

bool AllLetters(QStringView word)
{
    for (const QChar c : word)
        if (!c.isLetter())
            return false;
    return !word.isEmpty();
}

int WrittenMonthNumber(const TDateContext &context, QStringView word)
{
    if (word.endsWith(u'.'))
        word.chop(1);
    if (word.isEmpty())
        return 0;
    if (const int month = GedcomMonthNumber(context, word, 0))
        return month;
    for (const QStringList *names :
         {&context.languageLocale.longMonthNames, &context.languageLocale.shortMonthNames}) {
        for (qsizetype m = 0; m < names->size() && m < 12; ++m) {
            QStringView name = names->at(m);
            if (name.endsWith(u'.'))
                name.chop(1);
            if (!name.isEmpty() && word.compare(name, Qt::CaseInsensitive) == 0)
                return int(m) + 1;
        }
    }
    // The usual short forms of the names ("Sept", "Okt", "Mrz"): three letters or more of one
    // month's name, first letter first, that fit no other month.
    if (word.size() < 3 || !AllLetters(word))
        return 0;
    int found = 0;
    for (const QStringList *names : {&context.languageLocale.longMonthNames, &context.monthNames}) {
        for (qsizetype m = 0; m < names->size() && m < 12; ++m) {
            if (!AbbreviatesName(word, names->at(m)))
                continue;
            if (found != 0 && found != int(m) + 1)
                return 0;
            found = int(m) + 1;
        }
    }
    return found;
}

bool AllDigits(QStringView word)
{
    if (word.isEmpty())
        return false;
    for (const QChar c : word)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

/// A day as it is written before or after the month: "20", "20." or "20th" (1st, 2nd, 3rd).
int WrittenDayNumber(QStringView word)
{
    if (word.endsWith(u'.')) {
        word.chop(1);
    } else if (word.size() > 2) {
        static const char *const suffixes[] = {"st", "nd", "rd", "th"};
        for (const char *suffix : suffixes)
            if (word.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
                word.chop(2);
                break;
            }
    }
    if (!AllDigits(word) || word.size() > 2)
        return 0;
    return word.toInt();
}

int WrittenYearNumber(QStringView word)
{
    if (!AllDigits(word) || word.size() < 3 || word.size() > 4 || word[0] == u'0')
        return 0;
    return word.toInt();
}

/// The three numbers of a written date, the day not yet held against its month.
bool ParseWrittenDate(const TDateContext &context, QStringView text, int &day, int &month, int &year)
{
    QList<QStringView> parts;
    if (!SplitWrittenParts(text, parts) || parts.size() != 3)
        return false;
    day = month = 0;
    if ((month = WrittenMonthNumber(context, parts[0])) > 0)
        day = WrittenDayNumber(parts[1]);
    else if ((month = WrittenMonthNumber(context, parts[1])) > 0)
        day = WrittenDayNumber(parts[0]);
    year = WrittenYearNumber(parts[2]);
    return month > 0 && day > 0 && year > 0;
}

} // namespace

bool ReadWrittenDate(const TDateContext &context, QStringView text, int &day, int &month, int &year)
{
    int d = 0, m = 0, y = 0;
    if (!ParseWrittenDate(context, text, d, m, y) || IsInvalidDayOrMonth(d, m, y))
        return false;
    day = d;
    month = m;
    year = y;
    return true;
}

int MonthWordNumber(const TDateContext &context, QStringView word)
{
    return WrittenMonthNumber(context, word);
}

bool LooksLikeWrittenDate(const TDateContext &context, QStringView text)
{
    int day = 0, month = 0, year = 0;
    return ParseWrittenDate(context, text, day, month, year);
}
