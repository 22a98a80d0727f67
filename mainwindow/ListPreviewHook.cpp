/*
 * Hands every caller the same hook table, created on first use.
 */
#include "mainwindow/ListPreviewHook.h"

TListPreviewHooks &ListPreviewHooks()
{
    static TListPreviewHooks hooks;
    return hooks;
}
