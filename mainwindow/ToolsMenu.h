// The Tools menu's plug-in items: one item per usable description file of the Plugins
// folders (a submenu with Start and Help when the plug-in has help), enabled by its
// requirements and, for plug-ins that need it, by a family with persons.
#pragma once

#include "mainwindow/PluginFiles.h"

#include <QList>
#include <QStringList>

class QMenu;
class TMainForm;

/// Reads the description files of the folders and appends the items to the menu; returns the
/// number of items made. Every file found is recorded (Plugins()), with or without item.
int BuildToolsMenu(TMainForm &form, QMenu *menu, const QStringList &folders);
/// Enables the items of plug-ins that need a family with persons.
void UpdateToolsMenu(bool familyHasPersons);
/// The plug-ins recorded by the last build, in the order read.
const QList<TPlugin> &Plugins();

/// Puts the plug-in tools behind the main window's hooks; the folders are the Plugins folders
/// unless given.
void InstallPluginTools(const QStringList &folders = {});
/// Takes them out again and forgets the plug-ins (tests).
void ReleasePluginTools();
