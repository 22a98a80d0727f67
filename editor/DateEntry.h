// What a date field of the editor does with a typed date when it is left: the date put into its
// display form when the option asks for it, and a word to the user when the text looks like a
// date but cannot be read as one.
#pragma once

#include <QString>

class QLineEdit;

/// Puts the field's date into its display form (with the option "AutoRepairDates" on) and points
/// out a text that reads as no date but looks like one; the user is told once per text.
void CheckDateEntry(QLineEdit *edit);

/// True when the text looks like a date but is none: kept as a phrase, or a day or month that
/// the calendar does not have ("31.02.2000").
bool IsUnreadableDate(const QString &text);
