// The check for a newer program version: the version file on the update server, the list of
// changes since the running version, and the day and version remembered in the settings.
// Nothing downloaded is ever run: an accepted update opens the download page in the browser.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

/// What the last check found, for the update dialog.
struct TUpdateOffer {
    QString version; ///< "Version" of the version file
    /// Set when the version is newer or the check was asked for: the three fields below hold
    /// what the server offers. Otherwise they are left to what an earlier check found.
    bool detailsFilled = false;
    QString downloadUrl;  ///< "DownloadURL"
    QString downloadPage; ///< "DownloadPage"
    QStringList changes;  ///< the lines of the change list above the running version's line
};

/// Whole days since 30 December 1899 (the day number the settings store).
int DayNumber(const QDate &date);
int TodayDayNumber();

/// True when no check is stored (Allgemein/LastUpdateCheck below 1) or the last one lies more
/// than six days before `today`.
bool IsUpdateCheckDue(int today = TodayDayNumber());
/// True when no newest version is known (Allgemein/LastKnownVersion empty) or the known one is
/// newer than the program.
bool IsUpdatePending();
/// The start-up rule: Allgemein/AutoCheckUpdates and either of the two above.
bool ShouldCheckForUpdatesAtStart(int today = TodayDayNumber());

/// Base address of the update server for a language: Update/ServerGerman for German
/// (primary language 1031), Update/Server for every other language.
QString UpdateServerAddress(int langId);
/// The version file's address: the base address + "/version.ini", or "/version-beta.ini"
/// for a program whose version text contains "beta".
QUrl VersionFileUrl(int langId, const QString &programVersion);

/// Whether the server's version counts as newer than the program's: for a beta program when
/// it is greater as text (case ignored) or longer, otherwise as decimal numbers.
bool IsOfferedVersionNewer(const QString &found, const QString &programVersion);
/// The index of the first line that ends with the version (with case); -1 when none does.
int IndexOfVersionLine(const QStringList &lines, const QString &version);

/// How a check ended: the version file could not be fetched or read, or it names the
/// running version (or an older one), or a newer one.
enum class TUpdateCheckResult { Failed, UpToDate, Newer };

/// Runs the check: fetches the version file (https, or http to this computer), stores
/// Common/NV and Common/NL and refreshes the new-version notice, records the version found
/// (Allgemein/LastKnownVersion) and today (Allgemein/LastUpdateCheck), and keeps what it found
/// in LastUpdateOffer(). With `manual` the download details are filled even when the version
/// is not newer. Returns true when the server offers a newer version; false, with nothing
/// stored, when the file could not be fetched or holds no section "Wurzelhain".
bool CheckForUpdate(bool manual);
/// The same check, telling a check that could not be made from one that found nothing newer.
TUpdateCheckResult RunVersionCheck(bool manual);
/// The address of the version file the last check asked for (empty before the first).
QString LastVersionFileAddress();
/// CheckForUpdate(false).
bool CheckForUpdateQuietly();
/// What the last check found (details keep their values while a check does not fill them).
const TUpdateOffer &LastUpdateOffer();

/// Called after a check stored Common/NV, so the main window can show or hide its notice.
void SetNewVersionNoticeHook(std::function<void()> hook);

/// Opens an address in the browser; replaceable for tests (returns the one before).
using TUrlOpener = std::function<bool(const QUrl &)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);
/// Opens the offer's download page (else its download address) in the browser. Only http and
/// https addresses are opened. False when there is none or the browser could not be asked.
bool OpenDownloadPage(const TUpdateOffer &offer);
