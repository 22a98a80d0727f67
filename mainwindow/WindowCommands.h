// Commands that the folders above the main window (person editor, lists, charts, tools,
// managers, online search) put behind its menu items and tool buttons. Each folder registers
// its commands by the object name of the action from the program's entry (app/main.cpp);
// the main window connects every registered action when it is built and enables it by the
// command's own rule, so mainwindow/ never includes those folders.
#pragma once

#include <QString>

#include <functional>

class QAction;
class TMainForm;

struct TWindowCommand {
    /// Runs the command; `action` is the menu item or tool button that was used.
    std::function<void(TMainForm &form, QAction *action)> run;
    /// Whether the command can be used now; empty means "whenever the family has persons".
    std::function<bool(const TMainForm &form)> isEnabled;
    /// Called once a main window has connected its action to the command, so the command can
    /// keep the action to change its look later; may be empty.
    std::function<void(QAction *action)> connected;
};

/// Registers (or replaces) the command behind the action named `actionName`.
void RegisterWindowCommand(const QString &actionName, TWindowCommand command);
/// The command registered for `actionName`, or null.
const TWindowCommand *FindWindowCommand(const QString &actionName);
/// Calls `visit` for every registered command.
void ForEachWindowCommand(
    const std::function<void(const QString &actionName, const TWindowCommand &command)> &visit);
/// Forgets every registered command (program end, tests).
void ClearWindowCommands();
