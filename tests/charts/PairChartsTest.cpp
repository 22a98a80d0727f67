// The common-ancestor and relationship charts on a small family (brothers with their children,
// a half brother, cousins, a child its family does not list): rows, links, titles and the
// messages when the two persons are not joined.
#include "ChartFixture.h"

#include <algorithm>

#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "charts/PairCharts.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

using namespace charttest;

namespace
{
using TRows = QList<QStringList>;

TRows rowsOf(const TArray *board)
{
    TRows rows;
    for (int r = 1; board && r <= board->RowCount(); ++r)
        rows.append(RowNames(*board, r));
    return rows;
}

class PairChartsTest : public MusterFamilyTest
{
protected:
    // The muster family; Ulrich also has Otto with Ute, and Lone stands apart.
    PairChartsTest()
    {
        ute = person("Ute", "Roth", SexFemale);
        otto = person("Otto");
        lone = person("Lone", "Fremd");
        couple(ulrich, ute, {otto});
    }
    /// Damaged data: the family of Franz and Maria no longer lists Anna (her own link stays).
    void unlistAnna()
    {
        TMyData *family = anna->GetFirstParentFamily();
        ASSERT_TRUE(family);
        const int at = family->GetChildLinkIndex(anna);
        ASSERT_GE(at, 0);
        family->DeleteNthChildWithTag("CHIL", at);
        ASSERT_FALSE(franz->HasChild(anna));
        ASSERT_EQ(anna->GetFather(), franz);
    }

public:
    TPerson *ute, *otto, *lone;
};
} // namespace

TEST_F(PairChartsTest, CommonAncestorBoardsFollowThePairAndTheOptions)
{
    const struct {
        const char *what;
        TPerson *PairChartsTest::*a;
        TPerson *PairChartsTest::*b;
        bool siblings, parents, bFirst;
        TRows rows;
    } cases[] = {
        {"cousins",
         &PairChartsTest::anna,
         &PairChartsTest::otto,
         false,
         false,
         false,
         {{"Georg", "Gerda"}, {"Franz", "Ulrich"}, {"Anna", "Otto"}}},
        // The second person's line comes first among the ancestor's children: it stands left.
        {"cousins swapped",
         &PairChartsTest::otto,
         &PairChartsTest::anna,
         false,
         false,
         true,
         {{"Georg", "Gerda"}, {"Franz", "Ulrich"}, {"Anna", "Otto"}}},
        {"all siblings",
         &PairChartsTest::anna,
         &PairChartsTest::otto,
         true,
         false,
         false,
         {{"Georg", "Gerda"}, {"Franz", "Ulrich"}, {"Anna", "Berta", "Hans", "Otto"}}},
        {"all parents",
         &PairChartsTest::anna,
         &PairChartsTest::otto,
         false,
         true,
         false,
         {{"Georg", "Gerda"}, {"Franz", "Maria", "Ulrich", "Ute"}, {"Anna", "Otto"}}},
        // Half siblings: the lines come from different partners, so none stands beside Franz.
        {"half siblings",
         &PairChartsTest::anna,
         &PairChartsTest::hans,
         false,
         false,
         false,
         {{"Franz"}, {"Anna", "Hans"}}},
        // The first person is the ancestor: only the second line is drawn, and named first.
        {"ancestor first",
         &PairChartsTest::georg,
         &PairChartsTest::anna,
         false,
         false,
         true,
         {{"Georg", "Gerda"}, {"Franz"}, {"Anna"}}},
        {"ancestor second",
         &PairChartsTest::anna,
         &PairChartsTest::franz,
         false,
         false,
         false,
         {{"Franz", "Maria"}, {"Anna"}}},
        {"same person", &PairChartsTest::anna, &PairChartsTest::anna, false, false, false, {{"Anna"}}},
    };
    for (const auto &c : cases) {
        bool bFirst = !c.bFirst;
        auto board = BuildCommonAncestorBoard(this->*c.a, this->*c.b, c.siblings, c.parents, bFirst);
        ASSERT_TRUE(board) << c.what;
        EXPECT_EQ(rowsOf(board.get()), c.rows) << c.what;
        EXPECT_EQ(bFirst, c.bFirst) << c.what;
        EXPECT_EQ(georg->Mark, board->FindFrame(georg) ? 1 : 0) << c.what;
    }
}

