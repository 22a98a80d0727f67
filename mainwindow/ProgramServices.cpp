#include "mainwindow/ProgramServices.h"

#include "fileformats/AfterLoad.h"
#include "fileformats/CsvFile.h"
#include "fileformats/CsvImport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/GedcomFileTexts.h"
#include "fileformats/GedcomTagNames.h"
#include "fileformats/GedcomXmlExport.h"
#include "fileformats/TinyTafelFile.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/Progress.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageSwitchSteps.h"
#include "localisation/MediaFolders.h"
#include "localisation/ui/MediaLinkDialogs.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/GedcomImportWindows.h"
#include "mainwindow/HintPlacement.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MergeServices.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordMediaLinks.h"
#include "model/RecordRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

int languageStep = -1;

// The buttons of Qt's own message boxes (Yes, No, OK, Cancel) in the words of the program's
// language file, whatever translations of Qt are installed.
class TStandardButtonTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char * /*disambiguation*/,
                      int /*n*/) const override
    {
        if (!context || !sourceText || qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        static constexpr std::pair<const char *, const char *> keys[] = {
            {"&Yes", "MsgBoxYes"}, {"&No", "MsgBoxNo"}, {"OK", "MsgBoxOK"}, {"Cancel", "MsgBoxCancel"}};
        const auto files = FormLanguageFiles();
        if (!files)
            return QString();
        for (const auto &[source, key] : keys)
            if (qstrcmp(sourceText, source) == 0)
                return files->Text("MsgBoxForm", key, QString());
        return QString();
    }
};

QTranslator *qtTexts = nullptr;
TStandardButtonTexts *buttonTexts = nullptr;

// Qt's own texts (file dialogs, context menus of text fields) in the program's language, when the
// translations of Qt are installed; the buttons of message boxes from the language file.
void loadQtTranslations()
{
    if (!qApp)
        return;
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    auto *texts = new QTranslator(qApp);
    if (texts->load(QStringLiteral("qtbase_") + GetLangIsoCode(),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtTexts = texts;
        QCoreApplication::installTranslator(qtTexts);
    } else {
        delete texts;
    }
    // Installed last, so it is asked first.
    if (buttonTexts)
        QCoreApplication::removeTranslator(buttonTexts);
    else
        buttonTexts = new TStandardButtonTexts(qApp);
    QCoreApplication::installTranslator(buttonTexts);
}

bool isBackupPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("bak"), Qt::CaseInsensitive) == 0;
}

bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

int personCount()
{
    const TAllData *db = GetAllData();
    return db ? db->GetPersonCount() : 0;
}

// What every reader does before it starts: the file it reads, and the texts of the last file gone.
void prepareRead(const QString &path, int kind, bool added)
{
    ChosenFileName = path;
    OperationFileName = path;
    CurrentFileKind = kind;
    for (QString &field : TinyTafelHeader)
        field.clear();
    if (!added)
        PlaceIndexSuspended = true;
}

// A failed read leaves no place index suspended: it is rebuilt from what the data holds now.
int readFailed()
{
    FillPlaceIndex(true);
    return -1;
}

// ---- readers

int readOwnFile(const QString &path, bool added)
{
    prepareRead(path, FileKindOwn, added);
    ImportSourceId.clear();
    ImportSourceText.clear();
    OwnFileCreatorText.clear();
    const int before = added ? personCount() : 0;
    // A backup is tried quietly: the GEDCOM and the CSV reader come next.
    if (!LoadFamilyFromWzhFile(added ? TWzhLoadMode::Add : TWzhLoadMode::OpenSet, isBackupPath(path)))
        return readFailed();
    if (added)
        SetDataChanged(true);
    return personCount() - before;
}

int readCsvFile(const QString &path, bool added)
{
    // The CSV import replaces the open data; adding it would throw away the open family.
    if (added) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    prepareRead(path, FileKindCsv, false);
    if (!ImportCsvFile(path, isBackupPath(path))) {
        // The refused file does not become the family's file.
        SetDataFileName(QString());
        FamilyFilePath.clear();
        return readFailed();
    }
    ClearDataChanged();
    return personCount();
}

// ---- writers

