/*
 * Turns change stamps into text keys whose plain string order is the order in time, and lists the
 * persons of a family by them. A stored date is read first by its month abbreviation, then as
 * three numbers in the field order of the date format, and last by position; each route ends in
 * eight characters. BuildHistoryList appends the time and a chain number and sorts, so the parts
 * must keep their fixed widths for the comparison to work.
 */
#include "model/ChangeHistory.h"

#include "localisation/LangDateContext.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{

/// Rearranges a numeric date (day, month, year with separators) into year, month, day.
QString numericDateKey(QString text)
{
    for (QChar &c : text)
        if (c == u'.' || c == u'/' || c == u'-')
            c = u' ';
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0) {
        if (blank <= 2) {
            text = text.left(blank).rightJustified(2, u'0') + text.mid(blank + 1);
            // A one-digit month: "05" "1 2024" gets its leading zero.
            if (text.indexOf(u' ') == 3)
                text.insert(2, u'0');
        }
        text.remove(u' ');
        // Only a text of eight characters is split by position: "05012024" becomes "20240105".
        if (text.size() == 8)
            text = text.mid(4, 4) + text.mid(2, 2) + text.left(2);
    }
    return text;
}

/// Year, month and day of three numbers in the order of the format's fields; empty when the
/// text is not three numbers.
QString orderedDateKey(const QString &text, const QString &shortDateFormat)
{
    static const QRegularExpression numbers(
        QStringLiteral("^\\s*(\\d{1,4})[./ -](\\d{1,2})[./ -](\\d{1,4})\\s*$"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return {};
    QString order;
    for (const QChar c : shortDateFormat) {
        // The German letters of "TT.MM.JJJJ" count as day and year. A repeated letter is noted
        // once, so "MM/dd/yyyy" gives "mdy".
        const QChar field = c.toLower() == u't' ? u'd' : c.toLower() == u'j' ? u'y' : c.toLower();
        if ((field == u'd' || field == u'm' || field == u'y') && !order.contains(field))
            order += field;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    QString day, month, year;
    for (int i = 0; i < 3; ++i) {
        const QString part = match.captured(i + 1);
        (order[i] == u'd' ? day : order[i] == u'm' ? month : year) = part;
    }
    return year.rightJustified(4, u'0') + month.rightJustified(2, u'0') + day.rightJustified(2, u'0');
}

} // namespace

QString ChangeDateKey(const TOpenFamily &family, const QString &changeDate)
{
    return ChangeDateKey(changeDate, QString::fromLatin1(family.Dates.Format().shortDateFormat));
}

QString ChangeDateKey(const QString &changeDate, const QString &shortDateFormat)
{
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    QString key;
    bool found = false;
    for (int m = 0; m < 12 && !found; ++m) {
        const qsizetype p = changeDate.indexOf(QLatin1String(months[m]));
        if (p < 0)
            continue;
        found = true;
        // In "5 JAN 2024" the month stands at 2: the year starts four characters on, the day ends
        // one before it, and position 2 means a one-digit day that needs a zero, giving "2024",
        // "01", "05".
        const QString year = changeDate.mid(p + 4);
        const QString day = p >= 1 ? changeDate.left(p - 1) : QString();
        key = year + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')) +
              (p == 2 ? QStringLiteral("0") : QString()) + day;
    }
    if (!found) {
        key = orderedDateKey(changeDate, shortDateFormat);
        if (key.isEmpty())
            key = numericDateKey(changeDate);
    }
    return key.size() >= 8 ? key.right(8) : key.rightJustified(8, u'0');
}

QList<THistoryEntry> BuildHistoryList(const TOpenFamily &family)
{
    TPerson *first = GetFirstPersonInChain(family.PersonChainHead);
    const int count = CountPersonsInChain(first);
    const QString format = QString::fromLatin1(family.Dates.Format().shortDateFormat);
    QList<THistoryEntry> entries;
    int index = 0;
    for (TPerson *person = first; person; person = person->GetNext(), ++index) {
        const QString date = person->GetValueAt("CHAN.DATE");
        if (date.isEmpty())
            continue;
        // Padding on the left keeps the width at eight: "9:05:00" becomes "09:05:00", and a
        // missing time sorts before the later times of its day.
        const QString time = (QStringLiteral("00000000") + person->GetValueAt("CHAN.DATE.TIME")).right(8);
        // Of three persons the first gets 0000003 and the last 0000001. No two share a number, so
        // equal stamps have a definite order although std::sort is not stable.
        entries.append({ChangeDateKey(date, format) + time +
                            QStringLiteral("%1").arg(count - index, 7, 10, QLatin1Char('0')),
                        person});
    }
    std::sort(entries.begin(), entries.end(),
              [](const THistoryEntry &a, const THistoryEntry &b) { return a.Key < b.Key; });
    return entries;
}

int GetPersonLimit(int index, int count)
{
    switch (index) {
    case 0:
        return 10;
    case 1:
        return 100;
    case 2:
        return 500;
    case 3:
        return 1000;
    default:
        // The fixed limits above are not capped by count: with 4 entries, index 0 still gives 10.
        return count;
    }
}
