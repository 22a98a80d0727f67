/*
 * Writes, reads and widens numeric short dates and picks the year out of a date text. Formats are
 * split at the separator and each part is classified by its first letter through DateFieldOf, so
 * writer and reader agree on the field order. ExtractYearText first tries ReadShortDate and then
 * falls back to examining the runs of date characters from the end of the text. Nothing is kept
 * between calls; format and separator come in as arguments or in the TDateContext.
 */
#include "foundation/DateFormat.h"

#include "foundation/DateTriples.h"

#include <QStringList>

namespace
{

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ');
}

void SkipBlanks(QStringView text, qsizetype &pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

/// Reads up to four decimal digits; false when there is none.
bool ReadNumber(QStringView text, qsizetype &pos, int &value, int &digits)
{
    value = 0;
    digits = 0;
    // The ASCII test is needed because isDigit also accepts digits of other scripts, for which
    // subtracting '0' gives no digit value. A fifth digit is left unread, and the caller then
    // fails on it when it expects a separator or the end.
    while (pos < text.size() && digits < 4 && text[pos].isDigit() && text[pos].unicode() < 128) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++digits;
        ++pos;
    }
    return digits > 0;
}

// Blanks are skipped even when no separator follows, so pos can move although the result is false.
// Because they go first, a blank can never be found as the separator itself.
bool ReadSeparator(QStringView text, qsizetype &pos, QChar separator)
{
    SkipBlanks(text, pos);
    if (pos < text.size() && text[pos] == separator) {
        ++pos;
        SkipBlanks(text, pos);
        return true;
    }
    return false;
}

QString TwoDigits(int value)
{
    return value >= 0 && value < 10 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

// The number with at least width digits, zeros in front: QString::number (width 1), TwoDigits
// (width 2) and the year of four digits (width 4), appended without a text of its own.
void appendPadded(QString &out, int value, int width)
{
    if (value < 0) {
        out += width == 4 ? QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')) : QString::number(value);
        return;
    }
    // Digits are collected from the lowest up and written out backwards. Twelve places hold the
    // ten digits of the largest int, and width is at most 4 here. The do loop runs once even for
    // 0, so zero still gets a digit.
    char digits[12];
    int length = 0;
    do {
        digits[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length < width)
        digits[length++] = '0';
    while (length > 0)
        out += QLatin1Char(digits[--length]);
}

} // namespace

TDateField DateFieldOf(QStringView formatPart)
{
    if (formatPart.isEmpty())
        return TDateField::None;
    switch (formatPart[0].unicode()) {
    case 'D':
    case 'T':
    case 'd':
    case 't':
        return TDateField::Day;
    case 'M':
    case 'm':
        return TDateField::Month;
    case 'Y':
    case 'J':
    case 'y':
    case 'j':
        return TDateField::Year;
    default:
        return TDateField::None;
    }
}

// Fields keep their order and their letter, and parts that name no field are dropped. "M/yy"
// becomes "MM/yyyy" and then gets the missing day at the end: "MM/yyyy/dd".
QString MakeFullDateFormat(const QString &format, QChar separator)
{
    QString result;
    bool haveDay = false, haveMonth = false, haveYear = false;
    const auto append = [&](const QString &field) {
        if (!result.isEmpty())
            result += separator;
        result += field;
    };
    for (QStringView part : QStringView(format).split(separator)) {
        switch (DateFieldOf(part)) {
        case TDateField::Day:
            append(QString(2, part[0]));
            haveDay = true;
            break;
        case TDateField::Month:
            append(QString(2, part[0]));
            haveMonth = true;
            break;
        case TDateField::Year:
            append(QString(4, part[0]));
            haveYear = true;
            break;
        case TDateField::None:
            break;
        }
    }
    if (!haveDay)
        append(QStringLiteral("dd"));
    if (!haveMonth)
        append(QStringLiteral("MM"));
    if (!haveYear)
        append(QStringLiteral("yyyy"));
    // The empty part behind a trailing separator was dropped in the loop, so the separator is put
    // back here, after any appended fields.
    if (format.endsWith(separator))
        result += separator;
    return result;
}

bool IsReadableShortDateFormat(const QString &format, QChar separator)
{
    if (separator != u'.' && separator != u'/' && separator != u'-')
        return false;
    // Indexed by the TDateField value, so it needs four places, including the one for None.
    bool seen[4] = {false, false, false, false};
    int fields = 0;
    for (QStringView part : QStringView(format).split(separator)) {
        // Empty parts come from leading, trailing or doubled separators and do not count as
        // fields.
        if (part.isEmpty())
            continue;
        const TDateField field = DateFieldOf(part);
        // Every character of a part is its field's letter: "MMM" would write a month name.
        if (field == TDateField::None || seen[int(field)] || part.size() > 4 ||
            (field != TDateField::Year && part.size() > 2))
            return false;
        for (QChar c : part) {
            if (c != part[0])
                return false;
        }
        seen[int(field)] = true;
        ++fields;
    }
    return fields == 3;
}

bool IsValidCalendarDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 29 February exists in 2000 but not
    // in 1900.
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Does not check the date; FormatPartialDate validates before calling. Parts that name no field
// are copied as they stand and every separator is written back, so a trailing separator in the
// format also appears in the result.
QString FormatShortDate(const QString &format, QChar separator, int year, int month, int day)
{
    // Called for every date read from a file: the parts are walked in place.
    QString result;
    result.reserve(format.size() + 4);
    qsizetype start = 0;
    for (;;) {
        // A negative end marks the last part, which is still written before the loop returns.
        const qsizetype end = format.indexOf(separator, start);
        const QStringView part = QStringView(format).sliced(start, (end < 0 ? format.size() : end) - start);
        switch (DateFieldOf(part)) {
        case TDateField::Day:
            appendPadded(result, day, part.size() >= 2 ? 2 : 1);
            break;
        case TDateField::Month:
            appendPadded(result, month, part.size() >= 2 ? 2 : 1);
            break;
        case TDateField::Year:
            // A year of three digits is written as it is read ("783", not "0783"); below 100
            // it keeps four digits, as two would read back as a year of this century.
            if (part.size() >= 3)
                appendPadded(result, year, year >= 100 ? 3 : 4);
            else
                appendPadded(result, year % 100, 2);
            break;
        case TDateField::None:
            result += part;
            break;
        }
        if (end < 0)
            return result;
        result += separator;
        start = end + 1;
    }
}

QString FormatPartialDate(const TDateContext &context, int year, int month, int day)
{
    // A complete but impossible date, such as 31 February 1900, is not refused; it falls through
    // and is written field by field as "31.02.1900".
    if (year > 0 && month > 0 && day > 0 && IsValidCalendarDate(year, month, day))
        return FormatShortDate(context.shortDateFormat, context.dateSeparator, year, month, day);

    const QChar separator = context.dateSeparator;
    const QList<QStringView> parts = QStringView(context.shortDateFormat).split(separator);
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString written;
        switch (DateFieldOf(parts[i])) {
        case TDateField::Day:
            if (day >= 1)
                written = TwoDigits(day);
            break;
        case TDateField::Month:
            if (month >= 1)
                written = TwoDigits(month);
            break;
        case TDateField::Year:
            if (year >= 1)
                written = QString::number(year);
            break;
        case TDateField::None:
            break;
        }
        // An unknown field is left out together with its separator: with "dd.MM.yyyy", month 1 and
        // year 1900 give "01.1900".
        if (written.isEmpty())
            continue;
        result += written;
        if (i + 1 < parts.size())
            result += separator;
    }
    // When the last field is unknown, the separator of the one before it is left over: day 5 and
    // month 1 give "05.01.", which becomes "05.01". A format that itself ends with the separator
    // keeps it.
    if (result.endsWith(separator) && !context.shortDateFormat.endsWith(separator))
        result.chop(1);
    return result;
}

