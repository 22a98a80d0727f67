// What the main window and the navigator ask of the person editor, which lives in a folder
// above them: the editor fills these from the program's entry. While a hook is empty, the
// controls that need it stay disabled.
#pragma once

#include <functional>

class TMyData;
class TPerson;

struct TEditorHooks {
    /// Opens the editor modally on the person; the navigator follows when it closes.
    std::function<void(TPerson *person)> EditPerson;
    /// Opens the editor modally on the person at a start page (the editor's start-page codes),
    /// with the node as the page's target when it is given.
    std::function<void(TPerson *person, int startPage, TMyData *node)> EditPersonAt;
    /// Opens the editor modally on the person's media page (the navigator's picture).
    std::function<void(TPerson *person)> EditPersonMedia;
    /// Asks for the first person of a new family and opens the editor on it (File, New).
    std::function<void()> NewFirstPerson;
    /// The input mode was chosen anew: the editor takes the page that mode starts on.
    std::function<void(int inputMode)> InputModeChosen;
};

/// The one set of editor hooks of the program.
TEditorHooks &EditorHooks();
