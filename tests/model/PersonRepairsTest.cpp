// Duplicate facts and the record repairs of one person.
#include "GedcomFixture.h"
#include "PersonFixture.h"

#include "model/MyData.h"
#include "model/Person.h"

#include <gtest/gtest.h>

using wzhtest::DumpNode;
using wzhtest::LoadPersons;

namespace
{

// Loads a small GEDCOM text per test, runs one repair on person @I1@ and compares the changed
// record tree. Repairs that report a count or a flag are run a second time where it matters, to
// show that a repaired record is left alone. German texts are switched on first because the
// expected log lines are German.
class PersonRepairs : public wzhtest::PersonTestBase
{
protected:
    PersonRepairs() { UseGermanTexts(); }
};

TEST_F(PersonRepairs, DuplicateFactsMerge)
{
    LoadPersons(db, "0 @I1@ INDI\n1 NAME\n2 GIVN Hans\n1 BIRT\n2 DATE 1900\n2 PLAC Kiel\n"
                    "1 BIRT\n2 DATE 1900\n2 PLAC Kiel\n"
                    "1 OCCU Bäcker\n1 OCCU Bäcker\n2 NOTE zweite\n1 OCCU Bäcker\n"
                    "1 DEAT\n2 DATE 1950\n1 DEAT\n2 DATE 1951\n");
    TPerson *hans = p("@I1@");
    QList<QByteArray> tags;
    // The family link is added only to show that CollectTags leaves it out of its sorted list,
    // which names each repeated tag once.
    hans->GetIndiNode()->AddChild("FAMC", QStringLiteral("@F1@"));
    hans->CollectTags(tags);
    EXPECT_EQ(tags, (QList<QByteArray>{"_UID", "BIRT", "CHAN", "DEAT", "NAME", "OCCU", "RIN"}));
    delete hans->GetIndiNode()->FindChild("FAMC");

    QStringList log;
    // One BIRT and two OCCU are merged away, 1 + 2 = 3; the DEAT facts differ in their date, so
    // both stay.
    EXPECT_EQ(hans->MergeDuplicateFacts(&log), 3);
    EXPECT_EQ(hans->GetTagCount("BIRT"), 1);
    EXPECT_EQ(hans->GetTagCount("OCCU"), 1);
    EXPECT_EQ(hans->GetTagCount("DEAT"), 2);
    // The note stood on the second OCCU only, so merging must carry it over to the one that
    // remains.
    EXPECT_EQ(hans->FindNode("OCCU", 0)->GetValueAt("NOTE"), QStringLiteral("zweite"));
    EXPECT_EQ(log.filter(QStringLiteral(": doppelte BIRT zusammengeführt (0/1)")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("doppelte OCCU")).size(), 2);
    EXPECT_TRUE(log.filter(QStringLiteral("DEAT")).isEmpty());
    EXPECT_EQ(hans->MergeDuplicateFacts(nullptr), 0);
}

TEST_F(PersonRepairs, AddressesMoveIntoResidences)
{
    LoadPersons(db,
                "0 @I1@ INDI\n1 ADDR Weg 1\n1 DATE 1900\n1 PLAC Kiel\n1 ADDR Weg 2\n1 BIRT\n2 DATE 1880\n");
    TPerson *hans = p("@I1@");
    EXPECT_TRUE(hans->MoveAddressesIntoResidences());
    EXPECT_FALSE(hans->MoveAddressesIntoResidences());
    EXPECT_EQ(hans->GetTagCount("RESI"), 2);
    const TMyData *first = hans->FindNode("RESI", 0);
    // DATE and PLAC were siblings following the first ADDR and move with it; the birth's own DATE
    // lies one level deeper and stays.
    EXPECT_EQ(DumpNode(first), QStringLiteral("0 RESI\n1 ADDR Weg 1\n1 DATE 1900\n1 PLAC Kiel"));
    EXPECT_EQ(DumpNode(hans->FindNode("RESI", 1)), QStringLiteral("0 RESI\n1 ADDR Weg 2"));
    EXPECT_EQ(hans->GetValueAt("BIRT.DATE"), QStringLiteral("1880"));
}

TEST_F(PersonRepairs, CommasInNamesAndEmptyNodes)
{
    LoadPersons(db, "0 @I1@ INDI\n1 NAME Berg, Hans\n2 GIVN Hans,Peter\n1 OCCU a,b\n1 FAMS @F1@\n"
                    "1 EVEN\n2 TYPE Hobby\n"
                    "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC\n");
    TPerson *hans = p("@I1@");
    EXPECT_TRUE(hans->ReplaceCommasInNames());
    // Each comma becomes a space, so the comma and blank in "Berg, Hans" leave two spaces.
    EXPECT_EQ(hans->GetValueAt("NAME"), QStringLiteral("Berg  Hans"));
    EXPECT_EQ(hans->GetValueAt("NAME.GIVN"), QStringLiteral("Hans Peter"));
    EXPECT_EQ(hans->GetValueAt("OCCU"), QStringLiteral("a,b"));
    EXPECT_FALSE(hans->ReplaceCommasInNames());

    TMyData *marriage = hans->GetFamily(0)->FindChild("MARR");
    // The count covers EVEN, which holds only a TYPE, and the family's MARR, whose PLAC is empty.
    // The caller's pointer is passed by address so that it is null once its node is deleted.
    EXPECT_EQ(hans->DeleteEmptyNodes(&marriage, nullptr), 2);
    EXPECT_EQ(marriage, nullptr);
    EXPECT_FALSE(hans->GetIndiNode()->HasChild("EVEN"));
}

} // namespace
