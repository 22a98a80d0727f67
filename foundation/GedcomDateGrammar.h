// The shapes of GEDCOM date values: calendars and their month words, the test of the values the
// program converts to display form, the wider test of well-formed GEDCOM 5.5.1 values, and the
// LDS status words.
#pragma once

#include "foundation/DateContext.h"

#include <QString>
#include <QStringView>

/// The calendar of a date; the numbers are stored in sort strings and passed as plain integers.
enum class TGedcomCalendar : int {
    Gregorian = 0,
    Julian = 1,
    Hebrew = 2,
    French = 3,
    Roman = 4,
    Unknown = 5
};

/// The month number of a month word in a calendar: 1-12 for Gregorian and Julian (GEDCOM words,
/// the German spellings MÄR MAI OKT DEZ, the language's names, the English names), 1-13 for
/// Hebrew and French, 99 for any word in the Roman and unknown calendars; 0 otherwise.
int GedcomMonthNumber(const TDateContext &context, QStringView word, int calendar);

/// Reads a calendar escape at the start of the text ("@#DJULIAN@", "@#DFRENCH R@" ...). Returns
/// the number of characters it takes (without the blank after it), 0 when the text does not begin
/// with an escape, -1 for a broken French escape ("@#DFRENCH" without "R@").
int ReadCalendarEscape(QStringView text, int &calendar);

/// True for the date values the program shows in display form: an optional calendar escape, an
/// optional qualifier, one or two date parts (FROM ... TO, BET ... AND), INT with a phrase, or an
/// LDS status word. Dual years, "B.C." after a month and bare phrases are not among them.
bool IsValidGedcomDate(const TDateContext &context, QStringView text);

/// True for every value that is a well-formed GEDCOM date: those of IsValidGedcomDate, date
/// phrases, dual years ("1699/00"), escapes in front of each date of a range or after the
/// qualifier, and a "B.C." (also "BC", "BCE") after any date. Such values are written out as they
/// are when they cannot be shown in display form.
bool IsWellFormedGedcomDate(const TDateContext &context, QStringView text);

/// The index in LdsStatusWords of a whole text equal to a status word (case ignored, runs of blanks
/// as one); -1 otherwise.
int LdsStatusIndex(QStringView text);

/// The twelve month words of GEDCOM's Gregorian dates, three capitals each, one after the other.
inline constexpr char GedcomMonthLetters[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

/// True for a year word with a dual-year suffix: a year of three or four digits, "/", one to four
/// digits ("1699/00", also the long "1699/1700").
bool IsDualYearWord(QStringView word);

/// True for a dual year read as such in the context: always, unless the context writes dates year
/// first with "/" and the suffix could be a month (there "1900/05" is May 1900).
bool IsGedcomDualYear(const TDateContext &context, QStringView word);

/// The text without its first word; words are separated by runs of blanks and joined again by one.
QString DropFirstWord(const QString &text);
