/*
 * Splits date texts into day, month and year and does arithmetic on the result. ParseDateText is
 * the one reader, and the Decode functions call it in lenient mode. It passes certainty along in
 * the sign: 0 is missing, a negative number is uncertain. The comparisons and the sort number drop
 * the sign, while YearsBetween carries it into its result. No state is kept between calls.
 */
#include "foundation/DateTriples.h"

#include "foundation/DateFormat.h"
#include "foundation/GedcomDateGrammar.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"

#include <QDate>
#include <QTime>

#include <cstdlib>

namespace
{

/// The largest year a date can name: four digits, as the display form writes them.
constexpr int MaxDateYear = 9999;

// QChar::isDigit would also accept digits of other scripts, whose codes do not give a value when
// '0' is subtracted.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsRunChar(QChar c, int mode)
{
    return mode == DateParseDigits ? IsAsciiDigit(c) : IsDateDigitChar(c);
}

/// Start of the run of date characters that ends at `end` (exclusive).
qsizetype RunStart(QStringView text, qsizetype end, int mode)
{
    while (end > 0 && IsRunChar(text[end - 1], mode))
        --end;
    return end;
}

// Safe to apply twice, as a negative value stays negative. 0 stays 0, so a missing part can never
// be marked uncertain.
int Negative(int value)
{
    return -std::abs(value);
}

} // namespace

bool IsDateDigitChar(QChar c)
{
    return IsAsciiDigit(c) || c == QLatin1Char('?') || c == QLatin1Char('x') || c == QLatin1Char('X') ||
           c == QLatin1Char('_');
}

int DateDigitValue(QChar c)
{
    if (IsAsciiDigit(c))
        return c.unicode() - '0';
    return IsDateDigitChar(c) ? 0 : -1;
}

int ParseDateNumber(QStringView run)
{
    constexpr int limit = 99999999;
    int value = 0;
    bool placeholder = false;
    for (QChar c : run) {
        const int digit = DateDigitValue(c);
        if (digit < 0)
            break;
        placeholder = placeholder || !IsAsciiDigit(c);
        // Once the value passes the limit, further digits are dropped, so it has nine digits at
        // most and fits an int: "1234567890" gives 123456789.
        value = value > limit ? value : value * 10 + digit;
    }
    return placeholder ? -value : value;
}

