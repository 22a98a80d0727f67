// The table of commands registered by the folders above the main window.
#include "mainwindow/WindowCommands.h"

#include <QHash>

namespace
{
// Keeps one table from action name to command, created on first use, which the functions below
// fill, search, walk and empty.
QHash<QString, TWindowCommand> &Commands()
{
    static QHash<QString, TWindowCommand> commands;
    return commands;
}
} // namespace

void RegisterWindowCommand(const QString &actionName, TWindowCommand command)
{
    // A second registration under the same name replaces the first.
    Commands().insert(actionName, std::move(command));
}

const TWindowCommand *FindWindowCommand(const QString &actionName)
{
    auto it = Commands().constFind(actionName);
    // The pointer leads into the table, so do not keep it across a later registration or clearing.
    return it == Commands().constEnd() ? nullptr : &it.value();
}

void ForEachWindowCommand(const std::function<void(const QString &, const TWindowCommand &)> &visit)
{
    for (auto it = Commands().constBegin(); it != Commands().constEnd(); ++it)
        visit(it.key(), it.value());
}

void ClearWindowCommands()
{
    Commands().clear();
}
