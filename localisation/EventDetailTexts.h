// Event details in readable texts (label, place and date appended in the user's order) and the
// translation of key lists into lines.
#pragma once

#include <QString>

/// Appends an event's details to the text: ", " before them unless the text is empty or ends in
/// LF, the label (directly, when there are details or forceLabel is set), then the tidied place
/// and the date, each after one blank, the place first when placeBeforeDate is set; finally the
/// suffix after one blank. An event without place and date adds no ", " and, unless forced, no
/// label. placeBeforeDate is the setting Druck/PlaceBeforeDate (default on), which the caller
/// reads from the settings.
QString AppendEventDetails(const QString &text, const QString &label, const QString &place,
                           const QString &date, const QString &suffix, bool forceLabel, bool placeBeforeDate);

/// AppendEventDetails without suffix and without forced label.
QString AppendEventDetailsShort(const QString &text, const QString &label, const QString &place,
                                const QString &date, bool placeBeforeDate);

/// AppendEventDetails without suffix.
QString AppendEventDetailsForced(const QString &text, const QString &label, const QString &place,
                                 const QString &date, bool forceLabel, bool placeBeforeDate);

/// AppendEventDetails without forced label.
QString AppendEventDetailsSuffix(const QString &text, const QString &label, const QString &place,
                                 const QString &date, const QString &suffix, bool placeBeforeDate);

/// One line per item of a comma-separated list, each item's blank-separated language keys
/// replaced by their texts; lines joined with CR LF.
QString TranslateKeyList(const QString &text);
