// Board layout: the size question, the widest row, the chart width, a picture of a laid-out
// board, and the fast layout against the plain scans on hundreds of generated boards.
#include <QImage>
#include <QPainter>
#include <random>

#include "ChartFixture.h"
#include "charts/ChartLayout.h"
#include "charts/ChartState.h"
#include "charts/DescendantWalk.h"
#include "foundation/MessageBox.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

namespace
{

using charttest::AllGroupsCleared;
using charttest::ChartTest;
using charttest::Positions;

// Width of a frame in pixels. At this width the tests below expect neighbours 110 apart, 10 more
// than the picture.
constexpr int FramePicture = 100;

// The persons' frame counts are renewed first, because marks left from building the board would
// otherwise stand in for them. The widest row gives the starting width. The result is the width of
// the content, or -1 when the size question is answered with No.
int Layout(TArray &board, TPerson *person = nullptr, bool ancestorSide = true, TChartState *state = nullptr)
{
    board.CountPersonFrames();
    const int a = WidestRowWidth(FramePicture, board.MaxRowLength());
    return LayoutBoardAround(&board, FramePicture, ancestorSide, person, a, 0, 1.0, state);
}

class ChartLayoutTest : public ChartTest
{
protected:
    // A row of n frames, linked as siblings in pairs so that none is isolated.
    void siblingRow(TArray &board, int n)
    {
        TRahmenData *prev = nullptr;
        for (int i = 0; i < n; ++i) {
            TRahmenData *f = frame(board, 1, person("S"));
            // Each odd position is linked to the one before it: 0 with 1, 2 with 3. An odd n
            // leaves the last frame without a link.
            if (i % 2 == 1)
                siblings(prev, f);
            prev = f;
        }
    }
};

TEST_F(ChartLayoutTest, TheSizeQuestionComesAboveAThousandFrames)
{
    {
        // The inner block ends the first scripted boxes before the second ones, which answer No,
        // take over.
        TScriptedMessageBoxes boxes;
        TArray board;
        siblingRow(board, 1000);
        EXPECT_GT(Layout(board), 0);
        EXPECT_EQ(boxes.Count(), 0);
    }
    TScriptedMessageBoxes boxes{IDNO};
    TArray board;
    siblingRow(board, 1001);
    EXPECT_EQ(Layout(board), -1);
    ASSERT_EQ(boxes.Count(), 1);
    // After a No the frames are not spread out: all of them are still at X 1.
    for (const TRahmenData *f : board.RowFrames(1))
        EXPECT_EQ(f->X, 1);
}

TEST_F(ChartLayoutTest, TheWidestRowIsSpacedEvenlyAndCentredOnThePage)
{
    TArray board;
    siblingRow(board, 4);
    // Links the neighbours as well, so the two pairs become one connected row.
    for (int i = 0; i < 3; ++i)
        siblings(board.GetFrame(1, i), board.GetFrame(1, i + 1));
    TChartState state;
    const int wc = Layout(board, nullptr, true, &state);
    // Four frames have three steps of 110 and the last frame's own width of 100, which makes 430.
    EXPECT_EQ(wc, 330 + 100);
    const int margin = state.MmToPixelsX(Settings().Tafel.MindestRandAbstand);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(board.GetFrame(1, i)->X, margin + 110 * i);
}

// Two frames need 110 + 100 = 210. A request of 200 is too narrow, so it is reset to 0 and the row
// starts at the minimum margin. A request of 2000 is kept and the row is centred in it, starting
// at (2000 - 210) / 2 = 895.
TEST_F(ChartLayoutTest, ARequestedWidthHoldsTheContentOrIsDropped)
{
    for (int requested : {200, 2000}) {
        TArray board;
        siblingRow(board, 2);
        TChartState state;
        state.RequestedTotalWidth = requested;
        const int wc = Layout(board, nullptr, true, &state);
        ASSERT_EQ(wc, 210);
        if (requested < wc) {
            EXPECT_EQ(state.RequestedTotalWidth, 0);
            EXPECT_EQ(board.GetFrame(1, 0)->X, state.MmToPixelsX(Settings().Tafel.MindestRandAbstand));
        } else {
            EXPECT_EQ(state.RequestedTotalWidth, requested);
            EXPECT_EQ(board.GetFrame(1, 0)->X, (requested - wc) / 2);
        }
    }
}

// ---- generated families and boards

struct TGenerated {
    // The husbands of the two founding couples; their wives are reached through the children.
    std::vector<TPerson *> founders;
    // Children of the last generation that was made. The list is empty when its couples had none,
    // so users have to check.
    std::vector<TPerson *> youngest;
};

class GeneratedBoards : public ChartTest
{
protected:
    // Builds a random family generation by generation: the couples get children, the children are
    // paired off, and those pairs are the couples of the next round. Everything is drawn from one
    // generator started with the seed, so a seed named in a failure message builds its family
    // again.
    TGenerated generate(unsigned seed)
    {
        std::mt19937 rnd(seed);
        auto chance = [&rnd](int percent) { return int(rnd() % 100) < percent; };
        TGenerated g;
        std::vector<std::pair<TPerson *, TPerson *>> couples;
        for (int i = 0; i < 2; ++i) {
            TPerson *h = person("H", "Stamm");
            TPerson *w = person("W", "Ein", SexFemale);
            couples.push_back({h, w});
            g.founders.push_back(h);
        }
        const int generations = 3 + int(rnd() % 2);
        for (int gen = 0; gen < generations; ++gen) {
            std::vector<TPerson *> children;
            for (auto [h, w] : couples) {
                // None to three children for each couple.
                const int n = int(rnd() % 4);
                for (int k = 0; k < n; ++k) {
                    TPerson *c =
                        person("C", chance(80) ? "Stamm" : "Ander", chance(50) ? SexMale : SexFemale);
                    couple(h, w, {c});
                    children.push_back(c);
                }
                if (chance(15)) { // a second partner: half siblings
                    TPerson *second = person("Z", "Zweit", h->GetSex() == SexMale ? SexFemale : SexMale);
                    TPerson *c = person("Halb", "Stamm");
                    if (h->GetSex() == SexMale)
                        couple(h, second, {c});
                    else
                        couple(second, h, {c});
                    children.push_back(c);
                }
            }
            couples.clear();
            // A working copy in which a person already taken as partner is set to null. The
            // original list stays whole, because it becomes the youngest generation below.
            std::vector<TPerson *> single = children;
            for (size_t i = 0; i < single.size(); ++i) {
                TPerson *a = single[i];
                // Three in ten stay single. They have no frame of a spouse and no children of
                // their own.
                if (!a || !chance(70))
                    continue;
                TPerson *b = nullptr;
                if (chance(15)) // a cousin marriage, or any other relative of the same generation
                    for (size_t j = i + 1; j < single.size() && !b; ++j)
                        if (single[j] && single[j]->GetSex() != a->GetSex() &&
                            single[j]->GetFather() != a->GetFather()) {
                            b = single[j];
                            single[j] = nullptr;
                        }
                // Also reached when a relative was wanted but none fitted; a stranger of the other
                // sex takes the place.
                if (!b)
                    b = person("P", "Fremd", a->GetSex() == SexMale ? SexFemale : SexMale);
                // The man goes first, since the pair is later handed on as father and mother.
                couples.push_back(a->GetSex() == SexMale ? std::pair{a, b} : std::pair{b, a});
            }
            g.youngest = children;
            if (couples.empty())
                break;
        }
        return g;
    }

