// Starting and stopping the match search, its marks in the main window (the internet tool
// button's picture and the status bar's search animation), and the hooks through which the
// main window, the editor and the open dispatcher reach it.
#include "online/InternetSearchCommands.h"

#include "editor/OnlineMatchHook.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/GedcomExport.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/InternetSearchConsent.h"
#include "mainwindow/InternetSearchLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "online/InternetSearch.h"
#include "online/InternetSearchForm.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

namespace
{

struct TSearchState {
    QPointer<TInternetSearchThread> thread;
    QPointer<QObject> noticeContext;
    std::function<void()> endListener;
    QString openedDate;
    QPointer<QAction> toolButton;     ///< the main window's internet button, handed over when connected
    QPointer<QProgressBar> animation; ///< made on the first search, in the main window's status bar
};

TSearchState &state()
{
    static TSearchState s;
    return s;
}

/// The internet tool button's picture: searching (true), or at rest: after the walk and as
/// soon as a match was stored.
void markToolButton(bool searching)
{
    if (QAction *button = state().toolButton)
        button->setIcon(QApplication::style()->standardIcon(searching ? QStyle::SP_BrowserReload
                                                                      : QStyle::SP_DriveNetIcon));
}

/// The status bar's search animation: a busy bar at its right end while the search runs.
void showAnimation(bool show)
{
    TMainForm *form = MainWindow();
    if (!form)
        return;
    QProgressBar *bar = state().animation;
    if (bar && bar->window() != form)
        bar = nullptr; // made for a main window that was replaced
    if (!bar && !show)
        return;
    if (!bar) {
        bar = new QProgressBar(form->statusBar());
        bar->setObjectName(QStringLiteral("_InternetSearchAnimation"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumWidth(80);
        bar->setMaximumHeight(14);
        form->statusBar()->addPermanentWidget(bar);
        state().animation = bar;
    }
    bar->setToolTip(GetLangText("InternetSearch"));
    bar->setVisible(show);
}

void connectNotices()
{
    if (state().noticeContext)
        return;
    auto *context = new QObject(qApp);
    state().noticeContext = context;
    state().openedDate = QString::fromLatin1(GetTodayGedcomDate());
    TFamilyNotices &notices = CurrentFamily().Notices();
    QObject::connect(&notices, &TFamilyNotices::FamilyClosing, context, [] {
        StopInternetSearch();
        if (TInternetSearchForm *form = InternetSearchFormIfMade())
            form->ClearHits();
        else
            InternetHitList().clear();
    });
    QObject::connect(&notices, &TFamilyNotices::FamilyReplaced, context,
                     [] { state().openedDate = QString::fromLatin1(GetTodayGedcomDate()); });
    QObject::connect(&notices, &TFamilyNotices::PersonRemoving, context, [](TPerson *person, TPerson *) {
        if (TInternetSearchForm *form = InternetSearchFormIfMade())
            form->RemovePerson(person);
        else if (const int index = FindInternetHit(person); index >= 0)
            InternetHitList().removeAt(index);
    });
}

/// The editor's online-match button: the person is asked for at once.
void lookUpFromEditor(TPerson *person)
{
    ShowOnlineMatches(person);
}

} // namespace

TInternetSearchThread *InternetSearchThread()
{
    return state().thread;
}

void SetInternetSearchEndListener(std::function<void()> listener)
{
    state().endListener = std::move(listener);
}

void StartInternetSearch()
{
    StopInternetSearch();
    markToolButton(true);
    delete state().thread.data();
    auto *thread = new TInternetSearchThread(qApp);
    state().thread = thread;
    QObject::connect(thread, &TInternetSearchThread::Finished, thread, &InternetSearchThreadTerminate);
    // A stored match shows on the tool button at once, while the walk goes on.
    QObject::connect(thread, &TInternetSearchThread::HitStored, thread, [] { markToolButton(false); });
    thread->Start();
    showAnimation(true);
}

void StopInternetSearch()
{
    showAnimation(false);
    if (TInternetSearchThread *thread = state().thread; thread && InternetSearchActive)
        thread->Terminate();
}

void InternetSearchThreadTerminate()
{
    markToolButton(false);
    showAnimation(false);
    if (state().endListener)
        state().endListener();
    InternetSearchActive = false;
}

QString DataOpenedDate()
{
    if (state().openedDate.isEmpty())
        state().openedDate = QString::fromLatin1(GetTodayGedcomDate());
    return state().openedDate;
}

void InternetClick(TMainForm *form)
{
    if (form)
        form->CloseStartupWindows();
    InternetSearchForm().exec();
    if (form)
        form->UpdateMenuStates();
}

void SearchAfterOpen()
{
    const TInternetSearchSettings &s = Settings().InternetSearch;
    if (!s.InternetSearchWhenOpen)
        return;
    InternetSearchActive = CountPersonsInChain(CurrentFamily()) >= s.InternetSearchPersons;
    if (!InternetSearchActive)
        return;
    const QString missing = MissingMatchServiceText(MatchServiceConfigFromSettings());
    if (!missing.isEmpty()) {
        InternetSearchActive = false;
        ShowAppMessageBox(missing, MB_ICONEXCLAMATION);
        return;
    }
    InternetSearchActive = AskInternetSearchQuickConsent();
    if (InternetSearchActive)
        StartInternetSearch();
}

void InternetSearchAfterOptions()
{
    TInternetSearchThread *thread = state().thread;
    if (!InternetSearchActive || !thread || !thread->Running ||
        Settings().InternetSearch.InternetSearchVariant != 0)
        return;
    // Consent withdrawn: no further request. A search the user allowed only for this start asks.
    if (thread->ConsentAtStart() == 0 &&
        ShowAppMessageBox(GetLangText("StopInternetSearchNow"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    StopInternetSearch();
    InternetSearchActive = false;
}

void InstallInternetSearch()
{
    const TWindowCommand command{[](TMainForm &form, QAction *) { InternetClick(&form); }, {}};
    RegisterWindowCommand(QStringLiteral("Internetsuche"), command);
    TWindowCommand toolButton = command;
    toolButton.connected = [](QAction *action) { state().toolButton = action; };
    RegisterWindowCommand(QStringLiteral("TBInternet"), toolButton);
    connectNotices();
    // After the open the navigator shows the family first; the question and the search follow.
    FileDispatchHooks().FamilyOpened = [] { QTimer::singleShot(0, qApp, &SearchAfterOpen); };
    InternetSearchLink().AfterOptions = &InternetSearchAfterOptions;
    SetOnlineMatchHook(&lookUpFromEditor);
}

void ReleaseInternetSearch()
{
    StopInternetSearch();
    InternetSearchActive = false;
    FileDispatchHooks().FamilyOpened = {};
    InternetSearchLink().AfterOptions = {};
    SetOnlineMatchHook({});
    ReleaseInternetSearchForm();
    delete state().thread.data();
    delete state().noticeContext.data();
    state().endListener = {};
    InternetHitList().clear();
}
