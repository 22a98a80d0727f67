// The board: rows and their defaults, person lookups, board-wide operations, the line
// tests and the row shifts.
#include "ChartFixture.h"

namespace
{

using charttest::ChartTest;

class ChartBoardTest : public ChartTest
{
};

// Row numbers are 1-based and rows appear when a frame needs them: adding a to row 3 creates rows
// 1 and 2 empty, and the returned 0 is the position of a in its own row.
TEST_F(ChartBoardTest, RowsAreMadeOnDemandAndOutsideQueriesGiveDefaults)
{
    TArray board;
    TRahmenData *a = board.NewFrame(person("A"));
    TRahmenData *b = board.NewFrame(person("B"));
    TRahmenData *c = board.NewFrame(person("C"));
    EXPECT_EQ(board.AddFrame(3, a), 0);
    EXPECT_EQ(board.RowCount(), 3);
    EXPECT_EQ(board.RowLength(1), 0);
    board.InsertFrame(0, 5, b); // row 0 counts as row 1, a too large index appends
    // A negative index appends just like a too large one, so c lands behind b at index 1 and not
    // in front of it.
    board.InsertFrame(1, -1, c);
    EXPECT_EQ(board.GetFrame(1, 0), b);
    EXPECT_EQ(board.GetFrame(1, 1), c);
    EXPECT_EQ(board.GetFrame(1, -1), nullptr);
    EXPECT_EQ(board.GetFrame(0, 0), nullptr);
    EXPECT_EQ(board.RowLength(0), 0);
    EXPECT_EQ(board.IndexOfFrame(1, a), -1);
    EXPECT_EQ(board.IndexOfFrame(3, a), 0);
    // Row 0, a row past the last and an index one past the end of row 1 are all ignored by the
    // removal, so the count stays at 3.
    for (auto [row, index] : {std::pair{0, 0}, std::pair{4, 0}, std::pair{1, 2}})
        board.RemoveFrame(row, index, true);
    EXPECT_EQ(board.FrameCount(), 3);
    // Inserting in front turns b, c into a, b, c, which moves c from index 1 to 2; taking index 0
    // out again brings it back to 1.
    board.InsertFrame(1, 0, a);
    EXPECT_EQ(board.IndexOfFrame(1, c), 2) << "positions follow insertions";
    board.RemoveFrameAt(1, 0);
    EXPECT_EQ(board.IndexOfFrame(1, c), 1);
}

// P has frames in rows 1 and 3. The lookup by person gives the one in row 3, and asking for the
// duplicate of that frame gives the one in row 1. Within a single row the later of two frames
// wins.
TEST_F(ChartBoardTest, FindingFramesOfPersons)
{
    TArray board;
    TPerson *p = person("P");
    TRahmenData *r1 = frame(board, 1, p);
    frame(board, 2, person("Q"));
    TRahmenData *r3 = frame(board, 3, p);
    EXPECT_EQ(board.FindFrame(p), r3);
    EXPECT_EQ(board.FindDuplicate(r3), r1);
    TRahmenData *right = frame(board, 1, p);
    EXPECT_EQ(board.FindFrameInRow(1, p), right);
    EXPECT_EQ(board.FindFrameInRow(9, p), nullptr);
}

// Reversing must change the Row stored in the frames as well as their place in the board: of three
// rows, 1 and 3 swap and 2 keeps its number.
TEST_F(ChartBoardTest, ReverseRowsAndCountPersonFrames)
{
    TArray board;
    TPerson *p = person("P");
    TRahmenData *a = frame(board, 1, p);
    TRahmenData *b = frame(board, 2, person("Q"));
    TRahmenData *c = frame(board, 3, p);
    board.ReverseRows();
    EXPECT_EQ(board.GetFrame(1, 0), c);
    EXPECT_EQ(c->Row, 1);
    EXPECT_EQ(b->Row, 2);
    EXPECT_EQ(a->Row, 3);
    EXPECT_EQ(board.IndexOfFrame(3, a), 0);
    // A leftover mark must be replaced and not added to: P stands in two frames, so 17 becomes 2
    // and not 19.
    p->Mark = 17;
    board.CountPersonFrames();
    EXPECT_EQ(p->Mark, 2);
}

TEST_F(ChartBoardTest, RemoveIsolatedFramesKeepsALoneFrameAndDeletesUnlinkedPairs)
{
    {
        TArray board;
        frame(board, 1, person("Alone"));
        board.RemoveIsolatedFrames();
        EXPECT_EQ(board.FrameCount(), 1);
    }
    TArray board;
    frame(board, 1, person("A"));
    frame(board, 1, person("B"));
    board.RemoveIsolatedFrames();
    EXPECT_EQ(board.FrameCount(), 0);
    // The frames have to be gone from the board's ownership too, not merely taken out of their
    // rows.
    EXPECT_EQ(board.OwnedFrameCount(), 0);
}

// Looks along row 1 from the given index for a frame with a parent and answers with that parent's
// index in row 2. Without any parent the answer is the length of row 2, here 2. Once D is the
// parent of B, A is passed over and D's index 1 comes back.
TEST_F(ChartBoardTest, FirstParentIndexFromGivesTheNextRowsLengthWithoutParents)
{
    TArray board;
    frame(board, 1, person("A"));
    frame(board, 1, person("B"));
    frame(board, 2, person("C"));
    frame(board, 2, person("D"));
    EXPECT_EQ(board.FirstParentIndexFrom(1, 0), 2);
    parentChild(board.GetFrame(2, 1), board.GetFrame(1, 1));
    EXPECT_EQ(board.FirstParentIndexFrom(1, 0), 1);
}

// ---- line tests

class LineTest : public ChartTest
{
protected:
    // A row of n frames.
    void row(int n)
    {
        for (int i = 0; i < n; ++i)
            frame(board, 1, person("F"));
    }
    // Asks the board on each call, so the result is whatever stands at that position of row 1 now,
    // also after rows were reversed.
    TRahmenData *at(int i) { return board.GetFrame(1, i); }
    TArray board;
};

// The line runs from index 0 to 4. Its end at 4 counts only when asked inclusively, 2 lies inside
// either way, 5 is beyond it, and a row that does not exist has no line.
TEST_F(LineTest, SiblingLineSpansInclusiveAndExclusive)
{
    row(6);
    siblings(at(0), at(4));
    EXPECT_TRUE(board.SiblingLineSpans(1, 4, true));
    EXPECT_FALSE(board.SiblingLineSpans(1, 4, false));
    EXPECT_TRUE(board.SiblingLineSpans(1, 2, true));
    EXPECT_TRUE(board.SiblingLineSpans(1, 2, false));
    EXPECT_FALSE(board.SiblingLineSpans(1, 5, true));
    EXPECT_FALSE(board.SiblingLineSpans(2, 2, true));
}

TEST_F(LineTest, FindFreeInsertIndex)
{
    row(6);
    partners(at(1), at(3)); // a partner line over position 2 and 3
    struct Case {
        int from, to, expected;
    };
    // With the inclusive flag off, the end of the partner line at 3 does not cut its own position,
    // so 1 to 3 gives 3, while the inclusive call below has to go down to 1. The range 0 to 5
    // gives its far end 5, not the first free position.
    for (const Case c : {Case{3, 1, -1}, Case{3, 2, 3}, Case{2, 2, 3}, Case{0, 5, 5}, Case{1, 3, 3}}) {
        EXPECT_EQ(board.FindFreeInsertIndex(1, c.from, false, c.to), c.expected) << c.from << " " << c.to;
    }
    // Inclusive: position 3 is cut by the line to the frame at 3; 2 as well; 1 is free.
    EXPECT_EQ(board.FindFreeInsertIndex(1, 0, true, 3), 1);
    // Every position cut by a sibling line: from + 1.
    siblings(at(0), at(5));
    // The returned 2 lies under the sibling line itself, so a caller cannot take the fallback as
    // proof of a free position.
    EXPECT_EQ(board.FindFreeInsertIndex(1, 1, true, 3), 2);
    EXPECT_EQ(board.FindFreeInsertIndex(7, 1, true, 3), 2) << "a row outside gives from + 1";
}

// The line from 0 to 4 covers position 3, yet asking from 2 to 3 still gives 3. When both ends are
// 3 the answer is -1.
TEST_F(LineTest, FindFreePartnerIndex)
{
    row(5);
    partners(at(0), at(4));
    EXPECT_EQ(board.FindFreePartnerIndex(1, 2, true, 3), 3) << "to = from + 1 without looking";
    EXPECT_EQ(board.FindFreePartnerIndex(1, 3, true, 3), -1);
    EXPECT_EQ(board.FindFreePartnerIndex(1, 0, false, 3), 1);
}

// A frame between the partners matters only once it is a parent itself. Then the line starts at
// the partner with fewer partner frames: at(0) has one, at(2) has two after the extra link, so
// at(0) is chosen.
TEST_F(LineTest, CoupleLineFrameOnBoardWithAParentBetween)
{
    row(3);
    partners(at(0), at(2));
    TRahmenData *kid = frame(board, 2, person("K"));
    EXPECT_EQ(CoupleLineFrameOnBoard(&board, at(0), at(2)), nullptr);
    parentChild(at(1), kid);
    partners(at(2), at(1));
    EXPECT_EQ(CoupleLineFrameOnBoard(&board, at(0), at(2)), at(0)) << "fewer partner frames";
}

TEST_F(LineTest, ShiftRowRightTakesTheLonePartnerAlong)
{
    row(3);
    partners(at(0), at(1));
    for (int i = 0; i < 3; ++i)
        at(i)->X = 100 * i;
    // The shift starts behind index 0, as the next test shows, where that frame stays put. Here
    // the frame at 0 moves only because its partner at 1 does.
    board.ShiftRowRight(true, 1, 0, 100, 30, 1);
    EXPECT_EQ(at(0)->X, 30);
    EXPECT_EQ(at(1)->X, 130);
    EXPECT_EQ(at(2)->X, 230);
}

TEST_F(LineTest, ShiftRowRightCarriesIntoTheChildrenOutOfReach)
{
    row(2);
    TRahmenData *kid = frame(board, 0 + 2, person("K")); // row 2 is the children's row here
    board.ReverseRows();                                 // children now in row 1, parents in 2
    parentChild(board.GetFrame(2, 1), kid);
    board.GetFrame(2, 0)->X = 0;
    board.GetFrame(2, 1)->X = 110;
    kid->X = 110;
    // The parent goes from 110 to 610, which would leave its child 500 behind, so the child is
    // carried by the same amount.
    board.ShiftRowRight(true, 2, 0, 100, 500, 1);
    EXPECT_EQ(board.GetFrame(2, 1)->X, 610);
    EXPECT_EQ(kid->X, 610);
    EXPECT_EQ(board.GetFrame(2, 0)->X, 0);
}

TEST_F(LineTest, ShiftRowAndParentsStopsWhereTheGapIsKept)
{
    row(3);
    at(0)->X = 100;
    at(1)->X = 230;
    at(2)->X = 300;
    // The first frame moves by 50 to 150. The next one at 230 is then still 80 away, more than the
    // required 60, so the push ends there.
    board.ShiftRowAndParents(true, 1, 60, 50, 0);
    EXPECT_EQ(at(0)->X, 150);
    EXPECT_EQ(at(1)->X, 230);
    EXPECT_EQ(at(2)->X, 300);
}

TEST_F(LineTest, ChildLinesWouldCross)
{
    // Parents row 1: L, M, R; children row 2: a (of R), b (of L).
    row(3);
    TRahmenData *a = frame(board, 2, person("a"));
    TRahmenData *b = frame(board, 2, person("b"));
    parentChild(at(2), a);
    EXPECT_TRUE(board.ChildLinesWouldCross(2, b, at(0), nullptr)) << "a of R stands left of b";
    EXPECT_FALSE(board.ChildLinesWouldCross(2, a, at(2), nullptr));
    parentChild(at(0), b);
    TRahmenData *c = frame(board, 2, person("c"));
    EXPECT_TRUE(board.ChildLinesWouldCross(2, a, at(1), nullptr)) << "b of L stands right of a";
    // The lines of a and b cross each other already, but only the lines of the frame asked about
    // count: c is rightmost and so is its parent R.
    EXPECT_FALSE(board.ChildLinesWouldCross(2, c, at(2), nullptr));
}

} // namespace
