// Date sort strings (ten characters compared as text: calendar, era, year, month, day, qualifier)
// and the normalisation of typed or imported dates into display form.
#pragma once

#include "foundation/DateContext.h"

#include <QList>
#include <QPair>
#include <QString>

/// The sort string of a date without any date: Gregorian, after Christ, nothing known, no qualifier.
inline const QString NeutralDateSortString = QStringLiteral("/200000003");

/// The sort string of a date text in display or GEDCOM form; the default for texts that carry no
/// date (LDS status words, a phrase without a year, a broken French escape).
QString GetDateSortString(const TDateContext &context, const QString &text, const QString &defaultKey);

/// GetDateSortString with the neutral sort string as default.
QString DateSortString(const TDateContext &context, const QString &text);

/// Compares two sort strings the way lists order them (text order, case ignored).
int CompareDateSortStrings(const QString &a, const QString &b);

/// Inserts the sort string of the date, with its object, into a list kept in ascending order.
/// A negative maximum means no limit; with a maximum the list never holds more entries (the entry
/// at the maximum is dropped). Objects stay owned by the caller.
template <typename T>
void InsertByDateSortString(const TDateContext &context, QList<QPair<QString, T>> &list, int maximum,
                            const QString &text, T object)
{
    const QString key = GetDateSortString(context, text, QString());
    if (key.isEmpty())
        return;
    qsizetype at = 0;
    while (at < list.size() && CompareDateSortStrings(list[at].first, key) <= 0)
        ++at;
    if (at == list.size() && maximum >= 0 && list.size() >= maximum)
        return;
    list.insert(at, qMakePair(key, object));
    if (maximum > 0 && list.size() > maximum)
        list.removeAt(maximum);
}

/// The display form of a date typed into a date field or read from a CSV file: eight digits,
/// GEDCOM values, display dates in any accepted form, and complete dates written day.month.year
/// with dots or year-month-day (ISO) in any language all come out the same way; a text that
/// cannot be read stays as typed.
QString NormalizeDateEntry(const TDateContext &context, const QString &text);

/// True when the text holds three numbers joined by dots, slashes or hyphens, as a date is
/// written ("12.03.1950", "1950-3-12", "3/12/50"): a phrase of that kind was meant as a date.
bool LooksLikeDate(const QString &text);

/// True when both texts give the same NormalizeDateEntry.
bool SameDateText(const TDateContext &context, const QString &text1, const QString &text2);
