// The posters on a family of about forty persons (a step-mother with a half brother, a cousin
// marriage that reaches the grandparents twice, a couple marked childless ("NCHI 0"), three generations of
// descendants): rows, links and numbers of the ancestor poster, the hourglass and the
// descendant poster under their options, the frame limits, the kinship's forced settings and
// the finished recording with its status texts.
#include "ChartFixture.h"
#include "mainwindow/ProgramFamily.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "charts/PageAncestorChart.h"
#include "charts/Posters.h"
#include "charts/RelativesWalk.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/PersonChain.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"
#include "reports/PagePrinter.h"

using namespace charttest;

namespace
{
// Names the frames of one row from left to right, so an expected list checks order and count
// together. Rows count from 1. A frame without a person yields "?", which shows up as a mismatch
// instead of dereferencing a null Person.
QStringList rowNames(const TArray &board, int row)
{
    QStringList names;
    for (const TRahmenData *f : board.RowFrames(row))
        names.append(f->Person ? f->Person->GetGivenNames() : QStringLiteral("?"));
    return names;
}

// Adds up Mark over the whole person chain. The posters keep in Mark how many frames a person has,
// so zero is read as "no frame left" after a stopped poster. A finished chart leaves the counts
// negated, which makes the sum negative.
int sumOfMarks()
{
    int sum = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        sum += int(p->Mark);
    return sum;
}

// Builds the family afresh for each test, since the tests add persons and change links. The
// settings, the language texts and the reference device are shared beyond the fixture, so the
// constructor sets them before any test body runs. Expected rows in the tests depend on the order
// in which children are passed to couple().
class PostersTest : public ChartTest
{
protected:
    PostersTest()
    {
        SetReferenceDevice(TReferenceDevice::Fixed());
        LoadLangConstants(QStringLiteral("English"));
        // Starts each test from default options. The tests write into Settings() and mostly leave
        // their changes there, so without this a test would see the options of the one before it.
        Settings().Ahnenposter = TAncestorPosterSettings();
        Settings().Stammposter = TDescendantPosterSettings();
        Settings().Tafel.RahmenMitBilder = false;
        // Eight great-grandparents, four grandparents, the parents Vater and Mutter.
        for (int i = 0; i < 8; ++i)
            gg[i] = person(qPrintable(QStringLiteral("U%1").arg(i + 1)), "Alt", i % 2 ? SexFemale : SexMale);
        gustav = person("Gustav");
        grete = person("Grete", "Muster", SexFemale);
        martin = person("Martin", "Kern");
        marta = person("Marta", "Kern", SexFemale);
        // Even indices of gg are men and odd ones women, so neighbours form the couples: gg[0] and
        // gg[1] are Gustav's parents, gg[6] and gg[7] Marta's.
        couple(gg[0], gg[1], {gustav});
        couple(gg[2], gg[3], {grete});
        couple(gg[4], gg[5], {martin});
        couple(gg[6], gg[7], {marta});
        vater = person("Vater");
        tante = person("Tante", "Muster", SexFemale);
        couple(gustav, grete, {vater, tante});
        mutter = person("Mutter", "Kern", SexFemale);
        couple(martin, marta, {mutter});
        // Paul with his full siblings Sven and Sara; a step-mother with the half brother Hannes.
        sven = person("Sven");
        paul = person("Paul");
        sara = person("Sara", "Muster", SexFemale);
        // The order Sven, Paul, Sara is the family order that the sibling tests expect. Changing
        // it moves the frames in their expected rows.
        couple(vater, mutter, {sven, paul, sara});
        stefanie = person("Stefanie", "Neu", SexFemale);
        hannes = person("Hannes");
        // Gives Vater a second family after the one with Mutter. Mutter thereby stays his main
        // partner, which the tests on step-parents and sibling families rely on.
        couple(vater, stefanie, {hannes});
        // Sven marries his cousin Clara (Tante's daughter): Gustav and Grete are reached twice.
        onkel = person("Onkel", "Fremd");
        clara = person("Clara", "Fremd", SexFemale);
        couple(onkel, tante, {clara});
        // Makes a couple without a child. The test on persons reached twice adds a child to this
        // couple itself.
        db.CreateFamily(sven, clara, true);
        // Sara and Sam stay childless.
        sam = person("Sam", "Leer");
        db.CreateFamily(sam, sara, true);
        // The mark is an ordinary entry of the family record with the tag NCHI, found through the
        // partner's index. The test of the childless mark deletes the same entry again.
        sam->GetFamily(sam->GetFamilyIndexOfPartner(sara))->AddChild("NCHI", QStringLiteral("0"));
        // Paul and Petra (whose parents are Pit and Pia) with Kai and Kim; Kai's daughter Lea.
        pit = person("Pit", "Rand");
        pia = person("Pia", "Rand", SexFemale);
        petra = person("Petra", "Rand", SexFemale);
        couple(pit, pia, {petra});
        kai = person("Kai");
        kim = person("Kim", "Muster", SexFemale);
        couple(paul, petra, {kai, kim});
        lina = person("Lina", "Ost", SexFemale);
        lea = person("Lea", "Muster", SexFemale);
        couple(kai, lina, {lea});
    }
    // Undoes the shared language and device setup. The settings are not restored here, because the
    // next constructor overwrites the poster options.
    ~PostersTest() override
    {
        ClearLangConstants();
        ResetReferenceDevice();
    }

    /// The descendant poster of the person recorded into chart; the driver's result.
    static int descendantPoster(TPerson *start, bool firstCreation, TMetafile &chart)
    {
        // State and builder live only for this call, so what the caller can look at afterwards is
        // the recording in chart and the result: 1 for a finished poster, 0 for one stopped at the
        // frame limit.
        TChartState state;
        TChartBuilder builder(state, chart, TChartLook{});
        TPosterOptions options;
        options.Kind = PosterKind::Descendants;
        return CreateDescendantPoster(builder, start, options, firstCreation);
    }

    // gg[2k] and gg[2k + 1] are the parents of the grandparent at place k of the third row, for
    // example gg[4] and gg[5] of Martin at place 2.
    TPerson *gg[8];
    TPerson *gustav, *grete, *martin, *marta, *vater, *tante, *mutter, *sven, *paul, *sara, *stefanie,
        *hannes;
    TPerson *onkel, *clara, *sam, *pit, *pia, *petra, *kai, *kim, *lina, *lea;
};
} // namespace

