// The hourglass's own descendant walk on a small family: partner sides and partner order, the
// line rule with and without partners for the line only, the generation limit, a couple that
// already stands elsewhere, a partner already linked, the siblings of the start person and the
// frame limit inside the walk.
#include "charts/HourglassWalk.h"
#include "ChartFixture.h"
#include "charts/RelativesWalk.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

namespace
{
using charttest::ChartTest;
using charttest::RowNames;

// Adam has Carl and Dora with Berta and Jan with Ida; Carl and Gisela have Hans; Emil and Dora
// have Fritz (surname Fremd).
class HourglassWalkTest : public ChartTest
{
protected:
    HourglassWalkTest()
    {
        adam = person("Adam");
        berta = person("Berta", "Muster", SexFemale);
        ida = person("Ida", "Neu", SexFemale);
        carl = person("Carl");
        dora = person("Dora", "Muster", SexFemale);
        jan = person("Jan", "Neu");
        gisela = person("Gisela", "Stein", SexFemale);
        hans = person("Hans");
        emil = person("Emil", "Fremd");
        fritz = person("Fritz", "Fremd");
        couple(adam, berta, {carl, dora});
        couple(adam, ida, {jan});
        couple(carl, gisela, {hans});
        couple(emil, dora, {fritz});
        ClearAllPersonMarks(CurrentFamily());
        Settings().Stammposter = TDescendantPosterSettings{};
    }

    /// The board of the walk from the person in row 1.
    std::unique_ptr<TArray> walkFrom(TPerson *p, int limitRow = -1)
    {
        auto board = std::make_unique<TArray>();
        THourglassWalk(board.get()).AddDescendants(board->NewFrame(p), 1, limitRow);
        return board;
    }