// Works through ever looser readings: a year alone, a dual year, the short-date format, then
// numbers picked from the end backwards. The three results are cleared first, so an early return
// leaves no old values.
void ParseDateText(const TDateContext &context, QStringView text, int &day, int &month, int &year, int mode)
{
    day = month = year = 0;
    if (text.isEmpty())
        return;
    const QChar separator = context.dateSeparator;
    const QStringView trimmed = text.trimmed();

    // A year alone, written without leading zeros (the only way to a year below 100). A number
    // of more than four digits ("12345678") is no year: it gives no date and no age.
    if (trimmed.size() <= 9 && IsAllDigits(trimmed) && QString::number(trimmed.toInt()) == trimmed) {
        // At most nine digits reach this point, so toInt cannot overflow.
        year = trimmed.toInt() <= MaxDateYear ? trimmed.toInt() : 0;
        return;
    }

    // A dual year ends the text ("1699/00", "ABT 935/950"): its "/" is no date separator, in
    // whatever format the dates are shown. It names two years, so the first is read as uncertain.
    const QStringView lastWord = trimmed.mid(trimmed.lastIndexOf(QLatin1Char(' ')) + 1);
    if (IsGedcomDualYear(context, lastWord)) {
        // The pointer difference is the place of the last word within the trimmed text. In "ABT
        // 935/950" that is 4, plus 3 for the slash, so "ABT 935" is read again and gives -935.
        const qsizetype slash = lastWord.data() - trimmed.data() + lastWord.indexOf(QLatin1Char('/'));
        ParseDateText(context, trimmed.left(slash), day, month, year, mode);
        year = Negative(year);
        return;
    }

    // A complete date in the short-date format.
    QStringView local = trimmed;
    // A text longer than the format may hold more after the first date: "12.03.1950 - 15.03.1950"
    // is cut to "12.03.1950".
    if (mode == DateParseLenient && local.size() > context.shortDateFormat.size()) {
        qsizetype cut = 0;
        while (cut < local.size() && (IsAsciiDigit(local[cut]) || local[cut] == separator))
            ++cut;
        local = local.left(cut);
    }
    int y = 0, m = 0, d = 0;
    // The year must stand in the text as read; one that was completed from fewer digits is refused
    // and left to the reading by hand.
    if (ReadShortDate(local, context.shortDateFormat, separator, y, m, d) &&
        local.contains(QString::number(y))) {
        day = d;
        month = m;
        year = y;
        // With a year below 100 the reading by hand goes on, and each of its ways out sets all
        // three values anew.
        if (y >= 100)
            return;
    }

    // Reading by hand from the end: the last number, a middle and a first one before it.
    const qsizetype end = text.size();
    qsizetype lastStart = RunStart(text, end, mode);
    int last = ParseDateNumber(text.mid(lastStart));
    // In "1950?" the mark follows a full year and is no fifth digit: -19500 is discarded and 1950
    // read instead.
    if (std::abs(last) > 9999 && end - lastStart >= 5 && text[lastStart + 4] == QLatin1Char('?'))
        last = ParseDateNumber(text.mid(lastStart, end - lastStart - 1));

    if (lastStart > 0 && text[lastStart - 1] == separator) {
        const qsizetype middleEnd = lastStart - 1;
        const qsizetype middleStart = RunStart(text, middleEnd, mode);
        int middle = ParseDateNumber(text.mid(middleStart, middleEnd - middleStart));
        // The character before the middle run is passed over; a date character before it
        // starts a first number.
        const bool twoNumbers =
            middleStart == 0 || middleStart < 2 || !IsRunChar(text[middleStart - 2], mode);
        if (twoNumbers) {
            // Something other than a separator precedes the number, as in "ABT 03.1950", so the
            // month becomes -3.
            if (middleStart > 0 && text[middleStart - 1] != separator)
                middle = Negative(middle);
            // The larger number is the year when it comes first: "1950.03" gives year 1950 and
            // month 3, just as "03.1950" does.
            if (std::abs(middle) >= 100 && std::abs(last) < std::abs(middle)) {
                year = middle;
                month = last;
            } else {
                year = last;
                month = middle;
            }
            day = 0;
            return;
        }
        const qsizetype firstEnd = middleStart - 1;
        const qsizetype firstStart = RunStart(text, firstEnd, mode);
        int first = ParseDateNumber(text.mid(firstStart, firstEnd - firstStart));
        // Text before the first number makes that number uncertain: "ABT 12.03.1950" gives day -12
        // in a day-first format.
        if (firstStart > 0)
            first = Negative(first);
        const int numbers[3] = {first, middle, last};
        day = month = year = 0;
        // The numbers are in the order of the text, and the fields of the short-date format say
        // which is which.
        const QList<QStringView> fields = QStringView(context.shortDateFormat).split(separator);
        for (qsizetype i = 0; i < fields.size() && i < 3; ++i) {
            const int n = numbers[i];
            switch (DateFieldOf(fields[i])) {
            case TDateField::Day:
                // Out-of-range days and months are kept but turned negative: 32 becomes -32, and
                // below a month 13 becomes -13.
                day = std::abs(n) >= 32 ? Negative(n) : n;
                break;
            case TDateField::Month:
                month = std::abs(n) > 12 ? Negative(n) : n;
                break;
            case TDateField::Year:
                year = n;
                break;
            case TDateField::None:
                break;
            }
        }
        return;
    }

    // One number: a year, unless it is too small or too large to be one.
    day = month = 0;
    year = std::abs(last) < 100 || std::abs(last) > MaxDateYear ? 0 : last;
    // The number fills the whole text, so its sign comes from its placeholders alone.
    if (lastStart == 0)
        return;
    if (mode == DateParseLenient) {
        qsizetype before = lastStart;
        while (before > 0 && text[before - 1] == QLatin1Char(' '))
            --before;
        // In "1950 - 1960" the first date counts, so the part before the hyphen is read again.
        // Requiring a single hyphen keeps "1950-03-12" from being taken for a range.
        if (before > 0 && text[before - 1] == QLatin1Char('-') && trimmed.count(QLatin1Char('-')) == 1) {
            int d1 = 0, m1 = 0, y1 = 0;
            ParseDateText(context, text.left(before - 1), d1, m1, y1, mode);
            // If no year is found before the hyphen, the last number stays the result.
            if (y1 != 0) {
                day = d1;
                month = m1;
                year = y1;
                return;
            }
        }
    }
    // Words around a lone year, as in "ABT 1950", make it uncertain: -1950.
    year = Negative(year);
}

void DecodeDateText(const TDateContext &context, const QString &text, int &day, int &month, int &year)
{
    ParseDateText(context, text, day, month, year, DateParseLenient);
}

void DecodeDateTextAnsi(const TDateContext &context, const QByteArray &text, int &day, int &month, int &year)
{
    ParseDateText(context, AnsiOrUtf8ToWide(text), day, month, year, DateParseLenient);
}

// Placeholder digits do not pass, so "12.0?.1950" is not numeric.
bool IsNumericDate(const TDateContext &context, QStringView text)
{
    for (QChar c : text) {
        if (!IsAsciiDigit(c) && c != context.dateSeparator)
            return false;
    }
    return true;
}

// The weights keep the parts apart: 12 x 32 + 31 is 415, one less than a year's 416. 12 March 1950
// gives 811200 + 96 + 12 = 811308. Missing parts count as 0 and come before known ones.
int DateSortKey(const TDateContext &context, const QString &text)
{
    int day = 0, month = 0, year = 0;
    DecodeDateText(context, text, day, month, year);
    return std::abs(year) * 416 + std::abs(month) * 32 + std::abs(day);
}

