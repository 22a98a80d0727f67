// Ancestry and descent walks: nearest common ancestor, generation depths, descent
// tests, grouping, relationship steps, ancestor tables, colour coding and the mark
// tests of the charts; deep generated lines check that no walk recurses.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"
#include "model/PersonRelations.h"
#include "model/RecordList.h"

#include "localisation/Settings.h"

using namespace wzhtest;

namespace
{

// Georg+Gisela (F1) -> Karl, Tilda.  Karl+Maria (F2) -> Anton, Berta.
// Otto+Olga (F3) -> Maria.  Tilda+Udo (F4) -> Vera.  Zeno stands alone.
const char *const Kin = R"(
0 @I1@ INDI
1 NAME Georg /Alt/
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME Gisela /Alt/
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Karl /Alt/
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME Tilda /Alt/
1 SEX F
1 FAMC @F1@
1 FAMS @F4@
0 @I5@ INDI
1 NAME Maria /Ost/
1 SEX F
1 FAMC @F3@
1 FAMS @F2@
0 @I6@ INDI
1 NAME Anton /Alt/
1 SEX M
1 FAMC @F2@
0 @I7@ INDI
1 NAME Berta /Alt/
1 SEX F
1 FAMC @F2@
0 @I8@ INDI
1 NAME Otto /Ost/
1 SEX M
1 FAMS @F3@
0 @I9@ INDI
1 NAME Olga /Ost/
1 SEX F
1 FAMS @F3@
0 @I10@ INDI
1 NAME Udo /Neu/
1 SEX M
1 FAMS @F4@
0 @I11@ INDI
1 NAME Vera /Neu/
1 SEX F
1 FAMC @F4@
0 @I12@ INDI
1 NAME Zeno /Solo/
1 SEX M
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I5@
1 CHIL @I6@
1 CHIL @I7@
0 @F3@ FAM
1 HUSB @I8@
1 WIFE @I9@
1 CHIL @I5@
0 @F4@ FAM
1 HUSB @I10@
1 WIFE @I4@
1 CHIL @I11@
)";

/// The xrefs of the persons, "-" for null, joined with blanks.
std::string xrefs(const QList<TPerson *> &persons)
{
    QStringList out;
    for (const TPerson *q : persons)
        out.append(q ? QString::fromLatin1(q->GetXref()) : QStringLiteral("-"));
    return out.join(u' ').toStdString();
}

class Relations : public PersonTestBase
{
protected:
    void SetUp() override { LoadPersons(db, Kin); }
    // The colour walks leave a person who already has a colour as it is, so each test must first
    // set -1, meaning uncoloured.
    void resetColours()
    {
        for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext()) {
            q->ColourCode = -1;
            q->ColourLevel = 0;
        }
    }
};

// Both distances count from 1 at the person itself, and the one for the second person is negative.
// An ancestor may be one of the two persons, which then has the distance 1 or -1.
struct CommonCase {
    const char *first;
    const char *second;
    const char *ancestor; // null: none
    std::int32_t firstGeneration;
    std::int32_t secondGeneration;
};

TEST_F(Relations, NearestCommonAncestorAndItsDistances)
{
    // For the cousins, Anton is 1, Karl 2 and Georg 3, while Vera is -1, Tilda -2 and Georg -3.
    // Gisela is equally far away, but the father is taken before the mother.
    const CommonCase cases[] = {
        {"@I6@", "@I7@", "@I3@", 2, -2},  // siblings: the father first at equal sums
        {"@I1@", "@I6@", "@I1@", 1, -3},  // grandparent and grandchild
        {"@I6@", "@I11@", "@I1@", 3, -3}, // cousins: grandfather before grandmother
        {"@I8@", "@I10@", nullptr, 0, 0}, // nothing in common
    };
    for (const CommonCase &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        const TCommonAncestor found = SearchNearestCommonAncestor(p(c.first), p(c.second));
        EXPECT_EQ(found.Ancestor, c.ancestor ? p(c.ancestor) : nullptr);
        EXPECT_EQ(found.Generations[0], c.firstGeneration);
        EXPECT_EQ(found.Generations[1], c.secondGeneration);
    }
}

