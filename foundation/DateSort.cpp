/*
 * Turns date texts into ten-character keys that can be ordered by plain text comparison, and typed
 * dates into display form. A key starts as NeutralDateSortString and only the positions a text
 * supplies are overwritten, so a missing month or day keeps its 0 and sorts before a known one.
 * Both jobs use DisplayDateToGedcom to bring display texts into GEDCOM words. Entry reading tries
 * a chain of readings and stops at the first that succeeds; after the eight-digit case, an empty
 * string from a reader means "not mine, try the next".
 */
#include "foundation/DateSort.h"

#include "foundation/DateFormat.h"
#include "foundation/DateTokens.h"
#include "foundation/DateTriples.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/GedcomDateGrammar.h"
#include "foundation/TextUtils.h"
#include "foundation/WrittenDates.h"

#include <QRegularExpression>

#include <cstdlib>

namespace
{

/// A year word: digits, or a dual year whose first part counts.
bool IsYearWord(QStringView word)
{
    return IsAllDigits(word) || IsDualYearWord(word);
}

// Case is ignored, so "bc" counts, but the spelling must be one of these three in full: "B.C" does
// not match.
bool IsEraWord(QStringView word)
{
    return SameWord(word, QLatin1String("B.C.")) || SameWord(word, QLatin1String("BC")) ||
           SameWord(word, QLatin1String("BCE"));
}

// A key of fixed width: position 0 calendar, 1 era, 2 to 5 year, 6 month, 7 and 8 day, 9
// qualifier. Every setter must write exactly its own positions, because one shifted character
// would make the comparison weigh the wrong part. "5 MAR 1900" becomes "/219003053".
class TSortKey
{
public:
    QString key = NeutralDateSortString;

    // The Gregorian '/' comes before digits and letters in character order, so Gregorian keys sort
    // ahead of those of the other calendars.
    void SetCalendar(QChar c) { key[0] = c; }
    // '1' sorts before the '2' of the neutral key, which puts these dates ahead of the others in
    // the same calendar.
    void SetBeforeChrist() { key[1] = QLatin1Char('1'); }
    // Being last, the qualifier decides only between keys that are otherwise equal: '1' for BEF,
    // '3' for none and 'B' for AFT give "BEF 1900", "1900", "AFT 1900".
    void SetQualifier(QChar c) { key[9] = c; }

    // Only the leading digits count, so "1699/00" gives 1699. Shorter years are padded on the
    // left: "935/950" becomes "0935", which is what makes it sort before 1699 as text.
    void SetYear(QStringView word)
    {
        qsizetype digits = 0;
        while (digits < word.size() && word[digits].isDigit())
            ++digits;
        QString year = word.left(digits).toString();
        // Without this cut the padding count below could go negative and the year would push month
        // and day out of place.
        if (year.size() > 4)
            year.truncate(4);
        year = QString(4 - year.size(), QLatin1Char('0')) + year;
        key.replace(2, 4, year);
    }

    void SetYearNumber(int year) { SetYear(QString::number(year)); }

    // The month has one character, so 10 to 13 become 'A' to 'D'. Letters follow digits in the
    // comparison, which keeps October after September.
    void SetMonth(int month) { key[6] = month < 10 ? QChar(u'0' + month) : QChar(u'A' + month - 10); }

    void SetDay(QStringView word)
    {
        QString day = word.left(2).toString();
        if (day.size() < 2)
            day.prepend(QLatin1Char('0'));
        key.replace(7, 2, day);
    }
};

} // namespace

