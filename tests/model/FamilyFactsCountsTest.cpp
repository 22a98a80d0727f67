// The counts of the family facts overview over a small family: islands with their
// generation spans, events and their shares, places counted without regard to case,
// the most frequent surnames and the oldest facts.
#include "model/FamilyFactsCounts.h"
#include "mainwindow/ProgramFamily.h"

#include "PersonFixture.h"
#include "model/MyData.h"
#include "model/PlaceIndex.h"

using namespace wzhtest;

namespace
{

const char *const kFacts = R"(
0 @I1@ INDI
1 NAME Hans /Meier/
2 SURN Meier
1 BIRT
2 DATE 1800
2 PLAC Bern
2 SOUR @S1@
1 DEAT
2 DATE 1870
1 FAMS @F1@
0 @I2@ INDI
1 NAME Eva /Adler/
2 SURN Adler
1 BIRT
2 PLAC bern
2 NOTE geboren im Winter
1 DEAT Y
1 FAMS @F1@
0 @I3@ INDI
1 NAME Karl /Meier/
2 SURN Meier
1 BIRT
2 DATE 1830
1 DEAT Y
1 FAMC @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME Otto /Meier/
2 SURN Meier
1 DEAT Y
1 FAMC @F2@
0 @I5@ INDI
1 NAME Niemand /?/
2 SURN ?
1 BIRT
2 DATE 2000
1 RESI
2 ADDR Gasse 1
0 @I6@ INDI
1 NAME Anna /?/
2 SURN ?
1 BIRT
2 DATE 2001
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 1825
2 PLAC Basel
0 @F2@ FAM
1 HUSB @I3@
1 CHIL @I4@
0 @F3@ FAM
1 RESI
2 ADDR Weg 2
0 @S1@ SOUR
1 TITL Kirchenbuch
1 OBJE
2 FILE kb.jpg
0 @L1@ _LOC
1 NAME Bern
1 MAP
2 LATI N46.9
)";

class FamilyFacts : public PersonTestBase
{
protected:
    void SetUp() override
    {
        LoadPersons(db, kFacts);
        FillPlaceIndex(CurrentFamily(), true);
    }
};

} // namespace

TEST_F(FamilyFacts, CountsOfASmallFamily)
{
    const TFamilyFactsCounts c = CollectFamilyFactsCounts(CurrentFamily());
    EXPECT_EQ(c.persons, 6);
    EXPECT_EQ(c.personsWithSource, 1);
    EXPECT_EQ(c.personsWithNote, 1);
    // The Meier family spans three generations; the two "?" persons stand alone.
    EXPECT_EQ(c.islands, 3);
    EXPECT_EQ(c.generationSpans, (QList<int>{1, 1, 3}));
    EXPECT_EQ(c.islandSizes, (QList<int>{1, 1, 4}));
    // A family without partners counts no partnership; its residence counts.
    EXPECT_EQ(c.partnerships, 2);
    EXPECT_EQ(c.addresses, 2);
    // Facts with a date or a place (DEAT Y has neither); one with a source, one with a note.
    EXPECT_EQ(c.events, 7);
    EXPECT_EQ(c.eventsWithSource, 1);
    EXPECT_EQ(c.eventsWithNote, 1);
    // "bern" joins "Bern" under the spelling met first in the walk.
    ASSERT_FALSE(c.topPlaces.isEmpty());
    EXPECT_EQ(c.topPlaces[0].second, 2);
    EXPECT_EQ(c.topPlaces[0].first.toCaseFolded(), QStringLiteral("bern"));
    // "?" never counts among the surnames, however frequent.
    ASSERT_EQ(c.topSurnames.size(), 2);
    EXPECT_EQ(c.topSurnames[0], (QPair<QString, int>{QStringLiteral("Meier"), 3}));
    EXPECT_EQ(c.topSurnames[1], (QPair<QString, int>{QStringLiteral("Adler"), 1}));
    ASSERT_EQ(c.oldestFacts.size(), 5);
    EXPECT_EQ(c.oldestFacts[0]->GetValueAt("DATE"), QStringLiteral("1800"));
    EXPECT_EQ(c.oldestFacts[1]->GetValueAt("DATE"), QStringLiteral("1825"));
    EXPECT_EQ(c.sources, 1);
    EXPECT_EQ(c.sourcesWithFile, 1);
    EXPECT_EQ(c.placesWithCoordinates, 1);
}