TEST_F(Relations, DepthMarksAndDescentTests)
{
    ClearAllPersonMarks(CurrentFamily());
    // The argument is the mark of the start person, and each generation adds 1: Anton 1, his
    // parents 2, his grandparents 3. The result is the highest mark given, and persons outside the
    // ancestry keep 0.
    EXPECT_EQ(p("@I6@")->MarkAncestorDepth(1), 3);
    EXPECT_EQ(p("@I3@")->Mark, 2);
    EXPECT_EQ(p("@I9@")->Mark, 3);
    EXPECT_EQ(p("@I11@")->Mark, 0);

    ClearAllPersonMarks(CurrentFamily());
    EXPECT_EQ(p("@I1@")->MarkDescendantDepth(1), 3);
    EXPECT_EQ(p("@I11@")->Mark, 3);

    struct Case {
        const char *person;
        const char *other;
        bool ancestor;
        bool expected;
    } cases[] = {
        {"@I6@", "@I1@", true, true},   {"@I6@", "@I9@", true, true},   {"@I6@", "@I11@", true, false},
        {"@I6@", "@I6@", true, false},  {"@I1@", "@I11@", false, true}, {"@I8@", "@I11@", false, false},
        {"@I1@", "@I1@", false, false},
    };
    for (const Case &c : cases) {
        // The walks use Mark to know whom they have visited, so marks left by the case before
        // would cut the next walk short.
        ClearAllPersonMarks(CurrentFamily());
        TPerson *person = p(c.person);
        EXPECT_EQ(c.ancestor ? person->HasAncestor(p(c.other)) : person->HasDescendant(p(c.other)),
                  c.expected)
            << c.person << (c.ancestor ? " ancestor " : " descendant ") << c.other;
    }
    EXPECT_FALSE(p("@I6@")->HasAncestor(nullptr));
}

TEST_F(Relations, FullSiblingsAndGenerationCounts)
{
    // Shared parents are what count: a person is not its own sibling, and the cousins Anton and
    // Vera share grandparents only.
    EXPECT_TRUE(p("@I6@")->IsFullSiblingOf(p("@I7@")));
    EXPECT_FALSE(p("@I6@")->IsFullSiblingOf(p("@I6@")));
    EXPECT_FALSE(p("@I6@")->IsFullSiblingOf(p("@I11@")));
    EXPECT_FALSE(p("@I1@")->IsFullSiblingOf(p("@I12@"))); // no parents: nobody's sibling

    // These counts leave out the person itself, so Anton, with parents and grandparents, has 2,
    // where MarkAncestorDepth started at 1 gives 3. The argument limits how far the walk goes.
    EXPECT_EQ(p("@I6@")->GetAncestorGenerations(10), 2);
    EXPECT_EQ(p("@I5@")->GetAncestorGenerations(10), 1);
    EXPECT_EQ(p("@I1@")->GetAncestorGenerations(10), 0);
    EXPECT_EQ(p("@I1@")->GetDescendantGenerations(10), 2);
    EXPECT_EQ(p("@I1@")->GetDescendantGenerations(1), 2); // more than one generation
    EXPECT_EQ(p("@I6@")->GetDescendantGenerations(10), 0);
}

class Single : public PersonTestBase
{
};

TEST_F(Single, SameFatherWithoutMothersAreFullSiblings)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 FAMC @F1@
0 @I3@ INDI
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
1 CHIL @I3@
)");
    // Both mothers are missing, which counts as the same mother, so the shared father is enough.
    EXPECT_TRUE(p("@I2@")->IsFullSiblingOf(p("@I3@")));
}