TEST_F(PairChartsTest, CommonAncestorLinesAreLinkedBothWays)
{
    bool bFirst = false;
    auto board = BuildCommonAncestorBoard(anna, otto, false, true, bFirst);
    ASSERT_TRUE(board);
    TRahmenData *f = board->FindFrame(franz);
    TRahmenData *u = board->FindFrame(ulrich);
    EXPECT_EQ(FrameNames(f->Parents), (QStringList{"Georg", "Gerda"}));
    EXPECT_EQ(FrameNames(f->Partners), QStringList{"Maria"});
    EXPECT_EQ(FrameNames(board->FindFrame(anna)->Parents), (QStringList{"Franz", "Maria"}));
    EXPECT_EQ(FrameNames(board->FindFrame(otto)->Parents), (QStringList{"Ulrich", "Ute"}));
    EXPECT_TRUE(f->Siblings.end() != std::find(f->Siblings.begin(), f->Siblings.end(), u));
}

TEST_F(PairChartsTest, CommonAncestorWalkEndsWhereTheFamilyDoesNotListTheChild)
{
    unlistAnna();
    bool bFirst = false;
    auto board = BuildCommonAncestorBoard(otto, anna, false, true, bFirst);
    ASSERT_TRUE(board);
    // Anna still finds her grandfather, but the walk down stops at Franz.
    EXPECT_EQ(rowsOf(board.get()), (TRows{{"Georg", "Gerda"}, {"Franz", "Ulrich", "Ute"}, {"Otto"}}));
    EXPECT_FALSE(BuildCommonAncestorBoard(maria, hilde, false, false, bFirst));
    EXPECT_FALSE(BuildCommonAncestorBoard(anna, lone, false, false, bFirst));
}

TEST_F(PairChartsTest, RelationshipChainsStandInTheirGenerations)
{
    const struct {
        const char *what;
        TPerson *PairChartsTest::*a;
        TPerson *PairChartsTest::*b;
        bool parents;
        TRows rows;
    } cases[] = {
        // Both parents lie as near to Berta: both stand above the sisters.
        {"full siblings",
         &PairChartsTest::anna,
         &PairChartsTest::berta,
         false,
         {{"Franz", "Maria"}, {"Anna", "Berta"}}},
        {"parent and child", &PairChartsTest::franz, &PairChartsTest::anna, false, {{"Franz"}, {"Anna"}}},
        {"parent and child, all parents",
         &PairChartsTest::franz,
         &PairChartsTest::anna,
         true,
         {{"Franz", "Maria"}, {"Anna"}}},
        {"child and mother, all parents",
         &PairChartsTest::hans,
         &PairChartsTest::hilde,
         true,
         {{"Franz", "Hilde"}, {"Hans"}}},
        {"spouses", &PairChartsTest::franz, &PairChartsTest::maria, false, {{"Franz", "Maria"}}},
        {"cousins",
         &PairChartsTest::otto,
         &PairChartsTest::anna,
         false,
         {{"Georg", "Gerda"}, {"Ulrich", "Franz"}, {"Otto", "Anna"}}},
    };
    for (const auto &c : cases) {
        auto board = BuildRelationshipBoard(this->*c.a, this->*c.b, c.parents);
        ASSERT_TRUE(board) << c.what;
        EXPECT_EQ(rowsOf(board.get()), c.rows) << c.what;
    }
    auto board = BuildRelationshipBoard(anna, berta, false);
    EXPECT_EQ(FrameNames(board->FindFrame(berta)->Parents), (QStringList{"Franz", "Maria"}));
    EXPECT_EQ(FrameNames(board->FindFrame(anna)->Parents), (QStringList{"Franz", "Maria"}));
    // Every person shown is counted once.
    EXPECT_EQ(franz->Mark, 1);
    EXPECT_EQ(hans->Mark, 0);
}

TEST_F(PairChartsTest, RelationshipNeedsAChainAndEndsWhereTheDataBreaksIt)
{
    EXPECT_FALSE(BuildRelationshipBoard(anna, anna, false));
    EXPECT_FALSE(BuildRelationshipBoard(anna, lone, false));
    unlistAnna();
    // From Anna the search reaches Berta through Anna's own parent link; the walk back from Berta
    // cannot step down to Anna and ends at her parents.
    auto board = BuildRelationshipBoard(berta, anna, false);
    ASSERT_TRUE(board);
    EXPECT_EQ(rowsOf(board.get()), (TRows{{"Franz", "Maria"}, {"Berta"}}));
}

