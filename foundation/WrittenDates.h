// Dates written out in words as letters and books give them: "June 20, 1972", "20 June 1972",
// "20th June 1972", "20. Juni 1972", read into day, month and year.
#pragma once

#include "foundation/DateContext.h"

#include <QStringView>

/// Reads a whole text that is a complete date written with its month as a word, in the order
/// month, day, year ("June 20, 1972", "Jun. 20th 1972") or day, month, year ("20 June 1972",
/// "20. Juni 1972"); blanks and commas separate the parts. The month is any month word the
/// program reads (GEDCOM words, the language's and English names) or a long or short month name
/// of the language's locale, also with a dot after it. The year has three or four digits.
/// False for every other text and for a day the month does not have ("February 30, 1990").
bool ReadWrittenDate(const TDateContext &context, QStringView text, int &day, int &month, int &year);

/// True when the text has the shape of such a date, whether or not its month has the day
/// ("31 Feb 1990"): a text of that kind was meant as a date.
bool LooksLikeWrittenDate(const TDateContext &context, QStringView text);

/// The month (1 to 12) of a month word of a written date, also with a dot after it: a GEDCOM
/// word, a name of the language or its locale, or a usual short form of such a name ("Sept",
/// "Okt.", "Mrz"); 0 for every other word.
int MonthWordNumber(const TDateContext &context, QStringView word);
