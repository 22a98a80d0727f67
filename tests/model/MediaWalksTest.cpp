// Media file walks: relinking to a folder, copying without overwriting other files, downloads
// with their log, and resolving stored paths; web addresses and the header's FILE untouched.
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"

#include "GedcomFixture.h"
#include "common/LocalHttpServer.h"
#include "common/QtPrinters.h"

#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using wzhtest::AddRecords;

namespace
{

class MediaWalksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + u'/';
        SetCurrentFamilyFileName(base + QStringLiteral("familie/familie.ged"));
        QDir().mkpath(base + QStringLiteral("familie"));
    }
    void TearDown() override { SetCurrentFamilyFileName(QString()); }

    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString path = base + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    TMyData *load(const QString &gedcom)
    {
        const QByteArray text = QString(gedcom).replace(QStringLiteral("$"), base).toUtf8();
        return AddRecords(db, text.constData());
    }

    QTemporaryDir dir;
    QString base;
    TProgramDatabase db;
};

TEST_F(MediaWalksTest, RelinkPointsLinksAtTheFolderAndCopiesOnRequest)
{
    file(QStringLiteral("neu/a.jpg"), "A");
    file(QStringLiteral("alt/b.jpg"), "B");
    TMyData *person = load(QStringLiteral(R"(
0 @I1@ INDI
1 OBJE
2 FILE $alt/a.jpg
3 _ALTPATH irgendwo/
1 OBJE
2 FILE $alt/b.jpg
1 OBJE
2 FILE https://example.org/c.jpg
1 OBJE @O1@
)"));
    const QString folder = base + QStringLiteral("neu/");
    int found = 0, copyable = 0;
    db.RelinkMediaFromFolder(folder, false, found, copyable);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(copyable, 1);
    EXPECT_EQ(person->GetMediaFileValueAt(0), folder + QStringLiteral("a.jpg"));
    EXPECT_FALSE(person->GetMediaNode(0)->HasPath("FILE._ALTPATH"));
    EXPECT_EQ(person->GetMediaFileValueAt(1), base + QStringLiteral("alt/b.jpg"));
    EXPECT_EQ(person->GetMediaFileValueAt(2), QStringLiteral("https://example.org/c.jpg"));

    found = copyable = 0;
    db.RelinkMediaFromFolder(folder, true, found, copyable);
    EXPECT_EQ(found, 1); // only b, copied now; a already names the folder's file
    EXPECT_EQ(copyable, 1);
    EXPECT_EQ(person->GetMediaFileValueAt(1), folder + QStringLiteral("b.jpg"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("b.jpg")), QByteArray("B"));

    found = copyable = 0;
    db.RelinkMediaFromFolder(folder, true, found, copyable);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(copyable, 0);
}

TEST_F(MediaWalksTest, CopiesNeverOverwriteAnotherFile)
{
    const QString target = base + QStringLiteral("kopie/");
    file(QStringLiteral("kopie/bild.jpg"), "schon da");
    file(QStringLiteral("eins/bild.jpg"), "eins");
    file(QStringLiteral("zwei/bild.jpg"), "zwei");
    file(QStringLiteral("drei/gleich.png"), "gleich");
    TMyData *head = load(QStringLiteral(R"(
0 HEAD
1 FILE $eins/bild.jpg
0 @I1@ INDI
1 OBJE
2 FILE $eins/bild.jpg
3 _ALTPATH alt/
1 OBJE
2 FILE $zwei/bild.jpg
1 OBJE
2 FILE $eins/bild.jpg
1 OBJE
2 FILE $drei/gleich.png
1 OBJE
2 FILE $fehlt/nichts.jpg
1 OBJE
2 FILE https://example.org/web.jpg
)"));
    TMyData *person = db.FindRecord("INDI", QByteArrayView("@I1@"));
    const int copied = db.CopyMediaFiles(target, true);
    EXPECT_EQ(copied, 4); // the missing file and the web address are not counted

    // Each link names a file with its own bytes; the file that was there is untouched.
    EXPECT_EQ(bytesOf(target + QStringLiteral("bild.jpg")), QByteArray("schon da"));
    const QStringList expected = {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("eins"),
                                  QStringLiteral("gleich")};
    for (int n = 0; n < expected.size(); ++n) {
        const QString path = person->GetMediaFileValueAt(n);
        EXPECT_TRUE(path.startsWith(target)) << path.toStdString();
        EXPECT_EQ(bytesOf(path), expected[n].toUtf8()) << n;
    }
    EXPECT_NE(person->GetMediaFileValueAt(0), person->GetMediaFileValueAt(1));
    EXPECT_EQ(person->GetMediaFileValueAt(0), person->GetMediaFileValueAt(2)); // the same file once
    EXPECT_FALSE(person->GetMediaNode(0)->HasPath("FILE._ALTPATH"));
    EXPECT_EQ(person->GetMediaFileValueAt(4), base + QStringLiteral("fehlt/nichts.jpg"));
    EXPECT_EQ(person->GetMediaFileValueAt(5), QStringLiteral("https://example.org/web.jpg"));
    EXPECT_EQ(head->GetValueAt("FILE"), base + QStringLiteral("eins/bild.jpg"));
    EXPECT_EQ(QDir(target).entryList(QDir::Files).size(), 4);
}

TEST_F(MediaWalksTest, DownloadsLogEveryFile)
{
    wzhtest::LocalHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.serve("/bilder/foto.jpg", "JPEG");
    const QString url = QString::fromLatin1(server.baseUrl()) + QStringLiteral("/bilder/foto.jpg");
    const QString script = QString::fromLatin1(server.baseUrl()) + QStringLiteral("/get.php?id=5");
    TMyData *person = load(QStringLiteral(R"(
0 @I1@ INDI
1 OBJE
2 FILE %1
3 _ALTPATH x/
1 OBJE
2 FILE %2
1 OBJE
2 FILE $lokal.jpg
)")
                               .arg(url, script));
    const QString target = base + QStringLiteral("web/");
    QDir().mkpath(target);
    QStringList log{QStringLiteral("vorher")};
    EXPECT_EQ(db.DownloadMediaFiles(target, true, &log), 1);
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log[1], QString());
    EXPECT_TRUE(log[3].endsWith(QStringLiteral(": ") + target));
    EXPECT_TRUE(log[4].endsWith(QStringLiteral(" - ") + url));
    EXPECT_TRUE(log[5].endsWith(QStringLiteral(" - ") + script));
    EXPECT_NE(log[4].section(u' ', 0, 0), log[5].section(u' ', 0, 0)); // OK and error differ
    EXPECT_EQ(bytesOf(person->GetMediaFileValueAt(0)), QByteArray("JPEG"));
    EXPECT_FALSE(person->GetMediaNode(0)->HasPath("FILE._ALTPATH"));
    EXPECT_EQ(person->GetMediaFileValueAt(1), script);
}

TEST_F(MediaWalksTest, ResolveFindsMovedFilesButLeavesTheHeader)
{
    const QString moved = file(QStringLiteral("familie/bild.jpg"), "x");
    TMyData *head = load(QStringLiteral(R"(
0 HEAD
1 FILE C:\Daten\bild.jpg
)"));
    TMyData *person = load(QStringLiteral(R"(
0 @I1@ INDI
1 OBJE
2 FILE C:\Daten\bild.jpg
3 _ALTPATH D:\woanders\
1 OBJE
2 FILE C:\Daten\fehlt.jpg
3 _ALTPATH D:\woanders\
)"));
    person->ResolveMediaPaths(CurrentFamilyFileName());
    head->ResolveMediaPaths(CurrentFamilyFileName());
    EXPECT_EQ(person->GetMediaFileValueAt(0), moved);
    EXPECT_FALSE(person->GetMediaNode(0)->HasPath("FILE._ALTPATH"));
    EXPECT_EQ(person->GetMediaFileValueAt(1), QStringLiteral("C:\\Daten\\fehlt.jpg"));
    EXPECT_TRUE(person->GetMediaNode(1)->HasPath("FILE._ALTPATH"));
    EXPECT_EQ(head->GetValueAt("FILE"), QStringLiteral("C:\\Daten\\bild.jpg"));
}

} // namespace
