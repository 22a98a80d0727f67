// The printer behind the main window: File > "Drucker einrichten...", the printer check the main
// window runs before previews and prints, and the page printer the lists write their preview into.
#pragma once

#include <functional>

class QPrinter;
class TPagePrinter;

/// Registers the printer set-up command and the printer check, takes the stored printer choice
/// and gives the list writer the preview's page printer. Called from the program's entry.
void InstallPrinterCommands();

/// The dialog of the printer set-up (printer, paper and orientation); true when confirmed.
/// Tests replace it.
std::function<bool(QPrinter &printer)> &PrinterSetupDialog();
/// File > "Drucker einrichten...": the printer check, then the set-up dialog; a confirmed choice
/// becomes the program's printer and its orientation is stored; true when confirmed.
bool RunPrinterSetup();

/// The page printer of the list preview, made on first use.
TPagePrinter &PreviewPagePrinter();
