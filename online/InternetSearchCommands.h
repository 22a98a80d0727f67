// How the online match search is reached from the rest of the program: the Search menu item and
// the tool button, the editor's online-match button, the search after a file was opened, the
// options command, and the family's notices (closing stops the search and empties the hits,
// a deleted person leaves the hit list).
#pragma once

#include <QString>

class TMainForm;

/// Registers the commands and sets the hooks; call before the main window is built.
void InstallInternetSearch();
/// Stops the search and frees the window and the walk (program end, tests).
void ReleaseInternetSearch();

/// The internet command and tool button: the match search window, modally.
void InternetClick(TMainForm *form);
/// After a family file was opened: starts the search when "InternetSearchWhenOpen" is on, the
/// family has at least "InternetSearchPersons" persons and the user consents.
void SearchAfterOpen();
/// After the options dialog closed with OK: a running search whose consent is now "never" is
/// stopped (withdrawn there) or, when it ran on a consent given only for this start, the
/// user is asked whether to stop it.
void InternetSearchAfterOptions();
/// The date on which the open family was opened or started, as GEDCOM text.
QString DataOpenedDate();
