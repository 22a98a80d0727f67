#include "fileformats/FamilyFileDispatch.h"

#include "fileformats/AfterLoad.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomFileTexts.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/ImportReport.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "platform/CodePages.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace
{

bool isGedcomKind(int kind)
{
    return kind == FileKindGedcom || kind == FileKindGedcomAnsi || kind == FileKindGedcomUtf8;
}

bool isCsvKind(int kind)
{
    return kind == FileKindCsv || kind == FileKindCsvAnsi || kind == FileKindCsvUnicode;
}

int personCount()
{
    const TAllData *db = GetAllData();
    return db ? db->GetPersonCount() : 0;
}

bool askYesNo(const QString &text, int icon, bool noIsDefault = false)
{
    return ShowAppMessageBox(text, MB_YESNO | icon | (noIsDefault ? MB_DEFBUTTON2 : 0)) == IDYES;
}

// The warning before a CSV save that would leave parts of the family out; the state of
// its "show always" box becomes the setting.
bool askCsvWarning(const QString &text)
{
    const auto &ask = FileDispatchHooks().AskWithShowAgain;
    if (!ask)
        return askYesNo(text, MB_ICONQUESTION, true);
    bool showAgain = true;
    const int answer = ask(text, showAgain);
    StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, showAgain);
    return answer == IDYES;
}

// Kinds whose files link media that can be copied beside them.
bool keepsMediaLinks(int kind)
{
    return kind == FileKindOwn || isGedcomKind(kind) || kind == FileKindGedMl || kind == FileKindGedcomXml;
}

bool chooseFile(int dialogKind, const QString &folder)
{
    const auto &choose = FileDispatchHooks().ChooseFile;
    return choose && choose(dialogKind, folder);
}

bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// The character set of the file imported last asks for Unicode.
bool importedAsUnicode()
{
    const QByteArray charset = ImportCharacterSet.split('/').value(0).trimmed().toUpper();
    return charset == "UNICODE" || charset == "UTF-8" || charset == "UTF8";
}

} // namespace

TFileDispatchHooks &FileDispatchHooks()
{
    static TFileDispatchHooks hooks;
    return hooks;
}

int FamilyFileKindOfExtension(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ged"))
        return FileKindGedcom;
    if (suffix == QLatin1String("csv"))
        return FileKindCsv;
    return FileKindOwn;
}

// ---- opening

namespace
{
bool loadChosenFile(TOpenMode mode);
}

bool OpenFamilyFile(TOpenMode mode, const QString &initialFolder)
{
    const QString folder = initialFolder.isEmpty() ? Settings().Dateien.Familien : initialFolder;
    if (mode == TOpenMode::OpenSet) {
        CurrentFileKind = FamilyFileKindOfExtension(ChosenFileName);
    } else {
        ChosenFileName.clear();
        const int dialogKind = mode != TOpenMode::Open && personCount() > 0 ? 1 : 0;
        if (!chooseFile(dialogKind, folder))
            return false;
    }
    if (mode != TOpenMode::Add) {
        if (FamilyFileHooks().ResetToNewFamily)
            FamilyFileHooks().ResetToNewFamily();
        PlaceIndexSuspended = true;
        // The origin of the family in place of the open one comes from its own file alone.
        OrigSourceIds.clear();
        OrigSourceNames.clear();
        OrigSourceVersions.clear();
    }
    return loadChosenFile(mode);
}

bool LoadFamilyFileAt(const QString &path, TOpenMode mode)
{
    ChosenFileName = path;
    CurrentFileKind = FamilyFileKindOfExtension(path);
    return loadChosenFile(mode);
}

