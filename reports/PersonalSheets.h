// Personal sheets: one sheet per chosen person with the person's names as heading (in
// the preview with the main picture at the top right) and the labelled lines of the
// sections below, into the preview or one list file.
#pragma once

#include <vector>

class TPerson;

/// One entry of the person choice: the person and whether it is ticked.
struct TSheetEntry {
    TPerson *person = nullptr;
    bool checked = false;
};

/// Writes a sheet for every ticked entry, in list order; `options` are Druck/PersDaten.
/// True when sheets were produced (also when the preview's page limit stopped them);
/// false when the file has no persons, nothing is ticked or the output was cancelled.
bool CreatePersonalSheets(int target, int options, const std::vector<TSheetEntry> &entries);
