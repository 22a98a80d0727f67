// The main window: menus, tool bar and status bar, the start of the program once
// the window is shown, the File menu's commands, the caption, status bar and menu
// states that follow the open data, and the close with its save question.
//
// Where the members of TMainForm are defined:
//   MainForm.cpp       building the window, the start of the program, commands of its own menus
//   MainFormMenus.cpp  the menu tree, tool bar and status bar
//   MainFormState.cpp  caption, status bar and menu states
//   MainFormFiles.cpp  the File menu and the recent-files list
//   MainFormDrops.cpp  dropped files and the switch while a preview shows
//   MainFormClose.cpp  closing: the save question, settings, freeing the data
#pragma once
#include <QMainWindow>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "mainwindow/RecentFiles.h"

class QAction;
class QLabel;
class QLockFile;
class QMenu;
class QProgressBar;
class QSessionManager;
class QTimer;
class QToolBar;
class TAllData;
class TBackgroundSaveThread;
class TNavigatorView;
class TPerson;
class TWillkommenForm;

class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // ---- controls, found by their object names
    QAction *Item(const char *name) const;
    QMenu *Menu(const char *name) const;
    QToolBar *MainToolBar = nullptr;
    QLabel *StatusPanel(int index) const;
    QTimer *TippTimer = nullptr;
    QTimer *SplashTimer = nullptr;
    QTimer *AutoSaveTimer = nullptr;
    QProgressBar *ProgressBar = nullptr;
    /// The navigator view in the central area.
    TNavigatorView *NavigatorPanel = nullptr;

    // ---- navigator
    /// Centres the navigator on the person (null hides it) and makes it CurrentPerson.
    void ShowPerson(TPerson *person);
    void ShowPersonWithPartner(TPerson *person, TPerson *partner);
    /// Prints a picture of the navigator on one page of the default printer.
    void NavigatordruckenClick();

    // ---- start-up
    /// The arguments the start looks at (the program's own by default).
    void SetStartArguments(const QStringList &arguments) { m_arguments = arguments; }
    /// The start screen the start closes once it is done with it.
    void SetSplashForm(QWidget *splash) { m_splash = splash; }
    /// Runs once, when the window is shown for the first time: language, recovery
    /// file, the first family file, this run's recovery name, the timers.
    void FormShow();
    void TippTimerTimer();
    void SplashTimerTimer();
    bool IsFirstInstance() const { return m_firstInstance; }
    const QString &RecoveryFileName() const { return m_recoveryFileName; }
    /// The visibility characters of the main tool bar's buttons.
    const QByteArray &ToolbarButtonVisibility() const { return m_toolbarVisibility; }
    /// Shows button k of the customisable buttons exactly when character k is
    /// "1"; separators stay only between shown buttons; the notice is hidden.
    void ApplyToolbarButtonVisibility(const QByteArray &visibility);
    /// The main tool bar's buttons the user chooses from (all but the notice).
    QList<QAction *> CustomisableToolButtons() const;
    /// Shows the new-version notice when a check announced one (Common/NV), hides it otherwise.
    void ShowNewVersionButton();
    void NewVersionButtonClick();
    void AnpassenItemClick();
    /// Toggles the Internet button and stores the tool bar's choice.
    void ShowInternetSymbolClick();
    void ApplyToolbarLook();
    /// Closes the welcome dialog and the start screen when they are visible.
    void CloseStartupWindows();

    // ---- caption, status bar, menu states
    void UpdateCaption();
    void UpdateStatusBar();
    void UpdateCaptionAndStatusBar();
    void UpdateMenuStates();
    /// The caption for the data state: title, " - [file*]" or " - [NewFamily]"; a family without
    /// file name that was recovered after a run that ended unexpectedly shows `recovered` (what it
    /// was recovered from) and the changed mark instead.
    static QString BuildCaption(const QString &title, int personCount, const QString &fileName, bool changed,
                                const QString &recovered = QString());

    // ---- file commands
    void DateiffnenClick(QAction *sender);
    bool OpenFileOfKind(int kind, const QString &initialFolder = QString());
    bool OpenFileByName(const QString &path);
    bool OpenFamily(const QString &path, const QString &initialFolder);
    void DateiHinzufgenClick();
    void DateiSpeichernClick();
    void DateiSpeichernunterClick(QAction *sender);
    bool SaveAs(int kind);
    void DateiNeuClick();
    void ResetToNewFamily();
    void SendenperMailClick();
    void DateiBeendenClick();
    void AddToRecentFiles(const QString &path);
    TRecentFiles &RecentFiles() { return m_recentFiles; }
    void RebuildRecentFilesMenu();
    /// Saves the open data under its own name (the plain save); false when it failed.
    bool SaveFamilyInPlace();
    /// Refuses ("StillSavingTryAgainLater") while the background recovery save runs.
    bool CheckBackgroundSaveIdle();
    /// The autosave timer's tick, also called on demand: starts a recovery save
    /// when the data has persons, changed since the last copy, and none runs.
    void AutoSaveTimerTimer();
    /// True while the recovery save (or another background save) writes.
    bool BackgroundSaveRunning() const;
    /// Waits until a running recovery save has ended (shut-down, tests).
    void WaitForBackgroundSave();
    /// Fires after every open that the caller should follow (person shown etc.).
    void ShowFamilyAfterLoad();

    // ---- other commands of the main window
    /// A language of the language menu: switches to it and resets the event symbols.
    void LanguageItemClick(int index);
    void Willkommen1Click();
    void Kalender1Click();
    void EigenschaftenClick();
    /// The import report of the last import again: the short form for a CSV file, else the full window.
    void GedcomImportReportClick();
    void MenuItem1berWurzelhainClick();
    void InputmodeClick();
    void Optionen1Click();
    void SearchUpdateClick();
    void BigIconsItemClick(bool checked);
    void IconTextItemClick(bool checked);
    void MenuItemInhaltClick();
    void TippszurEingabeClick();
    void WurzelhainHomepageClick();
    void WurzelhainSupportHomepageClick();
    void OnlineManualsClick();
    TWillkommenForm *WelcomeForm();

    // ---- dropped files and previews
    /// Enables or disables the nine top-level menus and the acceptance of
    /// dropped files (a preview shows while they are off).
    void SetMainMenusEnabled(bool enabled);
    /// A drop of files from the desktop: the first local file opens.
    void HandleDroppedFiles(const QList<QUrl> &urls);

    // ---- closing
    /// Decides whether the window may close (asks about unsaved changes).
    bool FormCloseQuery();
    /// Saves the settings, frees the data, removes this run's recovery file.
    void ShutDown();
    /// Writes every setting and the recent files as they stand now, so that a run that is
    /// killed loses none of them; quiet when the settings file is read-only (the shut-down
    /// says so).
    void StoreSettings();
    /// Stores the settings once the current event is done (many changes, one write).
    void StoreSettingsSoon();
    /// Every setting and the recent files (unless their writing is off) in one write of the
    /// settings file.
    void SaveSettingsAndRecentFiles();
    bool IsShutDown() const { return m_shutDown; }
    /// The session manager asks before a log-off: unsaved changes are asked about.
    void CommitData(QSessionManager &manager);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// A modal dialog that closes may have changed settings: they are stored.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void ConnectCommands();
    void FormCreate();
    /// Asks the save question of a changed family; true when the command may go
    /// on (No, or Yes and the save succeeded), false on Cancel or a failed save.
    bool AskToSaveChanges();
    /// After an open: the family's date format differs from the system's ("DateFormatDiffersFromOS").
    void AskToConvertDateFormat();
    void ApplyWindowPlacement();
    void OpenWebAddress(bool support);
    /// Whether the system has a printer; asked once and again each time a menu holding the
    /// printer set-up opens, not on every menu-state update (asking the print system is slow).
    bool printersAvailable();
    void refreshPrinterItem();

    QStringList m_arguments;
    QPointer<QWidget> m_splash;
    QPointer<TWillkommenForm> m_welcome;
    std::unique_ptr<QLockFile> m_instanceLock;
    void BackgroundSaveFinished();

    std::unique_ptr<TAllData> m_database;
    std::unique_ptr<TBackgroundSaveThread> m_backgroundSave;
    TRecentFiles m_recentFiles;
    QList<QAction *> m_recentActions;
    QByteArray m_toolbarVisibility;
    QString m_recoveryFileName;
    /// When the recovery copy the open family was read from was written; empty once the family
    /// has a file name or is closed.
    QString m_recoveredFrom;
    bool m_firstInstance = true;
    bool m_shown = false;
    bool m_shutDown = false;
    bool m_settingsStorePending = false;
    int m_storedDatesStep = 0;
    int m_saveGeneration = 0;
    /// -1 not asked yet, else whether a printer was found.
    int m_printersAvailable = -1;
    /// The actions already looked up by name (the menu states look up dozens on every move).
    mutable QHash<QByteArray, QPointer<QAction>> m_itemCache;
};

/// The main window of the program (null before it is built).
TMainForm *MainWindow();