namespace
{

// Steps of every open after the file was chosen: the reader of CurrentFileKind (every reader
// in turn for a backup) and the work a successful open needs.
bool loadChosenFile(TOpenMode mode)
{
    const TFileDispatchHooks &hooks = FileDispatchHooks();
    OperationFileName = ChosenFileName;
    if (ChosenFileName.isEmpty() || !QFileInfo(ChosenFileName).isFile()) {
        ShowCouldNotFindFileMessage();
        SetDataFileName(QString());
        return false;
    }

    const bool backup =
        QFileInfo(ChosenFileName).suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0;
    for (QString &field : TinyTafelHeader)
        field.clear();
    ImportReport().ClearReport();
    bool loaded = false;
    const bool adding = mode == TOpenMode::Add;
    if (CurrentFileKind == FileKindOwn || backup) {
        ImportSourceId.clear();
        ImportSourceText.clear();
        OwnFileCreatorText.clear();
        loaded = LoadFamilyFromWzhFile(static_cast<TWzhLoadMode>(mode), backup);
        if (loaded && adding)
            SetDataChanged(true);
    }
    if (CurrentFileKind == FileKindGedcom || (backup && !loaded)) {
        loaded = ImportGedcomFile(ChosenFileName, static_cast<TGedcomImportMode>(mode), backup) != 0;
        if (loaded && adding)
            SetDataChanged(true);
    }
    if (isCsvKind(CurrentFileKind) && !backup && !loaded) {
        // No CSV reader in this build: say so rather than pretend.
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK);
        return false;
    }

    if (loaded) {
        RunAfterLoadSteps(adding);
        if (hooks.AfterLoad)
            hooks.AfterLoad(adding);
        if (hooks.AddToRecentFiles && !adding)
            hooks.AddToRecentFiles(ChosenFileName);
    } else if (backup) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK);
    }
    return loaded;
}

} // namespace

bool OpenFamilyFileInDefaultFolder(TOpenMode mode)
{
    return OpenFamilyFile(mode, QString());
}

// ---- saving