// A line of persons: person 0 at the bottom, person n-1 at the top, each the
// father of the one below.
void buildLine(TAllData &db, int n, std::vector<TPerson *> &persons)
{
    persons.clear();
    for (int i = 0; i < n; ++i) {
        auto *person = new TPerson(QByteArray("@I") + QByteArray::number(i) + '@', CurrentFamily().Database);
        person->GetIndiNode()->AddChild("SEX", QStringLiteral("M"));
        AppendPersonToChain(CurrentFamily(), person);
        persons.push_back(person);
    }
    // Each link is written from both sides, HUSB and CHIL in the family and FAMC and FAMS in the
    // persons, because walks go up as well as down. The last person has nobody above, hence the
    // bound i + 1 < n.
    for (int i = 0; i + 1 < n; ++i) {
        const QByteArray xref = QByteArray("@F") + QByteArray::number(i) + '@';
        TMyData *family = db.CreateRecord("FAM", xref);
        family->AddChild("HUSB", QString::fromLatin1(persons[i + 1]->GetXref()));
        family->AddChild("CHIL", QString::fromLatin1(persons[i]->GetXref()));
        persons[i]->GetIndiNode()->AddChild("FAMC", QString::fromLatin1(xref));
        persons[i + 1]->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
    }
}

// Makes person `child` of the line a child of person 0 through a first FAMC line.
void closeLoop(TAllData &db, std::vector<TPerson *> &line, int child)
{
    TMyData *loop = db.CreateRecord("FAM", "@FL@");
    loop->AddChild("HUSB", QStringLiteral("@I0@"));
    loop->AddChild("CHIL", QString::fromLatin1(line[child]->GetXref()));
    auto *famc = new TMyData();
    famc->SetTag("FAMC");
    famc->SetValue(QStringLiteral("@FL@"));
    // The new line goes before the FAMC written by buildLine. The ancestor walks take the parents
    // from the first FAMC, so at the end they would follow the old line and miss the loop.
    line[child]->GetIndiNode()->InsertChild(0, famc);
    line[0]->GetIndiNode()->AddChild("FAMS", QStringLiteral("@FL@"));
}

class Lines : public PersonTestBase
{
};

TEST_F(Lines, LoopsEndAndShortLoopsAreFound)
{
    std::vector<TPerson *> line;
    buildLine(db, 5, line);
    closeLoop(db, line, 2); // 0 <- 1 <- 2 <- 0: its own great-grandparent
    EXPECT_TRUE(line[0]->HasAncestorLoop());
    // The loop runs through fathers alone, so it is found with the flags true, false and not with
    // false, true.
    EXPECT_TRUE(line[0]->IsOwnAncestorWithin(true, false));
    EXPECT_FALSE(line[0]->IsOwnAncestorWithin(false, true));
    ClearAllPersonMarks(CurrentFamily());
    // A person is normally not its own ancestor; here the walk really comes back to its start, so
    // the answer is true.
    EXPECT_TRUE(line[0]->HasAncestor(line[0]));
    ClearAllPersonMarks(CurrentFamily());
    // Persons 0, 1 and 2 get the marks 1, 2 and 3, and the walk stops when it meets person 0
    // again. Persons 3 and 4 hang on the second FAMC of person 2 and are not reached.
    EXPECT_EQ(line[0]->MarkAncestorDepth(1), 3);
    // In a loop the generations do not run out, so the count ends one past the limit: 10 + 1 = 11.
    // A caller can thus tell "more than the limit" from an exact count.
    EXPECT_EQ(line[0]->GetAncestorGenerations(10), 11);
    EXPECT_EQ(SearchNearestCommonAncestor(line[0], line[2]).Ancestor, line[2]);
    ResetPersonWorkFields(CurrentFamily());
    line[0]->MarkRelatedPersons(1);
    // Person 4 lies above the loop, behind the second FAMC line of person 2, so grouping follows
    // links that the ancestor walks leave aside.
    EXPECT_EQ(line[4]->Group, 1);
    // Frees the first line, because the next one uses the same xrefs from @I0@ on in the same
    // database.
    CloseFamilyData(CurrentFamily());

    buildLine(db, 6, line);
    // Here 0, 1, 2 and 3 lead back to 0, one step more than HasAncestorLoop covers. HasAncestor
    // has no such bound and still finds the way round.
    closeLoop(db, line, 3); // four generations: not a short loop
    EXPECT_FALSE(line[0]->HasAncestorLoop());
    ClearAllPersonMarks(CurrentFamily());
    EXPECT_TRUE(line[0]->HasAncestor(line[0]));
}