// Checks places, numbers and links on the bare board, without drawing it, then the generation
// limit.
TEST_F(PostersTest, AncestorPosterNumbersTheGenerationsUpToTheLimit)
{
    // The second argument false leaves out the descendants, so the start person stands in row 1
    // and each generation of ancestors one row higher.
    auto board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->RowCount(), 4);
    EXPECT_EQ(rowNames(*board, 1), QStringList{"Paul"});
    EXPECT_EQ(rowNames(*board, 2), (QStringList{"Vater", "Mutter"}));
    EXPECT_EQ(rowNames(*board, 3), (QStringList{"Gustav", "Grete", "Martin", "Marta"}));
    // The number follows from the place: row 3, index 2 is Martin, (1 << 2) + 2 = 6, which is
    // twice Mutter's 3 because he is her father. Marta beside him gets 7. This holds here because
    // no row has a gap or an extra frame.
    EXPECT_EQ(board->RowLength(4), 8);
    // Ancestor numbers: the father 2n, the mother 2n + 1.
    for (int r = 2; r <= 4; ++r)
        for (int i = 0; i < board->RowLength(r); ++i)
            EXPECT_EQ(board->GetFrame(r, i)->Group, (1 << (r - 1)) + i) << r << ' ' << i;
    TRahmenData *v = board->GetFrame(2, 0);
    EXPECT_TRUE(v->HasPartner(board->GetFrame(2, 1)));
    EXPECT_TRUE(board->GetFrame(1, 0)->HasParent(v));

    // The maximum counts only while this switch is on, and it includes the start row: 3 keeps
    // Paul, his parents and his grandparents.
    Settings().Ahnenposter.ATNichtAlleGen = true;
    Settings().Ahnenposter.ATMaxAnzGen = 3;
    board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->RowCount(), 3);
}

// Siblings and partners compete for the places beside a person. The test fixes who stands on which
// side in the start row and above it.
TEST_F(PostersTest, SiblingsStandAwayFromThePartner)
{
    // Mutter has no sibling in the basic family. Bruno gives her one, so the row of the parents
    // has a sibling to place on both outer sides.
    TPerson *bruno = person("Bruno", "Kern");
    couple(martin, marta, {bruno});
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    at.ATGeschwister = true;
    at.ATPartner = true;
    auto board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    // The start row in family order, each with the partner: a man's on his right, a woman's on
    // her left.
    EXPECT_EQ(rowNames(*board, 1), (QStringList{"Sven", "Clara", "Paul", "Petra", "Sam", "Sara"}));
    // Above: Vater's sister on his left, away from Mutter; Mutter's brother on her right.
    EXPECT_EQ(rowNames(*board, 2), (QStringList{"Tante", "Vater", "Mutter", "Bruno"}));
    // Index 2 is Paul. His two sibling links go to Sven and Sara, not to the partners who stand
    // between them.
    TRahmenData *p = board->GetFrame(1, 2);
    EXPECT_EQ(p->Siblings.size(), 2u);
    // Indices 0, 2 and 5 are Sven, Paul and Sara, the children of Vater and Mutter. The frames
    // between them are partners.
    for (int i : {0, 2, 5})
        EXPECT_EQ(board->GetFrame(1, i)->Parents.size(), 2u) << i;
    EXPECT_FALSE(rowNames(*board, 1).contains("Hannes"))
        << "half siblings are not placed with the full siblings";

    // With the partner's ancestors the later siblings move left of the start person.
    at.ATProbandPartnerVorfahren = true;
    board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    // From here on relative positions are compared instead of the whole row. Petra must stay
    // directly right of Paul, so Sara, who stood right of him before, has to go to his left.
    const QStringList row1 = rowNames(*board, 1);
    EXPECT_LT(row1.indexOf("Sara"), row1.indexOf("Paul"));
    EXPECT_EQ(row1.indexOf("Petra"), row1.indexOf("Paul") + 1);
    EXPECT_TRUE(board->FindFrame(pit));

    // The siblings' partners with them.
    at.ATGeschwisterPartner = true;
    // The reference at points into the shared settings, so the options set above still apply and
    // this build runs with all of them together.
    board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    EXPECT_TRUE(rowNames(*board, 1).contains("Clara"));
    EXPECT_TRUE(rowNames(*board, 1).contains("Sam"));
}

// Runs in two steps, since step-parents and half siblings have separate options: first Stefanie
// appears without her son, then Hannes joins as well.
TEST_F(PostersTest, StepMotherAndHalfBrotherWithTheOptions)
{
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    at.ATGeschwister = true;
    at.ATStiefeltern = true;
    auto board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    const QStringList row2 = rowNames(*board, 2);
    ASSERT_TRUE(row2.contains("Stefanie"));
    EXPECT_FALSE(rowNames(*board, 1).contains("Hannes"));
    // The index is looked up by name because this test does not fix the order of the row. Vater
    // must be linked with both wives through a single frame.
    TRahmenData *v = board->GetFrame(2, int(row2.indexOf("Vater")));
    EXPECT_TRUE(v->HasPartnerPerson(stefanie));
    EXPECT_TRUE(v->HasPartnerPerson(mutter));

    at.ATStiefgeschwister = true;
    board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    const QStringList row1 = rowNames(*board, 1);
    ASSERT_TRUE(row1.contains("Hannes"));
    TRahmenData *h = board->GetFrame(1, int(row1.indexOf("Hannes")));
    // Exactly two parents: Hannes hangs under Vater and Stefanie. A further link to Mutter, who
    // stands in the same row, would make the size 3.
    ASSERT_EQ(h->Parents.size(), 2u);
    EXPECT_TRUE(h->HasParentPerson(vater));
    EXPECT_TRUE(h->HasParentPerson(stefanie));
}

TEST_F(PostersTest, MotherGoesLeftOfTheFatherWhenHisOtherChildStandsRight)
{
    // Vater stands with his son Hannes right of Paul: Mutter goes left of Vater, so her line
    // to Paul does not cross his to Hannes.
    TArray board;
    // Marks carry the frame counts that the walk works with. They are cleared before a board is
    // laid out by hand and then set to match it, one for each frame made below.
    ClearAllPersonMarks(CurrentFamily());
    TRahmenData *p = frame(board, 1, paul);
    TRahmenData *h = frame(board, 1, hannes);
    TRahmenData *v = frame(board, 2, vater);
    parentChild(v, h);
    paul->Mark = hannes->Mark = vater->Mark = 1;
    // The walk starts from Paul's frame in row 1 and may fill rows up to 2. It has to find Vater's
    // existing frame and use it, as the last check compares the frame itself and not only the
    // person.
    TRelativesWalk(&board).AddRelatives(p, 1, false, 2);
    EXPECT_EQ(rowNames(board, 2), (QStringList{"Mutter", "Vater"}));
    EXPECT_TRUE(p->HasParentPerson(mutter));
    EXPECT_TRUE(p->HasParent(v));
}

