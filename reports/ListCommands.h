// The list commands of the main window: the toolbar's "Liste", the "Liste" submenu of
// "Erstellen" with one entry per list kind (rebuilt when the language changes) and the
// list preview they lead to. Called from the program's entry before the main window is built.
#pragma once

void InstallListCommands();
/// Takes the commands and hooks out again (tests).
void ReleaseListCommands();

class TMainForm;
/// The list command on the page of the kind, as a window's "make the list" button asks for it.
void RunListCommandOn(TMainForm &form, int kind);
