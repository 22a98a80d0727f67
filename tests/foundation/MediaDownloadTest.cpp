// Downloading web files into a media folder, against a server the test runs on 127.0.0.1.
#include "foundation/MediaDownload.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/FolderSandbox.h"
#include "common/TinyHttpServer.h"

using wzhtest::FolderSandbox;
using wzhtest::TinyHttpServer;

TEST(MediaDownload, FetchesIntoTheFolderWithoutOverwriting)
{
    TinyHttpServer server;
    server.set("/bilder/oma.jpg", {200, "picture bytes"});
    server.set("/umzug.jpg", {302, "", "Location: /bilder/oma.jpg\r\n"});
    QTemporaryDir dir;

    const QString first = DownloadMediaUrlToFolder(server.url("/bilder/oma.jpg"), dir.path());
    EXPECT_EQ(first, dir.filePath("oma.jpg"));
    EXPECT_EQ(FolderSandbox::read(first), "picture bytes");

    // The same bytes again: the file that is there is used.
    EXPECT_EQ(DownloadMediaUrlToFolder(server.url("/bilder/oma.jpg"), dir.path()), first);

    // Other bytes under the same name: the old file stays, the new one gets "(2)".
    server.set("/bilder/oma.jpg", {200, "another picture"});
    const QString second = DownloadMediaUrlToFolder(server.url("/bilder/oma.jpg"), dir.path());
    EXPECT_EQ(second, dir.filePath("oma(2).jpg"));
    EXPECT_EQ(FolderSandbox::read(first), "picture bytes");
    EXPECT_EQ(FolderSandbox::read(second), "another picture");

    // A redirection within http is followed; the name comes from the address asked for.
    EXPECT_EQ(DownloadMediaUrlToFolder(server.url("/umzug.jpg"), dir.path()), dir.filePath("umzug.jpg"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no leftovers
}

TEST(MediaDownload, RefusedAndFailedDownloadsLeaveNothing)
{
    TinyHttpServer server;
    server.set("/gross.jpg", {200, QByteArray(5000, 'x')});
    server.set("/still.jpg", {200, "", "", true});
    server.set("/datei.php", {200, "script"});
    server.set("/weg.jpg", {302, "", "Location: file:///etc/passwd\r\n"});
    QTemporaryDir dir;
    TDownloadLimits limits;
    limits.maxBytes = 1000;
    limits.timeoutMs = 3000;
    limits.stallMs = 300;

    const struct {
        QString url;
        bool asks; // the server is asked at all
    } cases[] = {
        {server.url("/fehlt.jpg"), true},      // 404
        {server.url("/gross.jpg"), true},      // beyond the size limit
        {server.url("/still.jpg"), true},      // no answer within the time limit
        {server.url("/weg.jpg"), true},        // redirected away from http
        {server.url("/bild.php?id=3"), false}, // no plain extension
        {server.url("/ordner/"), false},
        {QStringLiteral("ftp://127.0.0.1/a.jpg"), false},
        {QStringLiteral("file:///etc/hosts.jpg"), false},
    };
    for (const auto &c : cases) {
        const int before = server.requests();
        EXPECT_EQ(DownloadMediaUrlToFolder(c.url, dir.path(), limits), "") << c.url.toStdString();
        EXPECT_EQ(server.requests() > before, c.asks) << c.url.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    EXPECT_FALSE(DownloadHttpToFile(QUrl(server.url("/gross.jpg")), dir.filePath("a.jpg"), limits));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.jpg")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no part left
    limits.maxBytes = 10000;
    EXPECT_TRUE(DownloadHttpToFile(QUrl(server.url("/gross.jpg")), dir.filePath("a.jpg"), limits));
    EXPECT_FALSE(DownloadHttpToFile(QUrl(server.url("/gross.jpg")), dir.filePath("a.jpg"), limits)); // exists
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
}
