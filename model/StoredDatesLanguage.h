// The open family's DATE values in the wording of another language: used by the
// language switch, which stores dates in the display form of the language shown.
#pragma once

#include "foundation/DateContext.h"

#include <functional>

class TAllData;

/// Rewrites every DATE value of every record of the database from one date
/// context to the other (through the GEDCOM form); values that are no date stay.
/// Returns how many values changed.
int ConvertStoredDates(TAllData &data, const TDateContext &from, const TDateContext &to);

/// Registers the language-switch step that converts the dates of the database
/// that `database` names at the moment of the switch (none: nothing to do).
/// Returns the step's handle.
int AddStoredDatesLanguageStep(std::function<TAllData *()> database);
