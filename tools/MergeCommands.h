// The duplicate merge as a command of the main window: the Edit menu's "Verschmelzen", the
// question after a family file was added, the backup before merging and the report.
#pragma once

class QString;
class TMainForm;

/// Searches the pairs, shows the pair window and, after "&Start", writes a backup of the
/// data, merges the checked pairs and fills the report window. False when there are no
/// persons, the user cancelled or declined to go on without a backup.
bool MergeDuplicatePersons(TMainForm &form);
/// The menu command: the merge, then the report window.
void VerschmelzenClick(TMainForm &form);

/// Registers "Verschmelzen" and the question after adding a file with the main window.
void InstallMergeCommands();

/// Writes the open data as the next free merge backup of its family file ("family.merge.001.bak",
/// beside the family file, or in the output folder when the family has no file yet), which the
/// backups of later saves leave alone; the path written, or empty with the reason.
QString WriteMergeBackup(QString *error);
