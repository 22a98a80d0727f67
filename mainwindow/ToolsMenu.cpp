/*
 * Builds menu items from plug-in description files and, on a click, runs the plug-in's script or
 * opens its help. Two static lists are shared: the plug-ins read and the actions that wait for a
 * family. Click handlers keep only a plug-in's index, so both lists are emptied together before a
 * new build. InstallPluginTools puts building, enabling and the question about a running script
 * behind the main window's hooks, and ReleasePluginTools empties them again.
 */
#include "mainwindow/ToolsMenu.h"

#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolScripts.h"
#include "mainwindow/ToolsMenuHooks.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QUrl>

namespace
{

QList<TPlugin> &plugins()
{
    static QList<TPlugin> list;
    return list;
}

/// The Start items that wait for a family with persons.
QList<QPointer<QAction>> &familyItems()
{
    static QList<QPointer<QAction>> items;
    return items;
}

void runPlugin(TMainForm *form, int number)
{
    // The list may have been emptied by ReleasePluginTools while menu actions still hold their old
    // numbers.
    if (number < 0 || number >= plugins().size())
        return;
    if (form) {
        form->CloseStartupWindows();
        form->AutoSaveTimerTimer();
    }
    RunToolScript(form, plugins().at(number));
}

void showHelp(int number)
{
    // For a number out of range, value() gives a default plug-in instead of failing.
    const QString help = plugins().value(number).Help;
    if (help.isEmpty())
        return;
    // The "http" prefix also matches https. A path such as C:/help.htm parses with the scheme "c"
    // and is therefore opened as a local file.
    const QUrl url(help);
    QDesktopServices::openUrl(url.scheme().startsWith(QLatin1String("http")) ? url
                                                                             : QUrl::fromLocalFile(help));
}

} // namespace

const QList<TPlugin> &Plugins()
{
    return plugins();
}

int BuildToolsMenu(TMainForm &form, QMenu *menu, const QStringList &folders)
{
    plugins().clear();
    familyItems().clear();
    if (!menu)
        return 0;
    int made = 0;
    const int langId = CurrentLangId();
    // The click handlers run long after this call; the guarded pointer they copy turns null if the
    // form is destroyed.
    QPointer<TMainForm> owner(&form);
    for (const QString &folder : folders) {
        for (const QString &file : ListPluginFiles(folder)) {
            const TPlugin plugin = ReadPluginFile(file, langId);
            // Taken before the append, so it is the plug-in's index in the list; files without an
            // item use up a number too.
            const int number = int(plugins().size());
            plugins().append(plugin);
            if (!plugin.MakesItem())
                continue;
            QAction *start = nullptr;
            if (plugin.Help.isEmpty()) {
                start = menu->addAction(plugin.Caption);
            } else {
                QMenu *sub = menu->addMenu(plugin.Caption);
                sub->setObjectName(QStringLiteral("_PluginMenu%1").arg(number));
                start = sub->addAction(GetLangText("Start"));
                QAction *help = sub->addAction(GetLangText("Help"));
                help->setObjectName(QStringLiteral("_PluginHelp%1").arg(number));
                QObject::connect(help, &QAction::triggered, menu, [number] { showHelp(number); });
            }
            start->setObjectName(QStringLiteral("_Plugin%1").arg(number));
            start->setData(number);
            start->setProperty("wzhBuilt", true);
            QObject::connect(start, &QAction::triggered, menu, [owner, number] { runPlugin(owner, number); });
            // Plug-ins that need a family start disabled and wait for UpdateToolsMenu.
            start->setEnabled(plugin.RequirementsMet && !plugin.NeedsFamily);
            if (plugin.RequirementsMet && plugin.NeedsFamily)
                familyItems().append(start);
            ++made;
        }
    }
    return made;
}

void UpdateToolsMenu(bool familyHasPersons)
{
    // An entry turns null when its action is deleted, for example together with the menu.
    for (const QPointer<QAction> &item : std::as_const(familyItems()))
        if (item)
            item->setEnabled(familyHasPersons);
}

void InstallPluginTools(const QStringList &folders)
{
    TToolsMenuHooks &hooks = ToolsMenuHooks();
    hooks.Build = [folders](TMainForm &form) {
        // The menu is built once, when the window is first shown.
        if (form.property("wzhToolsMenuBuilt").toBool())
            return;
        form.setProperty("wzhToolsMenuBuilt", true);
        BuildToolsMenu(form, form.Menu("Tools"), folders.isEmpty() ? PluginFolders() : folders);
    };
    hooks.Update = UpdateToolsMenu;
    hooks.MayReplaceFamily = AskToStopToolScript;
}

void ReleasePluginTools()
{
    ToolsMenuHooks() = TToolsMenuHooks();
    if (TToolScriptRun *run = RunningToolScript())
        run->Cancel();
    plugins().clear();
    familyItems().clear();
}
