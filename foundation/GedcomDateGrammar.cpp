/*
 * Decides whether a text has the shape of a GEDCOM date value and reads its calendar, month, era
 * and status words. The text is split into tokens, and the readers share one index into them: each
 * moves it past what it recognises, so the order of the calls is the order of the words in the
 * text. The narrow test takes one escape, in front of the whole value. The wide test asks the
 * narrow one first and then reads every date with an optional escape of its own.
 */
#include "foundation/GedcomDateGrammar.h"

#include "foundation/DateFormat.h"
#include "foundation/DateTokens.h"
#include "foundation/TextUtils.h"

#include <array>

namespace
{

// The words with their lengths known when compiling: a word of another length is passed over
// without a look at its letters.
constexpr std::array<QLatin1String, 12> GedcomMonths = {
    QLatin1String("JAN"), QLatin1String("FEB"), QLatin1String("MAR"), QLatin1String("APR"),
    QLatin1String("MAY"), QLatin1String("JUN"), QLatin1String("JUL"), QLatin1String("AUG"),
    QLatin1String("SEP"), QLatin1String("OCT"), QLatin1String("NOV"), QLatin1String("DEC")};
constexpr std::array<QLatin1String, 12> EnglishMonths = {
    QLatin1String("January"), QLatin1String("February"), QLatin1String("March"),
    QLatin1String("April"),   QLatin1String("May"),      QLatin1String("June"),
    QLatin1String("July"),    QLatin1String("August"),   QLatin1String("September"),
    QLatin1String("October"), QLatin1String("November"), QLatin1String("December")};
// The position gives the month number. ADR and ADS have the separate numbers 6 and 7, so NSN is 8
// in every year.
constexpr std::array<QLatin1String, 13> HebrewMonths = {
    QLatin1String("TSH"), QLatin1String("CSH"), QLatin1String("KSL"), QLatin1String("TVT"),
    QLatin1String("SHV"), QLatin1String("ADR"), QLatin1String("ADS"), QLatin1String("NSN"),
    QLatin1String("IYR"), QLatin1String("SVN"), QLatin1String("TMZ"), QLatin1String("AAV"),
    QLatin1String("ELL")};
constexpr std::array<QLatin1String, 13> FrenchMonths = {
    QLatin1String("VEND"), QLatin1String("BRUM"), QLatin1String("FRIM"), QLatin1String("NIVO"),
    QLatin1String("PLUV"), QLatin1String("VENT"), QLatin1String("GERM"), QLatin1String("FLOR"),
    QLatin1String("PRAI"), QLatin1String("MESS"), QLatin1String("THER"), QLatin1String("FRUC"),
    QLatin1String("COMP")};

// The result counts from 1, so that 0 can mean "not found" and callers can use the number as a
// condition.
template <std::size_t N> int IndexIn(const std::array<QLatin1String, N> &words, QStringView word)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (SameWord(word, words[i]))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool IsEnclosed(QStringView text)
{
    // A lone "(" fails, since one character cannot be both parentheses. What stands between them
    // is not looked at.
    return !text.isEmpty() && text.front() == QLatin1Char('(') && text.back() == QLatin1Char(')');
}

/// Reads an escape among the tokens at index i; false for a broken French escape.
bool ReadEscapeToken(const QList<TDateToken> &tokens, qsizetype &i, int &calendar)
{
    // No escape is no error: the index and the calendar stay as they are, and the caller goes on
    // with its default.
    if (i >= tokens.size() || !tokens[i].word.startsWith(QLatin1String("@#D"), Qt::CaseInsensitive))
        return true;
    const QStringView w = tokens[i].word;
    // The French escape has a blank inside, so it arrives as two tokens and both must be consumed.
    // The spelling without the blank is a single token and is found in the table below.
    if (SameWord(w, QLatin1String("@#DFRENCH"))) {
        if (i + 1 >= tokens.size() || !SameWord(tokens[i + 1].word, QLatin1String("R@")))
            return false;
        calendar = static_cast<int>(TGedcomCalendar::French);
        i += 2;
        return true;
    }
    static constexpr std::array<std::pair<const char *, TGedcomCalendar>, 6> escapes = {{
        {"@#DGREGORIAN@", TGedcomCalendar::Gregorian},
        {"@#DJULIAN@", TGedcomCalendar::Julian},
        {"@#DHEBREW@", TGedcomCalendar::Hebrew},
        {"@#DFRENCHR@", TGedcomCalendar::French},
        {"@#DROMAN@", TGedcomCalendar::Roman},
        {"@#DUNKNOWN@", TGedcomCalendar::Unknown},
    }};
    for (const auto &[escape, cal] : escapes) {
        if (SameWord(w, QLatin1String(escape))) {
            calendar = static_cast<int>(cal);
            ++i;
            return true;
        }
    }
    return true; // some other word: no escape
}

enum class TDateForm { None, Y, MY, DMY };

/// Reads Y, M Y or D M Y at index i (the longest form first).
TDateForm ReadDatePart(const TDateContext &context, const QList<TDateToken> &tokens, qsizetype &i,
                       int calendar)
{
    // On None the index has not moved. On success it stands behind the part, where the caller
    // looks for TO, AND, an era or the end.
    const qsizetype n = tokens.size();
    const auto isMonth = [&](qsizetype k) {
        return GedcomMonthNumber(context, tokens[k].word, calendar) > 0;
    };
    // The longest form must come first: in "5 JAN 1900" the test for a bare year would take the 5
    // and leave "JAN 1900" over.
    if (i + 2 < n && IsAllDigits(tokens[i].word) && isMonth(i + 1) && IsAllDigits(tokens[i + 2].word)) {
        i += 3;
        return TDateForm::DMY;
    }
    if (i + 1 < n && isMonth(i) && IsAllDigits(tokens[i + 1].word)) {
        i += 2;
        return TDateForm::MY;
    }
    if (i < n && IsAllDigits(tokens[i].word)) {
        i += 1;
        return TDateForm::Y;
    }
    return TDateForm::None;
}

bool GedcomDateGrammarIsEraWord(QStringView word, bool strict)
{
    // The strict form knows only "B.C."; the narrow test uses it, the wide one also takes the
    // spellings without dots.
    if (SameWord(word, QLatin1String("B.C.")))
        return true;
    return !strict && (SameWord(word, QLatin1String("BC")) || SameWord(word, QLatin1String("BCE")));
}

bool IsKeywordToken(QStringView word)
{
    static constexpr std::array<const char *, 10> keywords = {"ABT",  "EST", "CAL", "BEF", "AFT",
                                                              "FROM", "TO",  "BET", "AND", "INT"};
    for (const char *keyword : keywords) {
        if (SameWord(word, QLatin1String(keyword)))
            return true;
    }
    return false;
}

/// One date of a well-formed GEDCOM value: an optional escape, then a date of its calendar with
/// an optional era; years of the Gregorian and Julian calendars may carry a dual-year suffix.
bool ReadWellFormedDate(const TDateContext &context, const QList<TDateToken> &tokens, qsizetype &i,
                        int calendar)
{
    // The calendar is passed by value, so an escape read here holds for this date only. In "FROM
    // @#DJULIAN@ 1699 TO 1710" the second date is read as Gregorian again, while an escape in
    // front of FROM holds for both dates.
    if (!ReadEscapeToken(tokens, i, calendar))
        return false;
    const qsizetype n = tokens.size();
    if (i >= n)
        return false;
    // These calendars have no month list to check against, so one to three words of any kind pass
    // as the date. It has to stop at a keyword or a phrase, or it would swallow the TO or AND that
    // the caller expects next.
    if (calendar == static_cast<int>(TGedcomCalendar::Roman) ||
        calendar == static_cast<int>(TGedcomCalendar::Unknown)) {
        const qsizetype start = i;
        while (i < n && i - start < 3 && !IsKeywordToken(tokens[i].word) &&
               !tokens[i].word.startsWith(QLatin1Char('(')))
            ++i;
        return i > start;
    }
    // Relies on Gregorian and Julian having the two lowest numbers of the enumeration.
    const bool dual = calendar <= static_cast<int>(TGedcomCalendar::Julian);
    // Both helpers check the bounds themselves, so they may be asked about tokens beyond the end,
    // as with i + 2 below.
    const auto isYear = [&](qsizetype k) {
        return k < n && (IsAllDigits(tokens[k].word) || (dual && IsDualYearWord(tokens[k].word)));
    };
    const auto isMonth = [&](qsizetype k) {
        return k < n && GedcomMonthNumber(context, tokens[k].word, calendar) > 0;
    };
    if (IsAllDigits(tokens[i].word) && isMonth(i + 1) && isYear(i + 2))
        i += 3;
    else if (isMonth(i) && isYear(i + 1))
        i += 2;
    else if (isYear(i))
        i += 1;
    else
        return false;
    if (i < n && GedcomDateGrammarIsEraWord(tokens[i].word, false))
        ++i;
    return true;
}

} // namespace

