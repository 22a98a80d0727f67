#include "RecordTextsFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "localisation/LangTexts.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/SurnameLines.h"

#include <gtest/gtest.h>

namespace
{

// Hans Meier (son of Otto Meier and Grete Schulz) has Anna, Peter, Karl and an
// unnamed child with Eva Schmidt, and Max with Lena Lang. Susi Schmidt is Eva's
// daughter by Hans, bearing her mother's name; Ida Wolf's father is unknown.
const char *const kLines = R"(
0 @OTTO@ INDI
1 NAME Otto /Meier/
2 GIVN Otto
2 SURN Meier
1 FAMS @F0@
0 @GRETE@ INDI
1 NAME Grete /Schulz/
2 GIVN Grete
2 SURN Schulz
1 FAMS @F0@
0 @HANS@ INDI
1 NAME Hans /Meier/
2 GIVN Hans
2 SURN Meier
1 FAMC @F0@
1 FAMS @F1@
1 FAMS @F2@
0 @EVA@ INDI
1 NAME Eva /Schmidt/
2 GIVN Eva
2 SURN Schmidt
1 FAMS @F1@
0 @LENA@ INDI
1 NAME Lena /Lang/
2 GIVN Lena
2 SURN Lang
1 FAMS @F2@
0 @ANNA@ INDI
1 NAME Anna /Meier/
2 GIVN Anna
2 SURN Meier
1 FAMC @F1@
0 @PETER@ INDI
1 NAME Peter /Meier/
2 GIVN Peter
2 SURN Meier
1 FAMC @F1@
0 @KARL@ INDI
1 NAME Karl /Meier/
2 GIVN Karl
2 SURN Meier
1 FAMC @F1@
0 @NN@ INDI
1 NAME /Meier/
2 SURN Meier
1 FAMC @F1@
0 @SUSI@ INDI
1 NAME Susi /Schmidt/
2 GIVN Susi
2 SURN Schmidt
1 FAMC @F1@
0 @MAX@ INDI
1 NAME Max /Meier/
2 GIVN Max
2 SURN Meier
1 FAMC @F2@
0 @IDA@ INDI
1 NAME Ida /Wolf/
2 GIVN Ida
2 SURN Wolf
1 FAMC @F3@
0 @F0@ FAM
1 HUSB @OTTO@
1 WIFE @GRETE@
1 CHIL @HANS@
0 @F1@ FAM
1 HUSB @HANS@
1 WIFE @EVA@
1 MARR
2 DATE 1950
1 CHIL @ANNA@
1 CHIL @PETER@
1 CHIL @KARL@
1 CHIL @NN@
1 CHIL @SUSI@
0 @F2@ FAM
1 HUSB @HANS@
1 WIFE @LENA@
1 CHIL @MAX@
0 @F3@ FAM
1 WIFE @EVA@
1 CHIL @IDA@
)";

class SurnameLines : public wzhtest::RecordTextsTest
{
protected:
    SurnameLines()
    {
        wzhtest::LoadPersons(db, kLines);
        Settings().Druck.Geschwister = 1;
        Settings().Druck.Liste = 0;
        Settings().Druck.Linie = 0;
    }
    ~SurnameLines() override { ClearPersonGroup(CurrentFamily()); }
};

TEST_F(SurnameLines, LineEndsWhereNoParentContinuesIt)
{
    const struct {
        const char *xref;
        int generations;
        bool ends;
    } cases[] = {
        {"@OTTO@", 1, true},                          // no parents at all
        {"@PETER@", 1, false}, {"@PETER@", 2, false}, // through Hans to Otto
        {"@PETER@", 3, true},                         // Otto has no parents
        {"@SUSI@", 2, true}, // bears her mother's name: through Eva, who has no parents
        {"@IDA@", 1, true},  // no father, and her name is not her mother's
        {"@HANS@", 1, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SurnameLineEndsWithin(p(c.xref), c.generations), c.ends) << c.xref << ' ' << c.generations;
}

TEST_F(SurnameLines, ChildBelongsToTheLineOfTheParentWhoseNameItBears)
{
    EXPECT_TRUE(p("@HANS@")->IsSurnameLineParentOf(p("@PETER@")));
    EXPECT_FALSE(p("@EVA@")->IsSurnameLineParentOf(p("@PETER@")));
    EXPECT_TRUE(p("@EVA@")->IsSurnameLineParentOf(p("@SUSI@")));
    EXPECT_FALSE(p("@HANS@")->IsSurnameLineParentOf(p("@SUSI@")));
    EXPECT_TRUE(p("@EVA@")->IsSurnameLineParentOf(p("@IDA@"))) << "no father";
    EXPECT_FALSE(p("@LENA@")->IsSurnameLineParentOf(p("@PETER@"))) << "not a parent";
    EXPECT_FALSE(p("@HANS@")->IsSurnameLineParentOf(nullptr));
    // A child bearing neither name follows the mother when she is not married to the father.
    p("@MAX@")->SetSurname(QStringLiteral("Berg"));
    EXPECT_TRUE(p("@LENA@")->IsSurnameLineParentOf(p("@MAX@")));
    EXPECT_FALSE(p("@HANS@")->IsSurnameLineParentOf(p("@MAX@")));
    EXPECT_FALSE(p("@EVA@")->IsSurnameLineParentOf(p("@KARL@")));
}

TEST_F(SurnameLines, SiblingsAreNamedBesideTheProband)
{
    int named = -1;
    const QString entry =
        AppendSiblingsToListEntry(CurrentFamily(), QStringLiteral("12."), p("@PETER@"), &named);
    EXPECT_EQ(entry,
              QStringLiteral("12. Anna, Karl, Susi ") + GetLangText("And") + QStringLiteral(" Peter Meier"));
    EXPECT_EQ(named, 3);
    for (const char *named : {"@ANNA@", "@KARL@", "@SUSI@", "@PETER@"})
        EXPECT_EQ(p(named)->Mark, 1) << named;
    EXPECT_EQ(p("@NN@")->Mark, 0) << "a sibling without given names is neither named nor marked";
    EXPECT_EQ(p("@MAX@")->Mark, 0) << "a half-sibling does not match on all lines";
    EXPECT_EQ(CountPersonGroup(CurrentFamily()), 4);
    EXPECT_EQ(GetLastMatchingSibling(p("@ANNA@")), p("@SUSI@"));

    // On the paternal line the half-brother matches too.
    Settings().Druck.Linie = 1;
    EXPECT_TRUE(
        AppendSiblingsToListEntry(CurrentFamily(), QString(), p("@PETER@")).contains(QStringLiteral("Max")));
    EXPECT_EQ(GetLastMatchingSibling(p("@ANNA@")), p("@MAX@"));

    // Without the option only the proband; "..." for missing names.
    Settings().Druck.Geschwister = 0;
    EXPECT_EQ(AppendSiblingsToListEntry(CurrentFamily(), QStringLiteral("1."), p("@NN@"), &named),
              QStringLiteral("1. ... Meier"));
    EXPECT_EQ(named, 0);
    EXPECT_EQ(GetLastMatchingSibling(p("@ANNA@")), p("@ANNA@"));
    Settings().Druck.Geschwister = 1;
    EXPECT_EQ(GetLastMatchingSibling(p("@OTTO@")), p("@OTTO@"));
}

} // namespace
