// Dotted tag paths: which child each operation takes, CONC/CONT steps, links
// followed by the existence test, single values and the place side effect.
#include "GedcomFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/TagPath.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using wzhtest::AddRecords;
using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

// The returned pointer owns the whole tree. Nodes fetched from it with GetChild or FindChild are
// borrowed and must not be used after it goes out of scope.
std::unique_ptr<TMyData> tagPathTestTree(const char *gedcom)
{
    return std::unique_ptr<TMyData>(BuildNode(gedcom));
}

} // namespace

// Without a dot, head and last are both the whole path and the rest is empty. A trailing dot
// counts as an empty last step, so "A." has the head "A" but an empty rest and last.
TEST(TagPath, HeadRestLast)
{
    struct Case {
        const char *path, *head, *rest, *last;
    };
    for (const Case &c : {Case{"INDI.BIRT.DATE", "INDI", "BIRT.DATE", "DATE"},
                          Case{"BIRT", "BIRT", "", "BIRT"}, Case{"", "", "", ""}, Case{"A.", "A", "", ""}}) {
        EXPECT_EQ(GetTagPathHead(c.path), c.head) << c.path;
        EXPECT_EQ(GetTagPathRest(c.path), c.rest) << c.path;
        EXPECT_EQ(GetTagPathLast(c.path), c.last) << c.path;
    }
}

TEST(TagPath, GetAndSet)
{
    auto indi = tagPathTestTree("0 INDI\n1 BIRT\n2 PLAC Berlin\n");
    // A missing path reads as an empty value, so GetValueAt can't tell a missing node from an
    // empty one; HasPath can, as the end of this test shows.
    EXPECT_TRUE(indi->GetValueAt("BIRT.DATE").isEmpty());
    // Steps are matched ignoring case here, and an empty path stands for the node itself.
    EXPECT_EQ(indi->GetValueAt("birt.plac"), "Berlin");
    indi->SetValue("own");
    EXPECT_EQ(indi->GetValueAt(""), "own");

    // Writing an empty value to a missing path creates nothing, otherwise a bare DEAT would be
    // left behind.
    EXPECT_FALSE(indi->SetValueAt("DEAT.DATE", QString()));
    EXPECT_FALSE(indi->HasChild("DEAT"));
    // Missing steps are created on the way. The result tells whether anything changed, so the same
    // write repeated gives false.
    EXPECT_TRUE(indi->SetValueAt("DEAT.DATE", "1950"));
    EXPECT_FALSE(indi->SetValueAt("DEAT.DATE", "1950"));
    TMyData *deat = indi->FindChild("DEAT");
    // A created node takes its level from its parent (INDI 0, DEAT 1, DATE 2) and its kind from
    // its tag: DEAT becomes Text, PLAC becomes Place.
    EXPECT_EQ(deat->GetKind(), ValueKind::Text);
    EXPECT_EQ(deat->GetLevel(), 1);
    EXPECT_EQ(deat->FindChild("DATE")->GetLevel(), 2);
    EXPECT_TRUE(indi->SetValueAt("DEAT.PLAC", "Rom"));
    EXPECT_EQ(deat->FindChild("PLAC")->GetKind(), ValueKind::Place);

    // An empty value empties the node but never deletes it.
    EXPECT_TRUE(indi->SetValueAt("DEAT.DATE", QString()));
    EXPECT_TRUE(indi->HasPath("DEAT.DATE"));
    EXPECT_TRUE(indi->GetValueAt("DEAT.DATE").isEmpty());
}