// year, month and day are assigned only on success, so a failed attempt leaves the caller's values
// alone.
bool ReadShortDate(QStringView text, const QString &format, QChar separator, int &year, int &month, int &day)
{
    // Field order: the order of the three fields when the format names all of them, else by the
    // first field (year first, month first, or day first).
    TDateField order[3] = {TDateField::Day, TDateField::Month, TDateField::Year};
    int named = 0;
    bool seen[4] = {false, false, false, false};
    for (QStringView part : QStringView(format).split(separator)) {
        const TDateField field = DateFieldOf(part);
        // Unknown parts and repeated fields are skipped, so order receives each field at most
        // once.
        if (field == TDateField::None || seen[static_cast<int>(field)] || named == 3)
            continue;
        seen[static_cast<int>(field)] = true;
        order[named++] = field;
    }
    // An incomplete format has left order partly overwritten, perhaps with a field twice, so all
    // three places are set again from the leading field.
    if (named < 3) {
        const TDateField lead = named > 0 ? order[0] : TDateField::Day;
        if (lead == TDateField::Year)
            order[0] = TDateField::Year, order[1] = TDateField::Month, order[2] = TDateField::Day;
        else if (lead == TDateField::Month)
            order[0] = TDateField::Month, order[1] = TDateField::Day, order[2] = TDateField::Year;
        else
            order[0] = TDateField::Day, order[1] = TDateField::Month, order[2] = TDateField::Year;
    }

    qsizetype pos = 0;
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    SkipBlanks(text, pos);
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !ReadSeparator(text, pos, separator))
            return false;
        if (!ReadNumber(text, pos, numbers[i], digits[i]))
            return false;
    }
    // The result is ignored because the trailing separator is optional; anything after it fails
    // the position test below.
    ReadSeparator(text, pos, separator);
    SkipBlanks(text, pos);
    if (pos != text.size())
        return false;

    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == TDateField::Year) {
            y = numbers[i];
            // The number of digits typed decides, not the value: "49" becomes 2049 and "50"
            // becomes 1950, while "0050" stays the year 50. FormatShortDate relies on this when it
            // pads years below 100 to four digits.
            if (digits[i] <= 2)
                y += y < 50 ? 2000 : 1900;
        } else if (order[i] == TDateField::Month) {
            m = numbers[i];
        } else {
            d = numbers[i];
        }
    }
    if (!IsValidCalendarDate(y, m, d))
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