    // The descendants of the person, walked with the options of the seed.
    void descendantBoard(TArray &board, TPerson *root, unsigned seed)
    {
        // Two boards are built from the same persons for each seed. Marks left by the first walk
        // must not influence the second.
        ClearAllPersonMarks(CurrentFamily());
        TDescendantPosterSettings &st = Settings().Stammposter;
        // The choice of board also hangs on seed % 3, so boards of descendants alone run with
        // STPartner off and ZuDruckendeNF 0, and hourglass boards with STPartner on and
        // ZuDruckendeNF 2.
        st.STPartner = seed % 3 != 0;
        st.STPartnerPartner = seed % 5 == 0;
        st.ZuDruckendeNF = int(seed % 3);
        st.STAllePersonen = seed % 7 == 0;
        AddDescendantFrames(&board, board.NewFrame(root), 1, seed % 4 == 0 ? 3 : -1);
        board.MoveLonePartners();
        // The walk starts with the root in row 1. Reversing puts the root in the last row and
        // parents above their children's row number, which is the order the ancestor rows
        // continue.
        board.ReverseRows();
    }

    // The ancestors of the person from row `row` upwards, with partners and siblings of row 1.
    void ancestorRows(TArray &board, TRahmenData *start, int row)
    {
        std::vector<TRahmenData *> current{start};
        // Climbs at most six generations and stops earlier when a round finds no new parent.
        for (int r = row; !current.empty() && r < row + 6; ++r) {
            std::vector<TRahmenData *> next;
            for (TRahmenData *f : current) {
                TRahmenData *pf[2] = {nullptr, nullptr};
                TPerson *parents[2] = {f->Person->GetFather(), f->Person->GetMother()};
                for (int k = 0; k < 2; ++k) {
                    if (!parents[k])
                        continue;
                    // A parent of two frames in the row gets one shared frame. Only a newly made
                    // frame is queued, so shared ancestors are not climbed twice.
                    pf[k] = board.FindFrameInRow(r + 1, parents[k]);
                    if (!pf[k]) {
                        pf[k] = frame(board, r + 1, parents[k]);
                        next.push_back(pf[k]);
                    }
                    parentChild(pf[k], f);
                }
                if (pf[0] && pf[1])
                    partners(pf[0], pf[1]);
            }
            current = next;
        }
    }

