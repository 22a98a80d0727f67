// Walks over subtrees: value replacement, tag lookups through family links,
// person-link replacement, the family emptiness test and the CSV tag paths.
#include "GedcomFixture.h"

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"

#include <gtest/gtest.h>

#include <memory>

using wzhtest::AddRecords;
using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

// BuildNode hands over a raw pointer; wrapping it frees the tree at the end of the test.
std::unique_ptr<TMyData> subtreeWalkTestTree(const char *gedcom)
{
    return std::unique_ptr<TMyData>(BuildNode(gedcom));
}

// Two matching places, one of them with a _LOC below it, one place with another value, and one
// with a lower-case tag. The last shows that tags are compared exactly.
const char *const ThreePlaces = "0 INDI\n"
                                "1 BIRT\n2 PLAC Berlin\n3 _LOC @L1@\n"
                                "1 DEAT\n2 PLAC Berlin\n"
                                "1 BURI\n2 PLAC Potsdam\n"
                                "1 RESI\n2 plac Berlin\n";

} // namespace

TEST(ValueReplacement, ApplyValuesToMatchingNodes)
{
    auto indi = subtreeWalkTestTree(ThreePlaces);
    // Each entry is a path below the matching node and its value. MAP is created once and then
    // holds both coordinates. The empty value removes the _LOC under the birth place and creates
    // none under the death place, and "junk" has no equals sign and is ignored.
    indi->ApplyValuesToMatchingNodes("PLAC", "Berlin",
                                     {"MAP.LATI=N52.52", "MAP.LONG=E13.40", "_LOC=", "junk"});
    EXPECT_EQ(DumpNode(indi.get()), "0 INDI\n"
                                    "1 BIRT\n2 PLAC Berlin\n3 MAP\n4 LATI N52.52\n4 LONG E13.40\n"
                                    "1 DEAT\n2 PLAC Berlin\n3 MAP\n4 LATI N52.52\n4 LONG E13.40\n"
                                    "1 BURI\n2 PLAC Potsdam\n"
                                    "1 RESI\n2 plac Berlin");

    // The first line of a name gives the value for every line of that name;
    // 8-bit values may be UTF-8.
    auto again = subtreeWalkTestTree("0 INDI\n1 BIRT\n2 PLAC Köln\n");
    // "note" counts as the same name as "NOTE", so its x is dropped and no second line is made.
    again->ApplyValuesToMatchingNodes("PLAC", QString::fromUtf8("Köln"),
                                      {"NOTE=Dom", "note=x", "TYPE=Straße"});
    EXPECT_EQ(DumpNode(again.get()),
              QString::fromUtf8("0 INDI\n1 BIRT\n2 PLAC Köln\n3 NOTE Dom\n3 TYPE Straße"));
}

TEST(ValueReplacement, ApplyValuesByLookupIgnoresCase)
{
    auto indi = subtreeWalkTestTree(ThreePlaces);
    TNameValueLookup lookup;
    // The keys must be case-folded: "BERLIN" is stored as "berlin", which is how "Berlin" in the
    // tree finds it. The _LOC present under the birth place gets the new value, and the one under
    // the death place is created.
    lookup.insert(QStringLiteral("BERLIN").toCaseFolded(), {"_LOC=@L2@"});
    indi->ApplyValuesByLookup("PLAC", lookup);
    EXPECT_EQ(indi->GetValueAt("BIRT.PLAC._LOC"), "@L2@");
    EXPECT_EQ(indi->GetValueAt("DEAT.PLAC._LOC"), "@L2@");
    EXPECT_FALSE(indi->HasPath("BURI.PLAC._LOC"));
    EXPECT_FALSE(indi->HasPath("RESI.PLAC._LOC"));
}

TEST(ValueReplacement, ReplaceTagValueIncludesTheNodeItself)
{
    auto loc = subtreeWalkTestTree("0 _LOC @L1@\n1 BIRT\n2 PLAC X\n3 _LOC @L1@\n1 _loc @L1@\n");
    // The root is itself a _LOC with the old value and changes along with the node at level 3. The
    // lower-case _loc keeps its value.
    loc->ReplaceTagValue("_LOC", "@L1@", "@L2@");
    EXPECT_EQ(DumpNode(loc.get()), "0 _LOC @L2@\n1 BIRT\n2 PLAC X\n3 _LOC @L2@\n1 _loc @L1@");
}

