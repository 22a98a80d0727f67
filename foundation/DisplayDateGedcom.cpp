/*
 * Turns the date text a user sees or types into a GEDCOM date value, and tests whether a value
 * from a file survives the trip to display form and back. A text goes first to a digits-only
 * shortcut and, when that declines, to TopLevel, which settles empty texts, phrases, status words
 * and GEDCOM to be kept before handing the rest to Convert. Convert peels a text from the outside
 * in and calls itself for the second half of a range. A failed reading comes back in parentheses
 * unless the text is itself acceptable GEDCOM, and callers test for those parentheses. The depth
 * handed along ends the circle of calls through NormalizedGedcom.
 */
#include "foundation/DisplayDateGedcom.h"

#include "foundation/DateFormat.h"
#include "foundation/DateTokens.h"
#include "foundation/DateTriples.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/GedcomDateGrammar.h"
#include "foundation/TextUtils.h"
#include "foundation/WrittenDates.h"

#include <array>

namespace
{

constexpr QChar EnDash(0x2013);
const QString JulianEscape = QStringLiteral("@#DJULIAN@");

QString Convert(const TDateContext &context, const QString &text, const QString &accepted, int depth);
bool HasImpossibleDay(QStringView value, bool julian = false);
QString TopLevel(const TDateContext &context, const QString &text, int depth);

// Adds the parentheses without looking for a pair already there, so Failed and TopLevel test for
// one before they come here.
QString Phrase(const QString &whole)
{
    return QLatin1Char('(') + whole + QLatin1Char(')');
}

/// The failure result: the input as it is when it is empty, a phrase or a GEDCOM value.
QString Failed(const TDateContext &context, const QString &whole)
{
    // Being well-formed is not enough to be kept: a value such as "31 FEB 1990", in which
    // HasImpossibleDay finds a day its month lacks, goes into parentheses.
    if (whole.isEmpty() || IsEnclosedInParentheses(whole) ||
        (IsWellFormedGedcomDate(context, whole) && !HasImpossibleDay(whole)))
        return whole;
    return Phrase(whole);
}

/// GEDCOM words in capitals (keywords, escapes, era, GEDCOM month words), up to a phrase.
QString CapitalizeGedcomWords(const QString &text)
{
    // The French escape "@#DFRENCH R@" contains a blank, so its tail "R@" has an entry of its own.
    // Month words of the French and Hebrew calendars are not listed and keep the letters they were
    // typed with.
    static constexpr std::array<const char *, 27> words = {
        "ABT", "EST",  "CAL", "BEF", "AFT", "FROM", "TO",  "BET", "AND",
        "INT", "B.C.", "BC",  "BCE", "R@",  "JAN",  "FEB", "MAR", "APR",
        "MAY", "JUN",  "JUL", "AUG", "SEP", "OCT",  "NOV", "DEC", "@#DFRENCH"};
    QString result;
    for (const TDateToken &token : TokenizeDate(text)) {
        // The words are joined again with single blanks, so longer runs of blanks vanish
        // everywhere but in a phrase.
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        // A phrase is free text: from its opening parenthesis on, the original is copied with its
        // own blanks and capitals, and no later word is examined.
        if (token.word.startsWith(QLatin1Char('('))) {
            result += QStringView(text).mid(token.start);
            break;
        }
        bool known = token.word.startsWith(QLatin1String("@#D"), Qt::CaseInsensitive);
        for (const char *word : words)
            known = known || SameWord(token.word, QLatin1String(word));
        result += known ? token.word.toString().toUpper() : token.word.toString();
    }
    return result;
}

/// A valid GEDCOM value typed among display words: its normal form, found by going to the display
/// form and back ("5 jan 1900" gives "5 JAN 1900").
QString NormalizedGedcom(const TDateContext &context, const QString &value, int depth)
{
    const QString plain = CapitalizeGedcomWords(value);
    // The trip below calls TopLevel, which can come back here through Convert. Depth starts at 0
    // and grows by one with each trip, so at 2 the capitalised words are taken as they are and the
    // recursion ends.
    if (depth >= 2)
        return plain;
    const QString display = GedcomDateToDisplay(context, value);
    // The display form says nothing new, so reading it again would only lead back to the same
    // text.
    if (display == value || display == plain)
        return plain;
    const QString back = TopLevel(context, display, depth + 1);
    // A display text that comes back as a phrase must not replace a value that was valid before
    // the trip; its capitalised words are returned instead.
    return IsEnclosedInParentheses(back) ? plain : back;
}

/// Calls visit(word) for the words read for a keyword until it returns true: the language's
/// variants, then the GEDCOM keyword itself, so that values typed or stored with GEDCOM keywords
/// ("ABT 05.01.1900") read in every language.
template <typename Visit> bool VisitReadWords(const TDateContext &context, TDateKeyword keyword, Visit visit)
{
    // The list is indexed by the enum value, so keywordVariants has to keep the order of
    // TDateKeyword.
    const QStringList &own = context.keywordVariants[static_cast<int>(keyword)];
    const QLatin1String gedcom(GedcomKeywordOf(keyword));
    bool gedcomSeen = false;
    for (const QString &variant : own) {
        // An empty variant would be "found" between two neighbouring blanks by FindInnerKeyword,
        // so it is passed over.
        if (variant.isEmpty())
            continue;
        // Keeps the GEDCOM word from being tried a second time when the language lists it too, in
        // whatever capitals.
        gedcomSeen = gedcomSeen || variant.compare(gedcom, Qt::CaseInsensitive) == 0;
        if (visit(QStringView(variant)))
            return true;
    }
    // The temporary QString lives until visit returns, so a visitor may read the view but must not
    // keep it.
    return !gedcomSeen && visit(QStringView(QString(gedcom)));
}

// key is the TDateKeyword value, or -1 while nothing has matched. length counts the matched
// variant without the blank after it, which is why Convert skips length + 1 characters.
struct TKeywordMatch {
    int key = -1;
    qsizetype length = 0;
};

// Tries the keywords in enum order and the variants of each in list order. The first hit wins,
// even where a longer variant further on would match as well.
TKeywordMatch FindOpeningKeyword(const TDateContext &context, const QString &text)
{
    TKeywordMatch match;
    for (int k = 0; k < DateKeywordCount && match.key < 0; ++k) {
        VisitReadWords(context, static_cast<TDateKeyword>(k), [&](QStringView variant) {
            // The size test has to come first, as it makes the index in the next test valid. It
            // also means that a keyword with nothing after it is no match.
            if (text.size() <= variant.size() || text[variant.size()] != QLatin1Char(' ') ||
                !text.startsWith(variant, Qt::CaseInsensitive))
                return false;
            match = {k, variant.size()};
            return true;
        });
    }
    return match;
}

/// Position of the first variant of the keyword standing between blanks, with its length.
qsizetype FindInnerKeyword(const TDateContext &context, const QString &text, TDateKeyword keyword,
                           qsizetype &length)
{
    // The result is the position of the blank before the word, or -1, in which case length is not
    // touched. In "1900 to 1910" the word is found at 5, so hit is 4 and length 2. The variant
    // listed first wins, even where another one stands earlier in the text.
    qsizetype hit = -1;
    VisitReadWords(context, keyword, [&](QStringView variant) {
        // After a miss the search goes on one character further, so the "to" inside "October" does
        // not hide a separate "to" later in the text.
        for (qsizetype from = 0; (from = text.indexOf(variant, from, Qt::CaseInsensitive)) >= 0; ++from) {
            if (from > 0 && from + variant.size() < text.size() && text[from - 1] == QLatin1Char(' ') &&
                text[from + variant.size()] == QLatin1Char(' ')) {
                hit = from - 1;
                length = variant.size();
                return true;
            }
        }
        return false;
    });
    return hit;
}

// month must be 1 to 12, as the index is not checked: 6 gives "JUN" from index 5.
QString MonthWord(int month)
{
    static constexpr std::array<const char *, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return QString::fromLatin1(months[month - 1]);
}

/// "20 JUN 1972" of a complete date.
QString GedcomDayMonthYear(int day, int month, int year)
{
    return QString::number(day) + QLatin1Char(' ') + MonthWord(month) + QLatin1Char(' ') + QString::number(year);
}

/// True when a GEDCOM value names a day of the Gregorian or Julian calendar that its month does
/// not have ("31 FEB 1990", "FROM 1 JAN 1990 TO 30 FEB 1990"); such a text is no date.
bool HasImpossibleDay(QStringView value, bool julian)
{
    // Examines each run of three words as day, month and year. In "FROM 1 JAN 1990 TO 30 FEB 1990"
    // the run starting at word index 5 is the one that fails. The julian argument is only the
    // starting state, for callers that have already taken the escape off the text.
    const QList<TDateToken> tokens = TokenizeDate(value);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // An escape holds for the words after it, and one for a calendar other than the Julian
        // switches the flag off again.
        if (tokens[i].word.startsWith(QLatin1String("@#D"), Qt::CaseInsensitive))
            julian = tokens[i].word.compare(JulianEscape, Qt::CaseInsensitive) == 0;
        if (i + 2 >= tokens.size())
            continue;
        bool ok = false;
        const int day = tokens[i].word.toInt(&ok);
        int month = 0;
        // GedcomMonthLetters packs the month words three letters each, so "FEB" starts at 3 * 1. A
        // first word that is no number leaves ok false and skips the search.
        for (int m = 0; ok && m < 12 && month == 0; ++m)
            if (tokens[i + 1].word.compare(QLatin1String(GedcomMonthLetters + 3 * m, 3), Qt::CaseInsensitive) == 0)
                month = m + 1;
        if (month == 0 || day <= 0)
            continue;
        // 1900 % 4 is 0, so "29 FEB 1900" stands in the Julian calendar although the Gregorian one
        // has no such day. A year word that is no plain number reads as 0.
        const int year = tokens[i + 2].word.toInt();
        // The Julian calendar has a 29 February in every fourth year.
        const bool impossible = month == 2 && day == 29 && julian ? year % 4 != 0
                                                                  : IsInvalidDayOrMonth(day, month, year);
        if (impossible)
            return true;
    }
    return false;
}

