// Register lists of the whole file: the surnames with their counts, years and places,
// and the places of the place index with their persons, surnames or events.
#pragma once

/// Every surname once with its number of persons and, as Druck/NLYears and NLPlaces
/// ask, the earliest and latest birth (else christening) year and place. Returns
/// true when the list was made; false without persons or when the output was cancelled.
bool CreateNameList(int target);
/// Every place of the place index with the number of persons naming it and, as
/// Druck/OLOption asks, their surnames, names or events; with Druck/OLOrtsDetails the
/// place's own record text. Returns true when the list was made.
bool CreatePlaceList(int target);
