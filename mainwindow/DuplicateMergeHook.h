// The duplicate merge as the main window reaches it when a family file was added to the
// open data: set by the tools from the program's entry.
#pragma once

#include <functional>

class TMainForm;

struct TDuplicateMergeHook {
    /// Searches the pairs, lets the user choose, merges and shows the report. Empty: the
    /// question whether to merge duplicates is not asked after adding a file.
    std::function<void(TMainForm &form)> mergeDuplicates;
};

TDuplicateMergeHook &DuplicateMergeHook();