// Brings the text into GEDCOM form, then reads it word by word: calendar escapes and one qualifier
// first, then the first date. The second date of a range never reaches the key.
QString GetDateSortString(const TDateContext &context, const QString &text, const QString &defaultKey)
{
    QString t = text.trimmed();
    if (!IsValidGedcomDate(context, t))
        t = DisplayDateToGedcom(context, t);
    // An empty date gets the neutral key rather than defaultKey. InsertByDateSortString, whose
    // default is empty, therefore still lists undated objects but leaves out phrases without a
    // year.
    if (t.isEmpty())
        return NeutralDateSortString;

    TSortKey key;
    if (IsEnclosedInParentheses(t)) {
        int day = 0, month = 0, year = 0;
        DecodeDateText(context, t.mid(1, t.size() - 2), day, month, year);
        // DecodeDateText marks uncertain years as negative, so the size is tested and used; 0
        // means that no year was found.
        if (std::abs(year) < 1)
            return defaultKey;
        key.SetYearNumber(std::abs(year));
        // Uncertain (negative) months and days are left at 0 in the key, unlike the year.
        if (month > 0)
            key.SetMonth(month);
        if (day > 0)
            key.SetDay(QString::number(qMin(day, 99)));
        return key.key;
    }
    if (LdsStatusIndex(t) >= 0)
        return defaultKey;

    // The tokens are views into t, so t must not change from here on.
    const QList<TDateToken> tokens = TokenizeDate(t);
    const qsizetype n = tokens.size();
    qsizetype i = 0;
    int calendar = 0;
    bool range = false, between = false, interpreted = false, qualified = false;
    // Escapes may stand before or after the qualifier, hence one loop for both. The first word
    // that is neither, or a second qualifier, ends it.
    while (i < n) {
        const QStringView w = tokens[i].word;
        if (w.startsWith(QLatin1String("@#D"), Qt::CaseInsensitive)) {
            if (SameWord(w, QLatin1String("@#DFRENCH"))) {
                // Written with a blank, "@#DFRENCH R@" arrives as two tokens; both are consumed
                // together.
                if (i + 1 >= n || !SameWord(tokens[i + 1].word, QLatin1String("R@")))
                    return defaultKey;
                calendar = static_cast<int>(TGedcomCalendar::French);
                key.SetCalendar(QLatin1Char('F'));
                i += 2;
                continue;
            }
            static constexpr std::pair<const char *, char> escapes[] = {
                {"@#DGREGORIAN@", '/'}, {"@#DJULIAN@", 'A'}, {"@#DHEBREW@", 'H'},
                {"@#DFRENCHR@", 'F'},   {"@#DROMAN@", 'R'},  {"@#DUNKNOWN@", 'U'}};
            // The position in the table doubles as the calendar number given to GedcomMonthNumber,
            // so the order of the entries matters. An escape that is not listed is skipped and
            // leaves the calendar as it was.
            int index = 0;
            for (const auto &[escape, code] : escapes) {
                if (SameWord(w, QLatin1String(escape))) {
                    key.SetCalendar(QLatin1Char(code));
                    calendar = index;
                    break;
                }
                ++index;
            }
            ++i;
            continue;
        }
        if (qualified)
            break;
        static constexpr std::pair<const char *, char> qualifiers[] = {
            {"TO", '2'},  {"BEF", '1'},  {"AFT", 'B'}, {"ABT", '4'}, {"CAL", '5'},
            {"EST", '5'}, {"FROM", '9'}, {"BET", 'A'}, {"INT", '7'}};
        bool found = false;
        for (const auto &[word, code] : qualifiers) {
            if (SameWord(w, QLatin1String(word))) {
                key.SetQualifier(QLatin1Char(code));
                // The flags follow from the code, not the word, so '9', 'A' and '7' must each stay
                // unique to FROM, BET and INT.
                range = code == '9';
                between = code == 'A';
                interpreted = code == '7';
                found = true;
                break;
            }
        }
        if (!found)
            break;
        qualified = true;
        ++i;
    }
    // Nothing follows the escapes and the qualifier, so the key holds just those.
    if (i >= n)
        return key.key;

    // Year after a month: digits (or a dual year), then an optional era.
    const auto readYearAfterMonth = [&](qsizetype k) {
        if (k < n && IsYearWord(tokens[k].word)) {
            key.SetYear(tokens[k].word);
            if (k + 1 < n && IsEraWord(tokens[k + 1].word))
                key.SetBeforeChrist();
        }
    };

    const QStringView word = tokens[i].word;
    if (IsYearWord(word)) {
        ++i;
        // Runs from the next word to the end of the text, because a phrase in parentheses may
        // contain blanks.
        const QStringView rest = i < n ? QStringView(t).mid(tokens[i].start) : QStringView();
        // A leading number is a year if nothing, an era, or the phrase of an INT date follows it.
        if (rest.isEmpty() || IsEraWord(rest) || (interpreted && IsEnclosedInParentheses(rest))) {
            key.SetYear(word);
            if (IsEraWord(rest))
                key.SetBeforeChrist();
        } else if ((range && SameWord(tokens[i].word, QLatin1String("TO"))) ||
                   (between && SameWord(tokens[i].word, QLatin1String("AND")))) {
            // "FROM 1900 TO 1910" gives "/219000009" and "BET 1900 AND 1910" gives "/21900000A":
            // the number before TO or AND is a year, not a day.
            key.SetYear(word);
        } else {
            key.SetDay(word);
            // The calendar decides which month words are known, so the escape has to be read
            // before this point.
            const int month = GedcomMonthNumber(context, tokens[i].word, calendar);
            if (month > 0) {
                key.SetMonth(month);
                readYearAfterMonth(i + 1);
            }
        }
    } else {
        const int month = GedcomMonthNumber(context, word, calendar);
        if (month > 0) {
            key.SetMonth(month);
            readYearAfterMonth(i + 1);
        }
    }
    return key.key;
}

