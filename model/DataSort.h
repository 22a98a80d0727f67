// Putting a family's data into the program's standard order: the person chain by
// name, children by birth, each person's marriages by date and, on request, events.
#pragma once

class TOpenFamily;
class TPerson;

/// Sorts the family's person chain by name and, unless personsOnly, the children of every
/// family, the marriages of every person and their events as the "Sort" settings say;
/// with showEndMessage, a closing message whose "show always" box is stored at once.
void SortData(TOpenFamily &family, bool personsOnly, bool showEndMessage);

/// Orders the person's families by their sort dates in the dates of the person's family
/// (families without date keep their places); true when any moved.
bool SortPersonFamiliesByDate(TOpenFamily &family, TPerson *person);
