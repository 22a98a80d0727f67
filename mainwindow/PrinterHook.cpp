/*
 * Keeps one shared hook set, built on first use and reassignable.
 */
#include "mainwindow/PrinterHook.h"

TPrinterHooks &PrinterHooks()
{
    static TPrinterHooks hooks;
    return hooks;
}

bool EnsurePrinterChosen()
{
    return !PrinterHooks().ensurePrinter || PrinterHooks().ensurePrinter();
}