TEST(SubtreeWalk, ContainsTagValueFollowsFamilies)
{
    TProgramDatabase db;
    // The family has a FAMS link to itself, so a search that finds nothing ends only if the walk
    // doesn't follow that link for ever. At the person's FAMS line the walk goes on to the family,
    // and the note below the link is not looked at.
    AddRecords(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Berlin\n1 FAMS @F1@\n2 NOTE only the family counts\n"
                   "0 @F1@ FAM\n1 MARR\n2 PLAC Rom\n1 FAMS @F1@\n");
    const TMyData *indi = db.FindPersonNode("@I1@");
    EXPECT_TRUE(indi->ContainsTagValue("PLAC", "berlin"));
    EXPECT_TRUE(indi->ContainsTagValue("PLAC", "ROM"));
    EXPECT_FALSE(indi->ContainsTagValue("plac", "Berlin"));
    EXPECT_FALSE(indi->ContainsTagValue("NOTE", "only the family counts"));
    EXPECT_FALSE(indi->ContainsTagValue("PLAC", "Paris")); // the family citing itself ends
    EXPECT_TRUE(indi->HasTagAndContains("INDI", "PLAC", "Rom"));
    // The answer is the direct child with the given tag, not the PLAC node below it that holds the
    // value.
    EXPECT_EQ(indi->FindChildContaining("BIRT", "PLAC", "BERLIN"), indi->GetChild(0));
    EXPECT_EQ(indi->FindChildContaining("DEAT", "PLAC", "Berlin"), nullptr);
}

TEST(SubtreeWalk, ReplacePersonLinkTouchesPersonLinksOnly)
{
    // The same xref stands in six places. HUSB, CHIL and ASSO count as links to a person; _FREL
    // and NOTE do not and must keep it.
    auto fam = subtreeWalkTestTree("0 FAM\n1 HUSB @I1@\n1 CHIL @I1@\n2 _FREL @I1@\n1 CHIL @I2@\n1 NOTE @I1@\n1 ASSO @I1@\n"
                    "2 RELA Pate\n");
    fam->ReplacePersonLink("@I1@", "@I9@");
    EXPECT_EQ(
        DumpNode(fam.get()),
        "0 FAM\n1 HUSB @I9@\n1 CHIL @I9@\n2 _FREL @I1@\n1 CHIL @I2@\n1 NOTE @I1@\n1 ASSO @I9@\n2 RELA Pate");
    // An empty new xref removes the link together with what hangs below it, so _FREL goes with its
    // CHIL and RELA with its ASSO.
    fam->ReplacePersonLink("@I9@", QByteArray());
    EXPECT_EQ(DumpNode(fam.get()), "0 FAM\n1 CHIL @I2@\n1 NOTE @I1@");
}

TEST(SubtreeWalk, FamilyEmptinessTest)
{
    TProgramDatabase db;
    // @I7@ has no record. In @F1@ the change date does not count as an entry, and neither does the
    // bare MARR of @F4@, while the dated marriage of @F3@ does.
    AddRecords(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 CHAN\n2 DATE 1 JAN 2000\n"
                   "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                   "0 @F3@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1900\n"
                   "0 @F4@ FAM\n1 HUSB @I1@\n1 MARR\n"
                   "0 @F5@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I7@\n"
                   "0 @F6@ FAM\n1 HUSB @I1@\n1 WIFE @I7@\n"
                   "0 @F7@ FAM\n");
    struct Case {
        const char *family;
        bool atMostOne;
        bool ignoringPartners;
    };
    // With the argument true, @F3@ passes in spite of its dated marriage, and @F6@ passes because
    // its wife has no record. @F2@ fails both ways, as its two partners exist.
    for (const Case &c : {Case{"@F1@", true, true}, Case{"@F2@", false, false}, Case{"@F3@", false, true},
                          Case{"@F4@", true, true}, Case{"@F5@", false, false}, Case{"@F6@", false, true},
                          Case{"@F7@", true, true}}) {
        const TMyData *fam = db.FindRecord("FAM", c.family);
        EXPECT_EQ(fam->HasAtMostOneEntry(), c.atMostOne) << c.family;
        EXPECT_EQ(fam->HasAtMostOneEntryEx(true), c.ignoringPartners) << c.family;
    }
    // Husband, wife and @I3@; the child link to the absent @I7@ is not counted.
    EXPECT_EQ(db.FindRecord("FAM", "@F5@")->CountFamilyMembers(), 3);
}

