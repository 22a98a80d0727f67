// The descendant walk on a small family: partner sides, the line rule, the frame limits,
// the last row, and the siblings of the start person.
#include <QSet>
#include <QThread>

#include "ChartFixture.h"
#include "charts/DescendantWalk.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

namespace
{

using charttest::ChartTest;

// Grandparents Berg with a son and a daughter; the son's children carry Berg and Stein,
// the daughter's Tal and Berg.
class DescendantWalkTest : public ChartTest
{
protected:
    // couple takes the man first, then the woman and their children. The marks are cleared and the
    // poster settings reset because the walk reads both; with the default settings no partners are
    // shown, so a test that needs them turns STPartner on.
    DescendantWalkTest()
    {
        g = person("Gustav", "Berg");
        m = person("Maria", "Berg", SexFemale);
        son = person("Sohn", "Berg");
        daughter = person("Tochter", "Berg", SexFemale);
        wife = person("Wilma", "Stein", SexFemale);
        husband = person("Hans", "Tal");
        s1 = person("S1", "Berg");
        s2 = person("S2", "Stein");
        d1 = person("D1", "Tal");
        d2 = person("D2", "Berg");
        couple(g, m, {son, daughter});
        couple(son, wife, {s1, s2});
        couple(husband, daughter, {d1, d2});
        ClearAllPersonMarks(CurrentFamily());
        Settings().Stammposter = TDescendantPosterSettings{};
    }

    // Rows count from 1, positions within a row from 0. The result is a set, so a person with
    // several frames appears once: it tells who is on the board, not how often.
    QSet<TPerson *> shown(const TArray &board) const
    {
        QSet<TPerson *> persons;
        for (int r = 1; r <= board.RowCount(); ++r)
            for (const TRahmenData *f : board.RowFrames(r))
                persons.insert(f->Person);
        return persons;
    }

    TPerson *g, *m, *son, *daughter, *wife, *husband, *s1, *s2, *d1, *d2;
};

// Rule 0 follows the children of sons whatever their surname, so S2 Stein is shown and the
// daughter's children are not. Rule 1 goes by the surname Berg, which keeps S1 and D2. Rule 2
// follows all children.
TEST_F(DescendantWalkTest, TheLineRuleChoosesTheChildrenFollowed)
{
    struct Case {
        int rule;
        QSet<TPerson *> expected;
    };
    const Case cases[] = {
        {0, {g, son, daughter, s1, s2}},
        {1, {g, son, daughter, s1, d2}},
        {2, {g, son, daughter, s1, s2, d1, d2}},
    };
    for (const Case &c : cases) {
        Settings().Stammposter.ZuDruckendeNF = c.rule;
        // Marks left by the previous case could keep persons off the new board, since the walk
        // refuses a person whose mark has reached the limit.
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        // The walk starts in row 1; -1 as the last row means no limit.
        AddDescendantFrames(&board, board.NewFrame(g), 1, -1);
        EXPECT_EQ(shown(board), c.expected) << "rule " << c.rule;
        EXPECT_EQ(board.RowCount(), 3);
        EXPECT_EQ(board.OwnedFrameCount(), board.FrameCount()) << "no frame left off the board";
    }
}

TEST_F(DescendantWalkTest, PartnersStandRightOfAManAndLeftOfAWoman)
{
    Settings().Stammposter.STPartner = true;
    {
        TArray board;
        AddDescendantFrames(&board, board.NewFrame(son), 1, -1);
        ASSERT_EQ(board.RowLength(1), 2);
        EXPECT_EQ(board.GetPerson(1, 0), son);
        EXPECT_EQ(board.GetPerson(1, 1), wife);
        EXPECT_EQ(board.RowLength(2), 2);
        for (const TRahmenData *c : board.RowFrames(2))
            EXPECT_EQ(c->Parents.size(), 2u) << "children linked to both partner frames";
    }
    ClearAllPersonMarks(CurrentFamily());
    TArray board;
    AddDescendantFrames(&board, board.NewFrame(daughter), 1, -1);
    ASSERT_EQ(board.RowLength(1), 2);
    EXPECT_EQ(board.GetPerson(1, 0), husband);
    EXPECT_EQ(board.GetPerson(1, 1), daughter);
}

// The row holds three frames with the man between his partners, and the frame directly left of him
// must be the first in his partner list. The second row joins the children of both families: S1,
// S2 and Halb.
TEST_F(DescendantWalkTest, AManWithTwoFamiliesGetsHisFirstPartnerOnTheLeft)
{
    Settings().Stammposter.STPartner = true;
    TPerson *second = person("Zweite", "Neu", SexFemale);
    TPerson *half = person("Halb", "Berg");
    couple(son, second, {half});
    TArray board;
    AddDescendantFrames(&board, board.NewFrame(son), 1, -1);
    const int at = board.IndexOfPerson(1, son);
    ASSERT_GT(at, 0);
    EXPECT_EQ(board.RowLength(1), 3);
    EXPECT_EQ(board.GetFrame(1, at)->Partners.size(), 2u);
    EXPECT_EQ(board.GetFrame(1, at - 1), board.GetFrame(1, at)->Partners[0]);
    EXPECT_EQ(board.RowLength(2), 3);
}

// A mark of 6 means the person already has all the frames allowed. The walk then also disposes of
// the start frame it was handed, so both the board's own count and the global live count return to
// zero.
TEST_F(DescendantWalkTest, NoSeventhFrameOfAPerson)
{
    g->Mark = 6;
    TArray board;
    LiveFrameCount = 0;
    AddDescendantFrames(&board, board.NewFrame(g), 1, -1);
    EXPECT_EQ(board.FrameCount(), 0);
    EXPECT_EQ(board.OwnedFrameCount(), 0);
    EXPECT_EQ(LiveFrameCount, 0);
}

TEST_F(DescendantWalkTest, NoNewFrameAboveTheFrameLimit)
{
    Settings().Stammposter.STPartner = true;
    TArray board;
    TRahmenData *start = board.NewFrame(g);
    // Set after the start frame is made, so the limit is already exceeded when the walk begins.
    // The start frame is still placed, but neither Maria nor the children get one.
    LiveFrameCount = DescendantWalkFrameLimit + 1;
    AddDescendantFrames(&board, start, 1, -1);
    EXPECT_EQ(board.FrameCount(), 1);
    EXPECT_EQ(board.GetFrame(1, 0), start);
    EXPECT_EQ(LiveFrameCount, DescendantWalkFrameLimit + 1);
}

// Thousands of generations walk on a thread whose stack holds a few hundred call frames at
// most: the walk keeps its pending steps on the heap, not one call per generation.
TEST_F(DescendantWalkTest, AVeryLongLineWalksOnASmallStack)
{
    constexpr int generations = 3000;
    Settings().Stammposter.STPartner = true;
    TPerson *top = person("Ahn", "Lang");
    TPerson *father = top;
    // Starts at 1 because the top person is the first generation. After the loop, father is the
    // last child, who has no partner.
    for (int i = 1; i < generations; ++i) {
        TPerson *child = person("Kind", "Lang");
        couple(father, person("Frau", "Lang", SexFemale), {child});
        father = child;
    }
    ClearAllPersonMarks(CurrentFamily());
    LiveFrameCount = 0;
    TArray board;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { AddDescendantFrames(&board, board.NewFrame(top), 1, -1); }));
    // The stack size takes effect only if it is set before the thread starts.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The thread fills the board by reference, so the board may be read only after the thread has
    // ended.
    ASSERT_TRUE(thread->wait(60000));
    EXPECT_EQ(board.RowCount(), generations);
    EXPECT_EQ(board.GetPerson(generations, 0), father);
    // Each of the 3000 generations has its own frame and all but the last a partner frame: 3000 +
    // 2999 = 5999.
    EXPECT_EQ(board.FrameCount(), 2 * generations - 1);
    EXPECT_EQ(board.OwnedFrameCount(), board.FrameCount());
}