TEST_F(PostersTest, ParentsAndSiblingsLandWhereTheirNeighboursLeaveRoom)
{
    // Each case lays out a few frames, walks Paul's frame up to row 2 (or 3) and reads the
    // rows: where the father, the mother or a sibling's family lands.
    struct Case {
        // Printed with each failure, since the cases share the same expectations.
        const char *what;
        std::function<TRahmenData *(TArray &)> setUp; ///< the frames; returns Paul's
        QList<QStringList> rows;                      ///< row 1 upwards
    };
    // Used by the last block of this test only. The cases before it run with the default options.
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    // Raises the mark together with making the frame, so marks and board agree when the walk
    // starts. Frames join their row at the right end: the order of the calls is the order from
    // left to right.
    const auto placed = [&](TArray &b, int row, TPerson *p) {
        ++p->Mark;
        return frame(b, row, p);
    };
    const Case cases[] = {
        {"father left of the mother, right of the step-mother whose son stands left of Paul",
         [&](TArray &b) {
             // Initialisers in one declaration run from left to right, so Hannes stands left of
             // Paul. As arguments of a single call their order would not be fixed.
             TRahmenData *h = placed(b, 1, hannes), *p = placed(b, 1, paul);
             parentChild(placed(b, 2, stefanie), h);
             placed(b, 2, mutter);
             return p;
         },
         {{"Hannes", "Paul"}, {"Stefanie", "Vater", "Mutter"}}},
        {"father right of a lone mother with nothing left of Paul",
         [&](TArray &b) {
             // Mutter's frame has no child link yet. The walk has to recognise her as Paul's
             // mother by the person and add Vater beside her.
             placed(b, 2, mutter);
             return placed(b, 1, paul);
         },
         {{"Paul"}, {"Mutter", "Vater"}}},
        {"no second father frame when Paul's full brother ends the row",
         [&](TArray &b) {
             // Neither Paul nor Sven is linked to Vater's frame. The walk must still take that
             // frame for the father, and put Mutter between him and the unrelated Pit.
             TRahmenData *p = placed(b, 1, paul);
             placed(b, 1, sven);
             placed(b, 2, vater);
             placed(b, 2, pit);
             return p;
         },
         {{"Paul", "Sven"}, {"Vater", "Mutter", "Pit"}}},
        {"mother left of the father when her parents stand left of his",
         [&](TArray &b) {
             // Only Vater is linked to his parents, as Mutter has no frame yet. Her parents stand
             // left of Gustav and Grete, so a place right of Vater would make the lines of the two
             // families cross.
             TRahmenData *p = placed(b, 1, paul);
             TRahmenData *v = placed(b, 2, vater);
             placed(b, 3, martin);
             placed(b, 3, marta);
             parentChild(placed(b, 3, gustav), v);
             parentChild(placed(b, 3, grete), v);
             return p;
         },
         {{"Paul"}, {"Mutter", "Vater"}, {"Martin", "Marta", "Gustav", "Grete"}}},
    };
    for (const Case &c : cases) {
        // Must come before setUp, which counts its own frames into the marks. Counts left from the
        // previous case would otherwise be added to them.
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        TRahmenData *p = c.setUp(board);
        TRelativesWalk(&board).AddRelatives(p, 1, false, 2);
        for (int r = 1; r <= int(c.rows.size()); ++r)
            EXPECT_EQ(rowNames(board, r), c.rows[r - 1]) << c.what << ", row " << r;
        // Holds for each case whatever the places are: Paul is linked to both parents, and the
        // parents to each other.
        EXPECT_TRUE(p->HasParentPerson(vater) && p->HasParentPerson(mutter)) << c.what;
        const TRahmenData *v = p->FindParent(vater);
        EXPECT_TRUE(v && v->HasPartner(p->FindParent(mutter))) << c.what;
    }

    // The father finds no place that keeps the grandparents' children together: A and C are
    // siblings, C is B's partner, and Paul stands between A's and B's children. Without that
    // rule he would stand between A and C.
    {
        ClearAllPersonMarks(CurrentFamily());
        TPerson *g = person("G"), *a = person("A"), *cc = person("C", "Muster", SexFemale);
        TPerson *bb = person("B"), *x1 = person("X1"), *x2 = person("X2");
        couple(g, person("GW", "Muster", SexFemale), {a, cc});
        couple(a, person("AW", "Muster", SexFemale), {x1});
        couple(bb, person("BW", "Muster", SexFemale), {x2});
        TArray board;
        // The layout is G in row 3, then A, C, B, then X1, Paul, X2. Paul's father belongs between
        // A and B, where C stands. Left of C he would part the siblings A and C, right of C the
        // couple C and B, so no gap is left for him.
        TRahmenData *f1 = placed(board, 1, x1), *p = placed(board, 1, paul), *f2 = placed(board, 1, x2);
        TRahmenData *fa = placed(board, 2, a), *fc = placed(board, 2, cc), *fb = placed(board, 2, bb);
        TRahmenData *fg = placed(board, 3, g);
        parentChild(fa, f1);
        parentChild(fb, f2);
        parentChild(fg, fa);
        parentChild(fg, fc);
        siblings(fa, fc);
        partners(fc, fb);
        TRelativesWalk(&board).AddRelatives(p, 1, false, 2);
        EXPECT_EQ(rowNames(board, 2), (QStringList{"A", "C", "B"}));
        // With no place for the father the walk leaves row 2 as it was, and Paul gets no mother
        // either.
        EXPECT_TRUE(p->Parents.empty());
    }

    // Vater's sister goes left of him with her husband on her left; the mother's brother
    // Bruno goes right of her (away from Vater) and takes his wife on his left; each couple's
    // child stands below it in Paul's row.
    {
        // These options stay on until the test ends, so this block has to come last: the cases
        // above expect rows without siblings.
        at.ATGeschwister = at.ATGeschwisterPartner = at.ATGeschwisterKinder = true;
        TPerson *bruno = person("Bruno", "Kern");
        couple(martin, marta, {bruno});
        TPerson *berit = person("Berit", "Kern", SexFemale), *bert = person("Bert", "Kern");
        couple(bruno, berit, {bert});
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        TRahmenData *p = placed(board, 1, paul);
        // One walk from Paul fills both rows: it goes up to the parents, sideways to Tante and
        // Bruno with their partners, and down again to Clara and Bert.
        TRelativesWalk(&board).AddRelatives(p, 1, false, 2);
        EXPECT_EQ(rowNames(board, 2), (QStringList{"Onkel", "Tante", "Vater", "Mutter", "Berit", "Bruno"}));
        EXPECT_EQ(rowNames(board, 1), (QStringList{"Clara", "Paul", "Bert"}));
        const TRahmenData *son = board.FindFrame(bert);
        ASSERT_TRUE(son);
        EXPECT_TRUE(son->HasParentPerson(bruno) && son->HasParentPerson(berit));
        EXPECT_TRUE(board.FindFrame(bruno)->HasSiblingPerson(mutter));
    }
}

