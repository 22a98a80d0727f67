// The value rules of the record merge: which tags join two values into one,
// which stand side by side, and how two SEX or QUAY values become one.
#pragma once

#include <QByteArrayView>
#include <QString>

/// The 30 tags whose differing values the merge joins into one value
/// ("DATE", "PLAC", "OCCU" ...). Exact comparison: "date" is none of them.
bool IsValueSubTag(QByteArrayView tag);

/// The 62 tags that may stand several times below one record ("NAME", "NOTE",
/// "SOUR", the events and attributes); the merge keeps both nodes side by side.
bool IsRepeatableTag(QByteArrayView tag);

/// One SEX value of two: the other when one is empty; else by the first
/// letters in upper case: "U" gives way to the other, equal letters stay,
/// differing ones give "U".
QString MergeSexValue(const QString &target, const QString &source);

/// Both read as integers (a text that is none counts -1): the larger, as
/// text; "-1" when neither is a number.
QString MergeNumberValue(const QString &target, const QString &source);

/// True when both are empty, false when only one is, else whether one
/// contains the other (exact, case included).
bool IsOneTextInOther(const QString &a, const QString &b);
