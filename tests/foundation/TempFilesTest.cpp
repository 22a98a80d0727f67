// Recovery and temporary file names in "WzhTemp.ini": numbering, leftovers of
// ended runs, deletion, and running copies of the program side by side.
#include "foundation/TempFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <iostream>
#include <string>
#include <unistd.h>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

using wzhtest::FolderSandbox;

namespace
{

QByteArray bookkeeping(const QTemporaryDir &dir)
{
    return FolderSandbox::read(dir.filePath("WzhTemp.ini"));
}

} // namespace

TEST(TempFiles, NamesAndKeysFillGaps)
{
    QTemporaryDir dir;
    TTempFileBookkeeping books(dir.path());
    EXPECT_EQ(books.NewTempFileName("wzh", true), "~temp1.wzh");
    EXPECT_EQ(bookkeeping(dir), QByteArray("[WzhTemp]\r\n0=~temp1.wzh\r\n\r\n"));

    QTemporaryDir gaps;
    FolderSandbox::write(gaps.filePath("WzhTemp.ini"), "[WzhTemp]\n0=~temp1.wzh\n2=~temp3.wzh\n");
    TTempFileBookkeeping more(gaps.path());
    EXPECT_EQ(more.CreateTempWzhFileName(), "~temp2.wzh");
    EXPECT_EQ(FolderSandbox::read(gaps.filePath("WzhTemp.ini")),
              QByteArray("[WzhTemp]\r\n0=~temp1.wzh\r\n2=~temp3.wzh\r\n3=~temp2.wzh\r\n\r\n"));
    // Temporary files never take a recovery file's name.
    EXPECT_EQ(more.NewTempFileName(".wzh", false), "~temp4.wzh");
    EXPECT_EQ(more.NewTempFileName("", false), "~temp1.");

    const QList<QByteArray> lines{"0=a", "1=b", "2=a"};
    EXPECT_EQ(FindValueIndexFromEnd(lines, "a"), 2);
    EXPECT_EQ(FindValueIndexFromEnd(lines, "A"), -1);
    EXPECT_EQ(FindNameIndexFromEnd(lines, "1"), 1);
}

TEST(TempFiles, LeftoverOfEndedRunIsFoundAndGoneFilesAreDropped)
{
    QTemporaryDir dir;
    FolderSandbox::write(dir.filePath("WzhTemp.ini"),
                         "[WzhTemp]\n0=~temp1.wzh\n1=~temp2.wzh\n2=~temp3.wzh\n[TempFiles]\n0=~temp1.jpg\n");
    FolderSandbox::write(dir.filePath("~temp2.wzh"), "data");
    FolderSandbox::write(dir.filePath("~temp3.wzh"), "data");
    FolderSandbox::write(dir.filePath("~temp1.jpg"), "jpg");
    TTempFileBookkeeping books(dir.path());
    EXPECT_EQ(books.FindLeftoverTempFile(), "~temp2.wzh");
    EXPECT_EQ(bookkeeping(dir),
              QByteArray("[WzhTemp]\r\n1=~temp2.wzh\r\n2=~temp3.wzh\r\n\r\n[TempFiles]\r\n\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("~temp1.jpg")));

    // After the user decided, the leftover goes with its entry; the next one comes up.
    books.DeleteTempFileEntry("~temp2.wzh");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("~temp2.wzh")));
    EXPECT_EQ(books.FindLeftoverTempFile(), "~temp3.wzh");

    // A name that is not registered: its file goes, the list stays as it is.
    FolderSandbox::write(dir.filePath("~temp9.wzh"), "x");
    const QByteArray before = bookkeeping(dir);
    books.DeleteTempFileEntry("~temp9.wzh");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("~temp9.wzh")));
    EXPECT_EQ(bookkeeping(dir), before);
}

TEST(TempFiles, OwnEntriesAreNoLeftoversAndOnlyOwnTempFilesAreDeleted)
{
    QTemporaryDir dir;
    TTempFileBookkeeping mine(dir.path());
    TTempFileBookkeeping other(dir.path()); // a second copy of the program, still running
    const QString myRecovery = mine.CreateTempWzhFileName();
    const QString otherRecovery = other.CreateTempWzhFileName();
    EXPECT_NE(myRecovery, otherRecovery);
    const QString myTemp = mine.NewTempFileName(".jpg", false);
    const QString otherTemp = other.NewTempFileName(".jpg", false);
    for (const QString &name : {myRecovery, otherRecovery, myTemp, otherTemp})
        FolderSandbox::write(mine.FilePath(name), "x");

    EXPECT_EQ(mine.FindLeftoverTempFile(), QString()) << "living runs leave no leftovers";
    other.DeleteTempFileEntry(myRecovery);
    EXPECT_TRUE(QFileInfo::exists(mine.FilePath(myRecovery))) << "another run's file is not touched";

    mine.DeleteTempFileEntry(myRecovery);
    EXPECT_FALSE(QFileInfo::exists(mine.FilePath(myRecovery)));
    EXPECT_FALSE(QFileInfo::exists(mine.FilePath(myTemp)));
    EXPECT_TRUE(QFileInfo::exists(mine.FilePath(otherTemp))) << "the other run's temporary file stays";
    EXPECT_TRUE(QFileInfo::exists(mine.FilePath(otherRecovery)));
    const QByteArray list = bookkeeping(dir);
    EXPECT_TRUE(list.contains(otherTemp.toLatin1()) && list.contains(otherRecovery.toLatin1()))
        << list.data();
    EXPECT_FALSE(list.contains(myRecovery.toLatin1() + "\r\n")) << list.data();
}

