// The Search menu's commands and their tool buttons: search, search again (F3), replace and
// the identifier search; and File, "Suchen...", the data-file finder. The program's entry installs them
// before the main window is built.
#pragma once

class TMainForm;

/// "Weitersuchen": the search dialog when there are no terms yet; otherwise the search run
/// with the current terms and the editor on the first hit.
void SearchAgainCommand(TMainForm &form);

/// Registers the search commands with the main window.
void InstallSearchCommands();
/// Frees the search dialog and the hit list (tests, program end).
void ReleaseSearchCommands();