bool SaveOwnFamilyFile(const QString &path, int backupCount)
{
    TAllData *db = GetAllData();
    if (!db)
        return false;
    PersonChainHead = FindChainStart(PersonChainHead);
    QByteArray bytes;
    const TWzhWriteOptions options = CurrentWzhWriteOptions(*db, path, false);
    if (SerializeWzhFile(*db, PersonChainHead, options, bytes) != 0 ||
        !WriteBytesSafely(path, bytes, backupCount)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    SetDataFileName(path);
    FamilyFilePath = path;
    db->BasePath = path.toUtf8();
    // The own format keeps everything, so the written file is the family's saved state.
    ClearDataChanged();
    return true;
}

void CopyMediaFilesToFolder(const QString &folder, bool updateLinks)
{
    TAllData *db = GetAllData();
    if (!db || folder.isEmpty())
        return;
    QDir().mkpath(folder);
    int copied = 0;
    {
        TWaitCursor wait;
        copied = db->CopyMediaFiles(folder, updateLinks);
    }
    ShowAppMessage(FormatLangTextIntStr("XPicturesCopied", copied, folder));
}

bool CheckBackgroundSaveIdle()
{
    const auto &busy = FileDispatchHooks().BackgroundSaveBusy;
    if (busy && busy()) {
        ShowAppMessageBox(GetLangText("StillSavingTryAgainLater"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

namespace
{

struct TSavingFlag {
    TSavingFlag() { SavingInProgress = true; }
    ~TSavingFlag() { SavingInProgress = false; }
};

int writeKind(int kind, bool askName, bool converted)
{
    TAllData *db = GetAllData();
    if (!db)
        return 0;
    const TFileDispatchHooks &hooks = FileDispatchHooks();
    const int backups = ConfiguredBackupCount();
    if (isGedcomKind(kind) || kind == FileKindGedMl || kind == FileKindGedcomXml) {
        while (db->GetSubmitterText().trimmed().isEmpty()) {
            ShowAppMessageBox(GetLangText("NameOfOriginatorNeeded"), MB_OK | MB_ICONWARNING);
            if (!hooks.EditFileProperties || !hooks.EditFileProperties()) {
                ShowAppMessageBox(GetLangText("FileNotSaved"), MB_OK | MB_ICONWARNING);
                return 0;
            }
        }
        // Every record counts, so no character of the data turns into "?".
        const bool unicode = importedAsUnicode() || FamilyNeedsUnicode(*db);
        if (kind == FileKindGedcom)
            return ExportGedcomFile(askName, unicode, backups) ? 1 : 0;
        if (kind == FileKindGedcomAnsi)
            return ExportGedcomFile(askName, false, backups) ? 1 : 0;
        if (kind == FileKindGedcomUtf8)
            return ExportGedcomFile(askName, true, backups) ? 1 : 0;
        return hooks.WriteOtherKind && hooks.WriteOtherKind(kind, askName, unicode) ? 1 : 0;
    }
    if (kind == FileKindOwn) {
        if (!SaveOwnFamilyFile(ChosenFileName, backups))
            return 0;
        if (converted && hooks.AddToRecentFiles)
            hooks.AddToRecentFiles(ChosenFileName);
        return 1;
    }
    if (!hooks.WriteOtherKind) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK);
        return 0;
    }
    const bool unicode = kind == FileKindCsvUnicode || (kind == FileKindCsv && FamilyNeedsUnicode(*db));
    return hooks.WriteOtherKind(kind, askName, unicode) ? 1 : 0;
}

} // namespace

int SaveFamilyFile(bool askName, bool useCurrentPath, bool copyMedia, bool ignoreWriteProtection)
{
    const TFileDispatchHooks &hooks = FileDispatchHooks();
    TAllData *db = GetAllData();
    ExportMediaFolder.clear();
    bool converted = false;
    QString folder;
    if (useCurrentPath) {
        ChosenFileName = FamilyFilePath;
    } else {
        if (!askName) {
            CurrentFileKind = FamilyFileKindOfExtension(FamilyFilePath);
            SaveDialogFormat = CurrentFileKind;
        }
        ChosenFileName = FamilyFilePath;
        const QString own = QFileInfo(FamilyFilePath).path();
        folder =
            FamilyFilePath.isEmpty() || !Settings().Dateien.Familien.isEmpty() || own == QLatin1String(".")
                ? Settings().Dateien.Familien
                : own;
        const bool exists = !ChosenFileName.isEmpty() && QFileInfo::exists(ChosenFileName);

        if (isGedcomKind(CurrentFileKind) && !askName && exists && SaveDialogFormat == FileKindGedcom &&
            !ImportSourceId.isEmpty() && ImportSourceId.compare("WZH", Qt::CaseInsensitive) != 0) {
            if (!askYesNo(GetLangText("OverwriteWzhWithNoWzh"), MB_ICONWARNING))
                return 0;
            return hooks.SaveAsOwnFile ? hooks.SaveAsOwnFile() : 0;
        }
        if (isCsvKind(CurrentFileKind)) {
            if (askName) {
                const QString others = db ? db->DescribeOtherRecordTypes() : QString();
                if (Settings().Allgemein.ShowCsvWarning && !others.isEmpty() &&
                    !askCsvWarning(FormatLangTextStr("TooMuchDetailsForCsv", others)))
                    return 0;
            } else if (exists && SaveDialogFormat == FileKindCsv) {
                if (!askYesNo(GetLangText("SaveCsvCouldCauseDataLost") + QStringLiteral("\n\n") +
                                  GetLangText("SaveAsWzhFile"),
                              MB_ICONWARNING))
                    return 0;
                const QFileInfo info(ChosenFileName);
                ChosenFileName = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".wzh");
                CurrentFileKind = FileKindOwn;
                converted = true;
            }
        }
        if (converted && !askName && QFileInfo::exists(ChosenFileName) &&
            !askYesNo(FormatLangTextStr("ThisFileAlreadyExists", ChosenFileName), MB_ICONQUESTION, true)) {
            askName = true;
            SaveDialogFormat = FileKindOwn;
        }
    }

    const bool writeProtected = db && db->WriteProtected;
    const bool shift = hooks.ShiftHeld && hooks.ShiftHeld();
    if (!useCurrentPath &&
        (askName || FamilyFilePath.isEmpty() || (writeProtected && !ignoreWriteProtection && !shift))) {
        for (;;) {
            ChosenFileName = QStringLiteral("*.wzh");
            if (!chooseFile(2, folder))
                return 0;
            if (QFileInfo::exists(ChosenFileName)) {
                if (writeProtected && samePath(ChosenFileName, DataFileName())) {
                    ShowAppMessageBox(FormatLangTextStr("NoSaveFileSameName", ChosenFileName),
                                      MB_OK | MB_ICONWARNING);
                    continue;
                }
                if (!askYesNo(FormatLangTextStr("ThisFileAlreadyExists", ChosenFileName), MB_ICONQUESTION,
                              true))
                    continue;
            }
            break;
        }
        if (db)
            db->WriteProtected = false;
        // Moving the family onto or off a removable drive: its media may go along.
        const bool toRemovable = IsPathOnRemovableDrive(ChosenFileName);
        if (personCount() > 0 && IsPathOnRemovableDrive(FamilyFilePath) != toRemovable &&
            askYesNo(GetLangText("ShouldCopyPictures"), MB_ICONQUESTION) && keepsMediaLinks(CurrentFileKind)) {
            const QString mediaFolder = GetMediaFolder(ChosenFileName);
            CopyMediaFilesToFolder(mediaFolder, CurrentFileKind == FileKindOwn);
            ExportMediaFolder =
                (toRemovable ? QDir(QFileInfo(ChosenFileName).path()).relativeFilePath(mediaFolder) : mediaFolder)
                    .toUtf8();
        }
    } else if (copyMedia && personCount() > 0) {
        const QString mediaFolder = GetMediaFolder(ChosenFileName);
        CopyMediaFilesToFolder(mediaFolder, false);
        ExportMediaFolder = QDir(QFileInfo(ChosenFileName).path()).relativeFilePath(mediaFolder).toUtf8();
    }
    if (db)
        db->RelativeMediaPaths = IsPathOnRemovableDrive(ChosenFileName) || db->WriteProtected;

    TSavingFlag saving;
    try {
        return writeKind(CurrentFileKind, askName, converted);
    } catch (const std::exception &) {
        ShowSavingProblemMessage(ChosenFileName);
        return 0;
    } catch (...) {
        ShowSavingProblemMessage(ChosenFileName);
        return 0;
    }
}

int SaveFamilyFileTo(const QString &path, int kind, bool askName)
{
    ExportMediaFolder.clear();
    ChosenFileName = path;
    CurrentFileKind = kind;
    if (TAllData *db = GetAllData())
        db->RelativeMediaPaths = db->WriteProtected;
    TSavingFlag saving;
    try {
        return writeKind(kind, askName, false);
    } catch (...) {
        ShowSavingProblemMessage(path);
        return 0;
    }
}

int SaveFamilyFileAs(bool askName)
{
    return SaveFamilyFile(askName, false, false, false);
}

int SaveFamilyFileEx(bool askName, bool useCurrentPath)
{
    return SaveFamilyFile(askName, useCurrentPath, false, false);
}

// ---- small helpers

int MinIgnoringNegative(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}

int MaxIgnoringNegative(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a > b ? a : b;
}

int GetYearFromDateTail(const QByteArray &text)
{
    if (text.size() < 4)
        return -1;
    int year = 0;
    for (const char c : text.right(4)) {
        if (c < '0' || c > '9')
            break;
        year = year * 10 + (c - '0');
    }
    return year > 900 ? year : -1;
}

int GetDateTextYear(const QString &text)
{
    return text.isEmpty() ? -1 : GetYearFromDateTail(text.toUtf8());
}

QByteArray PlaceToOemText(const QString &place)
{
    QString text = place;
    text.replace(u'\\', QStringLiteral(", "));
    text.replace(u'/', QStringLiteral(", "));
    return EncodeCodePage(text, kOemCodePage);
}