QString DateSortString(const TDateContext &context, const QString &text)
{
    return GetDateSortString(context, text, NeutralDateSortString);
}

int CompareDateSortStrings(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

namespace
{

// Tries the digits in the order of the short-date format first, then as year, month, day. Digits
// that fit neither reading come back unchanged.
QString ReadEightDigits(const TDateContext &context, const QString &digits)
{
    QString separated = digits;
    const QString &format = context.shortDateFormat;
    // The positions in the format are those of the finished text, so inserting from left to right
    // fits: with separators at 2 and 5, "12031950" becomes "12.031950" and then "12.03.1950".
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == context.dateSeparator && i <= separated.size())
            separated.insert(i, context.dateSeparator);
    }
    int day = 0, month = 0, year = 0;
    ParseDateText(context, separated, day, month, year, DateParseDigits);
    if (day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1300)
        return separated;

    // "19500312" fails above in a day-month-year format, as 50 is no month, and is read here as 12
    // March 1950.
    year = digits.left(4).toInt();
    month = digits.mid(4, 2).toInt();
    day = digits.mid(6, 2).toInt();
    // A zero day, or zero month and day, stands for a partial date: "19500300" is March 1950. A
    // day without a month is refused.
    if (year >= 1300 && ((day >= 1 && day <= 31 && month >= 1 && month <= 12) || (day == 0 && month <= 12)))
        return FormatPartialDate(context, year, month, day);
    return digits;
}

/// Reads a typed date in the conventions of the language's own locale; empty when it fails.
QString ReadLocaleDate(const TLocaleDateConventions &locale, const QString &typed)
{
    if (locale.shortDateFormat.isEmpty() || locale.dateSeparator.isNull())
        return {};
    const QChar s = locale.dateSeparator;
    QString text = typed;
    // The number of separators tells how the date was written. With one, as in "12. Oktober 1950",
    // it only closes the day and becomes a blank; with two or more, blanks are mere decoration.
    const qsizetype separators = text.count(s);
    if (separators == 0) {
        text.replace(QLatin1String("  "), QLatin1String(" "));
    } else if (separators == 1) {
        text.replace(s, QLatin1Char(' '));
        text.replace(QLatin1String("  "), QLatin1String(" "));
    } else {
        text.remove(QLatin1Char(' '));
    }
    // Long names go first: replacing "Okt" inside "Oktober" would leave "10ober".
    for (const QStringList *names : {&locale.longMonthNames, &locale.shortMonthNames}) {
        for (qsizetype m = 0; m < names->size() && m < 12; ++m) {
            if (!names->at(m).isEmpty())
                text.replace(names->at(m), QString::number(m + 1), Qt::CaseInsensitive);
        }
    }
    int year = 0, month = 0, day = 0;
    bool read = ReadShortDate(text, locale.shortDateFormat, s, year, month, day);
    if (!read) {
        // Second attempt for words parted by blanks: "12 10 1950" becomes "12.10.1950" when the
        // separator is a dot.
        text = text.trimmed();
        text.replace(QLatin1Char(' '), s);
        read = ReadShortDate(text, locale.shortDateFormat, s, year, month, day);
    }
    return read ? FormatShortDate(locale.shortDateFormat, s, year, month, day) : QString();
}

/// The display form of a GEDCOM date or a display date of the context; empty when it is neither.
QString ReadGedcomOrDisplayDate(const TDateContext &context, const QString &trimmed)
{
    // A day that its month does not have ("31 FEB 1990") is read as no date.
    const QString gedcom = DisplayDateToGedcom(context, trimmed);
    // A result in parentheses is a phrase, which means the text was not understood as a date.
    if (IsEnclosedInParentheses(gedcom))
        return {};
    return GedcomDateToDisplay(context, IsValidGedcomDate(context, trimmed) ? trimmed : gedcom);
}

