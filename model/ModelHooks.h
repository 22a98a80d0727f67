// Calls from the data core up to the windows: caption, navigator cache, person
// pickers, online search, free disk space and the clock. The main window installs handlers.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TPerson;

// Every handler may stay empty; the core then carries on as if the window did not
// exist. Tests install their own handlers to see what the core asked for.
struct TModelHooks {
    // Main window
    std::function<void()> UpdateCaption;                    // caption with "*" while changed
    std::function<void(const QByteArray &)> SetMainCaption; // caption text set by the core itself
    std::function<void()> ClearNaviCache;                   // navigator render cache
    std::function<void(TPerson *)> RemoveNaviCacheEntries;  // cache entries of one person
    std::function<void(TPerson *)> PersonChanged;           // a person was marked changed

    // Person pickers, search dialogs and history
    std::function<void()> ClearPersonChoiceList;    // all-persons list of the person choice
    std::function<void()> ClearPersonSearchLists;   // the two person-search dialogs
    std::function<void()> ClearPersonSelection2;    // person choice of the personal sheet
    std::function<void()> ClearHistoryList;         // change-history window
    std::function<void()> RequestPersonListsRefill; // the dialogs refill their lists when shown

    // Online match search
    std::function<void()> StopInternetSearch; // stops the thread and waits for it
    std::function<void()> ClearInternetSearchHits;
    std::function<void(TPerson *)> RemovePersonFromInternetSearch;

    // An information message with a "show always" box preset to the flag; returns the
    // box's state when closed. Without handler the core shows a plain message and keeps the flag.
    std::function<bool(const QString &text, bool showAlways)> ShowInfoWithShowAgain;

    // Free space of the drive a path lies on, in bytes; -1 when unknown.
    std::function<qint64(const QString &path)> FreeDiskSpace;

    // Date and time texts of the change record (the system short date, "hh:mm:ss"); tests fix them.
    std::function<QString()> TodayText;
    std::function<QString()> NowTimeText;

    void updateCaption() const { call(UpdateCaption); }
    void setMainCaption(const QByteArray &caption) const
    {
        if (SetMainCaption)
            SetMainCaption(caption);
    }
    void clearNaviCache() const { call(ClearNaviCache); }
    void removeNaviCacheEntries(TPerson *person) const
    {
        if (RemoveNaviCacheEntries)
            RemoveNaviCacheEntries(person);
    }
    void personChanged(TPerson *person) const
    {
        if (PersonChanged)
            PersonChanged(person);
    }
    void clearPersonChoiceList() const { call(ClearPersonChoiceList); }
    void clearPersonSearchLists() const { call(ClearPersonSearchLists); }
    void clearPersonSelection2() const { call(ClearPersonSelection2); }
    void clearHistoryList() const { call(ClearHistoryList); }
    void requestPersonListsRefill() const { call(RequestPersonListsRefill); }
    void stopInternetSearch() const { call(StopInternetSearch); }
    void clearInternetSearchHits() const { call(ClearInternetSearchHits); }
    void removePersonFromInternetSearch(TPerson *person) const
    {
        if (RemovePersonFromInternetSearch)
            RemovePersonFromInternetSearch(person);
    }
    qint64 freeDiskSpace(const QString &path) const;
    QString todayText() const;
    QString nowTimeText() const;

private:
    static void call(const std::function<void()> &f)
    {
        if (f)
            f();
    }
};

/// The one set of hooks of the program.
TModelHooks &ModelHooks();
