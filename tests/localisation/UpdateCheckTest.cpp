// The update check against a server on this computer: the version file, the change list, what
// is remembered, and the addresses that are fetched or opened.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/CommonHelpers.h"
#include "foundation/HttpDownload.h"
#include "foundation/IniValues.h"
#include "localisation/LangTexts.h"
#include "localisation/UpdateCheck.h"

#include "SettingsTestFixture.h"
#include "common/LocalHttpServer.h"
#include "common/QtPrinters.h"

namespace
{

// Adds a local web server to the sandboxed settings and points both update addresses at it, so the
// checks stay on this computer.
class UpdateCheckTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        ASSERT_TRUE(m_server.isListening());
        // The versions in these tests are chosen around 3.60, such as 3.7 as newer and 3.10 as
        // older. With another program version they would lose their meaning, so the set-up stops
        // here first.
        ASSERT_EQ(QByteArray(kProgramVersionText), QByteArray("3.60"));
        // 1031 is German, which makes /de the address asked unless a test changes the language.
        SetCurrentLangId(1031);
        WriteIniString("Update", "ServerGerman", m_server.baseUrl() + "/de");
        WriteIniString("Update", "Server", m_server.baseUrl() + "/en");
        // The hook holds a pointer to this object, so TearDown must remove it before the object
        // goes away.
        SetNewVersionNoticeHook([this] { ++m_noticeRefreshes; });
    }
    void TearDown() override
    {
        SetNewVersionNoticeHook(nullptr);
        SettingsTest::TearDown();
    }

    // Version is what the check compares, while NextVersion and NextLink are separate values that
    // are only remembered. InfoURL points back to the same server, so fetching the change list
    // shows up in its requests.
    void serveVersionFile(const QByteArray &version, const QByteArray &path = "/de/version.ini")
    {
        m_server.serve(path, "[Wurzelhain]\r\nNextVersion=4.0\r\nNextLink=https://example.org/next\r\n"
                             "Version=" +
                                 version +
                                 "\r\nDownloadURL=https://example.org/setup.exe\r\n"
                                 "DownloadPage=https://example.org/download\r\n"
                                 "InfoURL=" +
                                 m_server.baseUrl() + "/changes.txt\r\n");
    }

    wzhtest::LocalHttpServer m_server;
    int m_noticeRefreshes = 0;
};

} // namespace

// Runs without the fixture and changes the global settings directly, which is why they are reset
// at the end.
TEST(UpdateRules, CheckIsDueFromTheSeventhDay)
{
    const int n = 45000;
    // Neither -1 nor 0 is a real day of a check, so both count as never checked.
    for (int last : {-1, 0})
        EXPECT_TRUE((Settings().Allgemein.LastUpdateCheck = last, IsUpdateCheckDue(n))) << last;
    Settings().Allgemein.LastUpdateCheck = n;
    // The first to the sixth day after the check are too early; day n + 7 is the first one due.
    for (int day = n + 1; day <= n + 6; ++day)
        EXPECT_FALSE(IsUpdateCheckDue(day)) << day - n;
    EXPECT_TRUE(IsUpdateCheckDue(n + 7));
    // Fixes the start of the count: 1 January 1900 is day 2, so day 0 is 30 December 1899.
    EXPECT_EQ(DayNumber(QDate(1900, 1, 1)), 2);

    // The remembered version is compared with the program's 3.60 as a decimal: 3.6 is the same
    // number and 3.10 is smaller. An empty text counts as pending.
    struct Case {
        const char *known;
        bool pending;
    } cases[] = {{"", true}, {"3.61", true}, {"3.6", false}, {"3.60", false}, {"3.10", false}};
    for (const Case &c : cases) {
        Settings().Allgemein.LastKnownVersion = QString::fromLatin1(c.known);
        EXPECT_EQ(IsUpdatePending(), c.pending) << c.known;
    }
    Settings() = TSettings();
}