TEST(TempFiles, OnlyTempNamesInsideTheFolderAreEverDeleted)
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("sub"));
    const QString precious = outside.filePath("precious.wzh");
    FolderSandbox::write(precious, "keep");
    FolderSandbox::write(dir.filePath("Wurzelhain.ini"), "keep");
    FolderSandbox::write(dir.filePath("WzhTemp.ini"),
                         "[WzhTemp]\n0=~temp1.wzh\n[TempFiles]\n0=" + precious.toUtf8() +
                             "\n1=Wurzelhain.ini\n2=../" + QFileInfo(outside.path()).fileName().toUtf8() +
                             "/precious.wzh\n");
    TTempFileBookkeeping books(dir.path());
    books.DeleteTempFileEntry("~temp1.wzh");
    books.DeleteTempFileEntry("../" + QFileInfo(outside.path()).fileName() + "/precious.wzh");
    books.DeleteTempFileEntry("Wurzelhain.ini");
    EXPECT_TRUE(QFileInfo::exists(precious));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Wurzelhain.ini")));
    EXPECT_FALSE(bookkeeping(dir).contains("precious")) << "the entries themselves are dropped";
}

// ---- running copies of the program as real processes

// Started by the tests below as a separate process: registers a recovery name
// in the folder named by WZH_TEMPFILES_CHILD, writes the file, prints the name
// and ends without any clean-up, at once ("crash") or when its input closes ("hold").
TEST(DISABLED_TempFilesChild, Run)
{
    const QString folder = qEnvironmentVariable("WZH_TEMPFILES_CHILD");
    if (folder.isEmpty())
        GTEST_SKIP();
    TTempFileBookkeeping books(folder);
    const QString name = books.CreateTempWzhFileName();
    // Without its file the child prints no name, and the test that started it fails.
    ASSERT_TRUE(FolderSandbox::write(books.FilePath(name), "recovery")) << name.toStdString();
    std::cout << "NAME:" << name.toStdString() << std::endl;
    if (qEnvironmentVariable("WZH_TEMPFILES_MODE") == QLatin1String("hold")) {
        std::string line;
        std::getline(std::cin, line);
    }
    _exit(0); // like a crash: no destructor releases anything
}

namespace
{

void startChild(QProcess &process, const QString &folder, const char *mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("WZH_TEMPFILES_CHILD", folder);
    env.insert("WZH_TEMPFILES_MODE", mode);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_TempFilesChild.Run"});
}

QString childName(QProcess &process)
{
    QByteArray out;
    for (;;) {
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf("NAME:");
        const qsizetype end = at < 0 ? -1 : out.indexOf('\n', at);
        if (end >= 0)
            return QString::fromLatin1(out.mid(at + 5, end - at - 5)).trimmed();
        if (!process.waitForReadyRead(20000))
            return QString();
    }
}

} // namespace

TEST(TempFiles, RunsStartedAtOnceGetDistinctNamesAndCrashedRunsLeaveLeftovers)
{
    QTemporaryDir dir;
    constexpr int Runs = 5;
    QProcess runs[Runs];
    for (QProcess &run : runs)
        startChild(run, dir.path(), "crash");
    QSet<QString> names;
    for (QProcess &run : runs) {
        ASSERT_TRUE(run.waitForStarted(20000));
        const QString name = childName(run);
        ASSERT_FALSE(name.isEmpty()) << run.readAllStandardError().toStdString();
        names.insert(name);
        run.waitForFinished(20000);
    }
    EXPECT_EQ(names.size(), Runs);
    const QByteArray list = bookkeeping(dir);
    for (const QString &name : names)
        EXPECT_TRUE(list.contains("=" + name.toLatin1() + "\r\n")) << list.data();

    // The next start finds the crashed runs' files one after the other.
    TTempFileBookkeeping next(dir.path());
    QSet<QString> found;
    for (int i = 0; i < Runs; ++i) {
        const QString leftover = next.FindLeftoverTempFile();
        ASSERT_TRUE(names.contains(leftover)) << leftover.toStdString();
        found.insert(leftover);
        next.DeleteTempFileEntry(leftover);
    }
    EXPECT_EQ(found, names);
    EXPECT_EQ(next.FindLeftoverTempFile(), QString());
}

TEST(TempFiles, LivingRunIsNoLeftoverUntilItDies)
{
    QTemporaryDir dir;
    QProcess run;
    startChild(run, dir.path(), "hold");
    ASSERT_TRUE(run.waitForStarted(20000));
    const QString name = childName(run);
    ASSERT_FALSE(name.isEmpty()) << run.readAllStandardError().toStdString();

    TTempFileBookkeeping me(dir.path());
    EXPECT_EQ(me.FindLeftoverTempFile(), QString());
    me.DeleteTempFileEntry(name);
    EXPECT_TRUE(QFileInfo::exists(me.FilePath(name))) << "a living run's recovery file stays";
    EXPECT_NE(me.CreateTempWzhFileName(), name);

    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(me.FindLeftoverTempFile(), name);
}
