#include "common/ProgramStateKeeper.h"
#include "common/WindowTestListeners.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomImport.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextFormat.h"
#include "foundation/ui/ClipboardPicture.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "foundation/ui/PicView.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "localisation/SettingsEnvironment.h"
#include "localisation/UpdateCheck.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/WindowCommands.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/OpenFileState.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace wzhtest
{

namespace
{
std::vector<std::function<void()>> &folderPutBacks()
{
    static std::vector<std::function<void()>> putBacks;
    return putBacks;
}
} // namespace

bool AlsoPutBack(std::function<void()> putBack)
{
    folderPutBacks().push_back(std::move(putBack));
    return true;
}

/// Everything put back; read when the first test starts.
struct TProgramStateKeeper::TState {
    TSettings settings = Settings();
    QString loadedLanguage = LoadedConstantsLanguage();
    QByteArray languageName = CurrentLanguageName();
    int languageId = CurrentLangId();
    QString nextMarriageCaption = PeekNextMarriageCaption();

    TFamilyDataLinks familyDataLinks = FamilyDataLinks();
    TFamilyFileHooks familyFileHooks = FamilyFileHooks();
    TFileDispatchHooks fileDispatchHooks = FileDispatchHooks();
    TGedcomImportHooks gedcomImportHooks = GedcomImportHooks();
    TModelHooks modelHooks = ModelHooks();
    TModelServices modelServices = ModelServices();
    TSettingsLinks settingsLinks = SettingsLinks();
    TMediaLinkServices mediaLinkServices = MediaLinkServices();
    TClipboardPictureServices clipboardPictureServices = ClipboardPictureServices();
    TPicViewServices picViewServices = PicViewServices();
    TOptionenFormLinks optionenFormLinks = OptionenFormLinks();

    // The handlers are read by setting them and putting them straight back.
    TMessageBoxHandler messageBoxes = Keep(SetMessageBoxHandler, TMessageBoxHandler());
    TFileDialogHandler fileDialogs = Keep(SetFileDialogHandler, TFileDialogHandler());
    TMsgBoxFormHandler msgBoxForms = Keep(SetMsgBoxFormHandler, TMsgBoxFormHandler());
    TFormTranslator formTranslator = Keep(SetFormTranslator, TFormTranslator());
    THelpOpener helpOpener = Keep(SetHelpOpener, THelpOpener());
    TUrlOpener urlOpener = Keep(SetUrlOpener, TUrlOpener());

    QList<QPointer<QWidget>> shownWindows = ShownWindows();
    // The user's data folder: fact types of one's own, plug-ins, ... that a test made there.
    TKeptFiles userData{GetUserDataFilePath(QString())};

    template <typename Handler> static Handler Keep(Handler (*set)(Handler), Handler blank)
    {
        Handler now = set(std::move(blank));
        set(now);
        return now;
    }
    static QList<QPointer<QWidget>> ShownWindows()
    {
        QList<QPointer<QWidget>> shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.append(w);
        return shown;
    }

    void PutBack() const
    {
        CloseWindowsLeftOpen();
        CloseFamilyData(CurrentFamily());
        SetOpenFamilyFileName(QString());
        ResetFamilyFileFormats();
        ClearWindowCommands();

        FamilyDataLinks() = familyDataLinks;
        FamilyFileHooks() = familyFileHooks;
        FileDispatchHooks() = fileDispatchHooks;
        GedcomImportHooks() = gedcomImportHooks;
        ModelHooks() = modelHooks;
        ModelServices() = modelServices;
        SettingsLinks() = settingsLinks;
        MediaLinkServices() = mediaLinkServices;
        ClipboardPictureServices() = clipboardPictureServices;
        PicViewServices() = picViewServices;
        OptionenFormLinks() = optionenFormLinks;
        SetMessageBoxHandler(messageBoxes);
        SetFileDialogHandler(fileDialogs);
        SetMsgBoxFormHandler(msgBoxForms);
        SetFormTranslator(formTranslator);
        SetHelpOpener(helpOpener);
        SetUrlOpener(urlOpener);
        SetNextMarriageCaption(nextMarriageCaption);

        // The language before the settings: a switch makes settings follow the new language.
        if (LoadedConstantsLanguage() != loadedLanguage) {
            if (loadedLanguage.isEmpty()) {
                ClearLangConstants();
                SetTextNumberLocale(std::nullopt); // as before the first texts were loaded
            } else
                SwitchLanguage(loadedLanguage);
        }
        SetCurrentLanguageName(languageName);
        SetCurrentLangId(languageId);
        Settings() = settings;
        // The catalogue of tags holds the fact types of one's own read from that folder.
        if (userData.PutBack() && GetGedcomTagInfo())
            SetGedcomTagInfo(new TGedcomTagInfo(GetGedcomTagInfo()->Sources()));
    }

    /// Windows a test showed and left open (dialogs that live for the whole program stay
    /// built, hidden).
    void CloseWindowsLeftOpen() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || shownWindows.contains(w))
                continue;
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            w->hide();
        }
    }
};

TProgramStateKeeper::TProgramStateKeeper() = default;
TProgramStateKeeper::~TProgramStateKeeper() = default;

void TProgramStateKeeper::OnTestStart(const ::testing::TestInfo &)
{
    if (!m_first)
        m_first = std::make_unique<TState>();
}

void TProgramStateKeeper::OnTestEnd(const ::testing::TestInfo &)
{
    if (!m_first)
        return;
    m_first->PutBack();
    for (const std::function<void()> &putBack : folderPutBacks())
        putBack();
}

} // namespace wzhtest