int GedcomMonthNumber(const TDateContext &context, QStringView word, int calendar)
{
    // For Gregorian and Julian the first list that knows the word wins: GEDCOM words, German
    // spellings, the names of the context, then English. A name in the context can therefore not
    // change the meaning of a GEDCOM word.
    switch (calendar) {
    case static_cast<int>(TGedcomCalendar::Gregorian):
    case static_cast<int>(TGedcomCalendar::Julian): {
        if (const int m = IndexIn(GedcomMonths, word))
            return m;
        // Case folding keeps the length: words of another length are not compared.
        if (word.size() == 3 && word.compare(QStringLiteral("MÄR"), Qt::CaseInsensitive) == 0)
            return 3;
        if (SameWord(word, QLatin1String("MAI")))
            return 5;
        if (SameWord(word, QLatin1String("OKT")))
            return 10;
        if (SameWord(word, QLatin1String("DEZ")))
            return 12;
        for (qsizetype i = 0; i < context.monthNames.size() && i < 12; ++i) {
            // Empty names are passed over, as an empty word would otherwise equal one and count as
            // a month.
            if (!context.monthNames[i].isEmpty() && word.size() == context.monthNames[i].size() &&
                word.compare(context.monthNames[i], Qt::CaseInsensitive) == 0)
                return static_cast<int>(i) + 1;
        }
        return IndexIn(EnglishMonths, word);
    }
    case static_cast<int>(TGedcomCalendar::Hebrew):
        return IndexIn(HebrewMonths, word);
    case static_cast<int>(TGedcomCalendar::French):
        return IndexIn(FrenchMonths, word);
    case static_cast<int>(TGedcomCalendar::Roman):
    case static_cast<int>(TGedcomCalendar::Unknown):
        // There is no list of names here; 99 is just a number above 0, which is what the readers
        // test for.
        return word.isEmpty() ? 0 : 99;
    default:
        return 0;
    }
}

