// Version texts compared as decimal numbers, the file listing by mask, file sizes and a few
// text helpers for dialogs, lists and statistics.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "WzhVersion.h"

/// The program's own version text (set once in the build), compared with versions found by
/// the update check.
constexpr const char *kProgramVersionText = WZH_VERSION_STRING;

// --- Version texts -----------------------------------------------------------------------------

/// The leading part of the text made of digits and "."; everything from the first other
/// character on is dropped.
QByteArray ExtractVersionDigits(const QByteArray &text);
/// From the trimmed text, the leading digits with at most one decimal separator among them;
/// reading stops at any other character and at a second separator. The separator is that of
/// QLocale::system(); the second form takes it explicitly.
QByteArray ExtractVersionNumber(const QByteArray &text);
QByteArray ExtractVersionNumber(const QByteArray &text, char decimalSeparator);
/// A version text as a number: only the first two parts count and the second is a decimal
/// fraction (3.6.1 is 3.6, 3.10 is 3.1). False when the text holds no number.
bool VersionToNumber(const QByteArray &version, double *number);
/// True when the minimum is empty; else version >= minimum as numbers; false when a text holds
/// no number.
bool IsVersionAtLeast(const QByteArray &version, const QByteArray &minimum);
/// True when the version is a number above the program's own version; false for an empty text
/// or one that holds no number.
bool IsNewerThanProgramVersion(const QByteArray &version);
/// The Windows version that callers compare against ("5.1", "6.2"): this platform offers
/// everything those switches ask for, so it answers like a current Windows, "10.0".
QByteArray GetWindowsVersionString();

// --- Files -------------------------------------------------------------------------------------

/// Clears the list and adds the names (without folder) of the entries of the mask's folder that
/// match its wildcard name (case ignored, hidden and system entries included, "." and ".." left
/// out), in the order the file system gives them; returns their number. Backslashes count as
/// folder separators.
int ListFilesByMask(QStringList &list, const QString &mask);
/// The size of the file in bytes; -1 when it does not exist or cannot be opened.
qint64 GetFileSizeByName(const QString &path);

// --- Text helpers ------------------------------------------------------------------------------

/// The text with its first character upper-cased.
QString UpperFirstChar(const QString &text);
/// "..." when the text is empty after full trimming, otherwise the text unchanged.
QString TextOrEllipsis(const QString &text);
/// Returns the text (a copy of a QString costs nothing here, so no wait cursor is needed).
QString CopyTextWithWaitCursor(const QString &text);
/// The decimal text of the number; from 10000 on with the separator between groups of three
/// digits. 0 to 9999 and negative numbers stay ungrouped.
QString FormatNumberGrouped(qint64 number, QChar separator);
/// FormatNumberGrouped with a blank.
QString FormatNumberGroupedBlank(qint64 number);
