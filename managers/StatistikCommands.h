// The fifteen items of the main window's Extras → Statistik submenu: each counts one value
// over all persons, shows the statistics window and opens the persons behind a clicked term
// in the person editor.
#pragma once

class TMainForm;

/// Runs the statistic of the menu tag (1 to 15) and shows the window.
void StatisticsCommand(TMainForm &form, int tag);

/// Registers the submenu's commands; called before the main window is built.
void InstallStatistics();
/// Takes them out and frees the window (tests).
void ReleaseStatistics();