// S1 stands in row 3, the last one allowed here. His wife shares that row and is shown, but his
// child would need row 4, so his frame must not keep a child link either.
TEST_F(DescendantWalkTest, TheLastRowGetsPartnersButNoChildren)
{
    Settings().Stammposter.STPartner = true;
    TPerson *s1wife = person("Frau", "X", SexFemale);
    TPerson *great = person("Enkel", "Berg");
    couple(s1, s1wife, {great});
    TArray board;
    AddDescendantFrames(&board, board.NewFrame(g), 1, 3);
    EXPECT_EQ(board.RowCount(), 3);
    const TRahmenData *fs1 = board.FindFrameInRow(3, s1);
    ASSERT_NE(fs1, nullptr);
    EXPECT_EQ(fs1->Partners.size(), 1u);
    EXPECT_TRUE(fs1->Children.empty());
    EXPECT_FALSE(shown(board).contains(great));
}

// Under rule 0 the line goes on through sons, so the son's wife is shown, while the daughter's
// husband is left out just as her children are.
TEST_F(DescendantWalkTest, ThePartnerRuleOfLineFollowersShowsPartnersOfSonsOnly)
{
    Settings().Stammposter.STPartner = true;
    Settings().Stammposter.STPartnerNFL = true;
    Settings().Stammposter.ZuDruckendeNF = 0;
    TArray board;
    AddDescendantFrames(&board, board.NewFrame(g), 1, -1);
    EXPECT_TRUE(shown(board).contains(wife));
    EXPECT_FALSE(shown(board).contains(husband));
}

TEST_F(DescendantWalkTest, SiblingFramesOfTheStartPerson)
{
    TPerson *half = person("Halb", "Berg");
    TPerson *other = person("Andere", "Z", SexFemale);
    couple(g, other, {half});
    for (bool fullOnly : {false, true}) {
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        TRahmenData *start = board.NewFrame(son);
        // The start frame is placed in the row too but is not its own sibling, so the row is one
        // longer than the sibling list. Halb shares only the father and drops out when full
        // siblings are asked for.
        AddSiblingFrames(&board, start, 1, false, fullOnly, 1);
        EXPECT_EQ(board.RowLength(1), fullOnly ? 2 : 3);
        EXPECT_EQ(start->Siblings.size(), fullOnly ? 1u : 2u);
    }
}

} // namespace