TEST_F(Lines, WalksOverAVeryLongLineUseNoCallStack)
{
    // Long enough that a walk with one nested call per generation would be expected to exhaust an
    // ordinary call stack.
    constexpr int N = 300000;
    std::vector<TPerson *> line;
    buildLine(db, N, line);
    TPerson *bottom = line.front();
    TPerson *top = line.back();

    ClearAllPersonMarks(CurrentFamily());
    EXPECT_EQ(bottom->MarkAncestorDepth(1), N);
    ClearAllPersonMarks(CurrentFamily());
    EXPECT_EQ(top->MarkDescendantDepth(1), N);
    ClearAllPersonMarks(CurrentFamily());
    EXPECT_TRUE(bottom->HasAncestor(top));
    ClearAllPersonMarks(CurrentFamily());
    EXPECT_TRUE(top->HasDescendant(bottom));
    EXPECT_EQ(bottom->GetAncestorGenerations(N + 5), N - 1);
    EXPECT_EQ(top->GetDescendantGenerations(N + 5), N - 1);

    ResetPersonWorkFields(CurrentFamily());
    // Starting in the middle makes the walk go both ways: marks rise by 1 per generation upwards
    // and fall by 1 downwards. The top gets 299999 - 150000 = 149999 and the bottom -150000.
    line[N / 2]->MarkRelatedPersons(1);
    EXPECT_EQ(top->Group, 1);
    EXPECT_EQ(bottom->Group, 1);
    EXPECT_EQ(top->Mark, N - 1 - N / 2);
    EXPECT_EQ(bottom->Mark, -(N / 2));

    ClearAllPersonMarks(CurrentFamily());
    EXPECT_EQ(SearchNearestCommonAncestor(bottom, line[1]).Ancestor, line[1]);

    for (TPerson *q : line)
        q->ColourCode = -1;
    bottom->ColourCode = 0;
    bottom->ColourLevel = 0;
    bottom->ColourAncestors();
    EXPECT_EQ(top->ColourLevel, N - 1);
    // The whole line already has the father-line colour from the walk before. The descendant walk
    // must pass over these persons without recolouring them.
    top->ColourDescendants();
    EXPECT_EQ(line[N / 2]->ColourCode, 147 | (173 << 8) | (200 << 16)); // kept the father-line colour

    // WorkNumber holds the cached count, and -1 means not counted yet. Ancestor and descendant
    // counts share the field, so it is reset again before the second count, which would otherwise
    // return ancestor numbers.
    for (TPerson *q : line)
        q->WorkNumber = -1;
    EXPECT_EQ(CountAncestorsCached(bottom), N - 1);
    for (TPerson *q : line)
        q->WorkNumber = -1;
    EXPECT_EQ(CountDescendantsCached(top), N - 1);

    QList<TPerson *> queue;
    // The result is the position of the person in the queue. All N - 1 ancestors stand before the
    // bottom person, so it is at N - 1, with the farthest ancestor in front.
    EXPECT_EQ(bottom->InsertWithAncestors(queue), N - 1);
    EXPECT_EQ(queue.size(), N);
    EXPECT_EQ(queue.front(), top);
}

TEST_F(Relations, GroupingGivesGenerationDepthsAndStopsAtTheGroup)
{
    ResetPersonWorkFields(CurrentFamily());
    // Mark is the generation relative to the start, with parents above it positive. Tilda is
    // reached by two steps up and one down, so 2 - 1 = 1; her partner Udo shares her 1, and their
    // daughter Vera is back at 0.
    p("@I6@")->MarkRelatedPersons(1);
    struct Expect {
        const char *xref;
        std::int32_t group;
        std::int64_t mark;
    } expected[] = {{"@I6@", 1, 0}, {"@I7@", 1, 0},  {"@I3@", 1, 1},  {"@I5@", 1, 1},
                    {"@I1@", 1, 2}, {"@I2@", 1, 2},  {"@I8@", 1, 2},  {"@I9@", 1, 2},
                    {"@I4@", 1, 1}, {"@I10@", 1, 1}, {"@I11@", 1, 0}, {"@I12@", 0, 0}};
    for (const Expect &e : expected) {
        EXPECT_EQ(p(e.xref)->Group, e.group) << e.xref;
        EXPECT_EQ(p(e.xref)->Mark, e.mark) << e.xref;
    }
    // A second group starts where the first left off and does not re-walk it.
    p("@I12@")->MarkRelatedPersons(2);
    EXPECT_EQ(p("@I12@")->Group, 2);
    EXPECT_EQ(p("@I1@")->Group, 1);
}

