// The commands and hooks of every window folder, installed as the started program has them.
#include "app/ProgramCommands.h"

#include "charts/ChartPreview.h"
#include "charts/MyPicture.h"
#include "charts/TinyTafelForm.h"
#include "editor/EditorCommands.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/ToolsMenu.h"
#include "managers/ManagerCommands.h"
#include "managers/PlaceCommands.h"
#include "managers/StatistikCommands.h"
#include "online/InternetSearchCommands.h"
#include "reports/HypertextBook.h"
#include "reports/ListCommands.h"
#include "reports/ListWriter.h"
#include "reports/PrinterCommands.h"
#include "tools/BulkCommands.h"
#include "tools/MergeCommands.h"
#include "tools/PlausiRun.h"
#include "tools/ToolEditorLinks.h"

void InstallProgramCommands()
{
    // The Tiny Tafel export asks for the researcher in its own dialog.
    InstallTinyTafelResearcherDialog();
    // File > Save as "HTML-Seite" and "HTML-Website" (and the tool scripts' book kinds).
    InstallHypertextBook();
    // Pictures of the options and charts may be metafiles.
    InstallChartPictureLoader();
    // The person editor behind the main window's commands and the navigator.
    InstallEditor();
    // The plausibility check and the family-link repair behind the Edit menu and the toolbar.
    InstallPlausiCommands();
    // Edit → Verschmelzen, and the question after a file was added.
    InstallMergeCommands();
    // Lists reach their files and the preview through the list writer.
    InstallListWriter();
    // File > "Drucker einrichten...", the printer check and the preview's page printer.
    InstallPrinterCommands();
    // Toolbar "Liste", Erstellen > Liste and the list preview in the main window.
    InstallListCommands();
    // The check and the merge open the person editor and its person choice.
    InstallToolEditorLinks();
    // Erstellen > Tafel, the chart dialog and the chart preview in the main window.
    InstallChartCommands();
    // Edit > "Ortsverwaltung...", the toolbar's "Orte" and the editor's place buttons.
    InstallPlaceManager();
    // Edit > sources, tasks and addresses (and their toolbar buttons), Extras > automatic tasks.
    InstallRecordManagers();
    // Search, search again, replace and the identifier search of the Search menu.
    InstallSearchCommands();
    // The plug-ins of the Plugins folders in the Tools menu.
    InstallPluginTools();
    // Extras > Statistik: the fifteen statistics and their window.
    InstallStatistics();
    // Edit > "Daten angleichen..." and "Familie sortieren" with their tool buttons.
    InstallBulkTools();
    // Search > "Internetsuche...", the toolbar's "Internet", the editor's online-match button and
    // the search after opening a file.
    InstallInternetSearch();
}

void ReleaseProgramCommands()
{
    ReleaseInternetSearch();
    ReleaseBulkTools();
    ReleaseStatistics();
    ReleasePluginTools();
    ReleaseSearchCommands();
    ReleaseRecordManagers();
    ReleasePlaceManager();
    ReleaseToolEditorLinks();
    ReleaseListCommands();
    ReleaseEditor();
}