/// The text with its complete dates of the forms every language understands, day.month.year with
/// dots and year-month-day (ISO), written in the context's short-date form; empty when it holds
/// none.
QString WithCommonDateForms(const TDateContext &context, const QString &text)
{
    struct TForm {
        QRegularExpression pattern;
        int day, month, year; // capture numbers
    };
    // The lookarounds keep a match from starting or ending inside a longer number or chain, so
    // "1.2.3.1950" is left alone.
    static const TForm forms[] = {
        {QRegularExpression(QStringLiteral(R"((?<![\d.])(\d{1,2})\.(\d{1,2})\.(\d{3,4})(?![\d.]))")), 1, 2, 3},
        {QRegularExpression(QStringLiteral(R"((?<![\d-])(\d{4})-(\d{1,2})-(\d{1,2})(?![\d-]))")), 3, 2, 1},
    };
    QString result = text;
    bool replaced = false;
    for (const TForm &form : forms) {
        QString next;
        qsizetype last = 0;
        auto it = form.pattern.globalMatch(result);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int day = m.captured(form.day).toInt();
            const int month = m.captured(form.month).toInt();
            const int year = m.captured(form.year).toInt();
            // Skipping leaves `last` where it was, so the impossible date is copied unchanged with
            // the text that follows.
            if (!IsValidCalendarDate(year, month, day))
                continue;
            next += QStringView(result).mid(last, m.capturedStart() - last);
            next += FormatShortDate(context.shortDateFormat, context.dateSeparator, year, month, day);
            last = m.capturedEnd();
            replaced = true;
        }
        next += QStringView(result).mid(last);
        result = next;
    }
    return replaced ? result : QString();
}

/// The text with each month word of the language or its locale ("Okt.", "Sept", "Mrz") written
/// as its GEDCOM word; empty when it has none.
QString WithGedcomMonthWords(const TDateContext &context, const QString &text)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const QRegularExpression word(QStringLiteral(R"(\p{L}+\.?)"));
    QString result;
    qsizetype last = 0;
    bool replaced = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int month = MonthWordNumber(context, m.capturedView());
        if (month == 0)
            continue;
        result += QStringView(text).mid(last, m.capturedStart() - last);
        result += QLatin1String(months[month - 1]);
        // The dot is swallowed with the month word, so "3 Okt.1950" needs a blank put in to become
        // "3 OCT 1950".
        if (m.capturedView().endsWith(u'.') && m.capturedEnd() < text.size() && text[m.capturedEnd()] != u' ')
            result += QLatin1Char(' ');
        last = m.capturedEnd();
        replaced = true;
    }
    result += QStringView(text).mid(last);
    return replaced ? result : QString();
}

} // namespace

// The order sets the priority: the context's own forms win over the language's locale, and the
// fixed dotted and ISO forms come last.
QString NormalizeDateEntry(const TDateContext &context, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() == 8 && IsAllDigits(trimmed))
        return ReadEightDigits(context, trimmed);
    const QString read = ReadGedcomOrDisplayDate(context, trimmed);
    if (!read.isEmpty())
        return read;
    const QString monthWords = WithGedcomMonthWords(context, trimmed);
    const QString monthsRead =
        monthWords.isEmpty() ? QString() : ReadGedcomOrDisplayDate(context, monthWords);
    if (!monthsRead.isEmpty())
        return monthsRead;
    const QString local = ReadLocaleDate(context.languageLocale, trimmed);
    if (!local.isEmpty())
        return local;
    const QString common = WithCommonDateForms(context, trimmed);
    const QString commonRead = common.isEmpty() ? QString() : ReadGedcomOrDisplayDate(context, common);
    // The fallback is the text as passed in, outer blanks included, not the trimmed copy.
    return commonRead.isEmpty() ? text : commonRead;
}

bool LooksLikeDate(const QString &text)
{
    // Only the shape is tested, not the values, and the separators may differ: "99.99-9999"
    // matches too.
    static const QRegularExpression numbers(
        QStringLiteral(R"((?<!\d)\d{1,4}\s*[./-]\s*\d{1,2}\s*[./-]\s*\d{1,4}(?!\d))"));
    return numbers.match(text).hasMatch();
}

// Texts that cannot be read are compared as typed, so there case and blanks make a difference.
bool SameDateText(const TDateContext &context, const QString &text1, const QString &text2)
{
    return NormalizeDateEntry(context, text1) == NormalizeDateEntry(context, text2);
}
