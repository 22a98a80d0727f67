/*
 * Fills the GEDCOM import's hook table with lambdas that drive the shared progress window, the
 * wait cursor, the report window and the media helpers. The import calls through the hooks, and
 * the lambdas fetch the shared forms when they run, so installing shows no window.
 */
#include "mainwindow/GedcomImportWindows.h"

#include "fileformats/GedcomImport.h"
#include "fileformats/ImportReport.h"
#include "foundation/ui/Progress.h"
#include "localisation/MediaFolders.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/GedcomFehlerForm.h"
#include "model/AllData.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

namespace
{

constexpr int kProgressSteps = 1000;

bool g_busy = false;

} // namespace

void InstallGedcomImportWindows()
{
    TGedcomImportHooks &hooks = GedcomImportHooks();
    hooks.ProgressOpen = [](const QString &caption) {
        TProgressForm &form = ProgressForm();
        form.SetTotal(kProgressSteps);
        form.setWindowTitle(caption);
        if (!form.isVisible())
            form.show();
    };
    hooks.ProgressStep = [](qint64 done, qint64 total) {
        TProgressForm &form = ProgressForm();
        // Scales to the bar's 1000 steps: 50 of 200 gives 50 * 1000 / 200 = 250. A total of 0 is
        // skipped, since it would divide by zero.
        if (form.isVisible() && total > 0)
            form.SetProgress(int(std::clamp<qint64>(done * kProgressSteps / total, 0, kProgressSteps)));
    };
    hooks.ProgressClose = [] {
        if (ProgressForm().isVisible())
            ProgressForm().close();
    };
    hooks.BusyCursor = [](bool busy) {
        // Qt stacks override cursors, so a repeated call with the same state must not push or pop
        // again.
        if (busy == g_busy)
            return;
        g_busy = busy;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    hooks.ShowReport = [] { GedcomFehlerForm().exec(); };
    hooks.GetMediaFolder = [](const QString &familyFile) { return GetMediaFolder(familyFile); };
    hooks.DownloadMediaFiles = [](TAllData &data, const QString &folder, QStringList *log) {
        return data.DownloadMediaFiles(folder, true, log);
    };
}
