// The favourite fact types of the tag catalogue as empty placeholder facts: the complete
// input mode offers a row for each favourite the person or family lacks, and storing the
// person removes the placeholders that stayed empty.
#pragma once

class TMyData;
class TPerson;
class TTagStringList;

/// Appends an empty fact for every favourite entry the record lacks: "TAG" needs a node with
/// the tag, "TAG.TYPE" one of that tag whose TYPE is the type text (compared without regard to
/// case; `elsewhere`, when given, is searched too).
void AddFavouriteFacts(TMyData *record, const TTagStringList &favourites, const TPerson *elsewhere = nullptr);
/// The favourite family facts (default MARR) on the family record.
void AddFavouriteFamilyFacts(TMyData *family);
/// The favourite person facts on the person's record and the favourite family facts on each of
/// its families (a family link that names no record is left as it is).
void AddFavouritePlaceholders(TPerson *person);