QString FindFourDigitYear(QStringView text)
{
    int run = 0;
    // Scanning from the end finds the last run first. In a longer run its final four characters
    // are taken, so "19005" gives "9005".
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!IsDateDigitChar(text[i])) {
            run = 0;
            continue;
        }
        if (++run == 4)
            return text.mid(i, 4).toString();
    }
    return QStringLiteral("?");
}

QString ExtractYearText(const TDateContext &context, const QString &text)
{
    if (text.isEmpty())
        return text;
    qsizetype end = text.size();
    // Trailing text is cut off for the examination below, but text itself stays whole for the
    // tests that need its ending.
    while (end > 0 && !IsDateDigitChar(text[end - 1]))
        --end;
    if (end == 0)
        return text;
    const QStringView s = QStringView(text).left(end);

    bool allDigits = true;
    for (QChar c : s)
        allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // A plain number without leading zeros is the year already. The limit of nine digits keeps
    // toInt within the range of int.
    if (allDigits && s.size() <= 9 && QString::number(s.toInt()) == s)
        return s.toString();

    // A whole short date gives its year, unless the year was completed from two digits.
    int year = 0, month = 0, day = 0;
    // "05.01.49" reads as 2049, which the text does not contain, so the completed year is not
    // shown; the run analysis below returns "49" as written.
    if (ReadShortDate(s, context.shortDateFormat, context.dateSeparator, year, month, day) &&
        s.contains(QString::number(year)))
        return QString::number(year);

    qsizetype lastStart = end;
    while (lastStart > 0 && IsDateDigitChar(s[lastStart - 1]))
        --lastStart;
    const QStringView last = s.mid(lastStart);
    // A last run that starts the text or follows a blank is taken as the year, as in "5 JAN 1900".
    if (lastStart == 0 || IsBlank(s[lastStart - 1]))
        return last.toString();

    const QChar sep = s[lastStart - 1];
    // Any other character before the last run means this is no separated date, so "(1900)" is
    // searched for four characters in a row.
    if (sep != context.dateSeparator && sep != QLatin1Char('.') && sep != QLatin1Char('-') &&
        sep != QLatin1Char('/'))
        return FindFourDigitYear(text);

    const qsizetype middleEnd = lastStart - 1;
    qsizetype middleStart = middleEnd;
    while (middleStart > 0 && IsDateDigitChar(s[middleStart - 1]))
        --middleStart;
    const QStringView middle = s.mid(middleStart, middleEnd - middleStart);

    if (middle.size() == 1 || middle.size() == 2) {
        // A further run before the same separator means three numbers, and the format's year
        // position then selects one of them. For "05.01.49" the runs are "05", "01" and "49", and
        // "dd.MM.yyyy" picks the third.
        if (middleStart >= 2 && s[middleStart - 1] == sep && IsDateDigitChar(s[middleStart - 2])) {
            qsizetype firstStart = middleStart - 1;
            while (firstStart > 0 && IsDateDigitChar(s[firstStart - 1]))
                --firstStart;
            const QStringView runs[3] = {s.mid(firstStart, middleStart - 1 - firstStart), middle, last};
            const QList<QStringView> parts =
                QStringView(context.shortDateFormat).split(context.dateSeparator);
            // The bound of 3 protects runs when the format has more parts, for example an empty
            // one after a trailing separator.
            for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
                if (DateFieldOf(parts[i]) == TDateField::Year)
                    return runs[i].toString();
            }
            return text;
        }
        // Two short numbers with a separator behind them, such as "05.01.", are day and month with
        // the year left out.
        if (text.endsWith(sep))
            return QStringLiteral("?");
        // Of two numbers the longer is taken as the year, so "01.1900" gives "1900"; at equal
        // length the last one wins.
        return (middle.size() > last.size() ? middle : last).toString();
    }
    // A long run before the last number is a leading year: "1900-05" gives "1900". What remains
    // has a middle run that is empty or three characters long, as in "ca.1900", where the last run
    // is used.
    if (middle.size() >= 4)
        return middle.toString();
    return last.toString();
}

QString GetDateYearText(const TDateContext &context, const QString &text)
{
    return ExtractYearText(context, text);
}
