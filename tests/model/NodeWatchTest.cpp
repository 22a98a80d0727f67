// Watching nodes about to be freed: every node of a freed subtree is told while it is still
// intact, a record as well as its facts; freeing the whole file and a family read on its own
// tell nothing, and a watch that ended is told nothing.
#include "GedcomFixture.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodeWatch.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
const char *const NodeWatchTestFamily = "0 @F1@ FAM\n"
                           "1 MARR\n"
                           "2 DATE 1950\n"
                           "2 PLAC Bonn\n"
                           "1 DIV Y\n";

class NodeWatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = ModelServices();
        ModelServices().Person = {}; // plain records: no person class behind them
    }
    void TearDown() override { ModelServices() = saved; }

    /// Each node told: its tag, and its parent's tag when it still had one.
    TNodeWatch watch{CurrentFamily(), [this](const TMyData *node) {
        told.append(node->GetTag() + (node->GetParent() ? "<" + node->GetParent()->GetTag() : QByteArray()));
    }};
    QByteArrayList told;
    TModelServices saved;
};

TEST_F(NodeWatch, EveryNodeOfAFreedSubtreeIsToldWhileItIsIntact)
{
    TProgramDatabase db;
    wzhtest::AddRecords(db, NodeWatchTestFamily);
    TMyData *family = db.FindRecord("FAM", "@F1@");
    ASSERT_TRUE(family);
    family->DeleteAt("MARR");
    EXPECT_EQ(told, (QByteArrayList{"MARR<FAM", "PLAC<MARR", "DATE<MARR"}));
    told.clear();
    delete family;
    EXPECT_EQ(told, (QByteArrayList{"FAM", "DIV<FAM"}));
    EXPECT_EQ(db.FindRecord("FAM", "@F1@"), nullptr);
}

TEST_F(NodeWatch, FreeingTheWholeFileOrAFamilyOfItsOwnTellsNothing)
{
    {
        TProgramDatabase db;
        wzhtest::AddRecords(db, NodeWatchTestFamily);
        int closing = 0;
        const QMetaObject::Connection connection = QObject::connect(
            &CurrentFamily().Notices(), &TFamilyNotices::FamilyClosing, [&closing] { ++closing; });
        CloseFamilyData(CurrentFamily());
        EXPECT_EQ(closing, 1) << "the whole file is told once, before its nodes go";
        EXPECT_TRUE(told.isEmpty()) << told.join(' ').constData();
        QObject::disconnect(connection);
    }
    TOpenFamily own;
    TAllData db(own);
    wzhtest::AddRecords(db, NodeWatchTestFamily);
    delete db.FindRecord("FAM", "@F1@");
    EXPECT_TRUE(told.isEmpty()) << told.join(' ').constData();
}

TEST(NodeWatchEnd, AWatchThatEndedIsToldNothing)
{
    int calls = 0;
    auto watch = std::make_unique<TNodeWatch>(CurrentFamily(), [&calls](const TMyData *) { ++calls; });
    auto *node = new TMyData;
    node->AddValueAt("NOTE", QStringLiteral("x"));
    watch.reset();
    delete node;
    EXPECT_EQ(calls, 0);
}
} // namespace
