// The date context of the current language: its qualifier words, month names and LDS status
// texts, the conventions of its own locale, and the system's short-date format.
#pragma once

#include "foundation/DateContext.h"

#include <QLocale>
#include <QString>

/// A context with the words of the current language and the given short-date format (made full).
/// Build one per task and hand it on; it is a plain value that any thread may read.
TDateContext MakeLangDateContext(const QString &shortDateFormat, QChar dateSeparator);

/// A context with the words of the current language and the system's short-date format. Cached;
/// rebuilt when the language texts change. Returns a copy, safe to use on any thread.
TDateContext CurrentDateContext();

/// The system's short-date format made full ("dd.MM.yyyy") and its date separator.
QString SystemShortDateFormat();
QChar SystemDateSeparator();

/// How a locale writes dates: its short-date format made full, its separator and month names
/// (short names without a trailing period).
TLocaleDateConventions LocaleDateConventions(const QLocale &locale);

/// The separator of a short-date format: its first character that is no letter ("." in "dd.MM.yy").
QChar DateSeparatorOf(const QString &format);
