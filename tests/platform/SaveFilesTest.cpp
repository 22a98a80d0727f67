#include "platform/SaveFiles.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

// The sync before a safe write's commit fails only where the system says the bytes are lost:
// a file is synced, a pipe cannot be and counts as synced, a closed handle is an error.
TEST(SaveFiles, SyncFailsOnlyWhenTheSystemReportsAnError)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write("bytes"), 5);
    ASSERT_TRUE(file.flush());
    QString error;
    EXPECT_TRUE(SyncWrittenFile(file.handle(), &error));

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    EXPECT_TRUE(SyncWrittenFile(pipeEnds[1], &error));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    EXPECT_FALSE(SyncWrittenFile(pipeEnds[1], &error));
    EXPECT_FALSE(error.isEmpty());
}
