// How the main window makes sure a printer is chosen before it previews or prints: the lists
// folder installs the printer choice here at start.
#pragma once

#include <functional>

struct TPrinterHooks {
    /// True when a printer is chosen (asking the user when there is none); unset: always true.
    std::function<bool()> ensurePrinter;
};

TPrinterHooks &PrinterHooks();
/// Runs the installed check; true when none is installed.
bool EnsurePrinterChosen();