    void ancestorBoard(TArray &board, TPerson *root)
    {
        TRahmenData *start = frame(board, 1, root);
        for (int i = 0, n = root->GetSiblingCount(); i < n; ++i)
            if (TPerson *s = root->GetSibling(i); s && !board.FindFrameInRow(1, s))
                siblings(start, frame(board, 1, s));
        // So far the siblings are linked only to the start frame; this links them to each other
        // too.
        for (TRahmenData *s : TFrameList(start->Siblings))
            for (TRahmenData *o : TFrameList(start->Siblings))
                if (s != o)
                    s->AddSibling(o);
        ancestorRows(board, start, 1);
        // Has to follow the climb, because only that gives the start frame its parents; the
        // siblings then get the same ones.
        for (TRahmenData *s : TFrameList(start->Siblings))
            for (TRahmenData *p : start->Parents)
                parentChild(p, s);
    }

    void hourglassBoard(TArray &board, TPerson *root, unsigned seed)
    {
        descendantBoard(board, root, seed);
        // After the reversal the root is looked for in the last row, and its ancestors are added
        // in new rows beyond it. If it is not found there, the board keeps only the descendants.
        if (TRahmenData *start = board.FindFrameInRow(board.RowCount(), root))
            ancestorRows(board, start, board.RowCount());
    }

