// The File menu of the main window: open, add, save, save as, new family, send by
// e-mail and exit, with the save question around them and the recent-files list.
#include "mainwindow/MainForm.h"

#include "mainwindow/EditorHooks.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ToolsMenuHooks.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/ImportReport.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "mainwindow/DuplicateMergeHook.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/WillkommenForm.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/FamilyOrigin.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/PlaceIndex.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace
{
constexpr int kManyDeletedPersons = 11;

bool isBackupFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0;
}

bool isCsvFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
}

QString shownFileName()
{
    return QFileInfo(OpenFamilyFileName()).fileName();
}

// The open dialog of a kind (family files or adding one); the chosen path, empty when cancelled.
QString askForOpenFile(QWidget *owner, int dialogKind, int format, const QString &initialFolder)
{
    QString folder = initialFolder;
    if (folder.isEmpty())
        folder = Settings().Dateien.Familien.isEmpty() ? GetDefaultUserFolder() : Settings().Dateien.Familien;
    FileDialogState().openDialogFormat = format;
    if (!ShowFileDialog(owner, dialogKind, folder, QString()))
        return QString();
    return FileDialogState().chosenFileName;
}
} // namespace

bool TMainForm::CheckBackgroundSaveIdle()
{
    if (BackgroundSaveRunning()) {
        ShowAppMessageBox(GetLangText("StillSavingTryAgainLater"), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool TMainForm::AskToSaveChanges()
{
    // A tool script that waits for its program is stopped first, when the user agrees.
    if (ToolsMenuHooks().MayReplaceFamily && !ToolsMenuHooks().MayReplaceFamily())
        return false;
    if (!FamilyHasPersons() || !FamilyDataChanged())
        return true;
    const int deleted = FamilyDeletedPersonCount();
    QString question;
    if (OpenFamilyFileName().isEmpty()) {
        SetFamilyDeletedPersonCount(0);
        question = GetLangText("SaveNewFamily");
    } else if (deleted < kManyDeletedPersons) {
        question = FormatLangTextStr("ChangedFile", shownFileName());
    } else {
        question = FormatLangTextStrInt("ManyPersonsDeleted", shownFileName(), deleted);
    }
    const int answer = ShowAppMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO)
        return true;
    if (answer != IDYES)
        return false;
    // A save that fails or is cancelled keeps the changes: the command stops.
    if (FamilyDeletedPersonCount() >= kManyDeletedPersons || isBackupFile(OpenFamilyFileName()))
        return SaveAs(FileKindOwn);
    return SaveFamilyInPlace();
}

bool TMainForm::SaveFamilyInPlace()
{
    if (OpenFamilyFileName().isEmpty())
        return SaveAs(FileKindOwn);
    if (!CheckBackgroundSaveIdle())
        return false;
    const QString path = GetDataFileFullPath();
    if (!SaveFamilyToFile(CurrentFamily(), path, SaveKindOfPath(path)))
        return false;
    SetFamilyDataChanged(false);
    SetFamilyDeletedPersonCount(0);
    return true;
}

void TMainForm::DateiffnenClick(QAction *sender)
{
    OpenFileOfKind(sender ? sender->data().toInt() : 0);
}

bool TMainForm::OpenFileOfKind(int kind, const QString &initialFolder)
{
    const bool welcomeShown = m_welcome && m_welcome->isVisible();
    CloseStartupWindows();
    bool opened = false;
    if (CheckBackgroundSaveIdle()) {
        if (!AskToSaveChanges()) {
            UpdateCaption();
        } else {
            const QString path =
                askForOpenFile(this, FileDialogOpenFamily, kind == 0 ? FileKindOwn : kind, initialFolder);
            if (!path.isEmpty())
                opened = OpenFamily(path, QString());
        }
    }
    if (welcomeShown && !opened)
        Willkommen1Click();
    return opened;
}

bool TMainForm::OpenFileByName(const QString &path)
{
    CloseStartupWindows();
    // Opening frees the data that a recovery save may be writing.
    if (!CheckBackgroundSaveIdle())
        return false;
    if (!AskToSaveChanges())
        return false;
    return OpenFamily(path, QString());
}

bool TMainForm::OpenFamily(const QString &path, const QString &initialFolder)
{
    if (!CheckBackgroundSaveIdle())
        return false;
    QString file = path;
    if (file.isEmpty()) {
        file = askForOpenFile(this, FileDialogOpenFamily, FileDialogState().openDialogFormat, initialFolder);
        if (file.isEmpty()) {
            UpdateCaption();
            return false;
        }
    }
    // The open family stays until the file has been read: the reader fills a family of its own
    // and puts it in place only when the read succeeded. That family starts from the system's
    // date format (its file may bring another) and the default start person, which a file that
    // cannot be read gives back.
    const int keptStartMode = CurrentFamily().StartPersonMode;
    CurrentFamily().StartPersonMode = 1;
    const int read = ReadFamilyFile(CurrentFamily(), file, false);
    if (read < 0) {
        CurrentFamily().StartPersonMode = keptStartMode;
        UpdateMenuStates();
        UpdateCaptionAndStatusBar();
        return false;
    }
    SetOpenFamilyFileName(MakePortablePath(file));
    if (FamilyHasPersons()) {
        AskToConvertDateFormat();
        if (!isCsvFile(file))
            AddToRecentFiles(file);
    }
    ShowFamilyAfterLoad();
    UpdateCaption();
    return true;
}

void TMainForm::AskToConvertDateFormat()
{
    const TFamilyDateFormat family = FamilyDateFormat();
    const QChar systemSeparator = SystemDateSeparator();
    const QString systemFormat = SystemShortDateFormat();
    const QString familyFormat = QString::fromLatin1(family.shortDateFormat);
    if (familyFormat.isEmpty() ||
        (familyFormat == systemFormat && (family.separator.isNull() || family.separator == systemSeparator)))
        return;
    if (ShowAppMessageBox(FormatLangTextStrStr("DateFormatDiffersFromOS", familyFormat, systemFormat),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
        return; // the family's format stays in force for display and entry
    if (TAllData *db = CurrentFamily().Database;
        db && db->ConvertShortDateValues(family.separator.isNull() ? systemSeparator : family.separator,
                                         familyFormat, systemSeparator, systemFormat) > 0)
        SetDataChanged(CurrentFamily(), true);
    ResetFamilyDateFormat();
}

void TMainForm::DateiHinzufgenClick()
{
    CloseStartupWindows();
    if (!CheckBackgroundSaveIdle())
        return;
    const QString file = askForOpenFile(this, FileDialogAddFamily, FileKindOwn, QString());
    if (file.isEmpty())
        return;
    if (ReadFamilyFile(CurrentFamily(), file, true) < 0)
        return;
    SetFamilyDataChanged(true);
    UpdateMenuStates();
    UpdateCaption();
    const QString name = OpenFamilyFileName();
    if (!name.isEmpty() && !isCsvFile(name))
        AddToRecentFiles(GetDataFileFullPath());
    UpdateStatusBar();
    // The added file may hold persons the open data has already: offer to merge them.
    const auto &mergeDuplicates = DuplicateMergeHook().mergeDuplicates;
    if (mergeDuplicates && HasDuplicateNeighbours(CurrentFamily()) &&
        ShowAppMessageBox(GetLangText("JoinDuplicatePersons"), MB_YESNO | MB_ICONQUESTION) == IDYES)
        mergeDuplicates(*this);
}

void TMainForm::DateiSpeichernClick()
{
    CloseStartupWindows();
    if (!FamilyHasPersons()) {
        ShowNoFamilyAvailableMessage();
        return;
    }
    if (!CheckBackgroundSaveIdle())
        return;
    if (isBackupFile(OpenFamilyFileName())) {
        SaveAs(FileKindOwn);
        return;
    }
    const int deleted = FamilyDeletedPersonCount();
    if (deleted > 10) {
        const int answer =
            ShowAppMessageBox(FormatLangTextStrInt("TooMuchDeletedSaveNewName", shownFileName(), deleted),
                              MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES) {
            SaveAs(FileKindOwn);
            return;
        }
        if (answer != IDNO)
            return;
    }
    AutoSaveTimer->stop();
    if (SaveFamilyInPlace()) {
        UpdateCaption();
        if (!OpenFamilyFileName().isEmpty())
            AddToRecentFiles(GetDataFileFullPath());
    }
    if (Settings().Dateien.AutoSpeichern && FamilyHasPersons())
        AutoSaveTimer->start();
}

void TMainForm::DateiSpeichernunterClick(QAction *sender)
{
    CloseStartupWindows();
    SaveAs(sender ? sender->data().toInt() : FileKindOwn);
}

bool TMainForm::SaveAs(int kind)
{
    if (!FamilyHasPersons()) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    if (!CheckBackgroundSaveIdle())
        return false;
    TFileDialogState &state = FileDialogState();
    state.saveDialogFormat = kind;
    state.currentFileKind = kind;
    const TAllData *db = CurrentFamily().Database;
    const QString submitter = db ? db->GetSubmitterText() : QString();
    const bool noSubmitter =
        submitter.isEmpty() || submitter == QLatin1String("\n") || submitter == QLatin1String("\r\n");
    const bool hadFileName = !OpenFamilyFileName().isEmpty();
    // A backup opened in place of its damaged file is saved as that file: its name and folder
    // are proposed, not the backup's number in the default folder.
    QString folder = GetSaveFolder();
    QString proposed = GetDataFileFullPath();
    if (isBackupFile(OpenFamilyFileName())) {
        proposed = FamilyFileOfBackup(proposed);
        folder = QFileInfo(proposed).absolutePath();
    }
    // The dialog leaves the question to the program: its name gets the format's extension first.
    for (;;) {
        if (!ShowFileDialog(this, FileDialogSaveFamily, folder, proposed))
            return false;
        if (!QFileInfo::exists(state.chosenFileName) ||
            ShowAppMessageBox(FormatLangTextStr("ThisFileAlreadyExists", state.chosenFileName),
                              MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
            break;
    }
    const QString path = state.chosenFileName;
    const int chosen = state.saveDialogFormat;
    // The menu's CSV names its identifier columns "#REFN" whatever the last import read.
    CurrentFamily().CsvUsesHashRefn = true;
    // What the write means for the family (its file, its saved state) follows from the format.
    const TFileFormat format = FileFormatOfId(chosen);
    if (!SaveFamilyToFile(CurrentFamily(), path, format))
        return false;
    const int baseKind = format.Kind;
    // The originator asked for on the way is a change of the family's own file.
    if (hadFileName && noSubmitter && baseKind == FileKindGedcom)
        SetFamilyDataChanged(true);
    if (baseKind != FileKindOwn && baseKind != FileKindGedcom)
        AskAndOpenOutputFile(path);
    UpdateCaption();
    const QString name = OpenFamilyFileName();
    if (!name.isEmpty() && !isCsvFile(name))
        AddToRecentFiles(GetDataFileFullPath());
    return true;
}

void TMainForm::DateiNeuClick()
{
    CloseStartupWindows();
    if (!CheckBackgroundSaveIdle())
        return;
    if (!AskToSaveChanges())
        return;
    ResetToNewFamily();
    // A new family starts with the dialog for its first person.
    if (EditorHooks().NewFirstPerson)
        EditorHooks().NewFirstPerson();
}

void TMainForm::ResetToNewFamily()
{
    NavigatorPanel->Reset();
    NavigatorPanel->hide();
    if (FamilyDataLinks().closeData)
        FamilyDataLinks().closeData();
    // The freed persons leave the place index all at once.
    FillPlaceIndex(CurrentFamily(), true);
    SetOpenFamilyFileName(QString());
    SetFamilyDataChanged(false);
    SetFamilyDeletedPersonCount(0);
    // The texts of the last file go, and the system's date format is back in force.
    ImportReport().ClearReport();
    ClearFamilyOrigin(CurrentFamily());
    CurrentFamily().StartPersonMode = 1;
    ResetFamilyDateFormat();
    UpdateMenuStates();
    UpdateCaption();
}

void TMainForm::SendenperMailClick()
{
    CloseStartupWindows();
    if (FamilyHasPersons() && FamilyDataChanged()) {
        const QString question = OpenFamilyFileName().isEmpty()
                                     ? GetLangText("SaveAndSend")
                                     : FormatLangTextStr("SaveChangedFileAndSend", shownFileName());
        if (ShowAppMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return;
        // The question promises to save first; without a saved file there is nothing to send.
        if (!SaveFamilyInPlace())
            return;
        UpdateCaption();
    }
    const QString path = GetDataFileFullPath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    // The desktop's mail handler may end at once without a mail program ("no method available")
    // or stay while the user writes; either way the user learns which file to attach when it
    // fails. The process is not owned by the window: ending the program leaves the mail open.
    const QString shown = QDir::toNativeSeparators(path);
    const auto tellNoMail = [shown] {
        ShowAppMessageBox(FormatLangTextStr("NoMailProgram", shown), MB_OK | MB_ICONWARNING);
    };
    const QString mailer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (mailer.isEmpty()) {
        tellNoMail();
        return;
    }
    auto *process = new QProcess;
    process->setProgram(mailer);
    process->setArguments({QStringLiteral("--subject"), QFileInfo(path).fileName(), QStringLiteral("--attach"), path});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, this,
                     [process, tellNoMail](int code, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != 0)
                             tellNoMail();
                     });
    QObject::connect(process, &QProcess::errorOccurred, this, [process, tellNoMail](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        tellNoMail();
    });
    process->start();
}

void TMainForm::DateiBeendenClick()
{
    CloseStartupWindows();
    close();
}

void TMainForm::AddToRecentFiles(const QString &path)
{
    m_recentFiles.Add(path);
    RebuildRecentFilesMenu();
    StoreSettingsSoon();
}

void TMainForm::RebuildRecentFilesMenu()
{
    qDeleteAll(m_recentActions);
    m_recentActions.clear();
    QMenu *fileMenu = Menu("Datei");
    QAction *separator = Item("FileSeparator");
    if (!fileMenu || !Settings().Allgemein.LetzteWZH)
        return;
    const QStringList &entries = m_recentFiles.Entries();
    QAction *before = Item("DateiBeenden");
    for (int i = 0; i < entries.size(); ++i) {
        QString shown = m_recentFiles.ShownName(i);
        shown.replace(u'&', QStringLiteral("&&"));
        auto *action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), fileMenu);
        action->setObjectName(QStringLiteral("_RecentFile%1").arg(i));
        action->setToolTip(entries[i]);
        const QString full = m_recentFiles.FullPath(i);
        connect(action, &QAction::triggered, this, [this, full] { OpenFileByName(full); });
        fileMenu->insertAction(before, action);
        m_recentActions.append(action);
    }
    if (!entries.isEmpty()) {
        auto *tail = new QAction(fileMenu);
        tail->setSeparator(true);
        fileMenu->insertAction(before, tail);
        m_recentActions.append(tail);
    }
    Q_UNUSED(separator);
}
