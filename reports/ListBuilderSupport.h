// Small services the list builders share: the count of listed persons in the main
// window's status bar, the preview's page limit and the person chain in its sorted
// order without touching the file.
#pragma once

#include <QString>

class QIODevice;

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

// ---- entries of the register lists

/// A file list's title line in bold (HTML: the title the user gave), then an empty line;
/// nothing for the preview, whose page header shows the title, or the birthday file.
void WriteListTitleLine(int target, QIODevice *file);
/// A new entry at the left margin: no continuation; the preview without indent.
void StartListEntry(int target);
/// The preview indents wrapped and following lines of an entry by four blanks.
void IndentPreviewEntry(int target);
/// The preview's gap of half a line between entries; nothing for a file.
void WritePreviewGap(int target, QIODevice *file);
