// Short-date formats: widening a format to full fields, writing partial dates, the lenient reader
// of complete short dates, and the year-only view of a date text.
#pragma once

#include "foundation/DateContext.h"

#include <QString>
#include <QStringView>

/// A field of a short-date format, told by its first letter.
enum class TDateField { None, Day, Month, Year };

/// The field a format part stands for: D, T, d, t day; M, m month; Y, J, y, j year.
TDateField DateFieldOf(QStringView formatPart);

/// The format with two-letter day and month fields and a four-letter year field; missing fields
/// are appended in the order dd, MM, yyyy; a trailing separator is kept. "d.M.yy" gives "dd.MM.yyyy".
QString MakeFullDateFormat(const QString &format, QChar separator);

/// True when numeric dates written in the format read back as the same date: the separator is
/// ".", "/" or "-" and the format names day, month and year once each ("d.M.yy", "M/d/yy",
/// "yyyy-MM-dd"); false for a blank or letter separator ("d MMM yyyy") or a missing field.
bool IsReadableShortDateFormat(const QString &format, QChar separator);

/// True when day, month and year form a real date of the Gregorian calendar (years 1 to 9999).
bool IsValidCalendarDate(int year, int month, int day);

/// The display form of the known parts of a date: a complete valid date in the full short-date
/// form; otherwise only the fields above 0, each with its separator (01.1900, 05.01, 05.1900).
QString FormatPartialDate(const TDateContext &context, int year, int month, int day);

/// A complete date written in the given short-date format (day and month with two digits when the
/// field has two letters, the year in full when the field has three or more letters: "783",
/// "1900", and a year below 100 with four digits, "0050").
QString FormatShortDate(const QString &format, QChar separator, int year, int month, int day);

/// Reads a complete short date the way a forgiving date entry does: three numbers of up to four
/// digits separated by the separator (blanks around them allowed, one trailing separator allowed),
/// in the field order of the format; a year of one or two digits is taken as 1950 to 2049.
/// True only for a real calendar date; a text without a year is refused rather than completed.
bool ReadShortDate(QStringView text, const QString &format, QChar separator, int &year, int &month, int &day);

/// The last four consecutive date characters of the text, or "?" when there are none.
QString FindFourDigitYear(QStringView text);

/// The year of a date text for year-only views ("5 JAN 1900", "05.01.1900", "ca. 1900" give
/// "1900"); a text without date characters comes back whole.
QString ExtractYearText(const TDateContext &context, const QString &text);

/// ExtractYearText of a display date text.
QString GetDateYearText(const TDateContext &context, const QString &text);
