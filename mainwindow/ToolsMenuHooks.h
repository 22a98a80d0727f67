// What the main window asks of the plug-in tools: build the Tools menu when it is first
// shown, follow the menu states, and agree before the open family is replaced or closed while
// a tool script waits for a program. Empty hooks: no plug-ins.
#pragma once

#include <functional>

class TMainForm;

struct TToolsMenuHooks {
    /// Appends the plug-in items to the Tools menu (once, at the first showing).
    std::function<void(TMainForm &form)> Build;
    /// Enables the items that need a family with persons.
    std::function<void(bool familyHasPersons)> Update;
    /// False when the user wants a waiting tool script to go on (Open, New, Close, Quit stop).
    std::function<bool()> MayReplaceFamily;
};

/// The one set of hooks of the program.
TToolsMenuHooks &ToolsMenuHooks();