// Compares from year to day and gives up with false as soon as a deciding part is missing. False
// therefore does not mean that date 1 is earlier.
bool IsDateAfterEx(int day1, int month1, int year1, int day2, int month2, int year2, bool orEqual)
{
    day1 = std::abs(day1), month1 = std::abs(month1), year1 = std::abs(year1);
    day2 = std::abs(day2), month2 = std::abs(month2), year2 = std::abs(year2);
    if (year1 == 0 || year2 == 0 || year1 < year2)
        return false;
    if (year1 > year2)
        return true;
    // Has to come before the tests for 0, so that two dates both known only as 1950 count as
    // equal.
    if (month1 == month2 && day1 == day2)
        return orEqual;
    // "1950" against "03.1950" is undecided and gives false in either direction.
    if (month1 == 0 || month2 == 0 || month1 < month2)
        return false;
    if (month1 > month2)
        return true;
    if (day1 == 0 || day2 == 0 || day1 < day2)
        return false;
    if (day1 > day2)
        return true;
    return orEqual;
}

bool IsDateAfter(int day1, int month1, int year1, int day2, int month2, int year2)
{
    return IsDateAfterEx(day1, month1, year1, day2, month2, year2, false);
}

bool IsDateAfterOrEqual(int day1, int month1, int year1, int day2, int month2, int year2)
{
    return IsDateAfterEx(day1, month1, year1, day2, month2, year2, true);
}

// A text without a readable year makes the answer false, whichever side it is on.
bool IsDateTextAfter(const TDateContext &context, const QString &text1, const QString &text2)
{
    int d1 = 0, m1 = 0, y1 = 0, d2 = 0, m2 = 0, y2 = 0;
    DecodeDateText(context, text1, d1, m1, y1);
    DecodeDateText(context, text2, d2, m2, y2);
    return IsDateAfterEx(d1, m1, y1, d2, m2, y2, false);
}

// Counts completed years, as for an age. The signs are noted before they are dropped, since the
// comparison below needs plain values.
int YearsBetween(int day1, int month1, int year1, int day2, int month2, int year2)
{
    const bool uncertain = day1 < 0 || month1 < 0 || year1 < 0 || day2 < 0 || month2 < 0 || year2 < 0;
    day1 = std::abs(day1), month1 = std::abs(month1), year1 = std::abs(year1);
    day2 = std::abs(day2), month2 = std::abs(month2), year2 = std::abs(year2);
    // A part missing on one side is borrowed from the other, so it cannot cost a year: from 1900
    // to 12.03.1950 is 50.
    if (day1 == 0 && day2 > 0)
        day1 = day2;
    if (month1 == 0 && month2 > 0)
        month1 = month2;
    if (day2 == 0 && day1 > 0)
        day2 = day1;
    if (month2 == 0 && month1 > 0)
        month2 = month1;
    int years = year2 - year1;
    // The anniversary is not yet reached: from 15.06.1900 to 03.1950 the day becomes 15, June is
    // after March, and 50 drops to 49.
    if (month1 > month2 || (month1 == month2 && day1 > day2))
        --years;
    // A span of 0 stays 0 even when a part is uncertain.
    return uncertain ? Negative(years) : years;
}

// 1500 is a leap year here, 1700 and 1900 are not, 2000 is. Year 0 also counts as one, so 29
// February passes when the year is missing.
bool IsCalendarLeapYear(int year)
{
    if (year % 4 != 0)
        return false;
    if (year < 1582)
        return true;
    return year % 100 != 0 || year % 400 == 0;
}

bool IsInvalidDayOrMonth(int day, int month, int year)
{
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    month = std::abs(month);
    day = std::abs(day);
    // Both month tests must precede the table access, which needs 1 to 12. Without a month there
    // is no length to check, so whatever the day is, it passes.
    if (month > 12)
        return true;
    if (month < 1)
        return false;
    // An uncertain (negative) year is judged by its best reading.
    const int length = lengths[month - 1] + (month == 2 && IsCalendarLeapYear(std::abs(year)) ? 1 : 0);
    return day > length;
}

void GetTodayDMY(int &day, int &month, int &year)
{
    // The date is taken once, so the three parts belong together even if midnight passes during
    // the call.
    const QDate today = QDate::currentDate();
    day = today.day();
    month = today.month();
    year = today.year();
}

void GetNowHMS(int &hour, int &minute, int &second)
{
    // One reading of the clock for all three parts, for the same reason.
    const QTime now = QTime::currentTime();
    hour = now.hour();
    minute = now.minute();
    second = now.second();
}

// Only the first and last characters are looked at, so "(a) (b)" passes too. A text that passes
// has at least two characters, which lets callers strip both ends.
bool IsEnclosedInParentheses(QStringView text)
{
    return !text.isEmpty() && text.front() == QLatin1Char('(') && text.back() == QLatin1Char(')');
}
