/*
 * Keeps the one hook set, created empty on first call.
 */
#include "mainwindow/ChartPreviewHook.h"

TChartPreviewHooks &ChartPreviewHooks()
{
    static TChartPreviewHooks hooks;
    return hooks;
}