int ReadCalendarEscape(QStringView text, int &calendar)
{
    // The longest escape has 13 characters, so 24 are enough for each of them, even with several
    // blanks inside the French one, and the rest of a long text is not split.
    const QList<TDateToken> tokens = TokenizeDate(text.left(24));
    if (tokens.isEmpty() || tokens[0].start != 0)
        return 0;
    qsizetype i = 0;
    int cal = 0;
    if (!ReadEscapeToken(tokens, i, cal))
        return -1;
    if (i == 0)
        return 0;
    // The caller's calendar is written only after an escape was read; with a result of 0 or -1 it
    // keeps its value.
    calendar = cal;
    // The end of the last token consumed: in "@#DFRENCH R@ 1 VEND 2" the "R@" starts at 10 and has
    // 2 characters, which gives 12.
    return static_cast<int>(tokens[i - 1].start + tokens[i - 1].word.size());
}

bool IsValidGedcomDate(const TDateContext &context, QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (LdsStatusIndex(t) >= 0)
        return true;
    const QList<TDateToken> tokens = TokenizeDate(t);
    const qsizetype n = tokens.size();
    qsizetype i = 0;
    int calendar = 0;
    if (!ReadEscapeToken(tokens, i, calendar))
        return false;

    // The state remembers which qualifier still expects something after the first date. TO, BEF,
    // AFT, ABT, CAL and EST expect nothing more and stay Plain.
    enum class State { Plain, From, Bet, Int } state = State::Plain;
    if (i < n) {
        const QStringView w = tokens[i].word;
        if (SameWord(w, QLatin1String("TO")) || SameWord(w, QLatin1String("BEF")) ||
            SameWord(w, QLatin1String("AFT")) || SameWord(w, QLatin1String("ABT")) ||
            SameWord(w, QLatin1String("CAL")) || SameWord(w, QLatin1String("EST")))
            ++i;
        else if (SameWord(w, QLatin1String("FROM")))
            state = State::From, ++i;
        else if (SameWord(w, QLatin1String("BET")))
            state = State::Bet, ++i;
        else if (SameWord(w, QLatin1String("INT")))
            state = State::Int, ++i;
    }

    const TDateForm form = ReadDatePart(context, tokens, i, calendar);
    if (form == TDateForm::None)
        return false;
    // The text ends after the first date. That is complete for Plain and FROM; after BET or INT it
    // passes only with a bare year.
    if (i == n)
        return state == State::Plain || state == State::From || form == TDateForm::Y;
    const QStringView next = tokens[i].word;
    // "44 B.C." passes as the end of the value whatever the qualifier, but only after a bare year:
    // "MAR 44 B.C." is left to the wide test.
    if (form == TDateForm::Y && i + 1 == n && GedcomDateGrammarIsEraWord(next, true))
        return true;
    switch (state) {
    case State::From:
        if (!SameWord(next, QLatin1String("TO")))
            return false;
        if (++i == n)
            return form == TDateForm::Y;
        // The second date is read in the calendar of the escape in front; an escape of its own is
        // no date part and makes the test fail.
        return ReadDatePart(context, tokens, i, calendar) != TDateForm::None && i == n;
    case State::Bet:
        if (!SameWord(next, QLatin1String("AND")))
            return false;
        ++i;
        return ReadDatePart(context, tokens, i, calendar) != TDateForm::None && i == n;
    case State::Int:
        // The phrase is cut from the text, not put together from tokens, so blanks inside it do
        // not matter: "INT 1900 (on the stone)".
        return IsEnclosed(t.mid(tokens[i].start));
    case State::Plain:
        return false;
    }
    return false;
}

