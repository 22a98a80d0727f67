/*
 * Asks the update server for its version file, compares the version found with the running one and
 * keeps the result for the dialog and for the next start. RunVersionCheck does the whole pass; the
 * other check functions wrap it or decide whether it is due. The last offer, the last address, the
 * notice hook and the URL opener live in function-local statics, while the day and the known
 * version go into Settings(). A failed check leaves the offer and the settings untouched, and only
 * the remembered address changes.
 */
#include "localisation/UpdateCheck.h"

#include "foundation/WaitCursor.h"

#include "foundation/CommonHelpers.h"
#include "foundation/HttpDownload.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "platform/IniFile.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>

namespace
{

constexpr const char *kUpdateSection = "Update";
constexpr const char *kDefaultServerGerman = "https://www.wurzelhain.de/update";
constexpr const char *kDefaultServer = "https://www.wurzelhain.de/update/en";
constexpr int kGermanLangId = 1031;

TUpdateOffer &lastOffer()
{
    static TUpdateOffer offer;
    return offer;
}

std::function<void()> &noticeHook()
{
    static std::function<void()> hook;
    return hook;
}

TUrlOpener &urlOpener()
{
    static TUrlOpener opener;
    return opener;
}

// The address test comes first, so a refused address causes no download. The change list goes
// through here too, although its address comes from the server's own file.
bool fetch(const QUrl &url, QByteArray &bytes)
{
    return IsSecureOrLocalUrl(url) && DownloadToBytes(url, bytes, kDownloadTimeoutMs);
}

QStringList textLines(const QByteArray &bytes)
{
    QStringList lines = AnsiOrUtf8ToWide(bytes).split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // A final line break leaves one empty entry after the split; only that one is dropped, and
    // empty lines inside the text stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

} // namespace

// 30 December 1899 itself is day 0, so 1 January 1900 gives 2.
int DayNumber(const QDate &date)
{
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

int TodayDayNumber()
{
    return DayNumber(QDate::currentDate());
}

bool IsUpdateCheckDue(int today)
{
    // With a last check on day 100, day 106 is not yet due (difference 6) and day 107 is.
    const int last = Settings().Allgemein.LastUpdateCheck;
    return last < 1 || today - last > 6;
}

bool IsUpdatePending()
{
    const QString &known = Settings().Allgemein.LastKnownVersion;
    return known.isEmpty() || IsNewerThanProgramVersion(known.toUtf8());
}

bool ShouldCheckForUpdatesAtStart(int today)
{
    return Settings().Allgemein.AutoCheckUpdates && (IsUpdateCheckDue(today) || IsUpdatePending());
}

QString UpdateServerAddress(int langId)
{
    // The low ten bits hold the primary language; adding 0x400 puts every regional variant on the
    // default one. Austrian German, 3079 (0xC07), becomes 7 and then 0x407, which is 1031.
    const bool german = ((langId & 0x3FF) | 0x400) == kGermanLangId;
    const QByteArray key = german ? QByteArrayLiteral("ServerGerman") : QByteArrayLiteral("Server");
    const QByteArray def = german ? QByteArray(kDefaultServerGerman) : QByteArray(kDefaultServer);
    return QString::fromUtf8(ReadIniString(kUpdateSection, key, def)).trimmed();
}

QUrl VersionFileUrl(int langId, const QString &programVersion)
{
    QString base = UpdateServerAddress(langId);
    // An address from the settings may end in slashes; without this the file name would follow a
    // double slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    const bool beta = programVersion.contains(QLatin1String("beta"), Qt::CaseInsensitive);
    return QUrl(base + (beta ? QStringLiteral("/version-beta.ini") : QStringLiteral("/version.ini")));
}

bool IsOfferedVersionNewer(const QString &found, const QString &programVersion)
{
    if (programVersion.contains(QLatin1String("beta"), Qt::CaseInsensitive))
        return found.compare(programVersion, Qt::CaseInsensitive) > 0 || found.size() > programVersion.size();
    // Both texts must parse as numbers; if either does not, the offer counts as not newer.
    double offered = 0, own = 0;
    return VersionToNumber(found.toUtf8(), &offered) && VersionToNumber(programVersion.toUtf8(), &own) &&
           offered > own;
}

int IndexOfVersionLine(const QStringList &lines, const QString &version)
{
    if (version.isEmpty())
        return -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].endsWith(version))
            return i;
    return -1;
}

