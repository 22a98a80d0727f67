// The windows the GEDCOM import shows (the progress window, the hourglass and
// the import report) and its download of web media, put behind the import's hooks.
#pragma once

/// Installs the progress window, the hourglass cursor, the import report
/// window (`GedcomFehlerForm`), the media folder and the download of web media
/// files as the GEDCOM import's hooks. The main window calls it once at start.
void InstallGedcomImportWindows();
