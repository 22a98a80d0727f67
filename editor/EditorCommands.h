// The main window's ways into the person editor: new person, go to, editing the navigator's
// person, and the first person of a new family. InstallEditor puts them behind the main
// window's commands and the navigator's hooks; the program's entry calls it before the main
// window is built.
#pragma once

class TMainForm;
class TMyData;
class TPerson;

/// Edit, New person: asks name and sex of a new person, files it into the chain and opens
/// the editor on it. With persons in the file it first asks "AlreadyPersonsEntered"
/// (unless switched off); `askFirst` false skips that (the first person of a new family).
void NewPersonCommand(TMainForm *form, bool askFirst = true);
/// Edit, Go to: the go-to dialog, then the navigator on the chosen person, and the editor
/// when the dialog's box asks for it.
void GoToCommand(TMainForm *form);
/// Opens the editor on the person at a start page (TEditorStartPage), or on the page of the
/// node when one is given, then brings the main window's caption, status bar, menus and
/// navigator up to date.
void EditPersonCommand(TMainForm *form, TPerson *person, int startPage, TMyData *node = nullptr);

/// Installs the editor's commands and hooks (main window, navigator, data notices).
void InstallEditor();
/// Takes them out again (tests).
void ReleaseEditor();
