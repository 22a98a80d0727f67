// The windows the GEDCOM import shows: the progress window, the hourglass and
// the import report, put behind the import's hooks.
#pragma once

/// Installs the progress window, the hourglass cursor and the import report
/// window (`GedcomFehlerForm`) as the GEDCOM import's window hooks. The main
/// window calls it once at start.
void InstallGedcomImportWindows();
