#include "mainwindow/ProgramServices.h"

#include "fileformats/AfterLoad.h"
#include "fileformats/CsvFile.h"
#include "fileformats/CsvImport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/GedcomTagNames.h"
#include "fileformats/GedcomXmlExport.h"
#include "fileformats/TinyTafelFile.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/PicView.h"
#include "foundation/ui/Progress.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageSwitchSteps.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaLinks.h"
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
#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordMediaLinks.h"
#include "model/RecordRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <memory>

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

// ---- the dispatcher's links to the main window

bool chooseFile(int dialogKind, const QString &folder, QString &path)
{
    TFileDialogState &state = FileDialogState();
    state.openDialogFormat = OpenDialogFormat;
    state.saveDialogFormat = SaveDialogFormat;
    state.currentFileKind = FileFormatId(TFileFormat(TFamilyFileKind(CurrentFamily().CurrentFileKind),
                                                     TFileEncoding(CurrentFamily().CurrentFileEncoding)));
    const QString proposed = dialogKind == FileDialogSaveFamily ? GetDataFileFullPath() : QString();
    if (!ShowFileDialog(MainWindow(), dialogKind, folder, proposed))
        return false;
    path = state.chosenFileName;
    const TFileFormat chosen = FileFormatOfId(state.currentFileKind);
    CurrentFamily().CurrentFileKind = chosen.Kind;
    CurrentFamily().CurrentFileEncoding = int(chosen.Encoding);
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

    TFamilyFileHooks &fileHooks = FamilyFileHooks();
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
    static std::unique_ptr<TProgressRun> fileProgress;
    fileHooks.ProgressOpen = [](const QString &caption) { fileProgress = std::make_unique<TProgressRun>(caption, 1000); };
    fileHooks.ProgressClose = [] { fileProgress.reset(); };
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

// The model's long walks on the window thread show the progress window; walks on other
// threads (a save writing in the background) show nothing.
std::unique_ptr<TProgressRun> &modelProgress()
{
    static std::unique_ptr<TProgressRun> run;
    return run;
}
int modelProgressIndex = 0;

bool onWindowThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void installModelProgress()
{
    TModelServices &model = ModelServices();
    model.ProgressBegin = [](const char *captionKey, qint64 total) {
        if (!onWindowThread() || modelProgress())
            return false;
        modelProgressIndex = 0;
        modelProgress() = std::make_unique<TProgressRun>(GetLangText(captionKey),
                                                         int(std::clamp<qint64>(total, 1, INT_MAX)));
        return true;
    };
    model.ProgressStep = [] {
        if (modelProgress() && onWindowThread())
            modelProgress()->Step(++modelProgressIndex);
    };
    model.ProgressEnd = [] {
        if (onWindowThread())
            modelProgress().reset();
    };
}

// The picture viewer reaches the persons and the current person of the open family.
void installPictureViewer()
{
    TPicViewServices &view = PicViewServices();
    view.countPictures = [](TPerson *p) { return p->CountPictures(); };
    view.pictureMediaIndex = [](TPerson *p, int picture) { return p->GetPictureMediaIndex(picture); };
    view.mediaFilePath = [](TPerson *p, int media) { return p->GetMediaFilePath(media); };
    view.mediaTitle = [](TPerson *p, int media) { return p->GetMediaTitle(media); };
    view.mediaFileName = [](TPerson *p, int media) { return p->GetMediaFileName(media); };
    view.fullNameSurnameFirst = [](TPerson *p) { return p->GetFullNameSurnameFirst(); };
    view.currentPerson = [] { return CurrentFamily().CurrentPerson; };
    view.setCurrentPerson = [](TPerson *p) {
        if (p)
            CurrentFamily().MoveCurrentPerson(p);
    };
}

void installModelServices()
{
    InstallPlaceIndexServices();
    installModelProgress();
    InstallDuplicatePersonTest();
    TMergeServices &merge = MergeServices();
    merge.FactCaption = factCaption;
    merge.NodeText = nodeText;
    merge.FindMediaFile = FindMediaFileForCurrentFile;
    InstallRecordMediaLinkServices([]() -> TMyData * {
        return CurrentFamily().CurrentPerson ? CurrentFamily().CurrentPerson->GetIndiNode() : nullptr;
    });
    InstallMediaLinkDialogs();
    // The notices of the core that the user may switch off ("SortFinished") come with the box.
    ModelHooks().ShowInfoWithShowAgain = [](const QString &text, bool showAlways) {
        return ShowMsgBoxInfo(showAlways, text).showAgain;
    };
    // A file for the media folder of a family never saved: the save gives the family its name.
    MediaLinkServices().saveFamilyFile = [] {
        if (TMainForm *main = MainWindow())
            main->SaveAs(FileKindOwn);
    };
}

} // namespace

void CreateGedcomTagCatalogues()
{
    CreateGedcomTagInfo();
    SetGedcomTagNames(new TGedcomTagNames(CurrentLangId()));
}

QByteArray TakeRecoverySnapshot()
{
    const TOpenFamily &family = CurrentFamily();
    const TAllData *db = family.Database;
    if (!db || !family.PersonChainHead)
        return QByteArray();
    TPerson *first = FindChainStart(family.PersonChainHead);
    QByteArray bytes;
    // Media folders stay relative to the family's own folder, where the copy belongs.
    TWzhWriteOptions options = WzhWriteOptionsOf(family, *db, DataFileName(family), false);
    // The copy brings the family back as it was: its start person stays, where a save names
    // the person shown last.
    if (family.StartPerson)
        options.startPerson = family.StartPerson;
    if (SerializeWzhFile(family, first, options, bytes) != 0)
        return QByteArray();
    return bytes;
}

void InstallProgramServices()
{
    // The windows of the GEDCOM import (progress, report, web media).
    InstallGedcomImportWindows();

    TFamilyDataLinks &links = FamilyDataLinks();
    links.recoverySnapshot = TakeRecoverySnapshot;
    // No recovery copy starts while a save writes (its dialogs let the timer run).
    links.backgroundSaveRunning = [] { return CurrentFamily().SavingInProgress.load(); };
    installDispatcherHooks();
    installModelServices();
    installPictureViewer();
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
    ModelHooks().ShowInfoWithShowAgain = nullptr;
    PicViewServices() = {};
    modelProgress().reset();
    TModelServices &model = ModelServices();
    model.ProgressBegin = nullptr;
    model.ProgressStep = nullptr;
    model.ProgressEnd = nullptr;
}
