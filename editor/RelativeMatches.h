// The search behind offering existing persons as a new relative; the names typed in the
// new-person dialog stand in the open family's PickedSurname and PickedGivenNames.
#pragma once

#include <QList>

class TPerson;

/// The first person of the chain with the sex code whose name matches the typed name (the
/// surname and the given names each a prefix, without regard to case), not the edited person.
TPerson *FindFirstNamedPerson(int sex, const TPerson *edited);
/// The persons from the candidate on, while the surname still matches, that may become the
/// relative: the given names match, not the edited person, with a relative (the parent of a
/// new child) only persons that can be its child, unless anyRelation none of the edited
/// person's children, siblings, ancestors or descendants, and of the sex (-1: any).
QList<TPerson *> CollectOfferedPersons(TPerson *candidate, const TPerson *edited, const TPerson *relative,
                                       bool anyRelation, int sex);
