/*
 * Runs the main window: start, opening the first family, recovery copies, the toolbar and the
 * small menu commands. The constructor builds menus and bars, connects commands by object name and
 * lets FormCreate load the settings; the first show event then posts FormShow, which offers a
 * recovery file or opens a family. From there a timer hands snapshots of the family to a worker
 * thread, whose end restarts the timer. Most commands close the startup windows, run a dialog and
 * refresh the navigator, caption or menus from the shared settings and the current family.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/ChartPreviewHook.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/InternetSearchLink.h"
#include "mainwindow/ListPreviewHook.h"
#include "mainwindow/PrinterHook.h"
#include "platform/ReferenceDevice.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureFiles.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TempFiles.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/HelpFiles.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/FileTypeRegistration.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsEnvironment.h"
#include "localisation/SettingsStore.h"
#include "localisation/UpdateCheck.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/OptionenForm.h"
#include "localisation/ui/UpdateForm.h"
#include "mainwindow/BackgroundSave.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/GedcomFehlerForm.h"
#include "mainwindow/InfoForm.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/KalenderForm.h"
#include "mainwindow/NaviCommands.h"
#include "mainwindow/NavigatorPrint.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/TBAnpassenForm.h"
#include "mainwindow/ToolbarVisibility.h"
#include "mainwindow/ToolsMenuHooks.h"
#include "mainwindow/WillkommenForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"
#include "model/StoredDatesLanguage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

namespace
{
// Null before the window is built and after it is gone. Hooks that outlive the window ask this
// pointer instead of capturing the window.
TMainForm *g_mainWindow = nullptr;

// The web addresses of the help menu (German and international).
constexpr const char *kHomepageGerman = "https://www.wurzelhain.de";
constexpr const char *kHomepageInternational = "https://www.wurzelhain.com";
constexpr const char *kSupportGerman = "https://www.wurzelhain.de/support";
constexpr const char *kSupportInternational = "https://www.wurzelhain.com/support";

/// The program's web site, or its support pages, in the language shown.
QString ProgramWebAddress(bool support)
{
    // Any language that does not map to 1031 gets the international address.
    const bool german = MakeDefaultLangId(CurrentLangId()) == 1031;
    return QString::fromLatin1(support ? (german ? kSupportGerman : kSupportInternational)
                                       : (german ? kHomepageGerman : kHomepageInternational));
}

bool shiftHeld()
{
    // Asks the window system for the keys held now. keyboardModifiers() would give the state of
    // the last event received, and at start there may have been none.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}
} // namespace

TMainForm *MainWindow()
{
    return g_mainWindow;
}

// The order of the steps matters. The actions must exist before ConnectCommands looks them up by
// name, and FormCreate needs them for the toolbar and the menu states. The navigator is made after
// FormCreate, so whatever runs there has to cope without it.
TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Wurzelhain"));
    // Set before FormCreate, whose hooks look the window up through this pointer.
    g_mainWindow = this;
    SetMainForm(this);
    m_arguments = QCoreApplication::arguments();
    SetHelpWebAddress([] { return QUrl(ProgramWebAddress(false)); });

    TippTimer = new QTimer(this);
    TippTimer->setObjectName(QStringLiteral("TippTimer"));
    TippTimer->setSingleShot(true);
    TippTimer->setInterval(500);
    connect(TippTimer, &QTimer::timeout, this, &TMainForm::TippTimerTimer);
    SplashTimer = new QTimer(this);
    SplashTimer->setObjectName(QStringLiteral("SplashTimer"));
    SplashTimer->setSingleShot(true);
    SplashTimer->setInterval(1500);
    connect(SplashTimer, &QTimer::timeout, this, &TMainForm::SplashTimerTimer);
    AutoSaveTimer = new QTimer(this);
    AutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(AutoSaveTimer, &QTimer::timeout, this, &TMainForm::AutoSaveTimerTimer);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    ConnectCommands();
    FormCreate();
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("_NaviPanel"));
    setCentralWidget(central);
    auto *centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    NavigatorPanel = new TNavigatorView(central);
    // Stays hidden until ShowPerson or ShowPersonWithPartner gets a person.
    NavigatorPanel->hide();
    centralLayout->addWidget(NavigatorPanel);
    new TNaviCommands(this);
    PrepareForm(this);
    // The hook is optional. It runs at the end, when the menus, the navigator and its commands are
    // in place for it to attach to.
    if (ChartPreviewHooks().AttachToMainForm)
        ChartPreviewHooks().AttachToMainForm(*this);
    if (ListPreviewHooks().attach)
        ListPreviewHooks().attach(*this);
    // Installed on the application, the filter sees the events of all its objects and not just
    // this window's.
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    // A window destroyed without having been shut down before still does it here; the flag keeps
    // it from running twice.
    if (!m_shutDown)
        ShutDown();
    // Both callbacks are taken out so that neither is called for a window that no longer exists.
    SetNewVersionNoticeHook(nullptr);
    SetHelpWebAddress(nullptr);
    // Compared first, because a window built later may have taken the place already; its pointer
    // must survive.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    if (MainForm() == this)
        SetMainForm(nullptr);
}

void TMainForm::ShowPerson(TPerson *person)
{
    NavigatorPanel->ShowPerson(person);
    // A null person empties the view and hides it, so the panel is not left standing without a
    // centre.
    NavigatorPanel->setVisible(person != nullptr);
}

void TMainForm::ShowPersonWithPartner(TPerson *person, TPerson *partner)
{
    NavigatorPanel->ShowPersonWithPartner(person, partner);
    NavigatorPanel->setVisible(person != nullptr);
}

void TMainForm::NavigatordruckenClick()
{
    CloseStartupWindows();
    // The program's printer, chosen when there is none yet (the PDF-file printer included).
    if (!EnsurePrinterChosen())
        return;
    QPrinter &printer = GetProgramPrinter();
    // A PDF printer needs a target file for each print, so the name is asked for here. Cancelling
    // ends the command before anything is drawn.
    if (ProgramPrinterIsPdf()) {
        if (!ShowFileDialog(this, FileDialogSavePages, QString(), QString()))
            return;
        printer.setOutputFileName(FileDialogState().chosenFileName);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Renders the navigator widget into a picture; what is printed is the view as it stands, at
    // its present size.
    const QImage picture = NavigatorPanel->grab().toImage();
    const bool printed = PrintNavigatorPicture(printer, picture);
    // Restored before the message below, so the user does not answer it under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!printed)
        ShowAppMessage(GetLangText("ErrorPrintingNavigator"));
}

// Finds an action by object name, with a cache in front of the search through all child objects.
// The cached pointer turns null when its action is deleted, and the name is compared again in case
// the action was renamed; in both cases the search runs anew.
QAction *TMainForm::Item(const char *name) const
{
    // The array holds its own copy of the text, so the key stays valid after the caller's string
    // is gone.
    const QByteArray key(name);
    const QPointer<QAction> cached = m_itemCache.value(key);
    if (cached && cached->objectName() == QLatin1String(name))
        return cached;
    QAction *action = findChild<QAction *>(QString::fromLatin1(name));
    // A miss is not remembered, so an action created later under this name is still found. Callers
    // get null until then.
    if (action)
        m_itemCache.insert(key, action);
    else
        m_itemCache.remove(key);
    return action;
}

QMenu *TMainForm::Menu(const char *name) const
{
    return findChild<QMenu *>(QString::fromLatin1(name));
}

// Sets up what needs no visible window: database, notices, instance lock, settings, hooks, toolbar
// and placement. It ends with the menu states, which depend on all of it.
void TMainForm::FormCreate()
{
    // The database of the open file, and the language switch that rewrites its dates.
    if (!CurrentFamily().Database)
        m_database = std::make_unique<TAllData>(CurrentFamily());
    m_storedDatesStep = AddStoredDatesLanguageStep([] { return CurrentFamily().Database; });
    connect(&CurrentFamily().Notices(), &TFamilyNotices::ChangedStateFlipped, this, [this](bool changed) {
        // Only the turn to changed is handled here; whoever clears the state refreshes the caption
        // on its own.
        if (changed)
            UpdateCaption();
    });
    // A family that closes takes its persons along: the navigator lets go of them first, also
    // when a freshly read family takes the open one's place.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing, this, [this] {
        if (NavigatorPanel)
            NavigatorPanel->Reset();
    });
    // Persons added or removed anywhere (the editor's relatives, the tools) change the count in
    // the status bar at once, once for a whole run of changes.
    auto *countRefresh = new QTimer(this);
    // Each signal restarts this timer, and an interval of 0 fires when control is back in the
    // event loop. Removing 500 persons in one loop therefore leads to one count, not 500.
    countRefresh->setSingleShot(true);
    countRefresh->setInterval(0);
    connect(countRefresh, &QTimer::timeout, this, &TMainForm::UpdateStatusBar);
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonListsStale, countRefresh,
            qOverload<>(&QTimer::start));
    UpdateCaption();

    // Only the first running copy asks about the recovery files of ended runs. A lock
    // left by a copy that crashed is taken over (QLockFile checks its process).
    m_instanceLock = std::make_unique<QLockFile>(GetAppDataFileName(QStringLiteral("Wurzelhain.lock")));
    // With 0 a lock does not expire by age, so a copy that has been running for days keeps its
    // claim.
    m_instanceLock->setStaleLockTime(0);
    // Does not wait: a second copy gets false at once and carries on without the recovery
    // question.
    m_firstInstance = m_instanceLock->tryLock(0);

    Item("Zeichentabelle")->setVisible(false);
    ResetPerFileTexts();
    // Everything below that reads Settings() depends on this, from the timer interval to the
    // window placement.
    LoadSettings();
    AutoSaveTimer->setInterval(Settings().Dateien.autoSaveIntervalMs());
    AutoSaveTimer->setSingleShot(false);
    Item("AlleBilderzeigen")->setVisible(false);

    // The hooks ask the main window of the moment (none once it is gone).
    SettingsLinks().mainWindowPlacement = []() -> std::optional<TWindowPlacement> {
        TMainForm *main = MainWindow();
        if (!main)
            return std::nullopt;
        TWindowPlacement placement;
        placement.Status =
            main->isMaximized() ? TWindowPlacement::ShowMaximized : TWindowPlacement::ShowNormal;
        // For a maximised window this is the size it returns to, so saving while maximised does
        // not lose the normal size. Where Qt has no such rectangle, the present geometry is used.
        const QRect normal = main->normalGeometry().isValid() ? main->normalGeometry() : main->geometry();
        placement.Left = normal.left();
        placement.Top = normal.top();
        // QRect::right() is the last column inside the rectangle, while the placement stores the
        // edge after it. Left 100 and width 900 give right() 999 and a stored 1000, which
        // ApplyWindowPlacement turns back into 1000 - 100 = 900.
        placement.Right = normal.right() + 1;
        placement.Bottom = normal.bottom() + 1;
        return placement;
    };
    OptionenFormLinks().autoSaveTimer = []() -> QTimer * {
        return MainWindow() ? MainWindow()->AutoSaveTimer : nullptr;
    };
    OptionenFormLinks().showRecentFiles = [](bool) {
        if (TMainForm *main = MainWindow())
            main->RebuildRecentFilesMenu();
    };

    m_toolbarVisibility = ReadToolbarButtonVisibility(int(CustomisableToolButtons().size()));
    // Has to come before ShowNewVersionButton, because it hides the update button.
    ApplyToolbarButtonVisibility(m_toolbarVisibility);
    ShowNewVersionButton();
    SetNewVersionNoticeHook([] {
        if (TMainForm *main = MainWindow())
            main->ShowNewVersionButton();
    });
    ApplyToolbarLook();
    if (!shiftHeld())
        UpdateCaption();

    m_recentFiles.Load();
    RebuildRecentFilesMenu();
    ApplyWindowPlacement();
    // Lets files be dragged onto the window.
    setAcceptDrops(true);
    UpdateMenuStates();
}

void TMainForm::ApplyWindowPlacement()
{
    const TWindowPlacement &placement = Settings().Position;
    // A rectangle without width or height, as in settings that hold no placement yet, falls back
    // to a default size and leaves the position to the system.
    if (placement.Right > placement.Left && placement.Bottom > placement.Top)
        setGeometry(placement.Left, placement.Top, placement.Right - placement.Left,
                    placement.Bottom - placement.Top);
    else
        resize(900, 650);
    // Added after the geometry is set, so that leaving the maximised state returns to that
    // rectangle.
    if (placement.Status == TWindowPlacement::ShowMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Lists the buttons in toolbar order, hidden ones included. The position in this list is the index
// into the visibility string, so adding, removing or reordering buttons shifts what a stored
// string means.
QList<QAction *> TMainForm::CustomisableToolButtons() const
{
    QList<QAction *> buttons;
    for (QAction *action : MainToolBar->actions()) {
        if (!action->isSeparator() && action->objectName() != QLatin1String("NewVersionButton"))
            buttons.append(action);
    }
    return buttons;
}

void TMainForm::ApplyToolbarButtonVisibility(const QByteArray &visibility)
{
    // Hidden first so that it does not count as a visible neighbour when the separators are worked
    // out. FormCreate calls ShowNewVersionButton afterwards to bring it back if needed.
    Item("NewVersionButton")->setVisible(false);
    const QList<QAction *> buttons = CustomisableToolButtons();
    // One character per button, where '1' shows it. "101" with four buttons shows the first and
    // third and hides the second and the fourth, for which there is no character.
    for (int k = 0; k < buttons.size(); ++k)
        buttons[k]->setVisible(k < visibility.size() && visibility.at(k) == '1');
    // No separator at the start or right after another shown separator.
    bool lastWasSeparator = true;
    // For separator, A, separator, hidden B, separator, C: the first separator is hidden because
    // the flag starts true, the second shows after A, and the third is hidden because B did not
    // reset the flag.
    for (QAction *action : MainToolBar->actions()) {
        if (action->isSeparator()) {
            action->setVisible(!lastWasSeparator);
            lastWasSeparator = true;
        } else if (action->isVisible()) {
            lastWasSeparator = false;
        }
    }
}

// Brings the update notice in line with the stored settings: an empty value hides it, any other
// goes into the tool tip. It can be called repeatedly, as the notice hook does.
void TMainForm::ShowNewVersionButton()
{
    QAction *notice = Item("NewVersionButton");
    if (Settings().Common.NV.isEmpty()) {
        notice->setVisible(false);
        return;
    }
    notice->setText(QStringLiteral("Update"));
    notice->setToolTip(FormatLangTextStr("NewVersion", Settings().Common.NV));
    notice->setVisible(true);
}

void TMainForm::NewVersionButtonClick()
{
    QString link = Settings().Common.NL;
    if (!link.contains(QLatin1String("wurzelhain")))
        link = ProgramWebAddress(false);
    OpenAddressOrSay(QUrl(link));
}

void TMainForm::AnpassenItemClick()
{
    CloseStartupWindows();
    TTBAnpassenForm form(this);
    form.exec();
}

void TMainForm::ShowInternetSymbolClick()
{
    QAction *internet = Item("TBInternet");
    internet->setVisible(!internet->isVisible());
    // The dialog is not opened here. It is built just for ReloadAndApply, after the button's
    // visibility has been switched.
    TTBAnpassenForm form(this);
    form.ReloadAndApply();
}

void TMainForm::ApplyToolbarLook()
{
    const int size = Settings().Allgemein.BigIcons ? 24 : 16;
    MainToolBar->setIconSize(QSize(size, size));
    MainToolBar->setToolButtonStyle(Settings().Allgemein.IconText ? Qt::ToolButtonTextUnderIcon
                                                                  : Qt::ToolButtonIconOnly);
    // Each setting has two menu items, which are kept alike here. setChecked emits toggled but not
    // triggered, and the commands hang on triggered, so this does not call them again.
    for (const char *name : {"BigIconsItem2", "BigIconsItem"})
        Item(name)->setChecked(Settings().Allgemein.BigIcons);
    for (const char *name : {"IconTextItem2", "IconTextItem"})
        Item(name)->setChecked(Settings().Allgemein.IconText);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also come when the window returns from being minimised or hidden; the start-up
    // work must run once.
    if (!m_shown) {
        m_shown = true;
        // Posted to the event loop, so the message boxes and file reading in FormShow begin after
        // this show event has been dealt with.
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

// Picks the family to open, in this order: an accepted recovery file, the first command line
// argument, the file used last. Without any of them the window stays empty. It then starts this
// run's own recovery file name and the delayed start-up checks.
void TMainForm::FormShow()
{
    InitLanguage(Menu("Sprache"), [this](int index) { LanguageItemClick(index); });
    if (ToolsMenuHooks().Build)
        ToolsMenuHooks().Build(*this);
    UpdateCaption();

    QString chosen;
    bool recoveryAccepted = false;
    if (m_firstInstance) {
        m_recoveryFileName = FindLeftoverTempFile();
        const QString recoveryPath =
            m_recoveryFileName.isEmpty() ? QString() : ProgramTempFiles().FilePath(m_recoveryFileName);
        // An entry can name a file that is gone. There is nothing to offer then, and the entry is
        // removed below.
        if (!recoveryPath.isEmpty() && QFile::exists(recoveryPath)) {
            CloseStartupWindows();
            if (ShowAppMessageBox(GetLangText("SafetyFileFound"), MB_YESNO | MB_ICONQUESTION) == IDYES) {
                chosen = recoveryPath;
                recoveryAccepted = true;
            }
            // Whatever the answer, a copy stays beside the family files.
            QString folder = Settings().Dateien.Familien;
            if (folder.isEmpty())
                folder = GetDefaultUserFolder();
            // The folder may not exist yet, and the copy would fail without it.
            QDir().mkpath(folder);
            // Named after the recovery file's creation time, so copies from different runs do not
            // overwrite one another.
            const QString copy = CombinePath(folder, GetFileCreationTimeText(recoveryPath, u'-') +
                                                         QStringLiteral("-backup.bak"));
            // QFile::copy does not replace an existing file, so an older copy of the same name has
            // to go first.
            QFile::remove(copy);
            QFile::copy(recoveryPath, copy);
        }
        // Covers a refused offer and a missing file. An accepted entry is kept until its persons
        // have been read, further down, so a failed read does not cost the recovery file.
        if (!m_recoveryFileName.isEmpty() && !recoveryAccepted)
            DeleteTempFileEntry(m_recoveryFileName);
    }

    if (chosen.isEmpty() && m_arguments.size() > 1) {
        const QString first = m_arguments.at(1);
        // Argument 0 is the program itself. A name that does not exist as given is passed through
        // GetDiskFileName first.
        chosen = QFile::exists(first) ? first : GetDiskFileName(first);
    } else if (chosen.isEmpty() && !recoveryAccepted && Settings().Allgemein.OpenLastUsed && !shiftHeld()) {
        // Holding Shift during the start skips the file used last, for instance when that file
        // causes trouble.
        chosen = Settings().Allgemein.LastFileName;
    }

    if (chosen.isEmpty()) {
        // With nothing to load, the splash picture stays for the timer's 1500 ms; otherwise it is
        // closed before reading begins.
        if (m_splash)
            SplashTimer->start();
    } else {
        if (m_splash) {
            m_splash->close();
            m_splash->deleteLater();
        }
        // Cleared before reading, so no earlier name stands while the new data comes in.
        SetOpenFamilyFileName(QString());
        const int read = ReadFamilyFile(CurrentFamily(), chosen, false);
        // A negative result counts as failure. Like a file without persons, it leaves the
        // navigator hidden and the recent files untouched.
        if (read >= 0) {
            if (FamilyHasPersons()) {
                if (recoveryAccepted) {
                    // Recovered data belongs to no family file yet: without a name and marked as
                    // changed, it cannot pass for a family that is already saved.
                    SetOpenFamilyFileName(QString());
                    SetFamilyDataChanged(true);
                    m_recoveredFrom = ShownMomentText(QFileInfo(chosen).lastModified());
                    DeleteTempFileEntry(m_recoveryFileName);
                } else {
                    // As File → Open: the family counts as changed when reading it changed it.
                    SetOpenFamilyFileName(chosen);
                }
                UpdateCaption();
                const QString name = OpenFamilyFileName();
                // Recovered data has no name and so stays out of the recent files, as do CSV
                // files.
                if (!name.isEmpty() && !name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
                    AddToRecentFiles(GetDataFileFullPath());
                ShowFamilyAfterLoad();
            }
        }
    }

    // Set after the old entry has been dealt with, because the same member held its name. The
    // recovery save does nothing while this name is empty.
    m_recoveryFileName = CreateTempWzhFileName();
    UpdateMenuStates();
    UpdateStatusBar();
    SetMainFormShown(true);
    // Half a second later TippTimerTimer does the update check and the welcome page, so they do
    // not hold up the window's first display.
    TippTimer->start();
}

void TMainForm::LanguageItemClick(int index)
{
    // Taken before the switch: FollowLanguageInDefaults needs the old language's words to
    // recognise texts that still hold them.
    const TLanguageDefaults old = CurrentLanguageDefaults();
    if (!LanguageClick(index))
        return;
    // The nine text symbols follow the language, also where the user had set them; the chart
    // title follows where it still holds the old language's words.
    ResetTextBlockTexts();
    FollowLanguageInDefaults(old);
    // Must come before ShowPerson below, or the navigator would draw again from texts cached in
    // the old language.
    NaviRenderCache().InvalidateAllNaviTexts();
    // isHidden() asks whether the panel itself was hidden, so a navigator in a minimised window is
    // refreshed as well.
    if (TPerson *centre = !NavigatorPanel->isHidden() ? NavigatorPanel->Model().Centre() : nullptr) {
        CurrentFamily().MoveCurrentPerson(centre);
        ShowPerson(centre);
    }
    UpdateCaptionAndStatusBar();
    StoreSettingsSoon();
}

void TMainForm::TippTimerTimer()
{
    TippTimer->stop();
    ApplyFileTypePolicies();
    // The conditions run from left to right, so the check itself is made only when it is switched
    // on and either due or still pending.
    if (Settings().Allgemein.AutoCheckUpdates && (IsUpdateCheckDue() || IsUpdatePending()) &&
        CheckForUpdateQuietly()) {
        TUpdateForm form(this);
        form.ShowOffer(LastUpdateOffer());
        if (form.exec() == QDialog::Accepted && IsPortableMode())
            close();
    }
    // With a family already loaded the welcome page is left out, even when it is switched on.
    if (Settings().Allgemein.ShowWelcomePage && !FamilyHasPersons())
        Willkommen1Click();
}

void TMainForm::SplashTimerTimer()
{
    SplashTimer->stop();
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
    }
}

// Called first by commands that open a dialog, so that the welcome page and the splash picture do
// not stay in the way. The welcome form is just closed and can be shown again; the splash picture
// is deleted as well.
void TMainForm::CloseStartupWindows()
{
    if (m_welcome && m_welcome->isVisible())
        m_welcome->close();
    if (m_splash && m_splash->isVisible()) {
        m_splash->close();
        m_splash->deleteLater();
    }
}

void TMainForm::ShowFamilyAfterLoad()
{
    // The current person is set first, because the next line shows whatever this leaves as
    // current; with no person the navigator is hidden.
    CurrentFamily().MoveCurrentPerson(TNaviCommands::StartPersonAfterLoad());
    ShowPerson(CurrentFamily().CurrentPerson);
    UpdateMenuStates();
    UpdateCaptionAndStatusBar();
}

// ---- recovery save ----------------------------------------------------------------------------

bool TMainForm::BackgroundSaveRunning() const
{
    // Two sources count: this window's own worker, and a save that the family data reports through
    // its link.
    if (m_backgroundSave && m_backgroundSave->Busy())
        return true;
    const auto &running = FamilyDataLinks().backgroundSaveRunning;
    return running && running();
}

// Blocks until the worker has ended. Its finished notice is queued, so BackgroundSaveFinished
// still runs later, from the event loop.
void TMainForm::WaitForBackgroundSave()
{
    if (m_backgroundSave)
        m_backgroundSave->wait();
}

// Starts a recovery copy when one is due. The steps are snapshot, clearing the changed flag, a new
// worker, then stopping this timer until the worker is done.
void TMainForm::AutoSaveTimerTimer()
{
    auto &links = FamilyDataLinks();
    // Skips the tick when there are no persons, nothing changed since the last copy, no file name,
    // a save still running, or a link that is not set. The changed flag stays as it is, so a later
    // tick tries again.
    if (!FamilyHasPersons() || !links.changedSinceRecoverySave || !links.changedSinceRecoverySave() ||
        m_recoveryFileName.isEmpty() || BackgroundSaveRunning() || !links.recoverySnapshot)
        return;
    // Under the progress window a long walk may be half-way through the data (a sort relinking
    // the chain, a family being freed): the copy waits for the next tick.
    if (ProgressForm().isVisible())
        return;
    // The copy is taken here, on this thread, so the worker writes one consistent
    // state while editing goes on; changes made from now on arm the next copy.
    QByteArray snapshot = links.recoverySnapshot();
    // Checked before the flag is cleared, so a snapshot that yields nothing leaves the copy due.
    if (snapshot.isEmpty())
        return;
    if (links.setChangedSinceRecoverySave)
        links.setChangedSinceRecoverySave(false);
    if (m_backgroundSave) {
        // The worker may have finished its writing without its thread having ended. Destroying a
        // running QThread aborts the program, so wait first.
        m_backgroundSave->wait();
        m_backgroundSave.reset();
    }
    m_backgroundSave = std::make_unique<TBackgroundSaveThread>(
        ProgramTempFiles().FilePath(m_recoveryFileName), std::move(snapshot));
    // A finished notice of an earlier worker can still be in the queue when the next one starts.
    // Suppose save 3 has begun: a late notice from save 2 carries 2, differs from the counter and
    // is dropped, so it cannot be taken for the end of save 3.
    const int generation = ++m_saveGeneration;
    connect(
        m_backgroundSave.get(), &QThread::finished, this,
        [this, generation] {
            if (generation == m_saveGeneration)
                BackgroundSaveFinished();
        },
        Qt::QueuedConnection);
    // Stopped while the worker writes; BackgroundSaveFinished starts it again, so the interval
    // counts from the end of a save.
    AutoSaveTimer->stop();
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    ProgressBar->setRange(0, 0);
    ProgressBar->show();
    m_backgroundSave->StartSave();
}

// Runs on the window's thread, through the queued connection, so it may touch widgets and the
// family data.
void TMainForm::BackgroundSaveFinished()
{
    ProgressBar->hide();
    if (m_backgroundSave && !m_backgroundSave->Succeeded()) {
        // The data stays due for a copy, which goes into a fresh file.
        if (FamilyDataLinks().setChangedSinceRecoverySave)
            FamilyDataLinks().setChangedSinceRecoverySave(true);
        ShowAppMessageBox(FormatLangTextStr("ProblemWhileSaving", m_backgroundSave->Path()), MB_ICONERROR);
        if (!m_shutDown)
            m_recoveryFileName = CreateTempWzhFileName();
    }
    // Checked anew, since the option may have been switched off or the family closed while the
    // worker was writing.
    if (Settings().Dateien.AutoSpeichern && FamilyHasPersons() && !m_shutDown)
        AutoSaveTimer->start();
}

// ---- small commands ------------------------------------------------------------------------

TWillkommenForm *TMainForm::WelcomeForm()
{
    // Made on first use and kept, so later calls bring back the same form; as a child of the
    // window it is deleted with it.
    if (!m_welcome)
        m_welcome = new TWillkommenForm(this);
    return m_welcome;
}

void TMainForm::Willkommen1Click()
{
    TWillkommenForm *form = WelcomeForm();
    form->show();
    // show() does nothing for a form that is already visible, so raising it brings it to the
    // front.
    form->raise();
}

void TMainForm::EigenschaftenClick()
{
    CloseStartupWindows();
    TEigenschaftenForm form(this);
    if (form.exec() == QDialog::Accepted) {
        UpdateCaption();
        UpdateMenuStates();
        // The start person and the privacy marks may have changed what the navigator shows.
        if (CurrentFamily().CurrentPerson)
            ShowPerson(CurrentFamily().CurrentPerson);
    }
}

void TMainForm::GedcomImportReportClick()
{
    CloseStartupWindows();
    // The ending of the open file's name decides, in upper or lower case: "Smith.CSV" opens the
    // reduced report, a family without a name the full one.
    if (OpenFamilyFileName().endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        GedcomFehlerForm().ShowReport();
    else
        GedcomFehlerForm().exec();
}

void TMainForm::Kalender1Click()
{
    CloseStartupWindows();
    TKalenderForm form(this);
    form.exec();
}

void TMainForm::MenuItem1berWurzelhainClick()
{
    CloseStartupWindows();
    TInfoForm form(this);
    form.exec();
}

void TMainForm::InputmodeClick()
{
    TInputmodeForm form(this);
    // By the time exec returns with OK, the form has stored the new mode in the settings, so the
    // editor is given that value.
    if (form.exec() == QDialog::Accepted && EditorHooks().InputModeChosen)
        EditorHooks().InputModeChosen(Settings().Allgemein.InputMode);
}

void TMainForm::Optionen1Click()
{
    CloseStartupWindows();
    // Remembered before the dialog, which changes the same settings; comparing afterwards shows
    // whether the toolbar has to be laid out again.
    const bool bigIcons = Settings().Allgemein.BigIcons;
    const bool iconText = Settings().Allgemein.IconText;
    TOptionenForm form(this);
    if (form.exec() != QDialog::Accepted)
        return;
    // Runs before anything is redrawn, and just after OK; a cancelled dialog has returned already.
    if (InternetSearchLink().AfterOptions)
        InternetSearchLink().AfterOptions();
    if (bigIcons != Settings().Allgemein.BigIcons || iconText != Settings().Allgemein.IconText)
        ApplyToolbarLook();
    // Name order, colours, symbols and privacy options change what the navigator shows.
    NaviRenderCache().InvalidateAllNaviTexts();
    if (CurrentFamily().CurrentPerson)
        ShowPerson(CurrentFamily().CurrentPerson);
    UpdateMenuStates();
}

void TMainForm::SearchUpdateClick()
{
    CloseStartupWindows();
    TUpdateForm form(this);
    // Two of the three results end here with a message. Only a newer version goes on to the dialog
    // that offers it.
    switch (RunUpdateCheck(form, true)) {
    case TUpdateCheckResult::Failed:
        ShowUpdateCheckFailed();
        return;
    case TUpdateCheckResult::UpToDate:
        ShowAppMessageBox(GetLangText("UpToDate"), MB_OK | MB_ICONINFORMATION);
        return;
    case TUpdateCheckResult::Newer:
        break;
    }
    // Accepting opens the download page; nothing downloaded is run. A portable copy
    // ends so that its files can be replaced.
    if (form.exec() == QDialog::Accepted && IsPortableMode())
        close();
}

void TMainForm::BigIconsItemClick(bool checked)
{
    // Stored first, because ApplyToolbarLook reads the setting and passes it on to the twin item
    // in the other menu.
    Settings().Allgemein.BigIcons = checked;
    ApplyToolbarLook();
    SaveToolbarSettings();
}

void TMainForm::IconTextItemClick(bool checked)
{
    Settings().Allgemein.IconText = checked;
    ApplyToolbarLook();
    SaveToolbarSettings();
}

void TMainForm::MenuItemInhaltClick()
{
    ShowHelpTopicOrSay(100);
}

void TMainForm::TippszurEingabeClick()
{
    ShowHelpTopicOrSay(510);
}

void TMainForm::OpenWebAddress(bool support)
{
    OpenAddressOrSay(QUrl(ProgramWebAddress(support)));
}

void TMainForm::WurzelhainHomepageClick()
{
    OpenWebAddress(false);
}

void TMainForm::WurzelhainSupportHomepageClick()
{
    OpenWebAddress(true);
}

void TMainForm::OnlineManualsClick()
{
    const bool german = MakeDefaultLangId(CurrentLangId()) == 1031;
    OpenAddressOrSay(QUrl(german ? QStringLiteral("https://www.wurzelhain.de/handbuecher")
                                 : QStringLiteral("https://www.wurzelhain.com/manuals")));
}

// Qt sends LanguageChange when a translator is installed or removed. The caption and the status
// bar are put together in code, so they have to be rebuilt here.
void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        UpdateCaption();
        UpdateStatusBar();
    }
}

// Connects the actions by object name and marks them as built. The last loop disables what has no
// mark, so a new command must be connected before it and marked, or it stays grey.
void TMainForm::ConnectCommands()
{
    // Item() returns null for an unknown name, and the next line uses it at once, so every name
    // passed here must exist in the menus or the toolbar.
    auto on = [this](const char *name, auto slot) {
        connect(Item(name), &QAction::triggered, this, slot);
        Item(name)->setProperty("wzhBuilt", true);
    };
    // The printer set-up shows whether there is a printer now, each time its menu opens.
    if (QAction *printer = Item("Druckereinrichten1"))
        for (QObject *holder : printer->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(holder))
                connect(menu, &QMenu::aboutToShow, this, &TMainForm::refreshPrinterItem);
    for (const char *name : {"Wurzelbuch1", "GEDCOMDatei1", "XML2", "CSVDatei2", "Backupdatei1"}) {
        QAction *action = Item(name);
        // One handler serves all five open commands and gets the chosen action to tell them apart.
        // The action is captured by value; a reference to the loop variable would be dead by the
        // time of the click.
        connect(action, &QAction::triggered, this, [this, action] { DateiffnenClick(action); });
        action->setProperty("wzhBuilt", true);
    }
    for (const char *name : {"Wurzelbuch2", "GEDCOMDatei2", "HTMLSeite1", "HTMLWebsite1", "TinyTafel1",
                             "Gedcom601", "GedMLDatei1", "CSVDatei1"}) {
        QAction *action = Item(name);
        connect(action, &QAction::triggered, this, [this, action] { DateiSpeichernunterClick(action); });
        action->setProperty("wzhBuilt", true);
    }
    on("DateiNeu", &TMainForm::DateiNeuClick);
    on("DateiHinzufgen", &TMainForm::DateiHinzufgenClick);
    on("DateiSpeichern", &TMainForm::DateiSpeichernClick);
    on("SendenperMail", &TMainForm::SendenperMailClick);
    on("DateiBeenden", &TMainForm::DateiBeendenClick);
    on("Kalender1", &TMainForm::Kalender1Click);
    on("Eigenschaften", &TMainForm::EigenschaftenClick);
    on("GedcomImportReport", &TMainForm::GedcomImportReportClick);
    on("MenuItem1berWurzelhain", &TMainForm::MenuItem1berWurzelhainClick);
    on("Willkommen1", &TMainForm::Willkommen1Click);
    on("inputmode", &TMainForm::InputmodeClick);
    on("Optionen1", &TMainForm::Optionen1Click);
    on("SearchUpdate", &TMainForm::SearchUpdateClick);
    on("MenuItemInhalt", &TMainForm::MenuItemInhaltClick);
    on("TippszurEingabe", &TMainForm::TippszurEingabeClick);
    on("WurzelhainHomepage", &TMainForm::WurzelhainHomepageClick);
    on("WurzelhainSupportHomepage", &TMainForm::WurzelhainSupportHomepageClick);
    on("OnlineManuals", &TMainForm::OnlineManualsClick);
    on("BigIconsItem2", &TMainForm::BigIconsItemClick);
    on("IconTextItem2", &TMainForm::IconTextItemClick);
    on("AnpassenItem2", &TMainForm::AnpassenItemClick);
    on("AnpassenItem", &TMainForm::AnpassenItemClick);
    on("BigIconsItem", &TMainForm::BigIconsItemClick);
    on("IconTextItem", &TMainForm::IconTextItemClick);
    on("ShowInternetSymbol", &TMainForm::ShowInternetSymbolClick);
    on("NewVersionButton", &TMainForm::NewVersionButtonClick);
    on("Navigatordrucken1", &TMainForm::NavigatordruckenClick);

    QAction *open = Item("TBDateiOeffnen");
    connect(open, &QAction::triggered, this, [this, open] { DateiffnenClick(open); });
    open->setProperty("wzhBuilt", true);
    connect(Item("TBDateiSpeichern"), &QAction::triggered, this, &TMainForm::DateiSpeichernClick);
    Item("TBDateiSpeichern")->setProperty("wzhBuilt", true);
    connect(Item("TBHilfe"), &QAction::triggered, this, &TMainForm::MenuItemInhaltClick);
    Item("TBHilfe")->setProperty("wzhBuilt", true);
    connect(Item("ToolButton2"), &QAction::triggered, this, &TMainForm::close);
    Item("ToolButton2")->setProperty("wzhBuilt", true);

    // Commands of the windows above the main window, registered from the program's entry.
    for (QAction *action : findChildren<QAction *>()) {
        // Unnamed actions, such as separators, and names without a registered command are passed
        // over.
        if (action->objectName().isEmpty() || !FindWindowCommand(action->objectName()))
            continue;
        // Looks the command up again at the click, so a registration that was replaced is used in
        // its new form and one that was removed does nothing.
        connect(action, &QAction::triggered, this, [this, action] {
            if (const TWindowCommand *command = FindWindowCommand(action->objectName());
                command && command->run)
                command->run(*this, action);
        });
        action->setProperty("wzhBuilt", true);
        // The name was found at the top of the loop, so the pointer needs no test here; the
        // callback itself is optional.
        if (const TWindowCommand *command = FindWindowCommand(action->objectName()); command->connected)
            command->connected(action);
    }

    // Commands whose work is not built yet stay in the menus, disabled.
    for (QAction *action : findChildren<QAction *>()) {
        // Separators, submenu titles and names that begin with an underscore are left enabled,
        // since they carry no command of their own to connect.
        if (!action->isSeparator() && !action->menu() && !action->objectName().startsWith(u'_') &&
            !action->property("wzhBuilt").toBool())
            action->setEnabled(false);
    }

    // Sent when the desktop session ends, for example at log-off. The cast gives null for an
    // application without a user interface, and the connection is then skipped.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &TMainForm::CommitData);
}
