// Display dates back into GEDCOM date values, as the GEDCOM writers, the sort strings and the
// normalisation of typed dates need them.
#pragma once

#include "foundation/DateContext.h"

#include <QString>

/// The GEDCOM value of a display date: "ca. 05.01.1900" gives "ABT 5 JAN 1900" with German words
/// and dd.MM.yyyy; "1900 - 1910" gives "FROM 1900 TO 1910". A text that cannot be read as a date
/// becomes a date phrase in parentheses, so nothing typed is lost; an empty text stays empty.
/// The result is always a well-formed GEDCOM date value.
QString DisplayDateToGedcom(const TDateContext &context, const QString &text);

/// The conversion itself, with the keyword that may open the text: "*" any, "TO" or "AND" only
/// that one (the second half of a range), empty none.
QString DisplayDateToGedcomEx(const TDateContext &context, const QString &text, const QString &accepted);