TEST_F(Relations, RelationshipStepReachesParentsPartnersAndChildren)
{
    ClearAllPersonMarks(CurrentFamily());
    TPerson *karl = p("@I3@");
    // The start needs a mark, because each person reached gets the mark of the one expanded plus
    // 1. A mark of 0 means not reached yet.
    karl->Mark = 1;
    QList<TPerson *> queue;
    EXPECT_FALSE(karl->ExpandRelationshipSearch(p("@I12@"), queue));
    // The queue order is father, mother, partner, then the children from the last to the first. A
    // change of this order would change which of several equally short ways is found first.
    EXPECT_EQ(xrefs(queue), "@I1@ @I2@ @I5@ @I7@ @I6@");
    EXPECT_EQ(p("@I5@")->Mark, 2);

    // The target as first parent: found before the mother is looked at.
    ClearAllPersonMarks(CurrentFamily());
    queue.clear();
    TPerson *anton = p("@I6@");
    anton->Mark = 4;
    // The step returns as soon as it meets the target, so Karl gets 4 + 1 = 5 and Maria stays at
    // 0. Without a target it cannot succeed and returns false.
    EXPECT_TRUE(anton->ExpandRelationshipSearch(karl, queue));
    EXPECT_EQ(karl->Mark, 5);
    EXPECT_EQ(p("@I5@")->Mark, 0);
    EXPECT_FALSE(anton->ExpandRelationshipSearch(nullptr, queue));
}

TEST_F(Relations, KekuleListStopsAtTheListSize)
{
    // The index is the number in the ancestor table: the father of number k is at 2k, the mother
    // at 2k + 1, and index 0 stays unused. Karl is 2, so his parents Georg and Gisela are 4 and 5.
    QList<TPerson *> list(8, nullptr);
    p("@I6@")->FillKekuleList(list);
    EXPECT_EQ(xrefs(list), "- @I6@ @I3@ @I5@ @I1@ @I2@ @I8@ @I9@");
    QList<TPerson *> small(3, nullptr);
    // Size 3 ends at index 2. Maria would be number 3 and is left out, so the walk must check each
    // index and not just each generation.
    p("@I6@")->FillKekuleList(small);
    EXPECT_EQ(xrefs(small), "- @I6@ @I3@");
}

TEST_F(Relations, ColourCodingOfAncestorsAndDescendants)
{
    resetColours();
    TPerson *anton = p("@I6@");
    anton->ColourCode = 0x123456;
    anton->ColourLevel = 0;
    anton->ColourAncestors();
    // Packs red into the lowest byte and blue into the highest of the three, the layout that
    // ColourCode uses.
    auto rgb = [](int r, int g, int b) { return r | (g << 8) | (b << 16); };
    struct Expect {
        const char *xref;
        int colour;
        int level;
    } expected[] = {
        {"@I3@", rgb(147, 173, 200), 1},
        {"@I5@", rgb(192, 29, 35), 1},
        {"@I1@", rgb(147, 173, 200), 2},
        {"@I2@", rgb(156, 196, 143), 2},
        {"@I8@", rgb(192, 29, 35), 2},
        {"@I9@", rgb(227, 206, 113), 2},
        {"@I11@", -1, 0},
    };
    // Up to the grandparents a father takes over the colour of his child's line and a mother
    // starts a new one: Georg has Karl's colour, Gisela her own. The start person's own colour is
    // not passed on to Karl or Maria.
    for (const Expect &e : expected) {
        EXPECT_EQ(p(e.xref)->ColourCode, e.colour) << e.xref;
        EXPECT_EQ(p(e.xref)->ColourLevel, e.level) << e.xref;
    }
    p("@I4@")->ColourDescendants();
    EXPECT_EQ(p("@I11@")->ColourCode, rgb(255, 217, 255));
    // Levels count upwards from the start person as positive numbers and downwards as negative
    // ones, so a child of Tilda, who is at level 0, gets -1.
    EXPECT_EQ(p("@I11@")->ColourLevel, -1);
    EXPECT_EQ(p("@I3@")->FindColouredChild(), anton);
    EXPECT_EQ(p("@I4@")->FindColouredChild(), nullptr); // the only child has level -1
}

