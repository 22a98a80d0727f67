/*
 * Connects the place manager window to the main window's commands and to the person editor. Both
 * ways run the same window modally and read the picked person from it afterwards; FSinglePlaceName
 * decides whether it shows one place or all. The menu path then makes the picked person current
 * and opens the editor, while the editor path just returns the person.
 */
#include "managers/PlaceCommands.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "managers/Ortsverwaltung.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

namespace
{

/// The PLAC node of the person or of one of its families that names the place.
TMyData *placeNodeOf(TPerson *person, const QString &place)
{
    // The person's own record comes first, so a place named both there and in a family leads to
    // the person's event.
    if (TMyData *node =
            person->GetIndiNode() ? person->GetIndiNode()->FindDescendantWithValue("PLAC", place) : nullptr)
        return node;
    for (TMyData *family : person->GetFamilies()) {
        if (family) {
            if (TMyData *node = family->FindDescendantWithValue("PLAC", place))
                return node;
        }
    }
    return nullptr;
}

/// The editor's place buttons: the window on one place; the person picked there, or null.
TPerson *showSinglePlace(const QString &place)
{
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    window.FSinglePlaceName = place;
    window.exec();
    // The window outlives the call, so the name is cleared to keep the next opening from being
    // limited to this place.
    window.FSinglePlaceName.clear();
    return window.FPickedPerson;
}

} // namespace

void OrtsverwaltungClick(TMainForm *form)
{
    if (CurrentFamily().PlaceNameIndex.empty()) {
        ShowAppMessageBox(GetLangText("NoPlacesInFamily"), MB_ICONINFORMATION);
        return;
    }
    if (form)
        form->CloseStartupWindows();
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    window.FSinglePlaceName.clear();
    window.exec();
    TPerson *picked = window.FPickedPerson;
    if (picked) {
        CurrentFamily().MoveCurrentPerson(picked);
        EditPersonCommand(form, picked, StartPageNone, placeNodeOf(picked, window.FPickedPlaceName));
    } else if (form) {
        // Without a pick no editor opens, but places may have been edited, so the caption and
        // menus are refreshed here.
        form->UpdateCaptionAndStatusBar();
        form->UpdateMenuStates();
    }
}

void InstallPlaceManager()
{
    // Both command names share this pair: the first function runs the command, the second tells
    // whether the index has any place.
    const TWindowCommand places{[](TMainForm &form, QAction *) { OrtsverwaltungClick(&form); },
                                [](const TMainForm &) { return !CurrentFamily().PlaceNameIndex.empty(); }};
    RegisterWindowCommand(QStringLiteral("Ortsverwaltung"), places);
    RegisterWindowCommand(QStringLiteral("TBOrtsverwaltung"), places);
    SetEditorPlaceManager(&showSinglePlace);
}

void ReleasePlaceManager()
{
    // The editor's handler goes first, since calling it would fetch the window again.
    SetEditorPlaceManager({});
    ReleaseOrtsverwaltungForm();
}
