// Surname lines of the ancestor and descendant lists, and the proband's full
// siblings named beside it in the ancestor list ("Geschwister auch als Probanden").
#pragma once

#include <QString>

class TOpenFamily;
class TPerson;

/// True when one of the persons of the first `generations` steps of the person's
/// surname line has no parent to continue with. The line goes on through the
/// parent whose surname the person bears (case ignored, or both empty), the
/// father when both or neither do. Callers pass 1 or more.
bool SurnameLineEndsWithin(const TPerson *person, int generations);

/// The proband itself, unless siblings are probands too (Druck/Geschwister on
/// the ancestor list): then the last matching child of its father (else of its
/// mother) in that parent's child order.
TPerson *GetLastMatchingSibling(TPerson *proband);

/// The entry text with " Anna, Karl <And> Peter Müller" appended: the matching
/// siblings with given names (when siblings are probands too), then the
/// proband's call name and surname ("..." where missing). Every person named is
/// marked (Mark 1) and added to the family's person group; `siblingCount` gets the number of
/// siblings named.
QString AppendSiblingsToListEntry(TOpenFamily &family, const QString &entry, TPerson *proband,
                                  int *siblingCount = nullptr);
