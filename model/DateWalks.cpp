// Walks over stored dates: converting whole short dates from one pattern to
// another, and normalising every DATE of a subtree.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/VerbatimValues.h"
#include "model/WalkStack.h"

#include "foundation/DateSort.h"
#include "localisation/LangDateContext.h"

#include <QDate>

namespace
{

// Day, month and year by the order of d, M (or m) and y in the pattern; the
// value must be three runs of digits joined by the separator.
QDate parseShortDate(const QString &value, QChar separator, const QString &pattern)
{
    const QStringList parts = value.trimmed().split(separator);
    if (parts.size() != 3)
        return {};
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        // At most four digits a part also keeps the numbers far from overflow.
        if (!ok || parts.at(i).isEmpty() || parts.at(i).size() > 4)
            return {};
        // toInt accepts a sign as well, so "-5" gets this far and is turned away here.
        for (QChar c : parts.at(i)) {
            if (!c.isDigit())
                return {};
        }
    }
    int day = -1, month = -1, year = -1;
    int field = 0;
    QChar last;
    for (QChar c : pattern) {
        const QChar lower = c.toLower();
        if (lower != QLatin1Char('d') && lower != QLatin1Char('m') && lower != QLatin1Char('y'))
            continue;
        // A run of one letter is one field, and other characters between letters are skipped:
        // "dd.MM.yyyy" takes the parts in the order day, month, year, so 03.12.1950 gives 3, 12
        // and 1950.
        if (lower == last)
            continue;
        last = lower;
        // A fourth run of letters would read past the three numbers.
        if (field > 2)
            return {};
        int &target = lower == QLatin1Char('d') ? day : lower == QLatin1Char('m') ? month : year;
        target = numbers[field++];
    }
    // A field still at -1 had no letter in the pattern, or the pattern named another one twice, as
    // in "d.m.d".
    if (day < 0 || month < 0 || year < 0)
        return {};
    // A day that does not exist, such as 31.02.1950, gives an invalid QDate, which the caller
    // tests for.
    return QDate(year, month, day);
}

QString formatShortDate(const QDate &date, QChar separator, const QString &pattern)
{
    QString qtPattern;
    for (QChar c : pattern) {
        // Qt's date formats know the month only as a capital M.
        if (c == QLatin1Char('m'))
            qtPattern += QLatin1Char('M');
        else if (c == QLatin1Char('/') || c == separator)
            qtPattern += QLatin1Char('\'') + QString(separator) + QLatin1Char('\'');
        else
            qtPattern += c;
    }
    return date.toString(qtPattern);
}

} // namespace

// Covers this node and everything below it without following links. Values that do not parse as a
// whole short date, such as "ABT 1950", stay as they are and are not counted.
int TMyData::ConvertShortDateValues(QChar sourceSeparator, const QString &sourcePattern,
                                    QChar targetSeparator, const QString &targetPattern)
{
    int count = 0;
    TWalkStack<TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        if ((n->GetTag() == "DATE" || n->GetTag() == "_DATE") && !n->IsValueEmpty()) {
            const QDate date = parseShortDate(n->GetValue(), sourceSeparator, sourcePattern);
            if (date.isValid()) {
                n->SetValue(formatShortDate(date, targetSeparator, targetPattern));
                ++count;
            }
        }
        // Pushed last to first, the children are popped in their stored order.
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
    return count;
}

bool TMyData::NormalizeDates(const TDateContext &dates)
{
    return NormalizeDatesDepth(dates, 0);
}

bool TMyData::NormalizeDatesDepth(const TDateContext &dates, int depth)
{
    const TAllData *db = GetDatabase();
    bool changed = false;
    struct Item {
        TMyData *node;
        int depth;
    };
    TWalkStack<Item> stack;
    stack.push({this, depth});
    while (!stack.empty()) {
        const Item item = stack.top();
        stack.pop();
        if (item.depth >= 20)
            continue; // nesting and followed links together: a cycle of links ends here
        TMyData *n = item.node;
        // Links lead out of the subtree, so dates in linked records change too; without a database
        // they are not followed. The record lies beneath the children on the stack and is walked
        // after them.
        if (n->ValueIsXref() && db) {
            if (TMyData *record = db->FindRecord(QByteArrayView(n->GetTag()), n->GetValue()))
                stack.push({record, item.depth + 1});
        }
        if (n->GetTag() == "DATE" && !IsVerbatimValue(n)) {
            const QString value = n->GetValue();
            const QString normalized = NormalizeDateEntry(dates, value);
            // Writing only a differing text keeps the result false when every date was already
            // normal.
            if (normalized != value) {
                n->SetValue(normalized);
                changed = true;
            }
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (TMyData *c = n->GetChild(i))
                stack.push({c, item.depth + 1});
        }
    }
    return changed;
}
