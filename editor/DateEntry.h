// What a date field does with a typed date when it is left: the date put into its display form
// when the option asks for it, and a word to the user when the text cannot be read as a date and
// is kept as a text.
#pragma once

#include <QString>

class QLineEdit;

/// Puts a date the user typed into its display form (with the option "AutoRepairDates" on) and
/// points out a typed text that is kept as no date; the user is told once per text. A date shown
/// as it was read stays as it is.
void CheckDateEntry(QLineEdit *edit);

/// True when the typed text is kept as a text, not as a date: a phrase ("Fürth", "3/1890" where
/// the separator is "."), or a day or month that the calendar does not have ("31.02.2000"). A
/// text in parentheses is a phrase written as such on purpose and false.
bool IsUnreadableDate(const QString &text);