// CONC or CONT as the last step extends the value of the node before it instead of making a child.
// CONT puts a line break before the text, CONC joins directly: "a" becomes "a\r\nx" and then
// "a\r\nxyz".
TEST(TagPath, ContinuationSteps)
{
    auto indi = tagPathTestTree("0 INDI\n1 NOTE a\n");
    EXPECT_TRUE(indi->SetValueAt("NOTE.CONT", "x"));
    EXPECT_EQ(indi->GetValueAt("NOTE"), "a\r\nx");
    // Appending nothing still returns true, so for a continuation step true does not mean that the
    // value changed.
    EXPECT_TRUE(indi->SetValueAt("NOTE.CONC", QString()));
    EXPECT_EQ(indi->GetValueAt("NOTE"), "a\r\nx");
    EXPECT_EQ(indi->AddValueAt("NOTE.CONC", "yz"), indi->FindChild("NOTE"));
    EXPECT_EQ(indi->GetValueAt("NOTE"), "a\r\nxyz");
    // With no node of their own to return, continuation steps give back the node that holds the
    // text. HasPath likewise accepts them wherever the node to be extended exists, even INDI
    // itself.
    EXPECT_EQ(indi->AddNodeAtPath("NOTE.CONT"), indi->FindChild("NOTE"));
    EXPECT_TRUE(indi->HasPath("NOTE.CONC"));
    EXPECT_TRUE(indi->HasPath("CONT"));
    EXPECT_EQ(indi->FindChild("NOTE")->GetChildCount(), 0);
    // Not the last step: an ordinary tag.
    EXPECT_TRUE(indi->SetValueAt("CONC.X", "v"));
    EXPECT_TRUE(indi->HasChild("CONC"));
}

// Two BIRT nodes, of which only the first has a DATE, show the difference: SetValueAt works on the
// first match, AddValueAt and DeleteAt on the last.
TEST(TagPath, WhichChildEachOperationTakes)
{
    auto indi = tagPathTestTree("0 INDI\n1 BIRT\n2 DATE 1900\n1 BIRT\n");
    TMyData *first = indi->GetChild(0);
    TMyData *second = indi->GetChild(1);
    EXPECT_FALSE(indi->DeleteAt("BIRT.DATE")); // only the last BIRT is tried
    EXPECT_TRUE(indi->SetValueAt("BIRT.DATE", "1901"));
    EXPECT_EQ(first->GetValueAt("DATE"), "1901");
    // The new DATE goes below the second BIRT, so the same DeleteAt that failed above now succeeds
    // there, and the first BIRT keeps its 1901.
    TMyData *added = indi->AddValueAt("BIRT.DATE", "1902");
    EXPECT_EQ(added->GetParent(), second);
    EXPECT_TRUE(indi->DeleteAt("BIRT.DATE"));
    EXPECT_EQ(second->GetChildCount(), 0);
    EXPECT_EQ(first->GetChildCount(), 1);

    // AddValueAt compares exactly, SetValueAt ignores case.
    auto one = tagPathTestTree("0 INDI\n1 BIRT\n");
    // "birt" is not exactly "BIRT", so a second event node is added. SetValueAt with the same
    // spelling then lands in the first one, BIRT.
    TMyData *newBirt = one->AddValueAt("birt.DATE", "1")->GetParent();
    EXPECT_NE(newBirt, one->GetChild(0));
    EXPECT_EQ(one->GetChildTagAnsi(1), "birt");
    EXPECT_TRUE(one->SetValueAt("birt.PLAC", "X"));
    EXPECT_EQ(one->GetChild(0)->GetValueAt("PLAC"), "X");

    // AddNodeAtPath: first intermediate ignoring case, always a new last node.
    TMyData *node = one->AddNodeAtPath("BIRT.SOUR");
    EXPECT_EQ(node->GetParent(), one->GetChild(0));
    EXPECT_NE(one->AddNodeAtPath("BIRT.SOUR"), node);
    EXPECT_EQ(one->AddNodeAtPath(""), one.get());
    EXPECT_EQ(DumpNode(one.get()), "0 INDI\n1 BIRT\n2 PLAC X\n2 SOUR\n2 SOUR\n1 birt\n2 DATE 1");
}

TEST(TagPath, DeleteValueTakesTheLastMatch)
{
    auto indi = tagPathTestTree("0 INDI\n1 NOTE a\n1 NOTE b\n1 NOTE b\n1 BIRT\n2 NOTE c\n");
    // Both the path and the value must match, and an empty path deletes nothing. One call removes
    // a single node, so one of the two equal notes stays.
    EXPECT_FALSE(indi->DeleteValueAt("NOTE", "x"));
    EXPECT_FALSE(indi->DeleteValueAt("", "a"));
    EXPECT_TRUE(indi->DeleteValueAt("NOTE", "b"));
    EXPECT_EQ(DumpNode(indi.get()), "0 INDI\n1 NOTE a\n1 NOTE b\n1 BIRT\n2 NOTE c");
    EXPECT_TRUE(indi->DeleteValueAt("BIRT.NOTE", "c"));
    EXPECT_FALSE(indi->DeleteValueAt("note", "a")); // exact steps
}

