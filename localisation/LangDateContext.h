// The date context of the current language: its qualifier words, month names and LDS status
// texts, the conventions of its own locale, and the short-date format in force for a family.
#pragma once

#include "foundation/DateContext.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>

/// A context with the words of the current language and the given short-date format (made full).
/// Build one per task and hand it on; it is a plain value that any thread may read.
TDateContext MakeLangDateContext(const QString &shortDateFormat, QChar dateSeparator);

/// The short-date format and separator the stored dates of a family are written in.
struct TFamilyDateFormat {
    QChar separator;
    QByteArray shortDateFormat;
};

/// The date format of one family and the date context built from it, cached per language and
/// format. A family object holds one. Any thread may read it; its format is changed by the thread
/// working on the family.
class TFamilyDates
{
public:
    TFamilyDates();
    ~TFamilyDates();
    TFamilyDates(const TFamilyDates &) = delete;
    TFamilyDates &operator=(const TFamilyDates &) = delete;

    /// The format in force: the one its file brought or a GEDCOM import put in force, else the
    /// system's.
    TFamilyDateFormat Format() const;
    /// Puts a format in force (an empty format: the system's; a null separator: the format's own).
    void SetFormat(const TFamilyDateFormat &format);
    /// Back to the system's format.
    void ResetFormat();
    /// Exchanges the formats of the two families (a family swapped in brings its own).
    void SwapFormat(TFamilyDates &other);
    /// The context with the words of the current language and this format. Rebuilt when the
    /// language or the format changed; otherwise a copy of the calling thread's cached one,
    /// taken without a lock.
    TDateContext Context() const;

private:
    struct TState;
    std::unique_ptr<TState> m_state;
};

/// How the functions below reach the dates of the program's open family, for the windows: the
/// main window's folder installs them (they belong to the window thread). Code below the windows
/// reads the dates of the family it is handed (TOpenFamily::Dates) instead. Without a provider
/// the functions use one set of dates for the whole process.
struct TFamilyDatesProvider {
    const TFamilyDates &(*reading)() = nullptr;
    TFamilyDates &(*changing)() = nullptr;
};
void InstallFamilyDatesProvider(const TFamilyDatesProvider &provider);

/// The context of the program's family (its TFamilyDates::Context), as a copy.
TDateContext CurrentDateContext();
/// The format in force for the program's family.
TFamilyDateFormat FamilyDateFormat();

/// A day as the windows show dates: in the short-date format in force for the program's family
/// ("27.12.2026"), never in the system's words.
QString ShownDayText(const QDate &day);
/// The day and, after a blank, the time of day as the language shown writes it (hours and
/// minutes; with seconds when asked).
QString ShownMomentText(const QDateTime &moment, bool withSeconds = false);
/// The time of day as the language shown writes it.
QString ShownTimeText(const QTime &time, bool withSeconds = false);
/// A day written out in the words of the language shown ("Sonntag, 27. Dezember 2026").
QString ShownLongDayText(const QDate &day);
/// Puts a format in force for the program's family (see TFamilyDates::SetFormat).
void SetFamilyDateFormat(const TFamilyDateFormat &format);
/// Back to the system's format (a new family, after converting the dates).
void ResetFamilyDateFormat();

/// The system's short-date format made full ("dd.MM.yyyy") and its date separator.
QString SystemShortDateFormat();
QChar SystemDateSeparator();

/// How a locale writes dates: its short-date format made full, its separator and month names
/// (short names without a trailing period).
TLocaleDateConventions LocaleDateConventions(const QLocale &locale);

/// The separator of a short-date format: its first character that is no letter ("." in "dd.MM.yy").
QChar DateSeparatorOf(const QString &format);