TEST_F(Relations, CommonAncestorsOfBothParentsKeepTheFatherLineColour)
{
    // Anton and his cousin Vera become the parents of Cleo: Georg and Gisela are
    // reached through the father first and keep the father-line colour.
    auto *cleo = new TPerson(QByteArray("@I20@"), CurrentFamily().Database);
    AppendPersonToChain(CurrentFamily(), cleo);
    db.SetParentsOfChild(p("@I6@"), p("@I11@"), cleo);
    resetColours();
    cleo->ColourCode = 0;
    cleo->ColourLevel = 0;
    cleo->ColourAncestors();
    const int fatherLine = 147 | (173 << 8) | (200 << 16);
    EXPECT_EQ(p("@I1@")->ColourCode, fatherLine);
    // From Cleo, Gisela is at level 3, above the grandparents where the four colours part, so she
    // takes over Karl's colour. In the walk from Anton she is a grandmother herself and has a
    // colour of her own.
    EXPECT_EQ(p("@I2@")->ColourCode, fatherLine);
    EXPECT_EQ(p("@I2@")->ColourLevel, 3);
    EXPECT_EQ(p("@I4@")->ColourCode, 227 | (206 << 8) | (113 << 16)); // Vera's mother
}

TEST_F(Relations, AncestorQueueHoldsEachOnceAncestorsFirst)
{
    QList<TPerson *> list;
    list.append(p("@I12@"));
    // Karl is put in front of Zeno with his parents before him, the mother ahead of the father.
    // The result 2 is Karl's index in the list.
    EXPECT_EQ(p("@I3@")->InsertWithAncestors(list), 2);
    EXPECT_EQ(xrefs(list), "@I2@ @I1@ @I3@ @I12@");
    // Karl and his parents are already listed and are not moved or repeated. Anton, his mother and
    // her parents go in front of them, which puts Anton at index 3.
    EXPECT_EQ(p("@I6@")->InsertWithAncestors(list), 3);
    EXPECT_EQ(xrefs(list), "@I9@ @I8@ @I5@ @I6@ @I2@ @I1@ @I3@ @I12@");
    // A second call adds nothing and returns where Karl stands now: the four entries put in front
    // moved him from index 2 to 6.
    EXPECT_EQ(p("@I3@")->InsertWithAncestors(list), 6);
}

