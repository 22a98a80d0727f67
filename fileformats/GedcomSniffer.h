// Tells without loading whether a file is a GEDCOM file and how many persons
// it holds; the family-file finder calls it from its search thread.
#pragma once

#include <QString>

/// The number of INDI records (level-0 lines with an id and the type "INDI")
/// before the "TRLR" line; -1 when the file cannot be opened or is no GEDCOM
/// file (a text file whose first line is not a level-0 HEAD line or a line of
/// a higher level). A GEDCOM file without persons gives 0. Uses a reader of
/// its own, so it may run on any thread while an import runs.
int CountGedcomFilePersons(const QString &fileName);
