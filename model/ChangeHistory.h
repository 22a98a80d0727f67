// The change history: every person with a change stamp (CHAN.DATE, CHAN.DATE.TIME) under a
// key that sorts by the stamp, oldest first. The history window and the change-history list
// read the same keys.
#pragma once

#include <QList>
#include <QString>

class TOpenFamily;
class TPerson;

/// Eight characters, year, month and day, of a stored change date ("5 JAN 2024", "5.1.2024",
/// "05-01-2024" all give "20240105"); a form it does not recognise still gives eight characters.
/// Three numbers are read in the field order of the short-date format the family's dates are
/// stored in ("MM/dd/yyyy" reads "1/5/2024" as 5 January), day, month, year without one.
QString ChangeDateKey(const QString &changeDate, const QString &shortDateFormat);
/// The same in the family's date format.
QString ChangeDateKey(const TOpenFamily &family, const QString &changeDate);

struct THistoryEntry {
    QString Key;
    TPerson *Person = nullptr;
};

/// Every person of the family's chain with a change date, sorted ascending by date key, time
/// and, for equal stamps, the reverse of chain order.
QList<THistoryEntry> BuildHistoryList(const TOpenFamily &family);

/// The number of newest entries a limit index shows: 10, 100, 500 or 1000 for 0 to 3, all
/// `count` entries for any other index.
int GetPersonLimit(int index, int count);
