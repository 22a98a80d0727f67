/*
 * Returns the same hook set each time, initially empty.
 */
#include "mainwindow/EditorHooks.h"

TEditorHooks &EditorHooks()
{
    static TEditorHooks hooks;
    return hooks;
}
