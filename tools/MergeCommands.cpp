#include "tools/MergeCommands.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FileBackups.h"
#include "fileformats/WzhWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "mainwindow/DuplicateMergeHook.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "tools/VerschmelzerForm.h"
#include "tools/VerschmelzlisteForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace
{

/// The family file a backup belongs to: the open file, else a file of the new family's
/// name in the output folder.
QString backupBase()
{
    const QString file = GetDataFileFullPath();
    if (!file.isEmpty())
        return file;
    const QString folder = GetOutputFolder();
    QDir().mkpath(folder);
    return QDir(folder).filePath(GetLangText("NewFamily") + QStringLiteral(".wzh"));
}

/// After the merge: the navigator, caption and status bar show the data as it is now.
void showMergedData(TMainForm &form)
{
    NaviRenderCache().ClearNaviCache();
    form.UpdateCaptionAndStatusBar();
    if (!CurrentFamily().CurrentPerson)
        CurrentFamily().MoveCurrentPerson(FindDefaultStartPerson(CurrentFamily().PersonChainHead));
    if (form.NavigatorPanel) {
        form.NavigatorPanel->ShowPersonEx(CurrentFamily().CurrentPerson, false);
        form.NavigatorPanel->setVisible(CurrentFamily().PersonChainHead && CurrentFamily().CurrentPerson);
    }
    form.UpdateMenuStates();
}

} // namespace

QString WriteMergeBackup(QString *error)
{
    TAllData *db = CurrentFamily().Database;
    if (!db) {
        if (error)
            *error = QStringLiteral("no data");
        return {};
    }
    // Named apart from the numbered backups that every save moves on, so that the name the
    // report gives keeps this state; each merge takes the next free number.
    const QString base = backupBase();
    const QString mark = QStringLiteral("merge");
    QString path;
    for (int n = 1; n <= 999 && path.isEmpty(); ++n)
        if (!QFileInfo::exists(MarkedBackupFileName(base, mark, n)))
            path = MarkedBackupFileName(base, mark, n);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("no free backup number");
        return {};
    }
    QByteArray bytes;
    const TOpenFamily &family = CurrentFamily();
    SerializeWzhFile(family, family.PersonChainHead, WzhWriteOptionsOf(family, *db, path, false), bytes);
    if (!WriteBytesSafely(path, bytes, 0, error))
        return {};
    return path;
}

bool MergeDuplicatePersons(TMainForm &form)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TVerschmelzlisteForm &pairWindow = VerschmelzlisteForm();
    pairWindow.ClearPairs();
    {
        TProgressRun progress(GetLangText("Searching"), CountPersonsInChain(CurrentFamily()));
        FindDuplicatePairs(CurrentFamily(), pairWindow.Pairs,
                           [&](int position, int) { progress.Step(position); });
    }
    pairWindow.ShowPairs();
    if (pairWindow.exec() != QDialog::Accepted) {
        pairWindow.ClearPairs();
        return false;
    }
    QApplication::processEvents();

    TDuplicateMergeReport report;
    int checked = 0;
    for (bool c : pairWindow.Pairs.Checked)
        checked += c ? 1 : 0;
    if (checked > 0) {
        QString error;
        report.BackupFile = WriteMergeBackup(&error);
        if (report.BackupFile.isEmpty() && ShowAppMessageBox(FormatLangTextStr("MergeBackupFailed", error),
                                                             MB_YESNO | MB_ICONWARNING) != IDYES) {
            pairWindow.ClearPairs();
            return false;
        }
    }
    {
        TProgressRun progress(GetLangText("MergingPersons"), std::max(checked, 1));
        MergeCheckedPairs(CurrentFamily(), pairWindow.Pairs,
                          [&](int done) { progress.Step(std::min(done, checked)); });
    }
    pairWindow.ClearPairs();
    const QString backup = report.BackupFile;
    report = CollectDuplicateMergeReport(CurrentFamily());
    report.BackupFile = backup;
    VerschmelzerForm().Fill(report);
    showMergedData(form);
    return true;
}

void VerschmelzenClick(TMainForm &form)
{
    form.CloseStartupWindows();
    if (MergeDuplicatePersons(form))
        VerschmelzerForm().exec();
}

void InstallMergeCommands()
{
    RegisterWindowCommand(QStringLiteral("Verschmelzen"),
                          TWindowCommand{[](TMainForm &form, QAction *) { VerschmelzenClick(form); }, {}});
    DuplicateMergeHook().mergeDuplicates = [](TMainForm &form) {
        if (MergeDuplicatePersons(form))
            VerschmelzerForm().exec();
    };
}
