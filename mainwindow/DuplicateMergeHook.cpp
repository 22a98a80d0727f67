/*
 * Hands out one shared hook, created empty on first use.
 */
#include "mainwindow/DuplicateMergeHook.h"

TDuplicateMergeHook &DuplicateMergeHook()
{
    static TDuplicateMergeHook hook;
    return hook;
}
