// The event list: the dated facts of all persons and families (or only the birthdays,
// wedding days and days of death), grouped by year in date order, or by calendar month
// in the order of day and year as a calendar of anniversaries. Written into the preview
// or a list file; the birthday-reminder format holds only the bare lines.
#pragma once

#include "model/FactStatistics.h" // TFactDateList

/// The dated facts the list dialog's event page asks for, in ascending date order
/// (equal dates: persons in chain order before families, within a record the last
/// fact first).
TFactDateList CollectEventListFacts();
/// Keeps the plain Gregorian and Julian dates with month 1 to 12 and a day, rekeyed
/// as month, day, year and sorted by that key (equal keys keep their order).
void ArrangeEventsByMonths(TFactDateList &list);

/// Writes the list into the target (preview or file). A file is written in the format
/// `forcedFormat` when it is not 0 (the birthday-reminder file), else in the format
/// chosen in the file dialog. False when nothing was written.
bool CreateEventList(int target, int forcedFormat = 0);