// A save onto the open family's own file in its own kind is the plain save with its questions
// (a file of another program, a CSV file about to lose details); every other target is a Save As
// whose dialog the main window has shown.
bool writeFamilyFile(const QString &path, int kind)
{
    const int writtenKind = kind == FileKindBackup ? int(FileKindOwn) : kind;
    const QString current = GetDataFileFullPath();
    if (samePath(path, current) && FamilyFileKindOfExtension(path) == writtenKind && !isBackupPath(path)) {
        FamilyFilePath = current;
        return SaveFamilyFileAs(false) != 0;
    }
    if (!current.isEmpty())
        FamilyFilePath = current;
    return SaveFamilyFileTo(path, writtenKind, true) != 0;
}

bool writeOtherKind(int kind, bool /*askName*/, bool unicode)
{
    const QString path = ChosenFileName;
    switch (kind) {
    case FileKindGedMl:
        return ExportGedcomXmlFile(path, TGedcomOutputFormat::GedMl, unicode);
    case FileKindGedcomXml:
        return ExportGedcomXmlFile(path, TGedcomOutputFormat::GedcomXml, unicode);
    case FileKindCsv:
    case FileKindCsvAnsi:
    case FileKindCsvUnicode:
        RotateBackupFiles(path, ConfiguredBackupCount());
        return ExportCsvFile(path, unicode);
    case FileKindTinyTafel:
        // With the researcher dialog the program entry installs.
        return ExportTinyTafelFile(path);
    default:
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

// ---- the dispatcher's links to the main window

bool chooseFile(int dialogKind, const QString &folder)
{
    TFileDialogState &state = FileDialogState();
    state.openDialogFormat = OpenDialogFormat;
    state.saveDialogFormat = SaveDialogFormat;
    state.currentFileKind = CurrentFileKind;
    const QString proposed = dialogKind == FileDialogSaveFamily ? GetDataFileFullPath() : QString();
    if (!ShowFileDialog(MainWindow(), dialogKind, folder, proposed))
        return false;
    ChosenFileName = state.chosenFileName;
    CurrentFileKind = state.currentFileKind;
    if (dialogKind == FileDialogSaveFamily)
        SaveDialogFormat = state.saveDialogFormat;
    else
        OpenDialogFormat = state.openDialogFormat;
    return true;
}

void installDispatcherHooks()
{
    TFileDispatchHooks &hooks = FileDispatchHooks();
    hooks.ChooseFile = chooseFile;
    hooks.EditFileProperties = [] {
        TEigenschaftenForm form(MainWindow());
        return form.exec() == QDialog::Accepted;
    };
    hooks.SaveAsOwnFile = [] {
        TMainForm *main = MainWindow();
        return main && main->SaveAs(FileKindOwn) ? 1 : 0;
    };
    hooks.AddToRecentFiles = [](const QString &path) {
        if (TMainForm *main = MainWindow())
            main->AddToRecentFiles(path);
    };
    hooks.ShiftHeld = [] { return bool(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier); };
    hooks.AskWithShowAgain = [](const QString &text, bool &showAgain) {
        const TMsgBoxAnswer answer = AskMsgBoxQuestion(showAgain, text, false, 4159);
        if (answer.answered)
            showAgain = answer.showAgain;
        return answer.answer;
    };
    hooks.BackgroundSaveBusy = [] {
        TMainForm *main = MainWindow();
        return main && main->BackgroundSaveRunning();
    };
    hooks.WriteOtherKind = writeOtherKind;

    TFamilyFileHooks &fileHooks = FamilyFileHooks();
    fileHooks.ResetToNewFamily = [] {
        if (TMainForm *main = MainWindow())
            main->ResetToNewFamily();
    };
    fileHooks.OpenBackupFileIn = [](const QString &folder) {
        if (TMainForm *main = MainWindow())
            main->OpenFileOfKind(FileKindBackup, folder);
    };
    // The summary after a load with its "show always" box.
    fileHooks.ShowInfoWithCheckBox = [](const QString &text, bool showAlways) {
        const TMsgBoxAnswer answer = ShowMsgBoxInfo(showAlways, text);
        return answer.answered ? answer.showAgain : showAlways;
    };
    fileHooks.Progress = [](qint64 position, qint64 maximum) {
        TProgressForm &form = ProgressForm();
        if (form.isVisible() && maximum > 0)
            form.SetProgress(int(position * 1000 / maximum));
    };
}

// ---- the model's services

QString factCaption(const TMyData *fact)
{
    return BuildFactCaption(const_cast<TMyData *>(fact), false, false);
}

QString nodeText(const TMyData *node, QByteArrayView tagFilter)
{
    return GetNodeTextFiltered(const_cast<TMyData *>(node), nullptr, QString(),
                               QString::fromLatin1(tagFilter.data(), tagFilter.size()), false, true, true,
                               false, false, 0);
}

void installModelServices()
{
    InstallPlaceIndexServices();
    InstallDuplicatePersonTest();
    TMergeServices &merge = MergeServices();
    merge.FactCaption = factCaption;
    merge.NodeText = nodeText;
    merge.FindMediaFile = FindMediaFileForCurrentFile;
    InstallRecordMediaLinkServices(
        []() -> TMyData * { return CurrentPerson ? CurrentPerson->GetIndiNode() : nullptr; });
    InstallMediaLinkDialogs();
}

} // namespace

void CreateGedcomTagCatalogues()
{
    CreateGedcomTagInfo();
    SetGedcomTagNames(new TGedcomTagNames(CurrentLangId()));
}

QByteArray TakeRecoverySnapshot()
{
    TAllData *db = GetAllData();
    if (!db || !PersonChainHead)
        return QByteArray();
    TPerson *first = FindChainStart(PersonChainHead);
    QByteArray bytes;
    // Media folders stay relative to the family's own folder, where the copy belongs.
    const TWzhWriteOptions options = CurrentWzhWriteOptions(*db, DataFileName(), false);
    if (SerializeWzhFile(*db, first, options, bytes) != 0)
        return QByteArray();
    return bytes;
}

void InstallProgramServices()
{
    SetFamilyFileReader(QString(), readOwnFile);
    SetFamilyFileReader(QStringLiteral(".wzh"), readOwnFile);
    SetFamilyFileReader(QStringLiteral(".bak"), readOwnFile);
    // The GEDCOM import with its windows is the reader of ".ged".
    InstallGedcomImportWindows();
    SetFamilyFileReader(QStringLiteral(".csv"), readCsvFile);

    for (const int kind :
         {int(FileKindOwn), int(FileKindGedcom), int(FileKindGedcomAnsi), int(FileKindGedcomUtf8),
          int(FileKindTinyTafel), int(FileKindGedMl), int(FileKindGedcomXml), int(FileKindCsv),
          int(FileKindCsvAnsi), int(FileKindCsvUnicode), int(FileKindBackup)})
        SetFamilyFileWriter(kind, writeFamilyFile);

    TFamilyDataLinks &links = FamilyDataLinks();
    links.recoverySnapshot = TakeRecoverySnapshot;
    // No recovery copy starts while a save writes (its dialogs let the timer run).
    links.backgroundSaveRunning = [] { return SavingInProgress.load(); };
    links.afterLoad = [](bool added) { RunAfterLoadSteps(added); };
    installDispatcherHooks();
    installModelServices();
    InstallHintPlacement();

    if (languageStep < 0) {
        TLanguageSwitchStep step;
        // The catalogue of tags and their names follow the language, at start and at every switch.
        step.after = [](const QString &) {
            CreateGedcomTagCatalogues();
            loadQtTranslations();
        };
        languageStep = AddLanguageSwitchStep(std::move(step));
    }
}

void ReleaseProgramServices()
{
    if (languageStep >= 0) {
        RemoveLanguageSwitchStep(languageStep);
        languageStep = -1;
    }
    FreeGedcomTagInfo();
    SetGedcomTagNames(nullptr);
    if (qtTexts) {
        QCoreApplication::removeTranslator(qtTexts);
        delete qtTexts;
        qtTexts = nullptr;
    }
    if (buttonTexts) {
        QCoreApplication::removeTranslator(buttonTexts);
        delete buttonTexts;
        buttonTexts = nullptr;
    }
    FileDispatchHooks() = {};
    FamilyFileHooks() = {};
}
