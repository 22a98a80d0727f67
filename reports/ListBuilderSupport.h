// Small services the list builders share: the count of listed persons in the main
// window's status bar, the preview's page limit and the person chain in its sorted
// order without touching the file.
#pragma once

#include <QString>

#include <vector>

class TPerson;

/// The preview stops a list once it holds more pages than this.
inline constexpr int ListPreviewPageLimit = 4000;

/// Persons whose work field Mark is not 0.
int CountMarkedPersons();
/// "XPersonInList" / "XPersonsInList" in panel 3 of the main window's status bar;
/// also kept for LastListPersonCount.
void ShowListPersonCount(int count);
/// The count the last list showed (tests, the dispatcher).
int LastListPersonCount();
/// True when the target is the preview and it holds more than the page limit.
bool ListPreviewIsFull(int target);
/// Every person of the open family's chain in the order the chain sort gives
/// (name, then birth), leaving the chain itself as it is.
std::vector<TPerson *> SortedPersonChain();
