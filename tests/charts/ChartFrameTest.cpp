// Person frames: linking refusals, the couple line, the children's reach, deleting a frame,
// the group marking and the sibling building.
#include "ChartFixture.h"

namespace
{

using charttest::ChartTest;

class ChartFrameTest : public ChartTest
{
};

// A child is recognised by its person and not by its frame: fb2 is a different frame of B and is
// refused like fb itself. All refusals answer false and leave the list at one entry.
TEST_F(ChartFrameTest, AddingRefusesSelfTwiceAndSecondFrameOfAPerson)
{
    TArray board;
    TPerson *a = person("A");
    TPerson *b = person("B");
    TRahmenData *fa = board.NewFrame(a);
    TRahmenData *fb = board.NewFrame(b);
    TRahmenData *fb2 = board.NewFrame(b);
    EXPECT_TRUE(fa->AddChild(fb));
    EXPECT_FALSE(fa->AddChild(fb));
    EXPECT_FALSE(fa->AddChild(fb2));
    EXPECT_FALSE(fa->AddChild(fa));
    EXPECT_FALSE(fa->AddChild(nullptr));
    EXPECT_EQ(fa->Children.size(), 1u);
    // The fixture set the counter to 0, so these are the three frames made here, though none of
    // them stands in a row.
    EXPECT_EQ(LiveFrameCount, 3);
}

TEST_F(ChartFrameTest, CoupleLineXIsTheMidpointTruncatedTowardZero)
{
    TArray board;
    TRahmenData *a = board.NewFrame(person("A"));
    TRahmenData *b = board.NewFrame(person("B", "M", SexFemale));
    partners(a, b);
    struct Case {
        int ax, bx, expected;
    };
    // The sum -3 halves to -1, where rounding down would give -2; 301 halves to 150.
    for (const Case c : {Case{-3, 0, -1}, Case{100, 201, 150}, Case{5, 5, 5}}) {
        a->X = c.ax;
        b->X = c.bx;
        EXPECT_EQ(CoupleLineX(a, b), c.expected) << c.ax << " " << c.bx;
    }
    // With one partner missing the line stands at the other's X, and with both missing at 0.
    EXPECT_EQ(CoupleLineX(nullptr, b), b->X);
    EXPECT_EQ(CoupleLineX(nullptr, nullptr), 0);
}

TEST_F(ChartFrameTest, CoupleLineFrameOfAHusbandWithThreeWives)
{
    TArray board;
    TRahmenData *h = board.NewFrame(person("H"));
    TRahmenData *w1 = board.NewFrame(person("W1", "M", SexFemale));
    TRahmenData *w2 = board.NewFrame(person("W2", "M", SexFemale));
    TRahmenData *w3 = board.NewFrame(person("W3", "M", SexFemale));
    partners(h, w1);
    partners(h, w2);
    partners(h, w3);
    // Unplaced: no decision yet.
    EXPECT_EQ(CoupleLineFrame(h, w1), nullptr);
    h->X = 300;
    w1->X = 100;
    w2->X = 200; // between h and w1
    w3->X = 400;
    // The husband has three partner frames and w1 has one, so with w2 standing between them the
    // line starts at w1. Moving w2 to 500 clears the way and no side is preferred.
    EXPECT_EQ(CoupleLineFrame(h, w1), w1) << "the one with fewer partner frames";
    w2->X = 500;
    EXPECT_EQ(CoupleLineFrame(h, w1), nullptr);
    // The third wife is a far partner: the line starts at the wife.
    EXPECT_EQ(CoupleLineFrame(h, w3), w3);
    // The midpoint of 300 and 400 would be 350, but the line of a far partner stands at her own X,
    // 400.
    EXPECT_EQ(CoupleLineX(h, w3), w3->X);
}

// Without children there is nothing to reach, so even partners 1000 apart with a reach of 0 count
// as fine and have no overhang.
TEST_F(ChartFrameTest, ReachAndOverhangOfACoupleWithoutChildren)
{
    TArray board;
    TRahmenData *a = board.NewFrame(person("A"));
    TRahmenData *b = board.NewFrame(person("B", "M", SexFemale));
    partners(a, b);
    a->X = 0;
    b->X = 1000;
    EXPECT_TRUE(a->ChildrenWithinReach(b, 100, 0));
    EXPECT_EQ(a->ChildrenOverhang(b, 100, nullptr, 0), 0);
}

// The reach is counted in widths of 100. Two widths end at 200, which leaves the child at 250 out
// of reach by 50; three widths end at 300 and cover it.
TEST_F(ChartFrameTest, ReachOfAChildFarRightOfASingleParent)
{
    TArray board;
    TRahmenData *p = board.NewFrame(person("P"));
    TRahmenData *c = board.NewFrame(person("C"));
    parentChild(p, c);
    p->X = 0;
    c->X = 250;
    EXPECT_FALSE(p->ChildrenWithinReach(nullptr, 100, 2));
    EXPECT_TRUE(p->ChildrenWithinReach(nullptr, 100, 3));
    EXPECT_EQ(p->ChildrenOverhang(nullptr, 100, nullptr, 2), 50);
    EXPECT_EQ(p->ChildrenOverhang(nullptr, 100, nullptr, 3), 0);
}

// Only a mark above zero is lowered, so 0 and -3 stay as they are. The mark is set after the
// frames are made, which keeps the making of frames out of the result. The other frame must also
// lose its link, or it would point to a deleted parent.
TEST_F(ChartFrameTest, DeletingAFrameLowersItsPersonsCountAndUnlinksIt)
{
    TPerson *a = person("A");
    TPerson *c = person("C");
    struct Case {
        std::int64_t before, after;
    };
    for (const Case k : {Case{2, 1}, Case{0, 0}, Case{-3, -3}}) {
        TArray board;
        TRahmenData *fa = board.NewFrame(a);
        TRahmenData *fc = board.NewFrame(c);
        parentChild(fa, fc);
        a->Mark = k.before;
        board.DeleteFrame(fa);
        EXPECT_EQ(a->Mark, k.after);
        EXPECT_TRUE(fc->Parents.empty());
    }
}

TEST_F(ChartFrameTest, MarkConnectedNumbersOnlyItsOwnGroupAndStopsAtNumberedFrames)
{
    TArray board;
    TRahmenData *a = frame(board, 1, person("A"));
    TRahmenData *b = frame(board, 1, person("B"));
    TRahmenData *c = frame(board, 2, person("C"));
    TRahmenData *other = frame(board, 1, person("D"));
    partners(a, b);
    parentChild(a, c);
    // Marking starts at B, reaches A as partner and C as A's child. D stands in the same row but
    // has no link, so it keeps 0.
    b->MarkConnected(3);
    EXPECT_EQ(a->Group, 3);
    EXPECT_EQ(c->Group, 3);
    EXPECT_EQ(other->Group, 0);
    // C already carries 3, so the marking with 7 ends at once and does not reach A.
    c->MarkConnected(7);
    EXPECT_EQ(a->Group, 3);
    // A chain far longer than any call stack would allow.
    TArray chain;
    TPerson *p = person("Chain");
    TRahmenData *prev = chain.NewFrame(p);
    TRahmenData *first = prev;
    for (int i = 0; i < 200000; ++i) {
        TRahmenData *next = chain.NewFrame(nullptr);
        // The links are written straight into both lists, past the checks of AddChild, since these
        // frames carry no person.
        prev->Children.push_back(next);
        next->Parents.push_back(prev);
        prev = next;
    }
    first->MarkConnected(1);
    EXPECT_EQ(prev->Group, 1);
}

// The father's frame lists X, Y and Half, the mother's only X and Y. X has both parent frames, so
// Half fails on the mother's list and stays unlinked, while X and Y are linked in both directions
// by the one call.
TEST_F(ChartFrameTest, LinkSiblingsWithTwoParentFramesNeedsTheSecondParentToListTheChild)
{
    TPerson *father = person("Father");
    TPerson *mother = person("Mother", "M", SexFemale);
    TPerson *other = person("Other", "O", SexFemale);
    TPerson *x = person("X");
    TPerson *y = person("Y");
    TPerson *half = person("Half");
    couple(father, mother, {x, y});
    couple(father, other, {half});
    TArray board;
    TRahmenData *ff = frame(board, 2, father);
    TRahmenData *fm = frame(board, 2, mother);
    TRahmenData *fx = frame(board, 1, x);
    TRahmenData *fy = frame(board, 1, y);
    TRahmenData *fh = frame(board, 1, half);
    for (TRahmenData *k : {fx, fy})
        for (TRahmenData *p : {ff, fm})
            parentChild(p, k);
    parentChild(ff, fh);
    fx->LinkSiblings();
    EXPECT_TRUE(fx->HasSibling(fy));
    EXPECT_TRUE(fy->HasSibling(fx));
    EXPECT_FALSE(fx->HasSibling(fh));
}

} // namespace