    TPerson *adam, *berta, *ida, *carl, *dora, *jan, *gisela, *hans, *emil, *fritz;
};

TEST_F(HourglassWalkTest, RowsUnderThePartnerAndLineSettings)
{
    struct Case {
        const char *what;
        bool partners;
        bool lineOnly;
        int rule;
        int limitRow;
        QList<QStringList> rows;
    };
    const Case cases[] = {
        {"no partners: the children in family order",
         false,
         false,
         2,
         -1,
         {{"Adam"}, {"Carl", "Dora", "Jan"}, {"Hans", "Fritz"}}},
        // Adam has two families: the main partner (most children) left of him, Ida right; a
        // man's only partner right of him, a woman's left of her.
        {"partners, all children",
         true,
         false,
         2,
         -1,
         {{"Berta", "Adam", "Ida"}, {"Carl", "Gisela", "Emil", "Dora", "Jan"}, {"Hans", "Fritz"}}},
        {"the male line keeps Dora's partner but not her children",
         true,
         false,
         0,
         -1,
         {{"Berta", "Adam", "Ida"}, {"Carl", "Gisela", "Emil", "Dora", "Jan"}, {"Hans"}}},
        {"the male line with partners only for the line: no partner beside Dora",
         true,
         true,
         0,
         -1,
         {{"Berta", "Adam", "Ida"}, {"Carl", "Gisela", "Dora", "Jan"}, {"Hans"}}},
        {"the surname line: Jan and Fritz carry other names",
         true,
         true,
         1,
         -1,
         {{"Berta", "Adam", "Ida"}, {"Carl", "Gisela", "Dora"}, {"Hans"}}},
        {"two rows",
         true,
         false,
         2,
         2,
         {{"Berta", "Adam", "Ida"}, {"Carl", "Gisela", "Emil", "Dora", "Jan"}}},
    };
    for (const Case &c : cases) {
        TDescendantPosterSettings &st = Settings().Stammposter;
        st.STPartner = c.partners;
        st.STPartnerNFL = c.lineOnly;
        st.ZuDruckendeNF = c.rule;
        ClearAllPersonMarks(CurrentFamily());
        auto board = walkFrom(adam, c.limitRow);
        ASSERT_EQ(board->RowCount(), c.rows.size()) << c.what;
        for (int r = 1; r <= board->RowCount(); ++r)
            EXPECT_EQ(RowNames(*board, r), c.rows[r - 1]) << c.what << ", row " << r;
    }
}

TEST_F(HourglassWalkTest, ChildrenHangUnderBothParentsAndSiblingsAreLinked)
{
    Settings().Stammposter.STPartner = true;
    auto board = walkFrom(adam);
    TRahmenData *carlFrame = board->FindFrame(carl);
    TRahmenData *janFrame = board->FindFrame(jan);
    ASSERT_TRUE(carlFrame && janFrame);
    EXPECT_TRUE(carlFrame->HasParentPerson(adam));
    EXPECT_TRUE(carlFrame->HasParentPerson(berta));
    EXPECT_TRUE(carlFrame->HasSiblingPerson(dora));
    EXPECT_TRUE(janFrame->HasParentPerson(ida));
    EXPECT_FALSE(janFrame->HasParentPerson(berta));
    EXPECT_TRUE(board->FindFrame(fritz)->HasParentPerson(emil));
    // Every person once, counted in its Mark.
    for (TPerson *p : {adam, berta, ida, carl, dora, jan, gisela, hans, emil, fritz})
        EXPECT_EQ(p->Mark, 1) << p->GetGivenNames().toStdString();
}

TEST_F(HourglassWalkTest, ACoupleStandingTwiceIsNotExpandedAgain)
{
    Settings().Stammposter.STPartner = true;
    // Carl already stands elsewhere: his children still come while Gisela has one frame.
    carl->Mark = 1;
    auto board = walkFrom(carl);
    EXPECT_TRUE(board->FindFrame(hans));
    ClearAllPersonMarks(CurrentFamily());
    carl->Mark = 1;
    gisela->Mark = 1;
    board = walkFrom(carl);
    EXPECT_EQ(RowNames(*board, 1), (QStringList{"Carl", "Gisela"}));
    EXPECT_FALSE(board->FindFrame(hans));
}

TEST_F(HourglassWalkTest, APartnerAlreadyLinkedShowsOnlyTheChildrenWithoutOtherParent)
{
    TPerson *kurt = person("Kurt");
    couple(carl, nullptr, {kurt});
    Settings().Stammposter.STPartner = true;
    TArray board;
    TRahmenData *c = frame(board, 1, carl);
    TRahmenData *g = frame(board, 1, gisela);
    partners(c, g);
    carl->Mark = gisela->Mark = 1;
    THourglassWalk(&board).AddDescendantsPlaced(c, 1, false, -1);
    EXPECT_EQ(RowNames(board, 1), (QStringList{"Carl", "Gisela"}));
    EXPECT_EQ(RowNames(board, 2), QStringList{"Kurt"});
}

TEST_F(HourglassWalkTest, SiblingsWithDescendantsStandInOneRowOnce)
{
    Settings().Stammposter.STPartner = true;
    TArray board;
    TRahmenData *start = board.NewFrame(carl);
    THourglassWalk walk(&board);
    walk.AddSiblingsWithDescendants(start, 1, true, true, -1);
    // Full siblings only: Jan (Ida's) is left out.
    EXPECT_EQ(RowNames(board, 1), (QStringList{"Carl", "Gisela", "Emil", "Dora"}));
    EXPECT_EQ(RowNames(board, 2), (QStringList{"Hans", "Fritz"}));
    EXPECT_TRUE(start->HasSiblingPerson(dora));

    // All siblings; Jan already stands in the row and gets no second frame.
    TArray again;
    TRahmenData *janFrame = frame(again, 1, jan);
    TRahmenData *second = again.NewFrame(carl);
    THourglassWalk(&again).AddSiblingsWithDescendants(second, 1, true, false, -1);
    EXPECT_EQ(RowNames(again, 1).count("Jan"), 1);
    EXPECT_TRUE(second->HasSibling(janFrame));
    EXPECT_EQ(again.OwnedFrameCount(), again.FrameCount());
}

TEST_F(HourglassWalkTest, NoNewFrameBeyondTheFrameLimit)
{
    Settings().Stammposter.STPartner = true;
    TArray board;
    TRahmenData *start = board.NewFrame(adam);
    LiveFrameCount = PosterFrameStop + 1;
    THourglassWalk(&board).AddDescendants(start, 1, -1);
    EXPECT_EQ(board.FrameCount(), 1);
    EXPECT_EQ(board.OwnedFrameCount(), 1);
    EXPECT_EQ(LiveFrameCount, PosterFrameStop + 1);
}
} // namespace
