// Display dates back into GEDCOM date values, as the GEDCOM writers, the sort strings and the
// normalisation of typed dates need them.
#pragma once

#include "foundation/DateContext.h"

#include <QHash>
#include <QString>

/// The GEDCOM value of a display date: "ca. 05.01.1900" gives "ABT 5 JAN 1900" with German words
/// and dd.MM.yyyy; "1900 - 1910" gives "FROM 1900 TO 1910". A text that cannot be read as a date
/// becomes a date phrase in parentheses, so nothing typed is lost; an empty text stays empty.
/// The result is always a well-formed GEDCOM date value.
QString DisplayDateToGedcom(const TDateContext &context, const QString &text);

/// True when a date text cannot be read as a date and is kept as a text (a phrase, or a day its
/// month does not have): it counts for no age, order or check.
bool IsDateKeptAsText(const TDateContext &context, const QString &text);

/// True for a date written in digits and date separators alone with digits it does not know
/// ("18??", "??.05.1900"): no GEDCOM date, but it counts by the digits it has.
bool IsDateWithUnknownDigits(const TDateContext &context, QStringView text);

/// The conversion itself, with the keyword that may open the text: "*" any, "TO" or "AND" only
/// that one (the second half of a range), empty none.
QString DisplayDateToGedcomEx(const TDateContext &context, const QString &text, const QString &accepted);

/// The full reading of DisplayDateToGedcom, without its shortcut for plain numeric dates and
/// years; DisplayDateToGedcom gives the same result, only faster.
QString DisplayDateToGedcomFully(const TDateContext &context, const QString &text);

/// The shortcut alone: true, with the GEDCOM value in result, when the text is a plain year
/// ("1900") or a complete numeric date in the context's short-date format ("05.01.1900");
/// false for every other text, which needs the full reading.
bool PlainDisplayDateToGedcom(const TDateContext &context, QStringView text, QString &result);

/// True when a written GEDCOM date value says what a read one said in the same bytes, but for
/// month words, which may come back in capitals ("7 JUL 1877" for "7 Jul 1877").
bool IsSameGedcomDateValue(QStringView written, QStringView read);

/// How a GEDCOM date value read from a file is kept: its display form when that converts back to
/// the value (IsSameGedcomDateValue); else the value as it came ("07 JUL 1877", "28 Jan
/// 1456-1457", "Abt. 1900") with verbatim set, for the GEDCOM writer to write back unchanged.
QString GedcomDateToStored(const TDateContext &context, const QString &value, bool &verbatim);

/// DisplayDateToGedcom for many dates of one context (a whole-file export): each distinct text
/// is read once; the results are remembered up to a bounded number of texts.
class TDisplayDateConverter
{
public:
    explicit TDisplayDateConverter(TDateContext context);
    const TDateContext &Context() const { return m_context; }
    QString ToGedcom(const QString &text);

private:
    TDateContext m_context;
    QHash<QString, QString> m_known;
};
