#include "foundation/GedcomDateDisplay.h"

#include "foundation/DateFormat.h"
#include "foundation/DateTokens.h"
#include "foundation/DateTriples.h"
#include "foundation/GedcomDateGrammar.h"

namespace
{

QString ToDisplay(const TDateContext &context, const QString &text);

QString WordAndBlank(const TDateContext &context, TDateKeyword keyword)
{
    return context.Word(keyword) + QLatin1Char(' ');
}

/// A date part without qualifier: "5 JAN 1900" becomes the partial date of the short-date format;
/// a part without month word ("1900", "1900 B.C.") stays as it is.
QString DatePartToDisplay(const TDateContext &context, const QString &part)
{
    const QList<TDateToken> tokens = TokenizeDate(part);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const int month = GedcomMonthNumber(context, tokens[k].word, 0);
        if (month == 0)
            continue;
        const int day = k > 0 ? tokens[0].word.toInt() : 0;
        const int year = k + 1 < tokens.size() ? tokens[k + 1].word.toInt() : 0;
        // A year or day the display form cannot carry keeps the GEDCOM form, which reads back
        // unchanged; the partial date would lose it.
        if (year < 1 || year > 9999 || day < 0 || day > 31)
            return part;
        return FormatPartialDate(context, year, month, day);
    }
    return part;
}

/// The display form of a valid value without escape, blanks already single.
QString ConvertPlain(const TDateContext &context, const QString &s)
{
    if (s.startsWith(QLatin1String("FROM "), Qt::CaseInsensitive)) {
        QString rest = s.mid(5);
        const qsizetype to = rest.indexOf(QLatin1String(" TO "), 0, Qt::CaseInsensitive);
        if (to >= 0) {
            return WordAndBlank(context, TDateKeyword::From) + ToDisplay(context, rest.left(to)) +
                   QLatin1Char(' ') + WordAndBlank(context, TDateKeyword::To) +
                   ToDisplay(context, rest.mid(to + 4));
        }
        if (rest.endsWith(QLatin1String(" TO"), Qt::CaseInsensitive))
            rest.chop(3);
        return WordAndBlank(context, TDateKeyword::From2) + ToDisplay(context, rest);
    }
    if (s.startsWith(QLatin1String("BET "), Qt::CaseInsensitive)) {
        const qsizetype andPos = s.indexOf(QLatin1String(" AND "), 0, Qt::CaseInsensitive);
        const QString first = (andPos >= 0 ? s.left(andPos) : s).mid(4);
        QString result = WordAndBlank(context, TDateKeyword::Bet) + ToDisplay(context, first);
        if (andPos >= 0) {
            result += QLatin1Char(' ') + WordAndBlank(context, TDateKeyword::And) +
                      ToDisplay(context, s.mid(andPos + 5));
        }
        return result;
    }

    static constexpr std::pair<const char *, TDateKeyword> qualifiers[] = {
        {"ABT ", TDateKeyword::Abt}, {"EST ", TDateKeyword::Est}, {"CAL ", TDateKeyword::Cal},
        {"BEF ", TDateKeyword::Bef}, {"AFT ", TDateKeyword::Aft}, {"TO ", TDateKeyword::To},
        {"INT ", TDateKeyword::Int}};
    QString result;
    QString part = s;
    QString phrase;
    for (const auto &[prefix, keyword] : qualifiers) {
        if (!s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            continue;
        result = WordAndBlank(context, keyword);
        part = s.mid(static_cast<qsizetype>(qstrlen(prefix)));
        if (keyword == TDateKeyword::Int) {
            const qsizetype open = part.indexOf(QLatin1Char('('));
            if (open >= 0) {
                phrase = part.mid(open);
                part = part.left(open).trimmed();
            }
        }
        break;
    }
    result += DatePartToDisplay(context, part);
    if (!phrase.isEmpty())
        result += QLatin1Char(' ') + phrase;
    return result;
}

/// Day, month and year of a value written exactly as "5 JAN 1900" (one or two digits, an
/// upper-case GEDCOM month, one to four digits, single blanks), the commonest form by far.
bool PlainDayMonthYear(QStringView text, int &day, int &month, int &year)
{
    const qsizetype n = text.size();
    const auto digit = [&](qsizetype i) { return i < n && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    day = 0;
    while (i < 2 && digit(i))
        day = day * 10 + (text[i++].unicode() - u'0');
    if (i == 0 || i + 5 > n || text[i] != u' ' || text[i + 4] != u' ')
        return false;
    month = 0;
    for (int m = 0; m < 12 && month == 0; ++m) {
        if (text[i + 1] == QLatin1Char(GedcomMonthLetters[3 * m]) && text[i + 2] == QLatin1Char(GedcomMonthLetters[3 * m + 1]) &&
            text[i + 3] == QLatin1Char(GedcomMonthLetters[3 * m + 2]))
            month = m + 1;
    }
    if (month == 0)
        return false;
    i += 5;
    const qsizetype yearStart = i;
    year = 0;
    while (i - yearStart < 4 && digit(i))
        year = year * 10 + (text[i++].unicode() - u'0');
    return i > yearStart && i == n;
}

QString ToDisplay(const TDateContext &context, const QString &text)
{
    // The plain form takes the steps below without their copies: no blanks to trim or join,
    // no escape, no qualifier, a date part of day, month and year.
    int day = 0;
    int month = 0;
    int year = 0;
    if (PlainDayMonthYear(text, day, month, year) && year >= 1 && day <= 31 &&
        IsValidGedcomDate(context, text))
        return FormatPartialDate(context, year, month, day);

    const QString t = text.trimmed();
    if (IsEnclosedInParentheses(t)) {
        const QString inner = t.mid(1, t.size() - 2);
        const int lds = LdsStatusIndex(inner);
        if (lds >= 0 && LdsStatusWords[lds].langKey)
            return context.LdsText(lds);
        return inner;
    }
    if (!IsValidGedcomDate(context, t))
        return text;

    int calendar = 0;
    const int escape = ReadCalendarEscape(t, calendar);
    if (calendar > static_cast<int>(TGedcomCalendar::Julian))
        return text;
    const QString s = DateWordsJoined(QStringView(t).mid(escape));

    const int lds = LdsStatusIndex(s);
    if (lds >= 0)
        return LdsStatusWords[lds].langKey ? context.LdsText(lds) : text;

    const QString result = ConvertPlain(context, s);
    if (calendar == static_cast<int>(TGedcomCalendar::Julian))
        return QStringLiteral("@#DJULIAN@ ") + result;
    return result;
}

} // namespace

QString GedcomDateToDisplay(const TDateContext &context, const QString &text)
{
    if (text.isEmpty())
        return text;
    return ToDisplay(context, text);
}
