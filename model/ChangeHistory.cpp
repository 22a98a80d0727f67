#include "model/ChangeHistory.h"

#include "model/Person.h"
#include "model/PersonChain.h"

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
        if (text.size() == 8)
            text = text.mid(4, 4) + text.mid(2, 2) + text.left(2);
    }
    return text;
}

} // namespace

QString ChangeDateKey(const QString &changeDate)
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
        const QString year = changeDate.mid(p + 4);
        const QString day = p >= 1 ? changeDate.left(p - 1) : QString();
        key = year + QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0')) +
              (p == 2 ? QStringLiteral("0") : QString()) + day;
    }
    if (!found)
        key = numericDateKey(changeDate);
    return key.size() >= 8 ? key.right(8) : key.rightJustified(8, u'0');
}

QList<THistoryEntry> BuildHistoryList(TPerson *anyPerson)
{
    TPerson *first = GetFirstPersonInChain(anyPerson);
    const int count = CountPersonsInChain(first);
    QList<THistoryEntry> entries;
    int index = 0;
    for (TPerson *person = first; person; person = person->GetNext(), ++index) {
        const QString date = person->GetValueAt("CHAN.DATE");
        if (date.isEmpty())
            continue;
        const QString time = (QStringLiteral("00000000") + person->GetValueAt("CHAN.DATE.TIME")).right(8);
        entries.append(
            {ChangeDateKey(date) + time + QStringLiteral("%1").arg(count - index, 7, 10, QLatin1Char('0')),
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
        return count;
    }
}