    void build(TArray &board, unsigned seed, const TGenerated &g)
    {
        switch (seed % 3) {
        case 0:
            descendantBoard(board, g.founders[seed % 2], seed);
            break;
        case 1:
            ancestorBoard(board, g.youngest.empty() ? g.founders[0] : g.youngest[seed % g.youngest.size()]);
            break;
        default: {
            // A child of the first founder has ancestors to climb to and perhaps descendants as
            // well; without such a child the founder has to do.
            TPerson *mid = g.founders[0]->CountOwnChildren() ? g.founders[0]->GetOwnChild(0) : g.founders[0];
            hourglassBoard(board, mid, seed);
        }
        }
    }
};

TEST_F(GeneratedBoards, FastLayoutEqualsThePlainScansAndLeavesNoGroups)
{
    int boards = 0;
    int frames = 0;
    for (unsigned seed = 1; seed <= 240; ++seed) {
        CloseFamilyData(CurrentFamily()); // the boards of the last seed are gone already
        CurrentFamily().PersonChainHead = nullptr;
        const TGenerated g = generate(seed);
        Settings().Tafel.ChartLinesCompact = seed % 4 == 1;
        Settings().Tafel.ChartLinesUserDefinedValue = int(seed % 3);
        TArray fast;
        build(fast, seed, g);
        TArray literal;
        // Set before the build, so that the board calls made while building already see the flag.
        literal.LiteralScans = true;
        build(literal, seed, g);
        ASSERT_EQ(fast.FrameCount(), literal.FrameCount()) << seed;
        if (fast.FrameCount() == 0)
            continue;
        // Only the ancestor boards are laid out around a person, the root at the start of row 1.
        // Both boards share the family, so the same pointer serves for both.
        TPerson *person = seed % 3 == 1 ? fast.GetPerson(1, 0) : nullptr;
        const int wFast = Layout(fast, person, true);
        const int wLiteral = Layout(literal, person, true);
        EXPECT_EQ(wFast, wLiteral) << seed;
        EXPECT_EQ(Positions(fast), Positions(literal)) << "seed " << seed;
        EXPECT_TRUE(AllGroupsCleared(fast)) << seed;
        ++boards;
        frames += fast.FrameCount();
    }
    // Seeds that give empty boards are skipped, so these lower limits keep the comparison from
    // passing with hardly anything compared.
    EXPECT_GE(boards, 200);
    EXPECT_GT(frames, 1000);
}

TEST_F(GeneratedBoards, APaintedBoardShowsNoOverlapsAndParentsOverChildren)
{
    TArray board;
    Settings().Stammposter.STPartner = true;
    Settings().Stammposter.ZuDruckendeNF = 2;
    TGenerated g = generate(7);
    // Tries further seeds until the first founder has at least three children, which gives the
    // picture some width. The old family is closed before each new try.
    for (unsigned seed = 8; g.founders[0]->CountOwnChildren() < 3 && seed < 60; ++seed) {
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        g = generate(seed);
    }
    ClearAllPersonMarks(CurrentFamily());
    AddDescendantFrames(&board, board.NewFrame(g.founders[0]), 1, -1);
    board.MoveLonePartners();
    board.ReverseRows();
    ASSERT_GT(board.FrameCount(), 5);
    ASSERT_GT(Layout(board), 0);
    const int rowHeight = 160;
    int right = 0;
    for (int r = 1; r <= board.RowCount(); ++r)
        for (const TRahmenData *f : board.RowFrames(r))
            right = std::max(right, f->X + FramePicture);
    QImage picture(right + 20, rowHeight * board.RowCount() + 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    // The highest row is drawn at the top: with three rows, row 3 starts at 10, row 2 at 170 and
    // row 1 at 330. It reads the Row stored in the frame, so a wrong one would show up in the
    // parent check below.
    auto top = [&](const TRahmenData *f) { return 10 + (board.RowCount() - f->Row) * rowHeight; };
    for (int r = 1; r <= board.RowCount(); ++r) {
        const TFrameList &row = board.RowFrames(r);
        for (size_t i = 0; i < row.size(); ++i) {
            const TRahmenData *f = row[i];
            painter.drawRect(f->X, top(f), FramePicture, 60);
            if (i > 0) {
                // Frames are 100 wide, so left edges at least 100 apart cannot overlap.
                EXPECT_GE(f->X - row[i - 1]->X, FramePicture) << "overlap in row " << r;
            }
            for (const TRahmenData *c : f->Children) {
                EXPECT_LT(top(f), top(c)) << "a parent below its child";
                painter.drawLine(f->X + FramePicture / 2, top(f) + 60, c->X + FramePicture / 2, top(c));
            }
        }
    }
    // The painter has to let go of the image before it is saved.
    painter.end();
    // The picture is written only when the variable names a path; the checks above run either way.
    if (const QByteArray path = qgetenv("WZH_CHART_PICTURE"); !path.isEmpty())
        picture.save(QString::fromLocal8Bit(path));
}

} // namespace