TEST_F(Relations, MarkTestsOfTheCharts)
{
    ClearAllPersonMarks(CurrentFamily());
    // Missing parents count as marked, so a person at the top of a line does not hold anything up.
    // With known parents one mark is not enough, as the next check shows.
    EXPECT_TRUE(p("@I1@")->AreParentsMarked());
    p("@I3@")->Mark = 1;
    EXPECT_FALSE(p("@I6@")->AreParentsMarked());
    p("@I5@")->Mark = 1;
    EXPECT_TRUE(p("@I6@")->AreParentsMarked());
    // Only Karl and Maria have marks at this point. With false the answer is true although his
    // parents, sister and children are unmarked; with true some of these are looked at too.
    EXPECT_TRUE(p("@I3@")->AreRelativesMarked(false));
    EXPECT_FALSE(p("@I3@")->AreRelativesMarked(true));
    EXPECT_FALSE(p("@I6@")->AreSiblingsMarked());
    // For the sibling test the value of the mark does not matter as long as it is not 0, whereas
    // FindChildByMark looks for exactly this value.
    p("@I7@")->Mark = 2;
    EXPECT_TRUE(p("@I6@")->AreSiblingsMarked());
    EXPECT_TRUE(p("@I12@")->AreSiblingsMarked());
    EXPECT_EQ(p("@I3@")->FindChildByMark(2), p("@I7@"));
    EXPECT_EQ(p("@I3@")->FindChildByMark(5), nullptr);

    EXPECT_TRUE(p("@I3@")->HasPartnerWithParents());
    // Udo's own parents are unknown; what counts are those of his partner Tilda. Otto fails
    // because Olga has none, although their daughter's line goes on.
    EXPECT_TRUE(p("@I10@")->HasPartnerWithParents());
    EXPECT_FALSE(p("@I8@")->HasPartnerWithParents());
    EXPECT_EQ(p("@I6@")->CountFullSiblingLinks(), 1);
    EXPECT_EQ(p("@I1@")->CountFullSiblingLinks(), 0);
    EXPECT_EQ(p("@I6@")->GetOtherParent(p("@I3@")), p("@I5@"));
    EXPECT_EQ(p("@I6@")->GetOtherParent(p("@I5@")), p("@I3@"));
    // Georg is a grandfather and not a parent of Anton, so there is no other parent to return.
    EXPECT_EQ(p("@I6@")->GetOtherParent(p("@I1@")), nullptr);
    EXPECT_TRUE(p("@I3@")->IsPartnerOrCoParent(p("@I5@")));
    EXPECT_FALSE(p("@I3@")->IsPartnerOrCoParent(p("@I4@")));
}

} // namespace

