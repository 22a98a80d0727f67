// Services the data core asks of the program around it: the information box with a
// "show always" choice, free disk space and the clock. The main window installs handlers.
#pragma once

#include <QString>

#include <functional>

class TFamilyDates;

// Every handler may stay empty; the core then carries on as if the window did not
// exist. Tests install their own handlers to see what the core asked for.
struct TModelHooks {
    // Notices of changes to the family go through its channel (TFamilyNotices in
    // model/OpenFamily.h), not through these hooks.

    // An information message with a "show always" box preset to the flag; returns the
    // box's state when closed. Without handler the core shows a plain message and keeps the flag.
    std::function<bool(const QString &text, bool showAlways)> ShowInfoWithShowAgain;

    // Free space of the drive a path lies on, in bytes; -1 when unknown.
    std::function<qint64(const QString &path)> FreeDiskSpace;

    // Date and time texts of the change record (the system short date, "hh:mm:ss"); tests fix them.
    std::function<QString()> TodayText;
    std::function<QString()> NowTimeText;

    qint64 freeDiskSpace(const QString &path) const;
    /// Today in the short-date format of the family's dates.
    QString todayText(const TFamilyDates &dates) const;
    QString nowTimeText() const;
};

/// The one set of hooks of the program.
TModelHooks &ModelHooks();

/// While it lives, the change stamps made on the thread that made it read the date and time of
/// its start: a reader stamps every person it makes alike without asking the clock each time.
/// The program's hooks stay as they are for the other threads, which may read files of their own.
class TChangeStampFreeze
{
public:
    explicit TChangeStampFreeze(const TFamilyDates &dates);
    ~TChangeStampFreeze();
    TChangeStampFreeze(const TChangeStampFreeze &) = delete;
    TChangeStampFreeze &operator=(const TChangeStampFreeze &) = delete;

private:
    friend struct TModelHooks;
    QString m_today;
    QString m_now;
    const TChangeStampFreeze *m_outer;
};