// Takes escape, keyword and range parts off rest step by step until a single date is left, then
// puts the result together from the pieces. Blank input gives an empty result; each failure
// returns the whole text through Failed, never a part of it.
QString Convert(const TDateContext &context, const QString &text, const QString &accepted, int depth)
{
    const QString whole = WideTrimBlanks(text);
    if (whole.isEmpty())
        return {};
    QString rest = whole;
    bool julian = false;
    // The display form writes a Julian escape in front of the qualifier word.
    if (!accepted.isEmpty() && StartsWithWord(rest, JulianEscape)) {
        julian = true;
        rest = WideTrimBlanks(rest.mid(JulianEscape.size()));
    }

    // Stays -1 for a text without a keyword, which decides below how a dash is read.
    int keyword = -1;
    // prefix is filled only when there is no keyword, so it and keywordWord never both reach the
    // result. second holds the closing half of a range with its leading blank.
    QString keywordWord, prefix, second, phrase;
    if (!accepted.isEmpty()) {
        const TKeywordMatch match = FindOpeningKeyword(context, rest);
        if (match.key >= 0) {
            keyword = match.key;
            keywordWord = QString::fromLatin1(GedcomKeywordOf(static_cast<TDateKeyword>(keyword)));
            // AND only ever closes a BET range; alone it would make no GEDCOM value.
            const bool allowed = accepted == QLatin1String("*") ? keywordWord != QLatin1String("AND")
                                                                : keywordWord == accepted;
            if (!allowed)
                return Failed(context, whole);
            // The extra 1 is the blank that FindOpeningKeyword has required after the word.
            rest = WideTrimBlanks(rest.mid(match.length + 1));
            if (keywordWord == QLatin1String("INT")) {
                // The phrase of an INT date is set aside before the dash search, so a dash or
                // range word inside it cannot split the date. It is put back unchanged at the end.
                const qsizetype open = rest.indexOf(QLatin1Char('('));
                if (open >= 0) {
                    phrase = rest.mid(open);
                    rest = WideTrimBlanks(rest.left(open));
                }
            } else if (keywordWord == QLatin1String("FROM") || keywordWord == QLatin1String("BET")) {
                const bool from = keywordWord == QLatin1String("FROM");
                qsizetype length = 0;
                const qsizetype hit =
                    FindInnerKeyword(context, rest, from ? TDateKeyword::To : TDateKeyword::And, length);
                if (hit >= 0) {
                    // The half keeps its own keyword. For "FROM 1900 TO 1910" rest is "1900 TO
                    // 1910" and hit is 4, so "TO 1910" is converted with TO as the one keyword
                    // allowed, and "1900" stays in rest.
                    const QString half =
                        Convert(context, rest.mid(hit + 1), QLatin1String(from ? "TO" : "AND"), depth);
                    // One unreadable half fails the whole text, so that no phrase ends up in the
                    // middle of a range.
                    if (IsEnclosedInParentheses(half))
                        return Failed(context, whole);
                    second = QLatin1Char(' ') + half;
                    rest = WideTrimBlanks(rest.left(hit));
                }
            }
        }
    }
    const bool approximate = keywordWord == QLatin1String("ABT") || keywordWord == QLatin1String("EST") ||
                             keywordWord == QLatin1String("CAL");

    // A range word without keyword (and after an approximation) works as a dash.
    if (keyword < 0 || approximate) {
        qsizetype length = 0;
        const qsizetype hit = FindInnerKeyword(context, rest, TDateKeyword::To, length);
        // The word goes together with its two blanks, hence length + 2: "1900 to 1910" becomes
        // "1900 - 1910" and is split by the dash code below.
        if (hit >= 0)
            rest.replace(hit, length + 2, QStringLiteral(" - "));
    }

    // Dash range.
    QString dash;
    // An en dash marks a range in every format. A hyphen may be the date separator: then it counts
    // only with blanks around it, so "05-01-1900" stays whole. With another separator a single
    // hyphen is enough, and several leave the text unsplit.
    if (rest.contains(EnDash))
        dash = EnDash;
    else if (context.dateSeparator != QLatin1Char('-') && rest.count(QLatin1Char('-')) == 1)
        dash = QStringLiteral("-");
    else if (context.dateSeparator == QLatin1Char('-') && rest.contains(QLatin1String(" - ")))
        dash = QStringLiteral(" - ");
    if (!dash.isEmpty()) {
        const qsizetype at = rest.indexOf(dash);
        const QString before = WideTrimBlanks(rest.left(at));
        const QString after = WideTrimBlanks(rest.mid(at + dash.size()));
        // The end is read without looking for an opening keyword. An open end is allowed and stays
        // empty: "1900 –" gives "FROM 1900".
        const QString end = after.isEmpty() ? QString() : Convert(context, after, QString(), depth);
        if (IsEnclosedInParentheses(end))
            return Failed(context, whole);
        // A range with an open start returns at once and does not reach the code that writes the
        // escape, so the escape is put back here. "– 1910" gives "TO 1910".
        const QString escape = julian ? JulianEscape + QLatin1Char(' ') : QString();
        if (keyword < 0) {
            if (before.isEmpty()) {
                if (end.isEmpty())
                    return Failed(context, whole);
                return escape + QStringLiteral("TO ") + end;
            }
            prefix = QStringLiteral("FROM ");
            if (!end.isEmpty())
                second = QStringLiteral(" TO ") + end;
        } else if (keywordWord == QLatin1String("FROM") || keywordWord == QLatin1String("BET")) {
            // "von 1900 - 1910", "zw. 1900 - 1910": the dash closes the keyword's own range.
            if (!second.isEmpty() || before.isEmpty())
                return Failed(context, whole);
            if (!end.isEmpty())
                second = (keywordWord == QLatin1String("FROM") ? QStringLiteral(" TO ")
                                                               : QStringLiteral(" AND ")) +
                         end;
        } else if (approximate) {
            // An approximate range ("ca. 1900 - 1910") is a date between its bounds.
            if (before.isEmpty() || end.isEmpty())
                return Failed(context, whole);
            // Only the word to be written changes, and the approximation itself is dropped: "ABT
            // 1900 - 1910" gives "BET 1900 AND 1910".
            keywordWord = QStringLiteral("BET");
            second = QStringLiteral(" AND ") + end;
        } else {
            // The other keywords, TO and INT among them, go with a single date and cannot take a
            // dash range.
            return Failed(context, whole);
        }
        // The end of the range is in second by now, so the code below has only the start left to
        // read.
        rest = before;
    }

    // The escape may also follow the keyword, as in "ABT @#DJULIAN@ 5 JAN 1900", or open a text
    // read without keywords. Wherever it was found, the result carries it in front.
    if (StartsWithWord(rest, JulianEscape)) {
        julian = true;
        rest = WideTrimBlanks(rest.mid(JulianEscape.size()));
    }
    if (rest.isEmpty())
        return Failed(context, whole);

    QString words;
    // A text without blanks can only be a dual year or a numeric date. With blanks the order of
    // the tests matters: valid GEDCOM first, then a date written in words, then whatever else is
    // well-formed GEDCOM.
    if (!rest.contains(QLatin1Char(' '))) {
        if (IsGedcomDualYear(context, rest)) {
            words = rest;
        } else if (IsNumericDate(context, rest)) {
            int day = 0, month = 0, year = 0;
            ParseDateText(context, rest, day, month, year, DateParseDigits);
            // A part that is 0 counts as not given: day 0, month 5 and year 1900 give "MAY 1900".
            // A day without a month fails, as does a year outside 1 to 9999.
            if (day < 0 || month < 0 || year <= 0 || year > 9999 || IsInvalidDayOrMonth(day, month, year) ||
                (day > 0 && month == 0))
                return Failed(context, whole);
            if (day > 0)
                words = QString::number(day) + QLatin1Char(' ');
            if (month > 0)
                words += MonthWord(month) + QLatin1Char(' ');
            words += QString::number(year);
        } else {
            return Failed(context, whole);
        }
    } else if (IsValidGedcomDate(context, rest)) {
        words = NormalizedGedcom(context, rest, depth);
        // The escape is no longer part of the text, so julian has to be handed over; otherwise a
        // Julian "29 FEB 1900" would be judged by the Gregorian rule.
        if (HasImpossibleDay(words, julian))
            return Failed(context, whole);
    } else if (int day = 0, month = 0, year = 0; ReadWrittenDate(context, rest, day, month, year)) {
        words = GedcomDayMonthYear(day, month, year);
    } else if (IsWellFormedGedcomDate(context, rest) && !IsEnclosedInParentheses(rest)) {
        words = CapitalizeGedcomWords(rest);
    } else {
        return Failed(context, whole);
    }

    // The order of the pieces is fixed: escape, prefix or keyword, date, closing half, phrase. For
    // "1900 - 1910" that is "FROM ", "1900" and " TO 1910".
    QString result = julian ? JulianEscape + QLatin1Char(' ') : QString();
    result += prefix;
    if (!keywordWord.isEmpty())
        result += keywordWord + QLatin1Char(' ');
    result += words + second;
    if (!phrase.isEmpty())
        result += QLatin1Char(' ') + phrase;
    return result;
}

