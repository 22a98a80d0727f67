// Date triples: a date text split into day, month and year, where 0 means missing and a negative
// value uncertain; their comparison, the years between two dates and the calendar rules.
#pragma once

#include "foundation/DateContext.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

/// The date characters: digits and the placeholder digits "?", "x", "X", "_".
bool IsDateDigitChar(QChar c);

/// 0 to 9 for a digit, 0 for a placeholder digit, -1 for anything else.
int DateDigitValue(QChar c);

/// Reads a run of date characters as a decimal number, placeholders counting as 0; negative when
/// the run holds a placeholder. An empty run gives 0.
int ParseDateNumber(QStringView run);

/// Reading modes of ParseDateText.
constexpr int DateParseLenient = 0; // placeholder digits, hyphen ranges (the first date counts)
constexpr int DateParseDigits = 1;  // digits only

/// Splits a display date text into day, month and year (all 0 when nothing can be read).
void ParseDateText(const TDateContext &context, QStringView text, int &day, int &month, int &year, int mode);

/// ParseDateText in the lenient mode: the usual entry of lists, charts and checks.
void DecodeDateText(const TDateContext &context, const QString &text, int &day, int &month, int &year);

/// The same for a stored 8-bit text (read as UTF-8 when it is, else as Windows-1252).
void DecodeDateTextAnsi(const TDateContext &context, const QByteArray &text, int &day, int &month, int &year);

/// True when every character is a decimal digit or the date separator (true for an empty text).
bool IsNumericDate(const TDateContext &context, QStringView text);

/// |year| x 416 + |month| x 32 + |day| of the decoded text: a number that orders dates.
int DateSortKey(const TDateContext &context, const QString &text);

/// True only when date 1 is known to be later than date 2 (or equal, with orEqual).
bool IsDateAfterEx(int day1, int month1, int year1, int day2, int month2, int year2, bool orEqual);
bool IsDateAfter(int day1, int month1, int year1, int day2, int month2, int year2);
bool IsDateAfterOrEqual(int day1, int month1, int year1, int day2, int month2, int year2);

/// Decodes both texts and tells whether the first is known to be later.
bool IsDateTextAfter(const TDateContext &context, const QString &text1, const QString &text2);

/// Whole years from date 1 to date 2; negative when any part is uncertain.
int YearsBetween(int day1, int month1, int year1, int day2, int month2, int year2);

/// Leap years: every fourth year before 1582, the Gregorian rule from 1582 on.
bool IsCalendarLeapYear(int year);

/// True when the month is above 12 or the day exceeds the month's length; 0 parts pass.
bool IsInvalidDayOrMonth(int day, int month, int year);

/// Today's date and the current time from the system clock.
void GetTodayDMY(int &day, int &month, int &year);
void GetNowHMS(int &hour, int &minute, int &second);

/// True when the text is not empty, begins with "(" and ends with ")": a GEDCOM date phrase.
bool IsEnclosedInParentheses(QStringView text);