namespace
{

// Families built through the database: a couple with one child, and ancestors
// above a person generation by generation.
class StartPerson : public PersonTestBase
{
protected:
    // The constructor picks a free xref and lists the person in the database; the chain entry is
    // added here, since the default choice falls back on the first person of the chain.
    TPerson *person(bool male)
    {
        auto *q = new TPerson(CurrentFamily().Database);
        q->SetSex(male ? SexMale : SexFemale);
        AppendPersonToChain(CurrentFamily(), q);
        return q;
    }
    /// Gives the person `count` known ancestors, filling generation after generation
    /// (parents, grandparents, ...) from the father's side on.
    void addAncestors(TPerson *q, int count)
    {
        QList<TPerson *> level{q};
        while (count > 0 && !level.isEmpty()) {
            QList<TPerson *> above;
            for (TPerson *child : level) {
                // The count drops at each parent, known or not, and below 0 both stay null. With
                // count 3, the person gets both parents, the father gets a father, and the mother
                // gets nobody.
                TPerson *father = count-- > 0 ? person(true) : nullptr;
                TPerson *mother = count-- > 0 ? person(false) : nullptr;
                if (father || mother)
                    db.SetParentsOfChild(father, mother, child);
                for (TPerson *parent : {father, mother})
                    if (parent)
                        above.append(parent);
            }
            level = above;
        }
    }
    /// A couple with a child; the partners get the given numbers of known ancestors
    /// (-1: that partner is missing).
    TMyData *family(int husbandAncestors, int wifeAncestors, TPerson **husband = nullptr,
                    TPerson **wife = nullptr)
    {
        // A count of 0 creates a partner without ancestors, while a negative one leaves the
        // partner out, and the family then has one parent.
        TPerson *h = husbandAncestors >= 0 ? person(true) : nullptr;
        TPerson *w = wifeAncestors >= 0 ? person(false) : nullptr;
        if (h)
            addAncestors(h, husbandAncestors);
        if (w)
            addAncestors(w, wifeAncestors);
        TMyData *f = db.SetParentsOfChild(h, w, person(true));
        if (husband)
            *husband = h;
        if (wife)
            *wife = w;
        return f;
    }
};

TEST_F(StartPerson, PartnerWithMoreAncestorsAndTheirCounts)
{
    TPerson *h = nullptr;
    TPerson *w = nullptr;
    TMyData *f = family(4, 5, &h, &w);
    // The comparison also leaves its two counts in Group of the partners, where the checks below
    // and other tests read them.
    EXPECT_EQ(GetPartnerWithMoreAncestors(f), w);
    EXPECT_EQ(h->Group, 4);
    EXPECT_EQ(w->Group, 5);
    // At equal counts the husband is taken. If he is missing, the wife is taken even with 0
    // ancestors.
    EXPECT_EQ(GetPartnerWithMoreAncestors(family(4, 4, &h, &w)), h);
    EXPECT_EQ(GetPartnerWithMoreAncestors(family(-1, 0, &h, &w)), w);
    // f is still the first couple, as the calls between did not assign it. With 0 generations
    // above them, just the two partners themselves count.
    EXPECT_EQ(CountFamilyAncestors(f, 0), 2);

    // Four generations are counted at most: 40 known ancestors count 30.
    f = family(40, 0, &h, &w);
    // The four generations hold at most 2 + 4 + 8 + 16 = 30 persons; the other 10 of the 40 lie in
    // the fifth and are not counted.
    EXPECT_EQ(GetPartnerWithMoreAncestors(f), h);
    EXPECT_EQ(h->Group, 30);
}

TEST_F(StartPerson, ChoiceOverTheFamilyList)
{
    // Without families with children: the first person of the chain.
    TPerson *first = person(true);
    TPerson *second = person(false);
    // This couple has no child, so the family is no candidate and the choice falls back on the
    // chain. A null argument gives null even though the chain has persons.
    db.CreateFamily(first, second, true);
    EXPECT_EQ(FindDefaultStartPerson(second), first);
    EXPECT_EQ(FindDefaultStartPerson(nullptr), nullptr);

    // Equal counts: the family that comes first in the family list.
    TPerson *a = nullptr;
    TPerson *b = nullptr;
    // Both families reach 12, once through the husband and once through the wife, so the person
    // returned tells which family was chosen.
    TMyData *f1 = family(12, 3, &a);
    TMyData *f2 = family(3, 12, nullptr, &b);
    TPerson *expected = f1->GetXref() < f2->GetXref() ? a : b; // the list is sorted by xref
    EXPECT_EQ(FindDefaultStartPerson(first), expected);
}

TEST_F(StartPerson, SearchStopsAtTheFirstCompleteAncestry)
{
    TPerson *best29 = nullptr;
    TPerson *wife30 = nullptr;
    TPerson *husband30 = nullptr;
    // 29 is one short of the full 30, so this family must not end the search, even if it comes
    // first in the list.
    family(29, 2, &best29);
    TMyData *f1 = family(1, 30, nullptr, &wife30);
    TMyData *f2 = family(30, 0, &husband30);
    // Whichever complete family comes first in the family list ends the search.
    const TRecordList *list = db.GetRecordList("FAM");
    // The positions are looked up in the list, because it is ordered by xref and the order in
    // which the families were created need not match it.
    int i1 = -1;
    int i2 = -1;
    for (int i = 0; i < list->Count(); ++i) {
        if (list->At(i) == f1)
            i1 = i;
        if (list->At(i) == f2)
            i2 = i;
    }
    ASSERT_GE(i1, 0);
    ASSERT_GE(i2, 0);
    TPerson *winner = i1 < i2 ? wife30 : husband30;
    TPerson *never = i1 < i2 ? husband30 : wife30;
    EXPECT_EQ(FindDefaultStartPerson(best29), winner);
    // Counting writes the result to Group, so a 0 for a partner with 30 ancestors shows that the
    // search ended before this family.
    EXPECT_EQ(never->Group, 0); // never inspected
}

TEST_F(StartPerson, FamilyWithoutPartnersIsPassedOver)
{
    // The family has a child but neither HUSB nor WIFE, so it offers nobody to choose. The search
    // must go on to the next one, where a single wife with 0 ancestors is still a valid result.
    TMyData *empty = db.CreateRecord("FAM", "@F1@");
    TPerson *child = person(true);
    empty->AddChild("CHIL", QString::fromLatin1(child->GetXref()));
    child->GetIndiNode()->AddChild("FAMC", QStringLiteral("@F1@"));
    TPerson *single = nullptr;
    family(-1, 0, nullptr, &single);
    EXPECT_EQ(FindDefaultStartPerson(child), single);
}

} // namespace
