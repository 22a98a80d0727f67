// The search run over all persons into the person group, and the replace over the group's
// persons and the place records with its count, changed state and place index.
#include "PersonFixture.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"
#include "model/SearchRun.h"

#include <gtest/gtest.h>

using namespace wzhtest;

namespace
{

const char *const kSearchRunTestFamily = R"(
0 @I1@ INDI
1 NAME
2 GIVN Anna
2 SURN Meier
1 BIRT
2 PLAC Meierhof
1 FAMS @F1@
0 @I2@ INDI
1 NAME
2 GIVN Karl
2 SURN Schulz
1 OCCU Bauer
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Otto
2 SURN Meier
1 NOTE Meier aus Meierhof
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
2 PLAC Kirchdorf
0 @L1@ _LOC
1 NAME Meierhof
)";

class SearchRun : public PersonTestBase
{
protected:
    void SetUp() override
    {
        saved = Settings();
        CurrentFamily().PlaceNameIndex.clear();
        InstallPlaceIndexServices();
        LoadPersons(db, kSearchRunTestFamily);
        FillPlaceIndex(CurrentFamily(), true);
        CurrentFamily().DataChanged = false;
    }
    void TearDown() override
    {
        ClearPersonGroup(CurrentFamily());
        ModelServices().PlaceIndex = {};
        CurrentFamily().PlaceNameIndex.clear();
        Settings() = saved;
    }
    void terms(std::initializer_list<const char *> words)
    {
        db.SearchTerms.clear();
        for (const char *w : words)
            db.SearchTerms.append({QString::fromUtf8(w), false});
    }
    static QStringList group()
    {
        QStringList names;
        for (TPersonGroupNode *n = RewindPersonGroup(CurrentFamily()); n; n = n->Next)
            names.append(n->Person->GetGivenNames());
        return names;
    }
    QString value(const char *xref, const char *path)
    {
        const QByteArrayView id(xref);
        const char *type = id.startsWith("@I") ? "INDI" : id.startsWith("@F") ? "FAM" : "_LOC";
        return db.FindRecord(type, id)->GetValueAt(path);
    }
    TSettings saved;
};

TEST_F(SearchRun, HitsFillTheGroupInChainOrderAndRenumberTheMarks)
{
    TScriptedMessageBoxes boxes;
    terms({"meier"});
    p("@I2@")->Mark = 77;
    // Karl is found through his wife's name.
    EXPECT_EQ(RunSearch(CurrentFamily()), 3);
    EXPECT_EQ(group(), QStringList({QStringLiteral("Anna"), QStringLiteral("Karl"), QStringLiteral("Otto")}));
    EXPECT_EQ(p("@I2@")->Mark, 1); // the chain position
    EXPECT_EQ(boxes.Count(), 0);

    // A second run replaces the group; without the partners' area Karl is no hit.
    Settings().Search.Spouses = false;
    EXPECT_EQ(RunSearch(CurrentFamily()), 2);
    EXPECT_EQ(group(), QStringList({QStringLiteral("Anna"), QStringLiteral("Otto")}));
}

TEST_F(SearchRun, TheRunSaysWhyItFoundNothing)
{
    TScriptedMessageBoxes boxes;
    terms({});
    EXPECT_EQ(RunSearch(CurrentFamily()), 0);
    EXPECT_EQ(boxes.LastText(), GetLangText("NoSearchWords"));
    terms({"Nobody"});
    AddPersonToPersonGroup(nullptr, p("@I1@"), false);
    EXPECT_EQ(RunSearch(CurrentFamily()), 0);
    EXPECT_EQ(boxes.LastText(), GetLangText("NoMatchFound"));
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 0); // the old group is gone
}

TEST_F(SearchRun, IdentifierModeLooksAtTheIdentifierOnly)
{
    TScriptedMessageBoxes boxes;
    Settings().Textbausteine.NoAfterName = 0; // the surname
    Settings().Search.KzOptions = 2;          // complete
    terms({"Meier"});
    EXPECT_EQ(RunIdentifierSearch(CurrentFamily()), 2);
    terms({"Meierhof"});
    EXPECT_EQ(RunIdentifierSearch(CurrentFamily()), 0);
    EXPECT_EQ(RunSearch(CurrentFamily()), 2); // Anna's birth place and Otto's note hold it
}

TEST_F(SearchRun, ReplaceChangesTheGroupsPersonsAndSharedRecordsOnce)
{
    TScriptedMessageBoxes boxes;
    Settings().Search.Places = false;
    terms({"Meier"});
    ASSERT_EQ(RunSearch(CurrentFamily()), 3);
    // Anna's name, Otto's name and note change; Karl is a hit by his wife's name, which is
    // hers to change; the place area is off.
    EXPECT_EQ(
        ReplaceInGroupAndPlaces(CurrentFamily(), QStringLiteral("Meier"), QStringLiteral("Meier-Schulz")), 3);
    EXPECT_EQ(value("@I1@", "NAME.SURN"), QStringLiteral("Meier-Schulz"));
    // Both occurrences of the note change; the value counts once.
    EXPECT_EQ(value("@I3@", "NOTE"), QStringLiteral("Meier-Schulz aus Meier-Schulzhof"));
    EXPECT_EQ(value("@I1@", "BIRT.PLAC"), QStringLiteral("Meierhof"));
    EXPECT_EQ(value("@L1@", "NAME"), QStringLiteral("Meierhof"));
    EXPECT_NE(FindPlaceEntry(CurrentFamily(), QStringLiteral("Meierhof")), nullptr);
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

TEST_F(SearchRun, ReplaceInPlacesRenamesRecordsAndIndex)
{
    TScriptedMessageBoxes boxes;
    terms({"Meierhof"});
    ASSERT_EQ(RunSearch(CurrentFamily()), 2);
    // The group holds Anna and Otto; the place record's name changes too.
    const int count =
        ReplaceInGroupAndPlaces(CurrentFamily(), QStringLiteral("meierhof"), QStringLiteral("Maierhof"));
    EXPECT_EQ(count, 3); // birth place, note, place record
    EXPECT_EQ(value("@I1@", "BIRT.PLAC"), QStringLiteral("Maierhof"));
    EXPECT_EQ(value("@F1@", "MARR.PLAC"), QStringLiteral("Kirchdorf"));
    EXPECT_EQ(value("@L1@", "NAME"), QStringLiteral("Maierhof"));
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Meierhof")), nullptr);
    ASSERT_NE(FindPlaceEntry(CurrentFamily(), QStringLiteral("Maierhof")), nullptr);
    EXPECT_TRUE(FindPlaceEntry(CurrentFamily(), QStringLiteral("Maierhof"))->Contains("@I1@"));
}

TEST_F(SearchRun, APlaceRecordAloneMarksTheFileChanged)
{
    TScriptedMessageBoxes boxes;
    ClearPersonGroup(CurrentFamily()); // no hits: only the place records are left to change
    EXPECT_EQ(
        ReplaceInGroupAndPlaces(CurrentFamily(), QStringLiteral("Meierhof"), QStringLiteral("Maierhof")), 1);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    CurrentFamily().DataChanged = false;
    Settings().Search.Places = false;
    EXPECT_EQ(ReplaceInGroupAndPlaces(CurrentFamily(), QStringLiteral("Maierhof"), QStringLiteral("X")), 0);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(ReplaceInGroupAndPlaces(CurrentFamily(), QString(), QStringLiteral("X")), 0);
}

} // namespace
