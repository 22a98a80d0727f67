// GEDCOM date values into the display form the program stores and shows: qualifier words of the
// language, day, month and year in the order of the short-date format.
#pragma once

#include "foundation/DateContext.h"

#include <QString>

/// The display form of a GEDCOM date value: "ABT 5 JAN 1900" gives "ca. 05.01.1900" with German
/// words and dd.MM.yyyy. Julian dates keep their escape in front; dates of other calendars,
/// values that are not valid GEDCOM dates and "NOT MARRIED" stay as they are; a phrase loses its
/// parentheses; the other LDS status words become their language texts. Never fails.
QString GedcomDateToDisplay(const TDateContext &context, const QString &text);
