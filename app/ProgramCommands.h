// The commands and hooks of every window folder, installed as the started program has them.
// The program's start and the tests that walk the whole program share this one list.
#pragma once

/// Installs every folder's commands and hooks into the main window's registry; call before
/// the main window is built.
void InstallProgramCommands();
/// Takes back what InstallProgramCommands installed, after the main window is gone.
void ReleaseProgramCommands();
