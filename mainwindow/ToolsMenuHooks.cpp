/*
 * Holds the program's single set of hooks, created empty at first use.
 */
#include "mainwindow/ToolsMenuHooks.h"

TToolsMenuHooks &ToolsMenuHooks()
{
    static TToolsMenuHooks hooks;
    return hooks;
}
