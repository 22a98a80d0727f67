// The marker walks over a family with pedigree collapse, a single person and a
// two-person loop of broken data.
#include "model/PersonMarkers.h"

#include "PersonFixture.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QStringList>

#include <functional>

using namespace wzhtest;

namespace
{

// GG - G + GW; their children A and D; A's children C and K; C and D the parents of E
// (D is C's aunt: G is reached from E by three and by two generations). Z stands
// alone; L1 and L2 are each other's father.
const char *Collapse = R"(
0 @GG@ INDI
1 NAME Gg /X/
1 SEX M
1 DEAT Y
1 FAMS @F5@
0 @G@ INDI
1 NAME G /X/
1 SEX M
1 FAMC @F5@
1 FAMS @F1@
0 @GW@ INDI
1 NAME Gw /X/
1 SEX F
1 FAMS @F1@
0 @A@ INDI
1 NAME A /X/
1 SEX M
1 FAMC @F1@
1 FAMS @F2@
0 @D@ INDI
1 NAME D /X/
1 SEX F
1 FAMC @F1@
1 FAMS @F4@
0 @C@ INDI
1 NAME C /X/
1 SEX M
1 FAMC @F2@
1 FAMS @F4@
0 @K@ INDI
1 NAME K /X/
1 FAMC @F2@
0 @E@ INDI
1 NAME E /X/
1 FAMC @F4@
0 @Z@ INDI
1 NAME Z /Y/
1 BIRT
2 DATE 2000
0 @L1@ INDI
1 NAME L1 /L/
1 SEX M
1 FAMC @F6@
1 FAMS @F7@
0 @L2@ INDI
1 NAME L2 /L/
1 SEX M
1 FAMC @F7@
1 FAMS @F6@
0 @F5@ FAM
1 HUSB @GG@
1 CHIL @G@
0 @F1@ FAM
1 HUSB @G@
1 WIFE @GW@
1 CHIL @A@
1 CHIL @D@
0 @F2@ FAM
1 HUSB @A@
1 CHIL @C@
1 CHIL @K@
0 @F4@ FAM
1 HUSB @C@
1 WIFE @D@
1 CHIL @E@
0 @F6@ FAM
1 HUSB @L2@
1 CHIL @L1@
0 @F7@ FAM
1 HUSB @L1@
1 CHIL @L2@
)";

class Markers : public PersonTestBase
{
public:
    TPerson *at(const char *xref) { return p(xref); }

protected:
    void SetUp() override { LoadPersons(db, Collapse); }

    /// "xref=mark" of every marked person in chain order.
    QString marks() const
    {
        QStringList out;
        for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext())
            if (q->Mark != 0)
                out << QString::fromLatin1(q->GetXref()).remove(QLatin1Char('@')) + QLatin1Char('=') +
                           QString::number(q->Mark);
        return out.join(QLatin1Char(' '));
    }
};

struct WalkCase {
    const char *what;
    std::function<void(Markers &)> walk;
    const char *expected;
};

} // namespace

