#include "foundation/WriteBack.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace
{

QByteArray block(int n)
{
    QByteArray bytes(int(TWriteBack::Step), char('a' + n % 26));
    bytes[0] = char(n);
    return bytes;
}

} // namespace

// A file written in many steps is synced on its own thread while it grows, and is whole once
// saved, also when the file is committed while that thread may still be at work.
TEST(WriteBack, SyncsWhileTheFileGrowsAndKeepsEveryByte)
{
    if (!QFileInfo::exists(QStringLiteral("/proc/self/fd")))
        GTEST_SKIP() << "this system shows no /proc/self/fd, through which the file is opened a second time";
    QTemporaryDir dir;
    const QString path = dir.filePath("gross.wzh");
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto writeBack = std::make_unique<TWriteBack>(&file, TWriteBack::Step);
    QCryptographicHash written(QCryptographicHash::Sha256);
    for (int n = 0; n < 4; ++n) {
        const QByteArray bytes = block(n);
        ASSERT_EQ(file.write(bytes), bytes.size());
        written.addData(bytes);
        writeBack->Written(bytes.size());
    }
    QElapsedTimer waited;
    waited.start();
    while (writeBack->SyncsDone() == 0 && waited.elapsed() < 10000)
        QThread::msleep(5);
    EXPECT_GT(writeBack->SyncsDone(), 0);

    // One more step asks for another sync, and the file is committed at once.
    const QByteArray last = block(4);
    ASSERT_EQ(file.write(last), last.size());
    written.addData(last);
    writeBack->Written(last.size());
    writeBack.reset();
    ASSERT_TRUE(file.commit());

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), 5 * TWriteBack::Step);
    EXPECT_EQ(QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha256), written.result());
}

// Devices that are not files on disk, and files too small for a sync step, are never synced
// on a thread of their own.
TEST(WriteBack, OnlyLargeFilesOnDiskAreSyncedAhead)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    TWriteBack inMemory(&buffer, TWriteBack::Step);
    const QByteArray bytes = block(0);
    buffer.write(bytes);
    inMemory.Written(bytes.size());
    EXPECT_EQ(inMemory.SyncsDone(), 0);

    QTemporaryDir dir;
    QFile file(dir.filePath("klein.wzh"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TWriteBack small(&file);
    file.write(bytes);
    small.Written(bytes.size());
    EXPECT_EQ(small.SyncsDone(), 0);
}
