// The recovery copy: when a tick writes one, what it writes, and what a failed
// write leaves behind.
#include "foundation/MessageBox.h"
#include "foundation/TempFiles.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
class RecoverySaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetFamilyDataLinks();
        auto &links = FamilyDataLinks();
        links.personCount = [this] { return persons; };
        links.recoverySnapshot = [this] {
            ++snapshots;
            return QByteArray("qz-copy-") + QByteArray::number(snapshots);
        };
        form = std::make_unique<TMainForm>();
        form->FormShow();
        form->TippTimer->stop();
    }
    void TearDown() override
    {
        form.reset();
        ResetFamilyDataLinks();
    }
    // Runs one tick and lets the worker and its end reach this thread.
    void TickAndFinish()
    {
        form->AutoSaveTimerTimer();
        form->WaitForBackgroundSave();
        QCoreApplication::processEvents();
    }
    QString RecoveryPath() const { return ProgramTempFiles().FilePath(form->RecoveryFileName()); }

    int persons = 3;
    int snapshots = 0;
    std::unique_ptr<TMainForm> form;
};
} // namespace

TEST_F(RecoverySaveTest, WritesOnlyChangedDataWithPersons)
{
    // Unchanged: nothing is written.
    TickAndFinish();
    EXPECT_EQ(snapshots, 0);

    SetFamilyDataChanged(true);
    persons = 0; // a family without persons is never copied
    TickAndFinish();
    EXPECT_EQ(snapshots, 0);

    persons = 3;
    TickAndFinish();
    EXPECT_EQ(snapshots, 1);
    QFile copy(RecoveryPath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("qz-copy-1"));
    EXPECT_FALSE(form->ProgressBar->isVisible());

    // A second tick without an edit in between does nothing; the next edit arms it again.
    TickAndFinish();
    EXPECT_EQ(snapshots, 1);
    SetFamilyDataChanged(true);
    TickAndFinish();
    EXPECT_EQ(snapshots, 2);
}

// A tick while a long walk runs under the progress window takes no copy; the next one does.
TEST_F(RecoverySaveTest, NoCopyIsTakenUnderTheProgressWindow)
{
    SetFamilyDataChanged(true);
    {
        TProgressRun run(QStringLiteral("walk"), 10);
        TickAndFinish();
        EXPECT_EQ(snapshots, 0);
    }
    TickAndFinish();
    EXPECT_EQ(snapshots, 1);
}

TEST_F(RecoverySaveTest, AFailedWriteKeepsTheDataDueAndMovesToANewName)
{
    const QString firstName = form->RecoveryFileName();
    // A folder where the file should go: the write cannot succeed.
    ASSERT_TRUE(QDir().mkpath(RecoveryPath()));
    SetFamilyDataChanged(true);
    TScriptedMessageBoxes boxes;
    TickAndFinish();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().startsWith(GetLangText("ProblemWhileSaving").left(20)));
    EXPECT_NE(form->RecoveryFileName(), firstName);
    EXPECT_TRUE(FamilyDataLinks().changedSinceRecoverySave());

    TickAndFinish();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(QFile::exists(RecoveryPath()));
    QDir(ProgramTempFiles().FilePath(firstName)).removeRecursively();
}