// Covers what happens to frames already on the board once the parents are placed: when a frame is
// linked, moved, left alone or doubled.
TEST_F(PostersTest, ParentLinksAndStepParentsOfTheLastSteps)
{
    // Each case lays out frames, walks Paul's (or Mia's) frame up to row 2 under its options
    // and reads the rows and the links the parents' steps made.
    TPerson *otto = person("Otto", "Zweit");
    TPerson *olga = person("Olga", "Zweit", SexFemale);
    // With Otto, Mutter has a second husband and Olga as a half sister of Paul on the mother's
    // side, the counterpart to Stefanie and Hannes on the father's.
    couple(otto, mutter, {olga});
    TPerson *mia = person("Mia", "Kern", SexFemale);
    // Mia has a mother but no father, so the father's side beside Mutter is free for a husband
    // from another of her families.
    db.SetParentsOfChild(nullptr, mutter, mia);
    struct Case {
        const char *what;
        // Applied to fresh default settings for each case, so a case names just the options it
        // switches on.
        std::function<void(TAncestorPosterSettings &)> options;
        std::function<TRahmenData *(TArray &)> setUp; ///< the frames; returns the walked one
        QList<QStringList> rows;                      ///< row 1 upwards
        // Runs after the rows have been compared, and may therefore address frames by the index
        // they have in the expected rows.
        std::function<void(const TArray &)> check;
    };
    const auto placed = [&](TArray &b, int row, TPerson *p) {
        ++p->Mark;
        return frame(b, row, p);
    };
    // Takes the frame by its place in row 1 and not by its person, because a person can have two
    // frames there, as Hannes does below. A null father or mother stands for "not linked to one".
    const auto under = [](const TArray &b, TPerson *child, int index, TPerson *father, TPerson *mother) {
        const TRahmenData *f = b.GetFrame(1, index);
        return f && f->Person == child && f->HasParentPerson(father) == (father != nullptr) &&
               f->HasParentPerson(mother) == (mother != nullptr);
    };
    const Case cases[] = {
        {"with siblings shown, the brother's frame in the row hangs under the new parents",
         [](TAncestorPosterSettings &at) { at.ATGeschwister = true; },
         [&](TArray &b) {
             // Sven's frame starts without links. The option also brings in the siblings of the
             // parents, which is why Tante appears in row 2.
             TRahmenData *p = placed(b, 1, paul);
             placed(b, 1, sven);
             return p;
         },
         {{"Paul", "Sven"}, {"Tante", "Vater", "Mutter"}},
         [&](const TArray &b) {
             EXPECT_TRUE(under(b, sven, 1, vater, mutter));
             EXPECT_TRUE(b.GetFrame(1, 0)->HasSiblingPerson(sven));
         }},
        {"without siblings the brother's frame stays apart",
         [](TAncestorPosterSettings &) {},
         [&](TArray &b) {
             // The same layout as in the case before, so the option alone decides whether Sven is
             // linked.
             TRahmenData *p = placed(b, 1, paul);
             placed(b, 1, sven);
             return p;
         },
         {{"Paul", "Sven"}, {"Vater", "Mutter"}},
         [&](const TArray &b) { EXPECT_TRUE(under(b, sven, 1, nullptr, nullptr)); }},
        {"a frame with other parents between keeps the brother apart",
         [](TAncestorPosterSettings &at) { at.ATGeschwister = true; },
         [&](TArray &b) {
             TRahmenData *p = placed(b, 1, paul);
             // The two arguments may be evaluated in either order. This does no harm here, as the
             // frames go into different rows.
             parentChild(placed(b, 2, pit), placed(b, 1, petra));
             placed(b, 1, sven);
             return p;
         },
         {{"Paul", "Petra", "Sven"}, {"Tante", "Vater", "Mutter", "Pit"}},
         [&](const TArray &b) { EXPECT_TRUE(under(b, sven, 2, nullptr, nullptr)); }},
        {"the half brother framed elsewhere hangs once more under his father and mother",
         [](TAncestorPosterSettings &at) { at.ATGeschwister = at.ATStiefeltern = at.ATStiefgeschwister = true; },
         [&](TArray &b) {
             // Hannes is placed first and without parents. Afterwards index 0 is a new frame
             // linked to Vater and Stefanie, while index 1 is this one, still unlinked, so his
             // mark goes from 1 to 2.
             placed(b, 1, hannes);
             return placed(b, 1, paul);
         },
         {{"Hannes", "Hannes", "Paul", "Olga"}, {"Tante", "Stefanie", "Vater", "Mutter", "Otto"}},
         [&](const TArray &b) {
             EXPECT_TRUE(under(b, hannes, 0, vater, stefanie));
             EXPECT_TRUE(under(b, hannes, 1, nullptr, nullptr));
             EXPECT_TRUE(under(b, olga, 3, otto, mutter));
             EXPECT_EQ(hannes->Mark, 2) << "the frame count stays true";
         }},
        {"the mother's second husband's frame beside her serves",
         [](TAncestorPosterSettings &at) { at.ATStiefeltern = true; },
         [&](TArray &b) {
             // Otto's frame is the only one in row 2. The new parents go to its left, which puts
             // Mutter directly beside it, and his mark stays 1 because no second frame is needed.
             TRahmenData *p = placed(b, 1, paul);
             placed(b, 2, otto);
             return p;
         },
         {{"Paul"}, {"Stefanie", "Vater", "Mutter", "Otto"}},
         [&](const TArray &b) {
             EXPECT_TRUE(b.GetFrame(2, 3)->HasPartnerPerson(mutter));
             EXPECT_EQ(otto->Mark, 1);
         }},
        {"with his daughter between, the second husband gets a frame of his own",
         [](TAncestorPosterSettings &at) { at.ATStiefeltern = true; },
         [&](TArray &b) {
             TRahmenData *p = placed(b, 1, paul);
             // Olga's frame in row 2 ends up between Mutter and Otto's first frame. That frame
             // keeps its place at index 5 without a link to Mutter, and a second one is made for
             // him at index 3.
             parentChild(placed(b, 2, olga), placed(b, 1, kai));
             placed(b, 2, otto);
             return p;
         },
         {{"Paul", "Kai"}, {"Stefanie", "Vater", "Mutter", "Otto", "Olga", "Otto"}},
         [&](const TArray &b) {
             EXPECT_TRUE(b.GetFrame(2, 3)->HasPartnerPerson(mutter));
             EXPECT_FALSE(b.GetFrame(2, 5)->HasPartnerPerson(mutter));
             EXPECT_EQ(otto->Mark, 2);
         }},
        {"without a father the mother's first husband takes his side, the second goes right",
         [](TAncestorPosterSettings &at) { at.ATStiefeltern = at.ATStiefgeschwister = true; },
         [&](TArray &b) { return placed(b, 1, mia); },
         {{"Sven", "Paul", "Sara", "Mia", "Olga"}, {"Vater", "Mutter", "Otto"}},
         [&](const TArray &b) {
             // Mia stands after the three children of Vater and before Olga, in line with the
             // husbands left and right of Mutter. Vater is beside Mutter but must not become Mia's
             // father.
             EXPECT_TRUE(under(b, mia, 3, nullptr, mutter));
             EXPECT_TRUE(under(b, olga, 4, otto, mutter));
         }},
        {"a mother kept far from the father moves beside him",
         [](TAncestorPosterSettings &) {},
         [&](TArray &b) {
             // Pit parts the two parents at first. Neither of them has a link yet, so Mutter can
             // be moved next to Vater, and Pit slides to the right.
             TRahmenData *p = placed(b, 1, paul);
             ++paul->Mark; // Paul stands elsewhere once more
             placed(b, 2, vater);
             placed(b, 2, pit);
             placed(b, 2, mutter);
             return p;
         },
         {{"Paul"}, {"Vater", "Mutter", "Pit"}},
         [&](const TArray &b) { EXPECT_TRUE(under(b, paul, 0, vater, mutter)); }},
    };
    for (const Case &c : cases) {
        ClearAllPersonMarks(CurrentFamily());
        Settings().Ahnenposter = TAncestorPosterSettings();
        c.options(Settings().Ahnenposter);
        // Called after the options of the case are set, so that it works on them and not on the
        // defaults.
        Settings().Ahnenposter.updateSiblingDescendantGenerations();
        TArray board;
        TRahmenData *start = c.setUp(board);
        TRelativesWalk(&board).AddRelatives(start, 1, false, 2);
        for (int r = 1; r <= int(c.rows.size()); ++r)
            EXPECT_EQ(rowNames(board, r), c.rows[r - 1]) << c.what << ", row " << r;
        // The row checks above print the case themselves. The checks inside c.check do not, so the
        // trace adds the case to their messages.
        SCOPED_TRACE(c.what);
        c.check(board);
    }
}

