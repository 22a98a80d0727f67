// The person's part of the search: its data, its relatives' names by the search
// options, where the match lies, and the identifier search by its four modes.
#include "PersonFixture.h"

#include "model/MyData.h"
#include "model/Person.h"

#include "localisation/Settings.h"

using namespace wzhtest;

namespace
{

class PersonSearch : public PersonTestBase
{
protected:
    void SetUp() override
    {
        saved = Settings();
        LoadPersons(db, R"(
0 @I1@ INDI
1 NAME
2 GIVN Hans
2 SURN Ott
1 SEX M
1 REFN A-17
1 REFN B-99
1 FAMC @F1@
1 FAMS @F2@
0 @I2@ INDI
1 NAME
2 GIVN Zacharias
2 SURN Quast
1 SEX F
1 FAMS @F2@
0 @I3@ INDI
1 NAME
2 GIVN Xaver
2 SURN Ott
1 SEX M
1 FAMC @F1@
0 @F1@ FAM
1 CHIL @I1@
1 CHIL @I3@
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I2@
)");
        p("@I1@")->SetValueAt("RIN", QStringLiteral("X:0123"));
    }
    void TearDown() override { Settings() = saved; }
    void search(const char *word)
    {
        db.SearchTerms.clear();
        db.SearchTerms.append(TSearchTerm{QString::fromUtf8(word), false});
    }
    TSettings saved;
};

TEST_F(PersonSearch, RelativesNamesByTheOptions)
{
    TPerson *hans = p("@I1@");
    Settings().Search.Spouses = false;
    Settings().Search.Siblings = false;
    search("Zacharias");
    EXPECT_FALSE(hans->MatchesSearch(false));
    EXPECT_TRUE(hans->MatchesSearch(true)); // every field, whatever the areas say
    Settings().Search.Spouses = true;
    EXPECT_TRUE(hans->MatchesSearch(false));
    EXPECT_EQ(hans->FindSearchMatchNode(false), hans->GetFamily(0));

    search("Xaver");
    Settings().Search.Siblings = true;
    TMyData *found = hans->FindSearchMatchNode(false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetTag(), "FAMC"); // the person's first FAMC line, not a record
    search("Nobody");
    EXPECT_FALSE(hans->MatchesSearch(true));
    EXPECT_EQ(hans->FindSearchMatchNode(true), nullptr);
}

TEST_F(PersonSearch, IdentifierModes)
{
    struct Case {
        int source; // 0 surname, 1 RIN, 2 REFN
        int mode;
        const char *word;
        bool match;
    } cases[] = {
        {1, 1, "012", true}, // digits 0123 begin with 012
        {1, 1, "X:0", true}, // the whole RIN text begins with it
        {1, 2, "0123", true}, {1, 2, "012", false}, {1, 3, "23", true},
        {1, 0, "x:01", true}, {2, 2, "b-99", true}, {2, 2, "A-17", true},
        {2, 2, "C-1", false}, {0, 2, "ott", true},  {0, 9, "Ott", false},
    };
    TPerson *hans = p("@I1@");
    for (const Case &c : cases) {
        Settings().Textbausteine.NoAfterName = c.source;
        Settings().Search.KzOptions = c.mode;
        search(c.word);
        EXPECT_EQ(hans->MatchesIdentifierSearch(), c.match) << c.source << " " << c.mode << " " << c.word;
    }
    Settings().Textbausteine.NoAfterName = 2;
    Settings().Search.KzOptions = 0;
    search("Q");
    EXPECT_FALSE(p("@I2@")->MatchesIdentifierSearch()); // no REFN: nothing matches
}

} // namespace
