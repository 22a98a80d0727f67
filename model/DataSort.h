// Putting the open data into the program's standard order: the person chain by
// name, children by birth, each person's marriages by date and, on request, events.
#pragma once

/// Sorts the person chain by name and, unless personsOnly, the children of every
/// family, the marriages of every person and their events as the "Sort" settings say;
/// with showEndMessage, a closing message whose "show always" box is stored at once.
void SortData(bool personsOnly, bool showEndMessage);

class TPerson;
/// Orders the person's families by their sort dates (families without date keep their
/// places); true when any moved.
bool SortPersonFamiliesByDate(TPerson *person);