/// Whole values that are GEDCOM already and have no display form of their own stay as written.
bool KeepsGedcomForm(const TDateContext &context, const QString &value)
{
    if (IsValidGedcomDate(context, value)) {
        int calendar = 0;
        ReadCalendarEscape(value, calendar);
        // Rests on the order of TGedcomCalendar: Julian and what stands before it go on to
        // Convert, while values of the calendars after it stay GEDCOM.
        return calendar > static_cast<int>(TGedcomCalendar::Julian);
    }
    if (!IsWellFormedGedcomDate(context, value))
        return false;
    // A well-formed single word other than a dual year is not kept here but goes on to Convert,
    // which may still read it as a numeric date.
    return value.contains(QLatin1Char(' ')) || IsGedcomDualYear(context, value);
}

// PlainDisplayDateToGedcom answers in place of this function, so a change to the order of the
// tests here has to be matched there.
QString TopLevel(const TDateContext &context, const QString &text, int depth)
{
    const QString whole = WideTrimBlanks(text);
    if (whole.isEmpty() || IsEnclosedInParentheses(whole))
        return whole;

    // The joined form serves the comparisons only. Convert gets the trimmed original, so a phrase
    // keeps the text as it was typed.
    const QString single = DateWordsJoined(whole);
    // LDS status words come back from their language texts.
    for (int i = 0; i < LdsStatusCount; ++i) {
        // The index pairs each status word with its language text, so both lists need the same
        // order. Either form typed gives the GEDCOM word.
        if (SameWord(single, QLatin1String(LdsStatusWords[i].gedcom)) ||
            single.compare(context.LdsText(i), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(LdsStatusWords[i].gedcom);
    }
    if (KeepsGedcomForm(context, single))
        return CapitalizeGedcomWords(single);

    // Convert glues its pieces together without testing the whole: "1900 – 1910 – 1920" comes out
    // as "FROM 1900 TO FROM 1910 TO 1920". The grammar test after it has the last word on such
    // results.
    const QString result = Convert(context, whole, QStringLiteral("*"), depth);
    if (!IsEnclosedInParentheses(result) && !IsWellFormedGedcomDate(context, result))
        return Phrase(whole);
    return result;
}

} // namespace

QString DisplayDateToGedcomFully(const TDateContext &context, const QString &text)
{
    return TopLevel(context, text, 0);
}

// Declines at the first doubt, since a false only sends the text to the full reading, while a true
// must carry the same value that reading would give. result is written only just before returning
// true.
bool PlainDisplayDateToGedcom(const TDateContext &context, QStringView text, QString &result)
{
    // Only separators that no other reading gives a meaning of its own between digits.
    const QChar separator = context.dateSeparator;
    if (separator != u'.' && separator != u'/' && separator != u'-')
        return false;
    const qsizetype n = text.size();
    // The longest complete date, such as "05.01.1900", has 2 + 1 + 2 + 1 + 4 = 10 characters.
    if (n == 0 || n > 10)
        return false;
    qsizetype cuts[2] = {0, 0};
    int separators = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // Only the digits 0 to 9 count; other Unicode digits leave the text to the full reading.
        const char16_t c = text[i].unicode();
        if (c == separator.unicode()) {
            if (separators == 2)
                return false;
            cuts[separators++] = i;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    // A status word of the language made of digits would win over the date.
    for (const QString &lds : context.ldsTexts) {
        if (lds.size() == n && text.compare(lds, Qt::CaseInsensitive) == 0)
            return false;
    }
    if (separators == 0) {
        // A year alone, as written: up to four digits without a leading zero.
        if (n > 4 || text[0] == u'0')
            return false;
        result = text.toString();
        return true;
    }
    if (separators != 2)
        return false;

    // The three fields of the short-date format, each named once (a field is told by the first
    // letter of its part).
    TDateField order[3] = {TDateField::None, TDateField::None, TDateField::None};
    {
        const QString &format = context.shortDateFormat;
        // part numbers the fields from 0, and partStart is true until the first letter of a part
        // is seen. For dd.MM.yyyy order becomes Day, Month, Year.
        int part = 0;
        bool partStart = true;
        for (const QChar c : format) {
            if (c == separator) {
                // A separator at the start of a part means an empty part. A third separator would
                // open a fourth part and write past the end of order.
                if (partStart || ++part == 3)
                    return false;
                partStart = true;
                continue;
            }
            if (!partStart)
                continue;
            partStart = false;
            const TDateField field = DateFieldOf(QStringView(&c, 1));
            if (field == TDateField::None)
                return false;
            for (int k = 0; k < part; ++k) {
                if (order[k] == field)
                    return false;
            }
            order[part] = field;
        }
        // The format ended with a separator or has fewer than three parts.
        if (partStart || part != 2)
            return false;
    }

    // For "05.01.1900" the cuts are 2 and 5, so the parts run from 0 to 2, 3 to 5 and 6 to 10,
    // each end exclusive.
    const qsizetype starts[3] = {0, cuts[0] + 1, cuts[1] + 1};
    const qsizetype ends[3] = {cuts[0], cuts[1], n};
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        const qsizetype length = ends[k] - starts[k];
        int value = 0;
        // No overflow is possible: ten characters less two separators leave at most eight digits
        // for one part.
        for (qsizetype i = starts[k]; i < ends[k]; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        switch (order[k]) {
        case TDateField::Year:
            // Four digits: a shorter year would be taken into the current century.
            if (length != 4 || text[starts[k]] == u'0')
                return false;
            year = value;
            break;
        case TDateField::Month:
            if (length < 1 || length > 2)
                return false;
            month = value;
            break;
        case TDateField::Day:
            if (length < 1 || length > 2)
                return false;
            day = value;
            break;
        // The format check has filled all three entries, so this case only completes the switch.
        case TDateField::None:
            return false;
        }
    }
    // The arguments go year, month, day here, but day, month, year in IsInvalidDayOrMonth. A date
    // that does not exist is left to TopLevel to deal with.
    if (!IsValidCalendarDate(year, month, day))
        return false;
    // "5 JAN 1900", made in one go.
    char16_t buffer[16];
    // The longest value, such as "15 JAN 1900", takes 11 of the 16 places.
    qsizetype length = 0;
    if (day >= 10)
        buffer[length++] = char16_t(u'0' + day / 10);
    buffer[length++] = char16_t(u'0' + day % 10);
    buffer[length++] = u' ';
    for (int k = 0; k < 3; ++k)
        buffer[length++] = char16_t(GedcomMonthLetters[(month - 1) * 3 + k]);
    buffer[length++] = u' ';
    // Fills the four places from the last digit back, so length may only move on after the loop.
    // The year is known to have four digits, so no leading zero can appear.
    for (int k = 3, y = year; k >= 0; --k, y /= 10)
        buffer[length + k] = char16_t(u'0' + y % 10);
    length += 4;
    // QChar has the layout of char16_t, so the buffer can be read as it is; the QString makes its
    // own copy.
    result = QString(reinterpret_cast<const QChar *>(buffer), length);
    return true;
}

QString DisplayDateToGedcom(const TDateContext &context, const QString &text)
{
    QString plain;
    if (PlainDisplayDateToGedcom(context, text, plain))
        return plain;
    return TopLevel(context, text, 0);
}

bool IsDateWithUnknownDigits(const TDateContext &context, QStringView text)
{
    // Stays false for an empty text and for one of plain digits, so only a real placeholder makes
    // the answer true.
    bool unknown = false;
    for (const QChar c : text) {
        if (c == context.dateSeparator || c.isDigit())
            continue;
        if (!IsDateDigitChar(c))
            return false;
        unknown = true; // a placeholder: "?", "x", "X" or "_"
    }
    return unknown;
}

bool IsDateKeptAsText(const TDateContext &context, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (IsEnclosedInParentheses(DisplayDateToGedcom(context, trimmed)) &&
        !IsDateWithUnknownDigits(context, trimmed))
        return true;
    int day = 0, month = 0, year = 0;
    // What passed the first test, texts with unknown digits included, is decoded into its parts to
    // catch a day or month that cannot be.
    DecodeDateText(context, trimmed, day, month, year);
    return IsInvalidDayOrMonth(day, month, year);
}

namespace
{

bool IsGedcomMonthWord(QStringView word)
{
    // Holds the Gregorian, French and Hebrew month words, and so goes further than the list in
    // CapitalizeGedcomWords.
    static constexpr std::array<const char *, 38> months = {
        "JAN",  "FEB",  "MAR",  "APR",  "MAY",  "JUN",  "JUL",  "AUG",  "SEP",  "OCT",
        "NOV",  "DEC",  "VEND", "BRUM", "FRIM", "NIVO", "PLUV", "VENT", "GERM", "FLOR",
        "PRAI", "MESS", "THER", "FRUC", "COMP", "TSH",  "CSH",  "KSL",  "TVT",  "SHV",
        "ADR",  "ADS",  "NSN",  "IYR",  "SVN",  "TMZ",  "AAV",  "ELL"};
    for (const char *month : months) {
        if (word.compare(QLatin1String(month), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool IsSameGedcomDateValue(QStringView written, QStringView read)
{
    if (written == read)
        return true;
    // The walk below cuts both texts at the word bounds of read, which only makes sense when they
    // are equally long.
    if (written.size() != read.size())
        return false;
    // Word by word: only a month word may differ, and only in its capitals.
    qsizetype start = 0;
    while (start < read.size()) {
        qsizetype end = read.indexOf(u' ', start);
        if (end < 0)
            end = read.size();
        const QStringView a = written.mid(start, end - start);
        const QStringView b = read.mid(start, end - start);
        if (a != b && (a.compare(b, Qt::CaseInsensitive) != 0 || !IsGedcomMonthWord(b)))
            return false;
        start = end + 1;
    }
    return true;
}

QString GedcomDateToStored(const TDateContext &context, const QString &value, bool &verbatim)
{
    const QString display = GedcomDateToDisplay(context, value);
    // "07 JUL 1877" comes back as "7 JUL 1877", one character shorter, and so counts as different.
    // verbatim is set on every call, whatever it held before.
    verbatim = !IsSameGedcomDateValue(DisplayDateToGedcom(context, display), value);
    return verbatim ? value : display;
}

// Keeps its own context, because the remembered results hold for that context only.
TDisplayDateConverter::TDisplayDateConverter(TDateContext context) : m_context(std::move(context)) {}

// Changes m_known without a lock, so one converter must not be used by several threads at once.
QString TDisplayDateConverter::ToGedcom(const QString &text)
{
    QString result;
    if (PlainDisplayDateToGedcom(m_context, text, result))
        return result;
    // Qualified dates, ranges and GEDCOM values repeat (a change date is often the same in
    // every record): each is read once, within a bound that keeps the memory small.
    constexpr qsizetype MaxKnown = 1 << 16;
    const auto known = m_known.constFind(text);
    if (known != m_known.cend())
        return *known;
    result = TopLevel(m_context, text, 0);
    // At 65536 texts the whole table is dropped, not single entries. No result depends on it, so
    // this costs only time.
    if (m_known.size() >= MaxKnown)
        m_known.clear();
    m_known.insert(text, result);
    return result;
}

// Goes straight to Convert: the status words, the kept GEDCOM forms and the closing grammar test
// of TopLevel are not applied to the text.
QString DisplayDateToGedcomEx(const TDateContext &context, const QString &text, const QString &accepted)
{
    return Convert(context, text, accepted, 0);
}