TEST_F(PairChartsTest, ChartsAreRecordedWithTitlesOrToldWhenThereIsNone)
{
    TChartState state;
    state.DataFieldCodes = {102, 101, 103};
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TLineChartOptions options;
    options.StartPos = 0;
    ASSERT_EQ(builder.CreateCommonAncestorChart(otto, anna, options, false), 1);
    EXPECT_FALSE(chart.isEmpty());
    EXPECT_EQ(state.ChartTitle, FormatLangTextStrStr("AncestorOfAnd", "Anna Muster", "Otto Muster"));
    EXPECT_EQ(builder.Status.PersonCount, 6);
    EXPECT_EQ(otto->Mark, -1);

    ASSERT_EQ(builder.CreateRelationshipChart(anna, otto, options, false), 1);
    EXPECT_EQ(state.ChartTitle, FormatLangTextStrStr("RelationBetweenAnd", "Anna Muster", "Otto Muster"));
    EXPECT_EQ(builder.Status.PersonCount, 6);

    TScriptedMessageBoxes boxes{IDOK, IDOK};
    chart = TMetafile();
    EXPECT_EQ(builder.CreateCommonAncestorChart(maria, hilde, options, true), 0);
    EXPECT_EQ(builder.CreateRelationshipChart(anna, lone, options, true), 0);
    EXPECT_EQ(boxes.Texts(), (QStringList{GetLangText("NoCommonAncestor"), GetLangText("NoRelationship")}));
    EXPECT_TRUE(chart.isEmpty());
}

TEST_F(PairChartsTest, ALongTitleWidensANarrowChartInsteadOfBecomingTiny)
{
    TChartState state;
    state.DataFieldCodes = {102, 101, 103};
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TLineChartOptions options;
    TChartSettings &t = Settings().Tafel;
    t.TafelUeberschrift = false;
    ASSERT_EQ(builder.CreateRelationshipChart(franz, anna, options, false), 1);
    const int narrow = state.MetafileWidth;
    const int column = state.ChartWidth;
    t.TafelUeberschrift = true;
    t.TafelUeberschriftEigene = true;
    t.TafelUeberschriftText = QStringLiteral("A rather long title for a chart of one column of frames");
    ASSERT_EQ(builder.CreateRelationshipChart(franz, anna, options, false), 1);
    EXPECT_GT(state.ChartWidth, column * 2);
    EXPECT_GT(state.MetafileWidth, narrow);
    // A short title keeps the chart's width.
    t.TafelUeberschriftText = QStringLiteral("F");
    ASSERT_EQ(builder.CreateRelationshipChart(franz, anna, options, false), 1);
    EXPECT_EQ(state.MetafileWidth, narrow);
}

TEST_F(PairChartsTest, TwoPersonChartsDrawFromTheAncestorRowWithRoomForEveryLine)
{
    TChartState state;
    state.DataFieldCodes = {102, 101, 103, 109};
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TScriptedMessageBoxes boxes;
    for (int startPos : {0, 1}) {
        TLineChartOptions options;
        options.StartPos = startPos;
        const auto check = [&](const char *what) {
            // Rows are drawn from the ancestor's row on: downwards with the ancestor on top.
            QList<int> tops;
            for (const TChartFramePlace &f : state.FramePlaces)
                tops.append(f.Rect.top());
            QList<int> sorted = tops;
            std::sort(sorted.begin(), sorted.end());
            if (startPos == 1)
                std::reverse(sorted.begin(), sorted.end());
            EXPECT_EQ(tops, sorted) << what << ", start position " << startPos;
            // Every line and text, the couple's line and marriage text too, lies in the chart.
            const int top = (state.MetafileHeight - state.ChartHeight) / 2;
            for (const TEmfRecord &rec : chart.records)
                if ((rec.type == emr::Polyline || rec.type == emr::ExtTextOutW) && !rec.bounds.isNull()) {
                    EXPECT_GE(rec.bounds.top(), top - 1) << what << ", start position " << startPos;
                    EXPECT_LE(rec.bounds.bottom(), top + state.ChartHeight + 1)
                        << what << ", start position " << startPos;
                }
        };
        ASSERT_EQ(builder.CreateRelationshipChart(franz, maria, options, false), 1);
        check("spouses");
        ASSERT_EQ(builder.CreateRelationshipChart(hans, hilde, TLineChartOptions{startPos, false, true}, false), 1);
        check("child and mother with both parents");
        ASSERT_EQ(builder.CreateCommonAncestorChart(otto, anna, options, false), 1);
        check("cousins");
    }
}
