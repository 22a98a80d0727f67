// The date context of the current language: its qualifier words, month names and LDS status
// texts, the conventions of its own locale, and the short-date format in force for the family.
#pragma once

#include "foundation/DateContext.h"

#include <QByteArray>
#include <QChar>
#include <QLocale>
#include <QString>

/// A context with the words of the current language and the given short-date format (made full).
/// Build one per task and hand it on; it is a plain value that any thread may read.
TDateContext MakeLangDateContext(const QString &shortDateFormat, QChar dateSeparator);

/// A context with the words of the current language and the family's short-date format
/// (FamilyDateFormat). Cached; rebuilt when the language texts or the family's format change.
/// Returns a copy, safe to use on any thread.
TDateContext CurrentDateContext();

/// The short-date format and separator the stored dates of the open family are written in.
struct TFamilyDateFormat {
    QChar separator;
    QByteArray shortDateFormat;
};
/// The format in force for the open family: the one its file brought or a GEDCOM import put in
/// force, else the system's. Process-wide; any thread may read it.
TFamilyDateFormat FamilyDateFormat();
/// Puts a format in force for the open family (an empty format: the system's; a null separator:
/// the format's own).
void SetFamilyDateFormat(const TFamilyDateFormat &format);
/// Back to the system's format (a new family, an interactive open, after converting the dates).
void ResetFamilyDateFormat();

/// The system's short-date format made full ("dd.MM.yyyy") and its date separator.
QString SystemShortDateFormat();
QChar SystemDateSeparator();

/// How a locale writes dates: its short-date format made full, its separator and month names
/// (short names without a trailing period).
TLocaleDateConventions LocaleDateConventions(const QLocale &locale);

/// The separator of a short-date format: its first character that is no letter ("." in "dd.MM.yy").
QChar DateSeparatorOf(const QString &format);
