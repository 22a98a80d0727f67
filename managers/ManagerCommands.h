// The main window's commands of the source manager, the address book, the research task
// manager and the automatic tasks (Edit menu, toolbar and Extras menu), reached through the
// window command registry.
#pragma once

class TMainForm;

/// Opens the source manager on all sources ("NoSourcesInFamily" when the file has none); a
/// citing person picked there opens in the person editor at the citation.
void QuellenverwaltungClick(TMainForm *form);

/// Opens the address book on every residence (offers to add one when there is none); the
/// person asked for there opens in the person editor at the residence.
void AdressverwaltungClick(TMainForm *form);

/// Opens the task manager on every task ("NoTasks" when there is none); the person asked
/// for there opens in the person editor.
void AufgabenverwaltungClick(TMainForm *form);

/// Shows the automatic tasks dialog, the navigator's centre person as start person.
void AutoAufgabenClick(TMainForm *form);

/// Registers the commands; called before the main window is built.
void InstallRecordManagers();
/// Takes them out and frees the windows (tests).
void ReleaseRecordManagers();