TEST_F(PostersTest, APersonShownTwiceHangsUnderTheSameFatherFrame)
{
    TArray board;
    ClearAllPersonMarks(CurrentFamily());
    // Two frames for the same person, of which only the first is linked to Vater. The walk starts
    // from the second.
    TRahmenData *first = frame(board, 1, paul);
    TRahmenData *second = frame(board, 1, paul);
    TRahmenData *v = frame(board, 2, vater);
    parentChild(v, first);
    paul->Mark = 2;
    vater->Mark = 1;
    TRelativesWalk(&board).AddRelatives(second, 1, false, 2);
    EXPECT_EQ(rowNames(board, 2), (QStringList{"Vater", "Mutter"})) << "no second copy of the father";
    // Compares with the frame v and not just with the person: both of Paul's frames must share it.
    // Mutter had no frame, so hers is newly made.
    EXPECT_TRUE(second->HasParent(v));
    EXPECT_TRUE(second->HasParentPerson(mutter));
}

TEST_F(PostersTest, SiblingFamiliesPlacePartnersAndChildren)
{
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    at.ATGeschwisterPartner = at.ATGeschwisterKinder = true;
    // Puts a single sibling on the board, counts it and lets the walk add the family around it.
    // Each block below uses a new board and cleared marks, so the blocks do not affect one
    // another.
    const auto familyOf = [&](TPerson *sibling, int row, bool mainPartnerLeft, TArray &board) {
        TRahmenData *f = frame(board, row, sibling);
        ++sibling->Mark;
        TRelativesWalk(&board).AddSiblingFamily(f, row, true, mainPartnerLeft, -1);
        return f;
    };
    {
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        // Both options are on, yet in row 1 nothing is added: Clara stays out although she is
        // Sven's wife.
        familyOf(sven, 1, false, board);
        EXPECT_EQ(rowNames(board, 1), QStringList{"Sven"}) << "no partners of siblings in the first row";
    }
    {
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        // One row higher the same options work: Petra joins in row 2, and the children go one row
        // down into row 1.
        TRahmenData *f = familyOf(paul, 2, false, board);
        EXPECT_EQ(rowNames(board, 2), (QStringList{"Paul", "Petra"}));
        EXPECT_EQ(rowNames(board, 1), (QStringList{"Kai", "Kim"}));
        // Kai is linked to Petra's new frame too, not only to the frame the walk started from.
        EXPECT_EQ(board.GetFrame(1, 0)->Parents.size(), 2u);
        EXPECT_TRUE(f->HasChildPerson(kim));
    }
    {
        // The partner's frame beside the sibling on the partner's side serves; it counts again.
        ClearAllPersonMarks(CurrentFamily());
        TArray board;
        frame(board, 2, petra);
        // Counts the frame made by hand. The walk then uses that frame and raises the mark to 2,
        // though Petra still has just one frame in the row.
        petra->Mark = 1;
        TRahmenData *f = familyOf(paul, 2, true, board);
        EXPECT_EQ(rowNames(board, 2), (QStringList{"Petra", "Paul"}));
        EXPECT_TRUE(f->HasPartner(board.GetFrame(2, 0)));
        EXPECT_EQ(petra->Mark, 2);
    }
    {
        // Ten frames skip a later partner, never the main one; two families put the main left.
        ClearAllPersonMarks(CurrentFamily());
        at.ATGeschwisterKinder = false;
        // Both wives are at the limit of ten. Stefanie is left out as the later partner, Mutter
        // comes all the same. She stands on the left although the argument says false, while Petra
        // stood on the right with it, because Vater has two families.
        mutter->Mark = stefanie->Mark = 10;
        TArray board;
        familyOf(vater, 2, false, board);
        EXPECT_EQ(rowNames(board, 2), (QStringList{"Mutter", "Vater"}));
    }
}

// Gustav and Grete are reached through Vater and again through Clara's mother Tante. With all
// persons shown the doubled frames must stay bounded, and each parent link must still lead exactly
// one row up.
TEST_F(PostersTest, CousinMarriageShowsTheSharedGrandparentsAtMostFourTimes)
{
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    at.ATGeschwister = at.ATGeschwisterPartner = at.ATPartner = at.ATProbandPartnerVorfahren = true;
    at.ATMehrVorfahren = at.ATAllePersonen = true;
    auto board = BuildAncestorPosterBoard(paul, false);
    ASSERT_TRUE(board);
    // Mark still holds the number of Gustav's frames here, because the board is alive and has not
    // been drawn.
    EXPECT_GE(gustav->Mark, 1);
    EXPECT_LE(gustav->Mark, 4);
    // Every frame in a row above the first has its parents in the next row.
    for (int r = 1; r < board->RowCount(); ++r)
        for (const TRahmenData *f : board->RowFrames(r))
            for (const TRahmenData *p : f->Parents)
                EXPECT_EQ(board->BoardRowOf(p), r + 1) << f->Person->GetGivenNames().toStdString();
    // Petra's parents come with her.
    EXPECT_TRUE(board->FindFrame(pit));
}

// The same builder with descendants: rows count from the youngest generation, so the start person
// is no longer in row 1.
TEST_F(PostersTest, HourglassPutsTheDescendantsBelowTheStartRow)
{
    auto board = BuildAncestorPosterBoard(paul, true);
    ASSERT_TRUE(board);
    // Lea, Kai's row, Paul's row, the parents, the grandparents and the great-grandparents make
    // six.
    ASSERT_EQ(board->RowCount(), 6);
    EXPECT_EQ(rowNames(*board, 1), QStringList{"Lea"});
    EXPECT_TRUE(rowNames(*board, 2).contains("Kai"));
    EXPECT_TRUE(rowNames(*board, 3).contains("Paul"));
    EXPECT_EQ(rowNames(*board, 4), (QStringList{"Vater", "Mutter"}));
    EXPECT_EQ(board->RowLength(6), 8);

    // The generation limit counts from the start row.
    Settings().Ahnenposter.ATNichtAlleGen = true;
    // Two generations from Paul's row upwards keep him and his parents. The two rows below him are
    // not touched by this limit, which gives 2 + 2 = 4 rows.
    Settings().Ahnenposter.ATMaxAnzGen = 2;
    board = BuildAncestorPosterBoard(paul, true);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->RowCount(), 4);
}