TEST(TagPath, ExistenceFollowsLinksOnlyAtAMissingStep)
{
    TProgramDatabase db;
    // The citation below BIRT links to @S1@, and that record's REPO links on to @R1@, so REPO.NAME
    // needs two links. @N1@ and @N2@ have each other as their value.
    AddRecords(db, "0 @S1@ SOUR\n1 TITL Kirchenbuch\n1 REPO @R1@\n"
                   "0 @R1@ REPO\n1 NAME Archiv\n"
                   "0 @N1@ NOTE @N2@\n0 @N2@ NOTE @N1@\n"
                   "0 @I1@ INDI\n1 BIRT\n2 SOUR @S1@\n3 PAGE 4\n1 ADDR2 @S1@\n1 NOTE @N1@\n");
    TMyData *indi = db.FindPersonNode("@I1@");
    TMyData *citation = indi->GetChild(0)->GetChild(0);
    // PAGE is a child of the citation itself, TITL is found only in the linked record, and TEXT is
    // in neither.
    EXPECT_TRUE(citation->HasPathThroughLinks("TITL"));
    EXPECT_TRUE(citation->HasPathThroughLinks("PAGE"));
    EXPECT_FALSE(citation->HasPathThroughLinks("TEXT"));
    // Only the missing step is looked for in the record.
    EXPECT_TRUE(citation->HasPathThroughLinks("REPO"));
    EXPECT_TRUE(citation->HasPathThroughLinks("REPO.NAME"));
    EXPECT_TRUE(indi->HasPathThroughLinks("BIRT.SOUR.TITL"));
    EXPECT_TRUE(indi->HasPath("BIRT.SOUR.TITL"));
    // The first step of HasPath never follows the node's own link.
    EXPECT_FALSE(citation->HasPath("TITL"));
    EXPECT_FALSE(indi->FindChild("ADDR2")->HasPath("ADR1"));
    // Notes citing each other in a ring end the search.
    EXPECT_FALSE(indi->HasPathThroughLinks("NOTE.SOUR"));
}

TEST(TagPath, AllValuesAndSingleValue)
{
    auto sour = tagPathTestTree("0 SOUR\n1 TITL  one \n1 titl skip\n1 TITL\n1 TITL two\n1 TEXT t\n");
    // The tag is compared exactly, so "titl" is left out. The empty TITL adds no blank line, and
    // the values come without surrounding spaces.
    EXPECT_EQ(sour->GetAllValuesOfTag("TITL"), "one\ntwo");
    EXPECT_TRUE(sour->GetAllValuesOfTag("NONE").isEmpty());

    auto three = tagPathTestTree("0 SOUR\n1 TITL a\n1 TEXT t\n1 TITL b\n1 TITL c\n");
    // The first TITL takes the new value and keeps its place before TEXT; the later ones are
    // deleted. An empty value for a missing tag creates nothing.
    EXPECT_TRUE(three->SetSingleValue("TITL", "z"));
    EXPECT_EQ(DumpNode(three.get()), "0 SOUR\n1 TITL z\n1 TEXT t");
    EXPECT_FALSE(three->SetSingleValue("TITL", "z"));
    EXPECT_FALSE(three->SetSingleValue("PUBL", QString()));
    EXPECT_TRUE(three->SetSingleValue("PUBL", "p"));
    EXPECT_EQ(three->GetValueAt("PUBL"), "p");
}