static QString &lastAddress()
{
    static QString address;
    return address;
}

bool CheckForUpdate(bool manual)
{
    return RunVersionCheck(manual) == TUpdateCheckResult::Newer;
}

QString LastVersionFileAddress()
{
    return lastAddress();
}

TUpdateCheckResult RunVersionCheck(bool manual)
{
    TWaitCursor cursor;
    const QString programVersion = QString::fromLatin1(kProgramVersionText);
    const QUrl address = VersionFileUrl(CurrentLangId(), programVersion);
    // Set before the download, so the address can be shown for a failed check as well.
    lastAddress() = address.toDisplayString();
    QByteArray bytes;
    if (!fetch(address, bytes))
        return TUpdateCheckResult::Failed;
    TIniFile ini;
    ini.LoadFromBytes(bytes);
    const QByteArray section("Wurzelhain");
    // A download can succeed and still bring something else, such as an error page. Nothing is
    // stored before this test.
    if (!ini.SectionExists(section))
        return TUpdateCheckResult::Failed;
    auto value = [&](const char *key) { return AnsiOrUtf8ToWide(ini.ReadString(section, key)).trimmed(); };

    TSettings &settings = Settings();
    settings.Common.NV = value("NextVersion");
    settings.Common.NL = value("NextLink");
    // Runs once NV and NL are set but before the offer is updated, so a hook that reads
    // LastUpdateOffer() still sees the previous check's result.
    if (noticeHook())
        noticeHook()();

    TUpdateOffer &offer = lastOffer();
    offer.version = value("Version");
    const bool newer = IsOfferedVersionNewer(offer.version, programVersion);
    // A beta program reads the beta version file, and its version is not recorded as the last
    // known one.
    if (!programVersion.contains(QLatin1String("beta"), Qt::CaseInsensitive))
        settings.Allgemein.LastKnownVersion = offer.version;

    offer.detailsFilled = newer || manual;
    if (offer.detailsFilled) {
        offer.downloadUrl = value("DownloadURL");
        offer.downloadPage = value("DownloadPage");
        // Cleared first, so a change list that cannot be fetched leaves no lines from an earlier
        // check.
        offer.changes.clear();
        const QString info = value("InfoURL");
        QByteArray changeList;
        if (!info.isEmpty() && fetch(QUrl(info), changeList)) {
            const QStringList lines = textLines(changeList);
            const int index = IndexOfVersionLine(lines, programVersion);
            if (index > 0)
                offer.changes = lines.mid(0, index);
        }
    }
    // Reached only after a readable version file, so a failed check stays due. A missing change
    // list does not prevent the date from being stored.
    settings.Allgemein.LastUpdateCheck = TodayDayNumber();
    return newer ? TUpdateCheckResult::Newer : TUpdateCheckResult::UpToDate;
}

bool CheckForUpdateQuietly()
{
    return CheckForUpdate(false);
}

// The reference is to the shared offer, which the next successful check overwrites in place; copy
// it to keep a result.
const TUpdateOffer &LastUpdateOffer()
{
    return lastOffer();
}

void SetNewVersionNoticeHook(std::function<void()> hook)
{
    noticeHook() = std::move(hook);
}

TUrlOpener SetUrlOpener(TUrlOpener opener)
{
    TUrlOpener previous = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return previous;
}

bool OpenDownloadPage(const TUpdateOffer &offer)
{
    // The first usable web address decides: if opening it fails, that result is returned and the
    // second address is not tried.
    for (const QString &address : {offer.downloadPage, offer.downloadUrl}) {
        const QUrl url(address, QUrl::StrictMode);
        if (!isWebAddress(url))
            continue;
        if (urlOpener())
            return urlOpener()(url);
        return QDesktopServices::openUrl(url);
    }
    return false;
}