// The lower half follows the options of the descendant poster, the upper half those of the
// ancestor poster. The cases vary the former and expect the ancestor rows to stay the same.
TEST_F(PostersTest, HourglassDescendantHalfUnderItsOptions)
{
    struct Case {
        const char *what;
        bool partners;
        bool siblings;
        int generations;         ///< descendant rows including the start row; 0: all
        QList<QStringList> rows; ///< from the youngest generation to the start row
    };
    const Case cases[] = {
        {"children only", false, false, 0, {{"Lea"}, {"Kai", "Kim"}, {"Paul"}}},
        {"partners: a man's right of him",
         true,
         false,
         0,
         {{"Lea"}, {"Kai", "Lina", "Kim"}, {"Paul", "Petra"}}},
        // The start person first, then the full siblings in family order; the half brother
        // stays out; Sara's husband left of her.
        {"siblings with their partners",
         true,
         true,
         0,
         {{"Lea"}, {"Kai", "Lina", "Kim"}, {"Paul", "Petra", "Sven", "Clara", "Sam", "Sara"}}},
        {"two descendant generations", true, false, 2, {{"Kai", "Lina", "Kim"}, {"Paul", "Petra"}}},
    };
    for (const Case &c : cases) {
        // Each case begins with defaults, so no option carries over from the case before.
        Settings().Stammposter = TDescendantPosterSettings();
        TDescendantPosterSettings &st = Settings().Stammposter;
        st.STPartner = c.partners;
        st.STProbandenGeschwister = c.siblings;
        // Zero generations in the table means no limit, so the switch is derived from the number.
        st.STNichtAlleGen = c.generations > 0;
        st.STMaxAnzGen = c.generations;
        auto board = BuildAncestorPosterBoard(paul, true);
        ASSERT_TRUE(board) << c.what;
        const int start = int(c.rows.size());
        // The start row is the last of the listed rows, and three ancestor rows follow. The case
        // with two descendant generations therefore has 2 + 3 = 5 rows, the others 6.
        ASSERT_EQ(board->RowCount(), start + 3) << c.what;
        for (int r = 1; r <= start; ++r)
            EXPECT_EQ(rowNames(*board, r), c.rows[r - 1]) << c.what << ", row " << r;
        EXPECT_EQ(rowNames(*board, start + 1), (QStringList{"Vater", "Mutter"})) << c.what;
        // Every child hangs under its parents' frames in the next row up.
        for (int r = 1; r < start; ++r)
            for (const TRahmenData *f : board->RowFrames(r))
                for (const TRahmenData *parent : f->Parents)
                    EXPECT_EQ(board->BoardRowOf(parent), r + 1)
                        << c.what << ' ' << f->Person->GetGivenNames().toStdString();
        // The local name hides the member already within its own initialiser, so this-> is needed
        // to reach the person.
        TRahmenData *kai = board->FindFrame(this->kai);
        if (c.partners && kai) {
            // Both links can be expected only with partners shown, since Petra has no frame
            // otherwise.
            EXPECT_EQ(kai->Parents.size(), 2u) << c.what;
        }
    }
}

// Here row 1 is the start person and the rows go down to the descendants, the reverse of the
// hourglass board.
TEST_F(PostersTest, DescendantPosterWithPartnersAndSiblings)
{
    TDescendantPosterSettings &st = Settings().Stammposter;
    st.STPartner = true;
    auto board = BuildDescendantPosterBoard(paul);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->RowCount(), 3);
    EXPECT_EQ(rowNames(*board, 1), (QStringList{"Paul", "Petra"}));
    EXPECT_EQ(rowNames(*board, 2), (QStringList{"Kai", "Lina", "Kim"}));
    EXPECT_EQ(rowNames(*board, 3), QStringList{"Lea"});

    // With the start person's siblings (half brother too), sorted by birth (here: chain order).
    st.STProbandenGeschwister = true;
    board = BuildDescendantPosterBoard(paul);
    ASSERT_TRUE(board);
    // Checks just that the names are there, not their order. Unlike in the hourglass, the half
    // brother Hannes belongs to the row. Clara and Sam come with it because partners are still
    // switched on.
    const QStringList row1 = rowNames(*board, 1);
    for (const char *name : {"Sven", "Sara", "Hannes", "Clara", "Sam"})
        EXPECT_TRUE(row1.contains(name)) << name;

    st.STNichtAlleGen = true;
    // The start row counts as a generation: 2 keeps Paul's row and his children's.
    st.STMaxAnzGen = 2;
    board = BuildDescendantPosterBoard(paul);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->RowCount(), 2);
}

// Drives the check by writing the live frame count directly, so both limits can be tested at their
// exact edges without building a board.
TEST_F(PostersTest, FrameLimitsAskOnceAndStop)
{
    TScriptedMessageBoxes boxes{IDYES};
    TFrameLimitCheck check;
    // Both limits are passed only by exceeding them: 2,500 frames ask nothing and 2,501 ask, 8,000
    // go on and 8,001 stop.
    LiveFrameCount = PosterFrameQuestion;
    check.Check();
    EXPECT_EQ(boxes.Count(), 0);
    LiveFrameCount = PosterFrameQuestion + 1;
    check.Check();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), FormatLangTextCountCount("TafelTooBigContinue", 2500, 2501));
    LiveFrameCount = PosterFrameStop;
    check.Check();
    EXPECT_EQ(boxes.Count(), 1) << "asked only once";
    EXPECT_FALSE(check.Stopped);
    // Above the upper limit there is no choice: the earlier Yes does not count any more, and a
    // second message tells of the stop.
    LiveFrameCount = PosterFrameStop + 1;
    check.Check();
    EXPECT_TRUE(check.Stopped);
    EXPECT_EQ(boxes.LastText(), FormatLangTextCountCount("TafelTooBigStop", 8000, 8001));

    // No at the question stops as well.
    TScriptedMessageBoxes no{IDNO};
    // A new check is needed, because the first one has already asked. The count of 3,000 lies
    // between the limits, so the stop can come only from the answer No.
    TFrameLimitCheck second;
    LiveFrameCount = 3000;
    second.Check();
    EXPECT_TRUE(second.Stopped);
}

TEST_F(PostersTest, AStoppedPosterLeavesNoFrameBehind)
{
    // 90 children with 100 children each: far more than 8,000 frames.
    TPerson *root = person("Root");
    TPerson *wife = person("Wife", "W", SexFemale);
    // With partners shown this would need 2 + 90 * 2 + 90 * 100 = 9,182 frames, clearly above the
    // upper limit.
    for (int i = 0; i < 90; ++i) {
        TPerson *c = person("C");
        db.SetParentsOfChild(root, wife, c);
        TPerson *w = person("CW", "W", SexFemale);
        for (int k = 0; k < 100; ++k)
            db.SetParentsOfChild(c, w, person("G"));
    }
    Settings().Stammposter.STPartner = true;
    // Yes to the question at the lower limit lets the walk run on until the upper limit stops it.
    TScriptedMessageBoxes boxes{IDYES};
    TMetafile chart;
    EXPECT_EQ(descendantPoster(root, true, chart), 0);
    // Only the start of the message is compared, because the count reached when the walk stops is
    // not known exactly.
    EXPECT_EQ(boxes.LastText().left(20), FormatLangTextCountCount("TafelTooBigStop", 8000, 1).left(20));
    // The check does not follow each frame, so up to 100 frames beyond the limit are allowed. A
    // walk that ignored the stop would end far above that.
    EXPECT_LE(LiveFrameCount, PosterFrameStop + 100) << "the walk stops making frames at the limit";
    EXPECT_EQ(sumOfMarks(), 0) << "every frame was freed";

    // The hourglass's own descendant walk stops at the limit as well.
    LiveFrameCount = 0;
    TScriptedMessageBoxes again{IDYES};
    TChartState state;
    TChartBuilder builder(state, chart, TChartLook{});
    TPosterOptions options;
    options.Kind = PosterKind::Hourglass;
    EXPECT_EQ(CreateAncestorPoster(builder, root, options, true, true), 0);
    EXPECT_EQ(again.LastText().left(20), FormatLangTextCountCount("TafelTooBigStop", 8000, 1).left(20));
    EXPECT_LE(LiveFrameCount, PosterFrameStop + 100);
    EXPECT_EQ(sumOfMarks(), 0);
}

