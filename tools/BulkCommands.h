// The bulk tools of the main window's Edit menu and toolbar: group delete, data clean-up ("Daten
// angleichen...", "Angleichen"), family sort ("Familie sortieren", "Sortieren") and the
// islands, the common ancestor and the change history of the Extras menu.
#pragma once

class TMainForm;

/// Edit, "Gruppe löschen...": the person selection, the confirmation list, the deletion.
void BearbeitenGruppelschenClick(TMainForm &form);
void DatenangleichenClick(TMainForm &form);
void BearbeitenFamiliesortierenClick(TMainForm &form);
/// Extras, "Inseln zeigen...": the unconnected groups; a chosen member opens in the editor.
void InselnZeigenClick(TMainForm &form);
/// Extras, "Gemeinsamer Vorfahr...": two persons, then their nearest common ancestor and both lines.
void AnzeigenGemeinsamerVorfahrClick(TMainForm &form);
/// Extras, "Änderungshistorie...": the persons last changed; a chosen one opens in the editor.
void AenderungshistorieClick(TMainForm &form);

/// Registers the commands; called before the main window is built.
void InstallBulkTools();
/// Frees the dialogs (tests).
void ReleaseBulkTools();