namespace
{

// A stand-in for the place-name index: records the calls and offers a
// location record for one place.
struct PlaceIndexProbe {
    // The hooks are static functions without an object, so the record of calls is static too and
    // has to be cleared before each test.
    static inline QStringList calls;
    static QByteArray add(TOpenFamily &, TMyData *, const QString &place)
    {
        calls << "+" + place;
        // An empty result means that the place has no location record.
        return place == "Potsdam" ? QByteArray("@L1@") : QByteArray();
    }
    static void remove(TOpenFamily &, TMyData *, const QString &place) { calls << "-" + place; }
};

// The service table and the suspension flag are shared by the whole program, so each test has to
// put them back.
class PlaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy must be taken before the hooks are replaced, or TearDown would restore the
        // probe.
        saved = ModelServices();
        PlaceIndexProbe::calls.clear();
        ModelServices().PlaceIndex.AddPlaceUse = &PlaceIndexProbe::add;
        ModelServices().PlaceIndex.RemovePlaceUse = &PlaceIndexProbe::remove;
        // The person starts with a link to a location record that does not exist, @L9@, and with a
        // coordinate of its own, so that stale data can be seen to go or stay.
        AddRecords(db, "0 @L1@ _LOC\n1 NAME Potsdam\n1 MAP\n2 LATI N52.4\n2 LONG E13.06\n"
                       "0 @I1@ INDI\n1 RESI Y\n2 PLAC Berlin\n3 _LOC @L9@\n3 MAP\n4 LATI N1\n");
        indi = db.FindPersonNode("@I1@");
    }
    void TearDown() override
    {
        ModelServices() = saved;
        CurrentFamily().PlaceIndexSuspended = false;
    }
    TModelServices saved;
    TProgramDatabase db;
    TMyData *indi = nullptr;
};

} // namespace

TEST_F(PlaceTest, ChangedPlaceMovesReferencesAndTakesCoordinates)
{
    EXPECT_TRUE(indi->SetValueAt("RESI.PLAC", "Potsdam"));
    // The old place is given up before the new one is registered.
    EXPECT_EQ(PlaceIndexProbe::calls.join(' '), "-Berlin +Potsdam");
    // The link and the coordinates now come from @L1@. The "Y" of RESI is gone as well.
    EXPECT_EQ(DumpNode(indi),
              "0 @I1@ INDI\n1 RESI\n2 PLAC Potsdam\n3 _LOC @L1@\n3 MAP\n4 LATI N52.4\n4 LONG E13.06");

    // The same value again changes nothing.
    EXPECT_FALSE(indi->SetValueAt("RESI.PLAC", "Potsdam"));
    EXPECT_EQ(PlaceIndexProbe::calls.size(), 2);

    // A place without location record loses the old links.
    indi->FindChild("RESI")->FindChild("PLAC")->SetValue("Rom");
    // Setting the value directly on the PLAC node has the same effect as the path call. As the
    // probe offers no record for Rom, both _LOC and MAP are removed.
    EXPECT_EQ(DumpNode(indi), "0 @I1@ INDI\n1 RESI\n2 PLAC Rom");
    EXPECT_EQ(PlaceIndexProbe::calls.join(' '), "-Berlin +Potsdam -Potsdam +Rom");

    // ReplaceTagValue finds the PLAC below RESI and also brings the link back.
    indi->ReplaceTagValue("PLAC", "Rom", "Potsdam");
    EXPECT_EQ(indi->GetValueAt("RESI.PLAC._LOC"), "@L1@");
}

TEST_F(PlaceTest, AddValueAtAndSuspendedIndexLeaveTheIndexAlone)
{
    // AddValueAt bypasses the index even while it is active; the suspension is switched on only
    // afterwards, for the SetValueAt call.
    indi->FindChild("RESI")->FindChild("PLAC")->AddValueAt("", "Potsdam");
    CurrentFamily().PlaceIndexSuspended = true;
    indi->SetValueAt("RESI.PLAC", "Rom");
    indi->AddValueAt("BIRT.PLAC", "Potsdam");
    EXPECT_TRUE(PlaceIndexProbe::calls.isEmpty());
    // Without the index the rest of the side effect is missing too: RESI keeps its "Y" and the
    // place its old link.
    EXPECT_EQ(indi->GetValueAt("RESI"), "Y");
    EXPECT_EQ(indi->GetValueAt("RESI.PLAC._LOC"), "@L9@");
}