bool IsWellFormedGedcomDate(const TDateContext &context, QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Whatever the narrow test accepts is well formed too, so the code below matters only for the
    // additional forms.
    if (IsEnclosed(t) || IsValidGedcomDate(context, t))
        return true;
    const QList<TDateToken> tokens = TokenizeDate(t);
    const qsizetype n = tokens.size();
    qsizetype i = 0;
    int calendar = 0;
    if (!ReadEscapeToken(tokens, i, calendar) || i >= n)
        return false;

    const QStringView q = tokens[i].word;
    // Both helpers advance the shared index, so the && chains below must keep the order of the
    // text: date, keyword, date, end. A keyword that does not match is not consumed.
    const auto date = [&]() { return ReadWellFormedDate(context, tokens, i, calendar); };
    const auto word = [&](const char *keyword) {
        return i < n && SameWord(tokens[i].word, QLatin1String(keyword)) ? (++i, true) : false;
    };
    if (SameWord(q, QLatin1String("FROM"))) {
        ++i;
        if (!date())
            return false;
        if (i == n)
            return true;
        return word("TO") && date() && i == n;
    }
    if (SameWord(q, QLatin1String("BET"))) {
        ++i;
        return date() && word("AND") && date() && i == n;
    }
    if (SameWord(q, QLatin1String("INT"))) {
        ++i;
        // Checking i < n comes first because INT needs its phrase here, and tokens[i] would lie
        // beyond the end without one.
        return date() && i < n && IsEnclosed(t.mid(tokens[i].start));
    }
    if (SameWord(q, QLatin1String("TO")) || SameWord(q, QLatin1String("BEF")) ||
        SameWord(q, QLatin1String("AFT")) || SameWord(q, QLatin1String("ABT")) ||
        SameWord(q, QLatin1String("CAL")) || SameWord(q, QLatin1String("EST")))
        ++i;
    return date() && i == n;
}