TEST_F(PostersTest, KinshipRestoresTheSettingsOnEveryPath)
{
    // Sets values that the forced settings have to change, so a missing restore would show in the
    // comparisons below.
    Settings().Ahnenposter.ATMaxAnzGen = 7;
    Settings().Ahnenposter.ATNichtAlleGen = true;
    Settings().Stammposter.ZuDruckendeNF = 0;
    // These are copies, not references, otherwise the comparisons would hold the settings against
    // themselves.
    const TAncestorPosterSettings at = Settings().Ahnenposter;
    const TDescendantPosterSettings st = Settings().Stammposter;
    try {
        // The scope forces the settings in its constructor and puts the old ones back in its
        // destructor. The exception below leaves the block by unwinding, so the destructor has run
        // before the handler is entered.
        TKinshipSettingsScope forced;
        EXPECT_FALSE(Settings().Ahnenposter.ATNichtAlleGen);
        EXPECT_TRUE(Settings().Ahnenposter.ATAllePersonen);
        EXPECT_EQ(Settings().Stammposter.ZuDruckendeNF, 2);
        throw std::runtime_error("build failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(Settings().Ahnenposter, at);
    EXPECT_EQ(Settings().Stammposter, st);

    TScriptedMessageBoxes boxes;
    TChartState state;
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    for (int variant : {0, 1}) {
        // The ordinary path: after each finished poster the settings must be back as well, also
        // for the second variant, which uses the same builder again.
        EXPECT_EQ(CreateKinshipPoster(builder, paul, variant, 0, 40, false), 1) << variant;
        EXPECT_EQ(Settings().Ahnenposter, at);
        EXPECT_EQ(Settings().Stammposter, st);
        EXPECT_GT(builder.Status.PersonCount, 20) << variant;
    }
}

TEST_F(PostersTest, EveryPosterKindRecordsAChartWithItsStatusTexts)
{
    TScriptedMessageBoxes boxes;
    TChartState state;
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TPosterOptions options;
    // Captures by reference, so each call sees the state, the chart and the status texts of the
    // poster recorded just before it.
    const auto check = [&](const char *what) {
        EXPECT_GT(state.MetafileWidth, state.ChartWidth) << what;
        EXPECT_GT(state.ChartHeight, 0) << what;
        EXPECT_FALSE(chart.isEmpty()) << what;
        EXPECT_TRUE(builder.Status.Pages.startsWith(GetLangText("Pages") + QStringLiteral(": "))) << what;
        EXPECT_TRUE(builder.Status.Size.endsWith(QStringLiteral(" mm"))) << what;
    };
    options.Kind = PosterKind::Ancestors;
    ASSERT_EQ(CreateAncestorPoster(builder, paul, options, false, false), 1);
    check("ancestors");
    // Paul, 2 parents, 4 grandparents and 8 great-grandparents make 15 persons. None stands twice,
    // so the text has no frame count added.
    EXPECT_EQ(builder.Status.Persons, FormatLangTextInt("XPersonsInBoard", 15));
    EXPECT_EQ(state.ChartTitle, GetLangText("AncestorSheet") + QStringLiteral(" Paul Muster"));
    options.Kind = PosterKind::Hourglass;
    options.StartPos = 1;
    ASSERT_EQ(CreateAncestorPoster(builder, paul, options, true, false), 1);
    check("hourglass");
    options.Kind = PosterKind::Descendants;
    ASSERT_EQ(CreateDescendantPoster(builder, paul, options, false), 1);
    check("descendants");
    // Paul, Kai, Kim and Lea. Partners are off by default, so Petra and Lina are not counted.
    EXPECT_EQ(builder.Status.PersonCount, 4);
}

// Compares whole recordings with the marker switched on and off: they may differ only while some
// couple shown carries the mark.
TEST_F(PostersTest, TheChildlessMarkDrawsOnlyForTheMarkedCouple)
{
    TScriptedMessageBoxes boxes;
    Settings().Stammposter.STPartner = true;
    const auto drawing = [&](bool marker) {
        Settings().Tafel.NoChildrenMarker = marker;
        TMetafile chart;
        // Starts from Vater because Sara is his daughter. A poster of Paul's descendants would not
        // contain her and Sam at all.
        EXPECT_EQ(descendantPoster(vater, false, chart), 1);
        return chart.toEmf();
    };
    EXPECT_NE(drawing(true), drawing(false)) << "Sam and Sara are marked childless";
    TMyData *family = sam->GetFamily(sam->GetFamilyIndexOfPartner(sara));
    // Removes the entry made in the fixture. The equality after it also shows that two recordings
    // of the same poster come out byte for byte the same.
    family->DeleteNthChildWithTag("NCHI", 0);
    EXPECT_EQ(drawing(true), drawing(false)) << "no couple is marked childless";
}

TEST_F(PostersTest, DuplicateFramesAreCountedInTheStatus)
{
    // Five persons in seven frames: Paul and Kai stand twice.
    auto board = std::make_unique<TArray>();
    // Row 2 holds the parents of row 1, as on an ancestor board. The first frames of Paul and Kai
    // belong to the couple Paul and Petra, the second ones to Paul and Sam.
    TRahmenData *a = frame(*board, 1, kai), *b = frame(*board, 1, kim), *a2 = frame(*board, 1, kai);
    TRahmenData *c = frame(*board, 2, paul), *d = frame(*board, 2, petra);
    TRahmenData *c2 = frame(*board, 2, paul), *e = frame(*board, 2, sam);
    partners(c, d);
    partners(c2, e);
    for (TRahmenData *child : {a, b}) {
        parentChild(c, child);
        parentChild(d, child);
    }
    parentChild(c2, a2);
    parentChild(e, a2);
    siblings(a, b);
    ClearAllPersonMarks(CurrentFamily());
    // Frames made by hand have not been counted, so the marks are cleared and then filled from the
    // board: 2 for Paul and Kai, 1 for Kim, Petra and Sam.
    board->CountPersonFrames();
    TScriptedMessageBoxes boxes;
    TChartState state;
    TMetafile chart;
    TChartBuilder builder(state, chart, TChartLook{});
    TChartFinish finish;
    // Hands the board over. The pointer is null afterwards, and the frame pointers above must not
    // be used any more.
    ASSERT_EQ(builder.FinishChart(std::move(board), finish, QStringLiteral("T"), false), 1);
    EXPECT_EQ(builder.Status.Persons,
              FormatLangTextInt("XPersonsInBoard", 5) + QStringLiteral(" [7 %1]").arg(GetLangText("Frames")));
    // The marks end as -2 for Paul and Kai and -1 for the other three. The sign tells persons
    // already counted from those still to count, so a second frame adds nobody to the total of 5.
    EXPECT_EQ(sumOfMarks(), -7) << "each person counted once, its count negated";
}

TEST_F(PostersTest, PageChartContinuesEachGreatGrandparentOnItsOwnPage)
{
    // Adds a fifth generation. A page shows four, so without these parents there would be nothing
    // to continue behind the great-grandparents.
    for (int i = 0; i < 8; ++i)
        couple(person("F", "Alt"), person("M", "Alt", SexFemale), {gg[i]});
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    TPagePrinter printer;
    TPageChartOptions options;
    QList<TPageChartPage> pages = CreateAncestorPages(printer, drawing, paul, options);
    // The first page plus one for each of the eight great-grandparents. The references on page 1
    // are page numbers counted from 1, while the list counts from 0: pages[2] is page 3.
    ASSERT_EQ(pages.size(), 9);
    EXPECT_EQ(printer.GetPageCount(), 9);
    EXPECT_EQ(pages[0].References, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(pages[2].Heading.endsWith(QStringLiteral("(Part 3)"))) << pages[2].Heading.toStdString();
    EXPECT_FALSE(pages[0].Heading.contains(QStringLiteral("(Part")));
    for (int i = 1; i < 9; ++i)
        EXPECT_TRUE(pages[i].References.isEmpty()) << i;

    options.NotAllGenerations = true;
    // Three generations fit on one page, so no frame needs a reference.
    options.MaxGenerations = 3;
    pages = CreateAncestorPages(printer, drawing, paul, options);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].References.isEmpty());
    // The printer is used a second time and must hold the new page alone, not ten pages.
    EXPECT_EQ(printer.GetPageCount(), 1);
}

TEST_F(PostersTest, PageChartWritesTheMarriageOnEachCoupleLine)
{
    // Paul's parents and grandparents are couples: their marriage texts stand on page 1.
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    TPagePrinter printer;
    ASSERT_FALSE(CreateAncestorPages(printer, drawing, paul, TPageChartOptions{}).isEmpty());
    QByteArray texts;
    // Collects the raw data of the text records of page 1, so the search below does not depend on
    // where on the page a text stands.
    for (const TEmfRecord &rec : printer.GetPages(1).records)
        if (rec.type == emr::ExtTextOutW)
            texts += rec.data;
    for (const auto &[husband, wife] :
         {std::pair{vater, mutter}, std::pair{gustav, grete}, std::pair{martin, marta}}) {
        const QString marriage = drawing.CoupleTexts(husband, wife).First;
        // An empty text would be found in any data, and the search would then prove nothing.
        ASSERT_FALSE(marriage.isEmpty());
        // The records hold their text as UTF-16, as QString does in memory, so the bytes can be
        // compared directly. Each code unit takes two bytes, hence the size times 2.
        const QByteArray utf16(reinterpret_cast<const char *>(marriage.utf16()), marriage.size() * 2);
        EXPECT_TRUE(texts.contains(utf16)) << marriage.toStdString();
    }
}

TEST_F(PostersTest, PageChartRefersAPersonReachedTwiceToItsFirstPage)
{
    // The child of the cousins Sven and Clara reaches Gustav and Grete through both parents:
    // the second time their frames refer to the pages of the first.
    TPerson *kind = person("Kind");
    couple(sven, clara, {kind});
    TChartState state;
    TChartDrawing drawing(state, TChartLook{}, 600);
    TPagePrinter printer;
    const QList<TPageChartPage> pages = CreateAncestorPages(printer, drawing, kind, TPageChartOptions{});
    // Four great-grandparents get a page of their own: Gustav, Grete, Martin and Marta. With the
    // first page that makes five.
    ASSERT_EQ(pages.size(), 5);
    // Vater's parents refer to 2 and 3, Mutter's to 4 and 5. Onkel has no parents, and Tante's are
    // Gustav and Grete again, so the list ends with 2 and 3.
    EXPECT_EQ(pages[0].References, (QList<int>{2, 3, 4, 5, 2, 3}));
}

// Tests the arithmetic of the places alone, at a depth where 32-bit integers would overflow.
TEST(PageFrameGeometryTest, DeepPagesStayInRange)
{
    // 32 generations per page: the last generation has 2^31 places.
    TPageFrameGeometry g;
    g.Generations = 32;
    g.PageWidth = 5100;
    g.FrameWidth = 400;
    g.FrameHeight = 200;
    g.GapX = 40;
    g.GapY = 400;
    g.PrintableHeight = 6000;
    // Each place is 400 + 40 = 440 wide, and 2^31 of them are scaled down to the page width of
    // 5100.
    g.Scale = 5100.0 / (440.0 * 2147483648.0);
    // Generation n holds the numbers 2^(n-1) to 2^n - 1, so generation 32 runs from 2^31 to 2^32 -
    // 1. The cast comes before the shift, as 1 << 31 does not fit into an int as a positive value.
    const std::int64_t first = std::int64_t(1) << 31, last = (std::int64_t(1) << 32) - 1;
    EXPECT_GE(g.Left(first), 0);
    EXPECT_LE(g.Left(last) + g.FrameWidth * g.Scale, 5100);
    EXPECT_LT(g.Left(first), g.Left(last));
    EXPECT_LT(g.Left(first + (first / 2)), g.Left(last));
    // Generation 2 centred: father and mother symmetric around the page's middle.
    g.Generations = 4;
    // At scale 1 the frame width enters the next check without being scaled.
    g.Scale = 1;
    const int mid = int(g.PageWidth / 2);
    // The distance from the middle to the father's left edge must equal that to the mother's right
    // edge, with 2 units allowed for rounding.
    EXPECT_NEAR(mid - g.Left(2), g.Left(3) + g.FrameWidth - mid, 2);
    // Numbers 1, 2 and 3, and 4 belong to the generations 1, 2 and 3. The top depends on the
    // generation alone and grows with it.
    EXPECT_LT(g.TopOf(1), g.TopOf(2));
    EXPECT_EQ(g.TopOf(2), g.TopOf(3));
    EXPECT_LT(g.TopOf(3), g.TopOf(4));
}

TEST_F(PostersTest, ALargePosterAsksItsSizeOnce)
{
    // 26 children with 100 children each: above 2,500 frames, so above the layout's 1,000 too.
    TPerson *root = person("Root");
    TPerson *wife = person("Wife", "W", SexFemale);
    // Root, 26 children and 2,600 grandchildren make 2,627 frames, since partners are not shown by
    // default. This lies above the question and well below the stop.
    for (int i = 0; i < 26; ++i) {
        TPerson *c = person("C");
        db.SetParentsOfChild(root, wife, c);
        for (int k = 0; k < 100; ++k)
            db.SetParentsOfChild(c, nullptr, person("G"));
    }
    TScriptedMessageBoxes boxes{IDYES};
    TMetafile chart;
    // The poster must be finished, as the question is answered with Yes and the upper limit is not
    // reached.
    ASSERT_EQ(descendantPoster(root, true, chart), 1);
    // Exactly one message for walk and layout together. On failure all texts are printed, which
    // shows who asked again.
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.LastText().startsWith(FormatLangTextCountCount("TafelTooBigContinue", 2500, 1).left(20)));
}
