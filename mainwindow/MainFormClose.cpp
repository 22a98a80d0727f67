// Closing the main window ends the program: the save question, the settings saved
// in their order, the data freed and this run's recovery file removed.
#include "mainwindow/MainForm.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TempFiles.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "mainwindow/BackgroundSave.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ListPreviewHook.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QSessionManager>
#include <QTimer>

// A close request passes through closeEvent, which first lets a visible preview absorb it, then
// asks FormCloseQuery, and runs ShutDown only on a yes. ShutDown sets m_shutDown, which lets later
// close events through and turns later settings stores into no-ops. While the window lives, hidden
// modal dialogs lead through StoreSettingsSoon to the same settings write that ShutDown uses.
// CommitData asks the save question for a log-off but leaves the shutting down to others.
bool TMainForm::FormCloseQuery()
{
    if (!CheckBackgroundSaveIdle())
        return false;
    const bool canClose = AskToSaveChanges();
    const QString name = OpenFamilyFileName();
    // Runs after Cancel too. The suffix test ignores case, so "data.CSV" stays out of the recent
    // files while "data.ged" goes in.
    if (!name.isEmpty() && QFileInfo(name).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0)
        AddToRecentFiles(GetDataFileFullPath());
    return canClose;
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_shutDown) {
        event->accept();
        return;
    }
    // The first close request while the list or chart preview shows only leaves the preview.
    if (ListPreviewHooks().isShowing && ListPreviewHooks().isShowing(*this)) {
        ListPreviewHooks().close(*this);
        event->ignore();
        return;
    }
    if (ChartPreviewHooks().IsShowing && ChartPreviewHooks().IsShowing(*this)) {
        ChartPreviewHooks().Close(*this);
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    ShutDown();
    event->accept();
}

void TMainForm::ShutDown()
{
    if (m_shutDown)
        return;
    // Set before the work starts, so a nested call returns at once and a queued settings store
    // finds nothing to do.
    m_shutDown = true;
    TippTimer->stop();
    SplashTimer->stop();
    AutoSaveTimer->stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The recovery save must have ended before the data is closed and the recovery file deleted
    // below.
    WaitForBackgroundSave();
    try {
        m_recentFiles.SetAutoSave(SettingsFileWritable());
        SaveSettingsAndRecentFiles();
        ResetPerFileTexts();
        if (FamilyDataLinks().closeData)
            FamilyDataLinks().closeData();
        SetOpenFamilyFileName(QString());
        if (!m_recoveryFileName.isEmpty())
            DeleteTempFileEntry(m_recoveryFileName);
        m_recoveryFileName.clear();
    } catch (...) {
        // The program ends all the same.
    }
    if (m_instanceLock)
        m_instanceLock->unlock();
    QApplication::restoreOverrideCursor();
}

void TMainForm::StoreSettings()
{
    if (m_shutDown || !SettingsFileWritable())
        return;
    m_recentFiles.SetAutoSave(true);
    SaveSettingsAndRecentFiles();
}

void TMainForm::SaveSettingsAndRecentFiles()
{
    SaveAllSettings([this](TIniFile &ini) { m_recentFiles.WriteTo(ini); });
}

void TMainForm::StoreSettingsSoon()
{
    if (m_settingsStorePending || m_shutDown)
        return;
    m_settingsStorePending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the write, so a change made during it can queue another. Three requests
        // within one event give one write.
        m_settingsStorePending = false;
        StoreSettings();
    });
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Hide arrives whether the dialog ends by OK, Cancel or its close button.
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        const auto *dialog = qobject_cast<const QDialog *>(watched);
        if (dialog && dialog->isModal())
            StoreSettingsSoon();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::CommitData(QSessionManager &manager)
{
    // Before a log-off: unsaved changes are asked about; Cancel keeps the session.
    if (!FamilyHasPersons() || !FamilyDataChanged())
        return;
    // Without interaction no question can be shown, so the log-off is cancelled rather than the
    // changes lost.
    if (!manager.allowsInteraction()) {
        manager.cancel();
        return;
    }
    const bool mayEnd = AskToSaveChanges();
    // Ends the interaction that allowsInteraction() opened, before the answer is passed on.
    manager.release();
    if (!mayEnd)
        manager.cancel();
}
