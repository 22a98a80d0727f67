// The place manager behind the main window's Edit menu "Ortsverwaltung..." and the toolbar's
// "Orte", and behind the person editor's place buttons (one place, without the list).
#pragma once

class TMainForm;

/// Opens the place manager on all places ("NoPlacesInFamily" when the file has none); a
/// person picked there opens in the person editor at the event with that place.
void OrtsverwaltungClick(TMainForm *form);

/// Registers the commands and the editor's place buttons; called before the main window is built.
void InstallPlaceManager();
/// Takes them out and frees the window (tests).
void ReleasePlaceManager();
