// The size question of a very large chart with the real main window: Yes saves the changed
// family through the window's plain save and the layout goes on; during a recovery save the
// save is refused with the window's message and the layout still goes on; Cancel stops.
#include <QTemporaryDir>

#include "ChartFixture.h"
#include "charts/ChartLayout.h"
#include "fileformats/FamilyFileDispatch.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

namespace
{

using charttest::ChartTest;

class ChartSizeQuestionTest : public ChartTest
{
protected:
    ChartSizeQuestionTest()
    {
        ResetFamilyDataLinks();
        // The program's own-format writer, without the rest of its services.
        SetFamilyFileWriter(FileKindOwn, [](const TOpenFamily &, const QString &file, TFileFormat format) {
            return SaveFamilyFileTo(CurrentFamily(), file, format, true) != 0;
        });
        path = dir.filePath(QStringLiteral("Grosse Tafel.wzh"));
        SetOpenFamilyFileName(path);
        window = std::make_unique<TMainForm>();
        for (int i = 0; i < 3; ++i)
            person("Anna", "Riese", SexFemale);
        SetDataChanged(CurrentFamily(), true);
    }
    ~ChartSizeQuestionTest() override
    {
        window.reset();
        ResetFamilyFileFormats();
        ResetFamilyDataLinks();
        SetOpenFamilyFileName(QString());
    }

    int layOutBigBoard()
    {
        TArray board;
        TRahmenData *prev = nullptr;
        for (int i = 0; i <= ChartSizeQuestionLimit; ++i) {
            TRahmenData *f = frame(board, 1, CurrentFamily().PersonChainHead);
            if (prev)
                siblings(prev, f);
            prev = f;
        }
        return LayoutBoard(&board, 100, true, WidestRowWidth(100, board.MaxRowLength()), 0, 1.0);
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TMainForm> window;
};

TEST_F(ChartSizeQuestionTest, YesSavesTheFamilyAndTheLayoutGoesOn)
{
    TScriptedMessageBoxes boxes{IDYES};
    EXPECT_GT(layOutBigBoard(), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Shown().first().flags & 0x0F, MB_YESNOCANCEL);
    EXPECT_FALSE(FamilyDataChanged());
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Grosse Tafel")))
        << window->windowTitle().toStdString();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_GT(saved.size(), 0);
}

TEST_F(ChartSizeQuestionTest, DuringARecoverySaveTheSaveIsRefusedAndTheLayoutGoesOn)
{
    FamilyDataLinks().backgroundSaveRunning = [] { return true; };
    TScriptedMessageBoxes boxes{IDYES, IDOK};
    EXPECT_GT(layOutBigBoard(), 0);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.LastText(), GetLangText("StillSavingTryAgainLater"));
    EXPECT_TRUE(FamilyDataChanged());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ChartSizeQuestionTest, CancelStopsBeforeTheBoardChanges)
{
    TScriptedMessageBoxes boxes{IDCANCEL};
    EXPECT_EQ(layOutBigBoard(), -1);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
