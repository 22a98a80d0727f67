// Keeping the open family's dates meaning the same across a language switch: a
// DATE value is stored in the display form of the language (its qualifier words),
// so each one passes through its GEDCOM form from the old language's date
// context to the new one's.
#pragma once

#include "foundation/DateContext.h"

#include <QString>

#include <functional>

/// The display text of a stored date in another date context, by way of its
/// GEDCOM form: "ca. 1900" with German words gives "abt. 1900" with English ones.
/// A text that is no date, and a date of digits alone, stay as they are.
QString ConvertDisplayDate(const TDateContext &from, const TDateContext &to, const QString &text);

/// True when both contexts read and write dates the same way (nothing to convert).
bool SameDateWording(const TDateContext &a, const TDateContext &b);

/// Converts every stored date from one context to the other; returns how many
/// values changed.
using TStoredDatesConverter = std::function<int(const TDateContext &from, const TDateContext &to)>;

/// Registers the language-switch step that runs `converter`: before the switch it
/// takes the date context of the old language (CurrentDateContext), after it
/// that of the new one, and converts when their wording differs. Returns the
/// step's handle (RemoveLanguageSwitchStep).
int AddStoredDatesSwitchStep(TStoredDatesConverter converter);