TEST(TagPathsOfNodes, PathsAndOccurrences)
{
    auto indi = subtreeWalkTestTree("0 INDI\n1 BIRT\n2 DATE 1900\n1 birt\n1 BIRT\n2 PLAC X\n3 MAP\n");
    // Goes through the third child, the second upper-case BIRT. The lower-case birt before it is
    // not counted, so the occurrence number is 2 and not 3.
    const TMyData *map = indi->GetChild(2)->GetChild(0)->GetChild(0);
    EXPECT_EQ(TMyData::GetTagPath(map), "INDI.BIRT.PLAC.MAP");
    EXPECT_EQ(TMyData::GetRelativeTagPath(map), "BIRT.PLAC.MAP");
    // Appends a tag to the node's path without needing such a child: the MAP here has none.
    EXPECT_EQ(TMyData::BuildTagPath(map, "LATI"), "INDI.BIRT.PLAC.MAP.LATI");
    EXPECT_EQ(TMyData::GetOccurrenceNumber(map), 2);
    EXPECT_EQ(TMyData::GetOccurrenceNumber(indi->GetChild(0)->GetChild(0)), 1);
    EXPECT_EQ(TMyData::GetTagPath(indi.get()), "INDI");
    EXPECT_TRUE(TMyData::GetRelativeTagPath(indi.get()).isEmpty());
    // The record itself lies below no event that could be counted, hence 0 and an empty relative
    // path.
    EXPECT_EQ(TMyData::GetOccurrenceNumber(indi.get()), 0);
}

TEST(TagPathsOfNodes, CsvColumns)
{
    TProgramDatabase db;
    AddRecords(db, "0 @I1@ INDI\n"
                   "1 BIRT\n2 DATE 1900\n2 PLAC A\n"
                   "1 BIRT\n2 DATE 1901\n2 PLAC B\n"
                   "1 NOTE @N1@\n"
                   "1 DEAT\n2 NOTE @N1@\n"
                   "1 FAMS @F1@\n"
                   "1 ALIA @I2@\n"
                   "1 ASSO @I2@\n"
                   "1 OBJE\n2 FILE a.jpg\n2 TITL Bild\n"
                   "0 @I2@ INDI\n1 birt\n2 date 1850\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n2 AGE 30\n1 MARR\n2 DATE 1920\n2 SOUR @S1@\n1 NOTE @N1@\n"
                   "1 OBJE\n2 FILE b.jpg\n");
    TTagPathList persons;
    // The list gathers over both calls, and the second person's lower-case lines add no column.
    // BIRT has no value and gives no path of its own; its second occurrence is marked by ".2" at
    // the end of the path. The FAMS link and the OBJE lines are left out.
    TMyData::CollectTagPaths(db.FindPersonNode("@I1@"), persons);
    TMyData::CollectTagPaths(db.FindPersonNode("@I2@"), persons);
    // A note or source link counts below an event as well as below the record.
    EXPECT_EQ(persons.Paths().join(' '),
              "BIRT.DATE BIRT.PLAC BIRT.DATE.2 BIRT.PLAC.2 NOTE DEAT.NOTE ALIA ASSO");
    TTagPathList families;
    // Differs from the person's columns in that OBJE.FILE is listed. The HUSB link and the AGE
    // below it are left out.
    TMyData::CollectFamilyTagPaths(db.FindRecord("FAM", "@F1@"), families);
    EXPECT_EQ(families.Paths().join(' '), "MARR.DATE MARR.SOUR NOTE OBJE.FILE");
}
