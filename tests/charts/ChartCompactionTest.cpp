// Compaction passes: gaps between neighbours and partners, couples centred over their
// children, wide gaps, and the group queries they stand on.
#include "ChartFixture.h"

namespace
{

using charttest::AllGroupsCleared;
using charttest::ChartTest;

class ChartCompactionTest : public ChartTest
{
protected:
    TArray board;
};

TEST_F(ChartCompactionTest, ANeighbourWithAPartnerFurtherLeftCloses)
{
    TRahmenData *p = frame(board, 1, person("P", "M", SexFemale));
    TRahmenData *l = frame(board, 1, person("L"));
    TRahmenData *r = frame(board, 1, person("R"));
    TRahmenData *l2 = frame(board, 2, person("L2"));
    TRahmenData *r2 = frame(board, 2, person("R2"));
    partners(p, r);
    siblings(l, l2); // keeps L from counting as a lone partner
    p->X = 0;
    l->X = 200;
    r->X = 1200;
    l2->X = 0;
    r2->X = 201; // exactly gap + 1: left alone
    EXPECT_TRUE(board.CloseNeighbourGaps(200));
    EXPECT_EQ(r->X, 400);
    EXPECT_EQ(r2->X, 201);
    EXPECT_FALSE(board.CloseNeighbourGaps(200));
    EXPECT_TRUE(AllGroupsCleared(board));
}

TEST_F(ChartCompactionTest, TwoMarriedInPartnersMeetOverTheirChild)
{
    TRahmenData *kid = frame(board, 1, person("K"));
    TRahmenData *l = frame(board, 2, person("L"));
    TRahmenData *r = frame(board, 2, person("R", "M", SexFemale));
    partners(l, r);
    parentChild(l, kid);
    parentChild(r, kid);
    kid->X = 500;
    l->X = 100;
    r->X = 900;
    EXPECT_TRUE(board.CloseNeighbourGaps(200));
    EXPECT_EQ(l->X, 400);
    EXPECT_EQ(r->X, 600);
}

TEST_F(ChartCompactionTest, GroupQueries)
{
    TRahmenData *a = frame(board, 1, person("A"));
    TRahmenData *b = frame(board, 1, person("B"));
    TRahmenData *c = frame(board, 1, person("C"));
    a->X = 0;
    b->X = 300;
    c->X = 600;
    a->Group = c->Group = 1;
    b->Group = 2;
    EXPECT_FALSE(board.MarkedRunsContiguous(1));
    EXPECT_TRUE(board.MarkedRunsContiguous(2));
    EXPECT_EQ(board.FreeRightOfMarked(100, 1), 0) << "C stands at the right edge";
    EXPECT_EQ(board.FreeRightOfMarked(100, 2), 200);
    EXPECT_EQ(board.FreeLeftOfMarked(100, 2), 200);
    EXPECT_EQ(board.FreeLeftOfMarked(100, 9), 0);
    EXPECT_EQ(board.FreeRightOfMarked(100, 9), 0);
}

TEST_F(ChartCompactionTest, ThreeChildrenMoveUnderTheirParentsLine)
{
    TRahmenData *kids[3];
    const int xs[3] = {370, 480, 590};
    for (int i = 0; i < 3; ++i) {
        kids[i] = frame(board, 1, person("K"));
        kids[i]->X = xs[i];
    }
    TRahmenData *stranger = frame(board, 1, person("S"));
    stranger->X = 1000;
    TRahmenData *f = frame(board, 2, person("F"));
    TRahmenData *p = frame(board, 2, person("P", "M", SexFemale));
    f->X = 440;
    p->X = 560;
    partners(f, p);
    for (TRahmenData *k : kids) {
        parentChild(f, k);
        parentChild(p, k);
    }
    for (TRahmenData *k : kids)
        for (TRahmenData *o : kids)
            if (k != o)
                k->AddSibling(o);
    EXPECT_TRUE(board.CenterCouplesOverChildren(100));
    EXPECT_EQ(kids[0]->X, 390);
    EXPECT_EQ(kids[1]->X, 500);
    EXPECT_EQ(kids[2]->X, 610);
    EXPECT_EQ(f->X, 440);
    EXPECT_TRUE(AllGroupsCleared(board));
}

TEST_F(ChartCompactionTest, AWideGapWithoutRoomStaysAndEndsThePass)
{
    TRahmenData *a = frame(board, 1, person("A"));
    TRahmenData *b = frame(board, 1, person("B"));
    TRahmenData *c = frame(board, 2, person("C"));
    a->X = 0;
    b->X = 1000;
    c->X = 1000;
    board.CloseWideGaps(100);
    EXPECT_EQ(b->X, 1000);
    EXPECT_EQ(c->X, 1000);
    EXPECT_TRUE(AllGroupsCleared(board));
    // With room, the block slides left until the gap is closed.
    c->X = 50;
    board.CloseWideGaps(100);
    EXPECT_EQ(b->X, 100);
}

TEST_F(ChartCompactionTest, MoveLonePartnersPutsThePartnerBesideItsSpouse)
{
    TRahmenData *w = frame(board, 1, person("W", "M", SexFemale));
    TRahmenData *x = frame(board, 1, person("X"));
    TRahmenData *h = frame(board, 1, person("H"));
    TRahmenData *kid = frame(board, 2, person("K"));
    partners(w, h);
    parentChild(w, kid);
    parentChild(h, kid);
    board.MoveLonePartners(); // the row is walked from its end: H moves beside W
    EXPECT_EQ(board.GetFrame(1, 0), w);
    EXPECT_EQ(board.GetFrame(1, 1), h);
    EXPECT_EQ(board.GetFrame(1, 2), x);
    EXPECT_EQ(board.IndexOfFrame(1, x), 2);
}

TEST_F(ChartCompactionTest, AChildlessPartnerMovesBesideItsSpouseUnlessItHasOtherChildren)
{
    // O and W have no children; J stands between them, and the couple line ran behind J. The
    // row is walked from its end: W moves beside O.
    TRahmenData *o = frame(board, 1, person("O"));
    frame(board, 1, person("J"));
    TRahmenData *w = frame(board, 1, person("W", "M", SexFemale));
    partners(o, w);
    board.MoveLonePartners();
    EXPECT_EQ(charttest::RowNames(board, 1), (QStringList{"O", "W", "J"}));

    // Each with a child of another couple: both stay, their child lines would move with them.
    TArray other;
    TRahmenData *o2 = frame(other, 1, person("O2"));
    frame(other, 1, person("J2"));
    TRahmenData *w2 = frame(other, 1, person("W2", "M", SexFemale));
    partners(o2, w2);
    parentChild(o2, frame(other, 2, person("K2")));
    parentChild(w2, frame(other, 2, person("K3")));
    other.MoveLonePartners();
    EXPECT_EQ(charttest::RowNames(other, 1), (QStringList{"O2", "J2", "W2"}));
}

} // namespace