int LdsStatusIndex(QStringView text)
{
    const QStringView t = text.trimmed();
    // A cheap way out for most texts, before anything is joined or compared.
    if (t.size() < 4 || t.size() > 24)
        return -1;
    // Owns the characters that the view "words" refers to after joining, so it has to live until
    // the comparisons are done. Texts without a double blank are compared in place, without a
    // copy.
    QString joined;
    QStringView words = t;
    if (t.contains(QLatin1String("  "))) {
        joined = DateWordsJoined(t);
        words = joined;
    }
    // Built once, on the first call, so that the lengths of the words are not measured again for
    // each text.
    static const std::array<QLatin1String, LdsStatusCount> gedcomWords = [] {
        std::array<QLatin1String, LdsStatusCount> texts;
        for (int i = 0; i < LdsStatusCount; ++i)
            texts[std::size_t(i)] = QLatin1String(LdsStatusWords[std::size_t(i)].gedcom);
        return texts;
    }();
    for (int i = 0; i < LdsStatusCount; ++i) {
        if (SameWord(words, gedcomWords[std::size_t(i)]))
            return i;
    }
    return -1;
}

bool IsDualYearWord(QStringView word)
{
    // The position of the slash is also the number of digits before it: "1699/00" has it at 4,
    // with 7 - 4 - 1 = 2 digits after it. Without a slash the position is -1 and fails the lower
    // bound.
    const qsizetype slash = word.indexOf(QLatin1Char('/'));
    return slash >= 3 && slash <= 4 && word.size() - slash - 1 <= 4 && IsAllDigits(word.left(slash)) &&
           IsAllDigits(word.mid(slash + 1));
}

bool IsGedcomDualYear(const TDateContext &context, QStringView word)
{
    if (!IsDualYearWord(word))
        return false;
    // With another separator a slash cannot belong to a displayed date, so there is nothing to
    // confuse it with.
    if (context.dateSeparator != QLatin1Char('/'))
        return true;
    // Only the first real field of the format counts. If it is day or month, a word beginning with
    // three or four digits is no displayed date, and the dual year stands.
    for (QStringView part : QStringView(context.shortDateFormat).split(context.dateSeparator)) {
        const TDateField field = DateFieldOf(part);
        if (field == TDateField::None)
            continue;
        if (field != TDateField::Year)
            return true;
        break;
    }
    // Year first with "/": "1900/05" gives 5 and is read as a month, while "1699/00" gives 0 and
    // "1699/1700" gives 1700, both dual years. At most four digits cannot overflow.
    const int suffix = word.mid(word.indexOf(QLatin1Char('/')) + 1).toInt();
    return suffix < 1 || suffix > 12;
}

QString DropFirstWord(const QString &text)
{
    const QList<TDateToken> tokens = TokenizeDate(text);
    QString result;
    // Starts at the second token; a text of one word or none gives an empty result.
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        if (!result.isEmpty())
            result += QLatin1Char(' ');
        result += tokens[i].word;
    }
    return result;
}