// Versions are decimal numbers here, not dotted parts: 3.10 means 3.1 and is older than 3.60.
// Texts that are no decimal, such as 3.6.1 or neu, are not newer. For betas the number behind the
// word counts, so beta10 follows beta9, and capitals make no difference.
TEST(UpdateRules, VersionsCompareAsDecimalsOrAsBetaTexts)
{
    struct Case {
        const char *found;
        const char *program;
        bool newer;
    } cases[] = {
        {"3.7", "3.60", true},
        {"3.10", "3.60", false},
        {"3.60", "3.60", false},
        {"3.6.1", "3.60", false},
        {"", "3.60", false},
        {"neu", "3.60", false},
        {"3.61beta2", "3.61beta1", true},
        {"3.61BETA1", "3.61beta1", false},
        {"3.61beta10", "3.61beta9", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsOfferedVersionNewer(QLatin1String(c.found), QLatin1String(c.program)), c.newer)
            << c.found << " vs " << c.program;

    const QStringList lines{QStringLiteral("x 3.7"), QStringLiteral("y 3.60"), QStringLiteral("z 3.60")};
    // The first of two matching lines counts. The search is for the text and not the number: 3.6
    // is not found although 3.60 has the same value and begins with it.
    EXPECT_EQ(IndexOfVersionLine(lines, QStringLiteral("3.60")), 1);
    EXPECT_EQ(IndexOfVersionLine(lines, QStringLiteral("3.6")), -1);
}

// Plain http is accepted only for this computer, in its name, IPv4 and IPv6 forms; elsewhere it
// must be https with a host. The second half applies the same rule to the pages opened for the
// user.
TEST(UpdateRules, OnlySafeAddressesAreFetchedOrOpened)
{
    for (const char *ok :
         {"https://example.org/v.ini", "http://127.0.0.1:8080/v", "http://localhost/v", "http://[::1]/v"})
        EXPECT_TRUE(IsSecureOrLocalUrl(QUrl(QLatin1String(ok)))) << ok;
    for (const char *bad :
         {"http://example.org/v.ini", "ftp://example.org/v", "file:///etc/passwd", "https:///v", ""})
        EXPECT_FALSE(IsSecureOrLocalUrl(QUrl(QLatin1String(bad)))) << bad;

    QList<QUrl> opened;
    // Records the addresses instead of starting a browser. It refers to the local list, so the
    // previous opener must be restored before the test ends.
    const TUrlOpener previous = SetUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    TUpdateOffer offer;
    offer.downloadPage = QStringLiteral("https://example.org/download");
    offer.downloadUrl = QStringLiteral("https://example.org/setup.exe");
    EXPECT_TRUE(OpenDownloadPage(offer));
    offer.downloadPage = QStringLiteral("file:///usr/bin/xterm");
    EXPECT_TRUE(OpenDownloadPage(offer)); // falls back to the download address
    offer.downloadUrl = QStringLiteral("javascript:alert(1)");
    // Neither address is usable now, so nothing is opened and the list below still has two
    // entries.
    EXPECT_FALSE(OpenDownloadPage(offer));
    EXPECT_EQ(opened, QList<QUrl>({QUrl(QStringLiteral("https://example.org/download")),
                                   QUrl(QStringLiteral("https://example.org/setup.exe"))}));
    SetUrlOpener(previous);
}

// Follows a complete check: version file, change list, offer, and what is stored for later.
TEST_F(UpdateCheckTest, NewerVersionFillsTheOfferAndIsRemembered)
{
    serveVersionFile("3.7");
    // The list is cut at the first line naming the program's own version 3.60. That leaves two
    // lines, and the 3.65 in the second one does not end it.
    m_server.serve("/changes.txt",
                   "3.7: Neue Listen\r\nBehoben: Absturz 3.65\r\nErste Version 3.60\r\nalt\r\n");

    // The details are filled although they were not asked for, because 3.7 is newer than 3.60.
    EXPECT_TRUE(CheckForUpdate(false));
    const TUpdateOffer &offer = LastUpdateOffer();
    EXPECT_EQ(offer.version, QStringLiteral("3.7"));
    EXPECT_TRUE(offer.detailsFilled);
    EXPECT_EQ(offer.downloadPage, QStringLiteral("https://example.org/download"));
    EXPECT_EQ(offer.downloadUrl, QStringLiteral("https://example.org/setup.exe"));
    EXPECT_EQ(offer.changes,
              QStringList({QStringLiteral("3.7: Neue Listen"), QStringLiteral("Behoben: Absturz 3.65")}));
    EXPECT_EQ(Settings().Common.NV, QStringLiteral("4.0"));
    EXPECT_EQ(Settings().Common.NL, QStringLiteral("https://example.org/next"));
    EXPECT_EQ(Settings().Allgemein.LastKnownVersion, QStringLiteral("3.7"));
    EXPECT_EQ(Settings().Allgemein.LastUpdateCheck, TodayDayNumber());
    EXPECT_EQ(m_noticeRefreshes, 1);
    // The order matters: the address of the change list is known only from the version file.
    EXPECT_EQ(m_server.requests(), QList<QByteArray>({"/de/version.ini", "/changes.txt"}));
}

TEST_F(UpdateCheckTest, SameOrOlderVersionFillsDetailsOnlyWhenAskedFor)
{
    serveVersionFile("3.10", "/en/version.ini");
    m_server.serve("/changes.txt", "Erste Version 3.60\r\n");
    // Swiss German asks the German address, every other language the other one.
    EXPECT_EQ(VersionFileUrl(2055, QStringLiteral("3.60")).path(), QStringLiteral("/de/version.ini"));
    EXPECT_EQ(VersionFileUrl(1033, QStringLiteral("3.61 Beta")).path(),
              QStringLiteral("/en/version-beta.ini"));
    // Has to come before the check, since the language picks the address, and only /en is served
    // here.
    SetCurrentLangId(1033);

    EXPECT_FALSE(CheckForUpdateQuietly());
    EXPECT_EQ(LastUpdateOffer().version, QStringLiteral("3.10"));
    EXPECT_FALSE(LastUpdateOffer().detailsFilled);
    // The version found is remembered even though it is older than the program.
    EXPECT_EQ(Settings().Allgemein.LastKnownVersion, QStringLiteral("3.10"));
    // The change list was not fetched, as there was nothing newer to describe.
    EXPECT_EQ(m_server.requests(), QList<QByteArray>({"/en/version.ini"}));

    // Asked for: the details are filled; a change list that starts with the own version
    // gives no changes.
    EXPECT_FALSE(CheckForUpdate(true));
    EXPECT_TRUE(LastUpdateOffer().detailsFilled);
    EXPECT_EQ(LastUpdateOffer().downloadPage, QStringLiteral("https://example.org/download"));
    EXPECT_TRUE(LastUpdateOffer().changes.isEmpty());
}

TEST_F(UpdateCheckTest, FailedCheckStoresNothing)
{
    // Recognisable old values, so that a failed check which touched them would be noticed.
    Settings().Allgemein.LastUpdateCheck = 100;
    Settings().Allgemein.LastKnownVersion = QStringLiteral("3.5");
    const TSettings before = Settings();

    EXPECT_FALSE(CheckForUpdate(true)); // nothing served: 404
    m_server.serve("/de/version.ini", "<html>Wartungsarbeiten</html>");
    EXPECT_FALSE(CheckForUpdate(true)); // no version file
    EXPECT_TRUE(Settings() == before);
    EXPECT_EQ(m_noticeRefreshes, 0);

    // An address that is neither https nor this computer is not asked at all.
    WriteIniString("Update", "ServerGerman", "http://example.invalid");
    EXPECT_FALSE(CheckForUpdate(true));
    // Only the two earlier checks reached the server. The name example.invalid is reserved and
    // never resolves, so no other computer is asked either.
    EXPECT_EQ(m_server.requests().size(), 2);
}

// An empty result means that nothing was downloaded, whether the name was refused or the server
// had no such file.
TEST_F(UpdateCheckTest, FileDownloadNeedsAPlainExtension)
{
    QTemporaryDir folder;
    m_server.serve("/files/list.pdf", "%PDF");
    m_server.serve("/files/setup", "x");
    EXPECT_EQ(DownloadFileToFolder(QString::fromLatin1(m_server.baseUrl() + "/files/setup"), folder.path()),
              QString());
    EXPECT_EQ(DownloadFileToFolder(QString::fromLatin1(m_server.baseUrl() + "/files/a.p|f"), folder.path()),
              QString());
    // Both names, one without an extension and one with a "|" in it, are refused before the server
    // is asked.
    EXPECT_TRUE(m_server.requests().isEmpty());

    const QString path =
        DownloadFileToFolder(QString::fromLatin1(m_server.baseUrl() + "/files/list.pdf"), folder.path());
    EXPECT_EQ(path, folder.filePath(QStringLiteral("list.pdf")));
    EXPECT_EQ(wzhtest::FolderSandbox::read(path), QByteArray("%PDF"));
    EXPECT_EQ(
        DownloadFileToFolder(QString::fromLatin1(m_server.baseUrl() + "/files/gone.pdf"), folder.path()),
        QString());
    // A failed download must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("gone.pdf"))));
}