TEST_F(Markers, WalksMarkTheExpectedPersons)
{
    const WalkCase cases[] = {
        {"ancestors, no limit", [](Markers &m) { MarkAncestors(m.at("@E@")); },
         "GG=1 G=1 GW=1 A=1 D=1 C=1 E=1"},
        // G is met first three generations up (by C and A) with no budget left;
        // met again by D it still has one, so its father is marked too.
        {"four generations over the collapse", [](Markers &m) { MarkAncestorGenerations(m.at("@E@"), 4); },
         "GG=1 G=1 GW=1 A=1 D=1 C=1 E=1"},
        {"three generations", [](Markers &m) { MarkAncestorGenerations(m.at("@E@"), 3); },
         "G=1 GW=1 A=1 D=1 C=1 E=1"},
        {"one generation is the person", [](Markers &m) { MarkAncestorGenerations(m.at("@E@"), 1); }, "E=1"},
        {"two generations", [](Markers &m) { MarkAncestorGenerations(m.at("@E@"), 2); }, "D=1 C=1 E=1"},
        {"zero generations", [](Markers &m) { MarkAncestorGenerations(m.at("@E@"), 0); }, ""},
        {"ancestors in a loop", [](Markers &m) { MarkAncestors(m.at("@L1@")); }, "L1=1 L2=1"},
        {"descendants", [](Markers &m) { MarkDescendants(m.at("@G@")); }, "G=1 A=1 D=1 C=1 K=1 E=1"},
        {"descendants in a loop", [](Markers &m) { MarkDescendants(m.at("@L2@")); }, "L1=1 L2=1"},
        {"no steps marks the start", [](Markers &m) { MarkRelatives(m.at("@E@"), 7, true, 0, -1, -1); },
         "E=7"},
        // The shortest distance wins: G is 3 from E through D, not 4 through C and A.
        {"distances", [](Markers &m) { MarkRelativesByDistance(m.at("@E@"), -1); },
         "GG=4 G=3 GW=3 A=3 D=2 C=2 K=3 E=1"},
        {"distances within two steps", [](Markers &m) { MarkRelativesByDistance(m.at("@E@"), 2); },
         "G=3 GW=3 A=3 D=2 C=2 K=3 E=1"},
        // From a father upwards: his parents, their other children and partners, no step
        // down from him; only the collapse brings his children back (C as D's partner,
        // K as C's sibling).
        {"ancestry of a father", [](Markers &m) { MarkRelativesWithin(m.at("@A@"), -1, 0, -1); },
         "GG=3 G=2 GW=2 A=1 D=2 C=3 K=4"},
        {"ancestry of a grandmother", [](Markers &m) { MarkRelativesWithin(m.at("@GW@"), -1, 0, -1); },
         "GG=3 G=2 GW=1"},
        {"connected group", [](Markers &m) { MarkConnectedPersons(m.at("@K@"), 5, -1); },
         "GG=5 G=5 GW=5 A=5 D=5 C=5 K=5 E=5"},
    };
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.what);
        ClearAllPersonMarks(CurrentFamily());
        c.walk(*this);
        EXPECT_EQ(marks().toStdString(), c.expected);
    }
}

TEST_F(Markers, AncestorWalkStopsAtPersonsMarkedBefore)
{
    ClearAllPersonMarks(CurrentFamily());
    p("@C@")->Mark = 1;
    MarkAncestors(p("@E@"));
    EXPECT_EQ(marks().toStdString(), "GG=1 G=1 GW=1 D=1 C=1 E=1");
}

TEST_F(Markers, ConnectedGroupsStayApart)
{
    ClearAllPersonMarks(CurrentFamily());
    int groups = 0;
    for (TPerson *q = GetFirstPersonInChain(CurrentFamily()); q; q = q->GetNext())
        if (q->Mark == 0)
            MarkConnectedPersons(q, ++groups, -1);
    EXPECT_EQ(groups, 3);
    EXPECT_EQ(marks().toStdString(), "GG=1 G=1 GW=1 A=1 D=1 C=1 K=1 E=1 Z=2 L1=3 L2=3");

    // A walk does not cross into persons that carry another group's number.
    ClearAllPersonMarks(CurrentFamily());
    p("@A@")->Mark = 9;
    p("@C@")->Mark = 9;
    MarkConnectedPersons(p("@K@"), 4, -1);
    EXPECT_EQ(marks().toStdString(), "A=9 C=9 K=4");
}

TEST_F(Markers, LivingAndDeceasedLeaveOtherMarks)
{
    ClearAllPersonMarks(CurrentFamily());
    p("@L1@")->Mark = 6;
    MarkLivingPersons(CurrentFamily());
    EXPECT_EQ(p("@Z@")->Mark, 1);
    EXPECT_EQ(p("@GG@")->Mark, 0);
    EXPECT_EQ(p("@L1@")->Mark, p("@L1@")->IsLiving() ? 1 : 6);

    ClearAllPersonMarks(CurrentFamily());
    MarkDeceasedPersons(CurrentFamily());
    EXPECT_EQ(p("@Z@")->Mark, 0);
    EXPECT_EQ(p("@GG@")->Mark, 1);
}
