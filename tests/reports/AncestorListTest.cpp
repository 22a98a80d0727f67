// The ancestor, descendant and family lists written as text files from small families:
// Kekule numbers with generation headings, repeats of a collapsed pedigree, start numbers,
// the male line, siblings as start persons, ancestry loops, and the descendant and family
// lists with their child lines and in-law appendix. A list never changes the file.
#include "ListTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "mainwindow/FileDialogRows.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "reports/AncestorList.h"
#include "localisation/LangTexts.h"
#include "reports/DescendantList.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListWriterState.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

using listtest::ListTest;

// Proband I1; parents I2 and I3; I3's parents I6 and I7 are half siblings, both children
// of I8, who is thus ancestor 12 and again 14; I8's parents I11 and I12 (24/25, 28/29).
const char *const kCollapsed = R"(
0 @I1@ INDI
1 NAME Paul /Adler/
1 SEX M
1 FAMC @F1@
0 @I2@ INDI
1 NAME Hans /Adler/
1 SEX M
1 FAMS @F1@
1 FAMC @F2@
0 @I3@ INDI
1 NAME Maria /Berg/
1 SEX F
1 FAMS @F1@
1 FAMC @F3@
0 @I4@ INDI
1 NAME Otto /Adler/
1 SEX M
1 FAMS @F2@
1 FAMC @F6@
0 @I5@ INDI
1 NAME Frieda /Cohn/
1 SEX F
1 FAMS @F2@
0 @I6@ INDI
1 NAME Karl /Berg/
1 SEX M
1 FAMS @F3@
1 FAMC @F4@
0 @I7@ INDI
1 NAME Lina /Berg/
1 SEX F
1 FAMS @F3@
1 FAMC @F5@
0 @I8@ INDI
1 NAME Anton /Berg/
1 SEX M
1 FAMS @F4@
1 FAMS @F5@
1 FAMC @F7@
0 @I9@ INDI
1 NAME Rosa /Dorn/
1 SEX F
1 FAMS @F4@
0 @I10@ INDI
1 NAME Emma /Egger/
1 SEX F
1 FAMS @F5@
0 @I11@ INDI
1 NAME Jakob /Berg/
1 SEX M
1 FAMS @F7@
0 @I12@ INDI
1 NAME Anna /Fink/
1 SEX F
1 FAMS @F7@
0 @I13@ INDI
1 NAME Max /Adler/
1 SEX M
1 FAMS @F6@
0 @F1@ FAM
1 MARR Y
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 MARR Y
1 HUSB @I4@
1 WIFE @I5@
1 CHIL @I2@
0 @F3@ FAM
1 MARR Y
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I3@
0 @F4@ FAM
1 MARR Y
1 HUSB @I8@
1 WIFE @I9@
1 CHIL @I6@
0 @F5@ FAM
1 MARR Y
1 HUSB @I8@
1 WIFE @I10@
1 CHIL @I7@
0 @F6@ FAM
1 HUSB @I13@
1 CHIL @I4@
0 @F7@ FAM
1 HUSB @I11@
1 WIFE @I12@
1 CHIL @I8@
)";

class BuilderTest : public listtest::BuilderTest
{
protected:
    QStringList ancestors(const char *proband, int type = AncestorListByNumbers)
    {
        return writeText([&](int target) { return CreateAncestorList(person(proband), target, type, 0); });
    }
};

// Reduces the written lines to their entry numbers, so that whole lists can be compared without
// names or dates. A repeat keeps its reference: "14. = 12. Berg" gives "14." from the text before
// the first blank and "=12" from what follows ". = ", joined as "14.=12".
QStringList numbersOf(const QStringList &lines)
{
    static const QRegularExpression entry(QStringLiteral("^\\d+[a-z]?\\. "));
    QStringList numbers;
    // A German heading such as "2. Generation" fits the entry pattern too, so lines with that
    // ending are left out. The English "Generation 2" begins with a word and fails the pattern
    // anyway.
    for (const QString &line : lines)
        if (entry.match(line).hasMatch() && !line.endsWith(QStringLiteral("Generation")))
            numbers.append(
                line.section(u' ', 0, 0) +
                (line.contains(QStringLiteral(". = "))
                     ? QStringLiteral("=") + line.section(QStringLiteral(". = "), 1).section(u'.', 0, 0)
                     : QString()));
    return numbers;
}

TEST_F(BuilderTest, CollapsedPedigreeListsTheRepeatedAncestorOnceInFullAndOnceAsRepeat)
{
    load(kCollapsed);
    const QStringList lines = ancestors("@I1@");
    EXPECT_TRUE(lines.contains(QStringLiteral("Generation 1"))) << lines.join(u'\n').toStdString();
    // Missing ancestors leave gaps: I4 has a father but no mother, so 9 is absent, and I5 has no
    // parents, so there is no 10 or 11. Besides the repeated I8, his parents are written as
    // references too, 28 to 24 and 29 to 25.
    EXPECT_EQ(numbersOf(lines), (QStringList{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "12.", "13.",
                                             "14.=12", "15.", "24.", "25.", "28.=24", "29.=25"}))
        << lines.join(u'\n').toStdString();
    // Sixteen entries less the three repeats give 13, so a repeated ancestor counts once.
    EXPECT_EQ(LastListPersonCount(), 13);
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

TEST_F(BuilderTest, StartNumberAndMaleLine)
{
    load(kCollapsed);
    // Mode 1 makes the start number take effect. From 5 the father gets 2 x 5 = 10 and the mother
    // 11; since 5 lies between 4 and 7, the headings begin with generation 3.
    Settings().Druck.ALStartNoMode = 1;
    Settings().Druck.ALStartNo = 5;
    QStringList lines = ancestors("@I1@");
    EXPECT_EQ(numbersOf(lines).mid(0, 3), (QStringList{"5.", "10.", "11."}));
    EXPECT_TRUE(lines.contains(QStringLiteral("Generation 3"))) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Generation 2")));

    // ALStartNo still holds 5 here; with mode 0 it has no effect and the list begins at 1 again.
    Settings().Druck.ALStartNoMode = 0;
    Settings().Druck.Linie = 1;
    lines = ancestors("@I1@");
    // The male line doubles the number at each step, through I2 and I4 to I13, and is written
    // without generation headings.
    EXPECT_EQ(numbersOf(lines), (QStringList{"1.", "2.", "4.", "8."}));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Generation")));
}

TEST_F(BuilderTest, GenerationLimitAndSiblingsAsStartPersons)
{
    load(kCollapsed);
    // The limit counts the generations above the proband: a maximum of 2 ends the list at the
    // grandparents, numbers 4 to 7.
    Settings().Druck.GenArt = 1;
    Settings().Druck.GenMax = 2;
    EXPECT_EQ(numbersOf(ancestors("@I1@")), (QStringList{"1.", "2.", "3.", "4.", "5.", "6.", "7."}));

    // I2 gets two full siblings beside I1's father: three start persons with one set of parents.
    load(R"(
0 @I20@ INDI
1 NAME Eva /Adler/
1 SEX F
1 FAMC @F2@
0 @I21@ INDI
1 NAME Fritz /Adler/
1 SEX M
1 FAMC @F2@
)");
    // The new persons name F2 as their parents' family, but F2 does not yet name them. The CHIL
    // lines are added by hand, and the child lists of both parents are rebuilt afterwards to take
    // in the new nodes.
    TMyData *family = CurrentFamily().Database->FindRecord("FAM", "@F2@");
    ASSERT_TRUE(family);
    family->AddChild("CHIL", QStringLiteral("@I20@"));
    family->AddChild("CHIL", QStringLiteral("@I21@"));
    person("@I4@")->RebuildChildList();
    person("@I5@")->RebuildChildList();
    Settings().Druck.GenArt = 0;
    Settings().Druck.Geschwister = 1;
    ListState().ListKind = 0;
    const QStringList numbers = numbersOf(ancestors("@I2@"));
    // I2 and his siblings share number 1 and are told apart by letters; their father follows at 2
    // and their mother at 3.
    EXPECT_EQ(numbers.mid(0, 5), (QStringList{"1a.", "1b.", "1c.", "2.", "3."}))
        << numbers.join(u' ').toStdString();
    EXPECT_EQ(numbers.count(QStringLiteral("2.")), 1);
}

TEST_F(BuilderTest, AnAncestryLoopUnderAStartNumberEnds)
{
    // I1 is his own great-grandfather: the numbers leave 63 bits and the list still ends.
    load(kCollapsed);
    // I1 replaces I13 as the husband in F6, the family I4 comes from, which closes the circle I1,
    // I2, I4, I1. Both directions of the link are set: HUSB in the family and FAMS in the person.
    CurrentFamily().Database->FindRecord("FAM", "@F6@")->FindChild("HUSB")->SetValue(QStringLiteral("@I1@"));
    person("@I1@")->GetIndiNode()->AddChild("FAMS", QStringLiteral("@F6@"));
    // Without this link the pedigree would simply end, and the test would prove nothing about
    // loops.
    ASSERT_EQ(person("@I4@")->GetFather(), person("@I1@"));
    // From 5 the male line doubles to 10, 20, 40 and so on; 5 x 2^60 still fits in 63 bits, 5 x
    // 2^61 no longer does.
    Settings().Druck.ALStartNoMode = 1;
    Settings().Druck.ALStartNo = 5;
    const QStringList lines = ancestors("@I1@");
    EXPECT_GT(lines.size(), 10);
    EXPECT_LT(lines.size(), 2000) << "the loop is followed once beyond 63 bits";
    // I13 is cut off from the pedigree but stays in the chain, so the count is still that of the
    // loaded file.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 13);
}

TEST_F(BuilderTest, ByLinesWritesEachSurnameLineUpwards)
{
    load(kCollapsed);
    const QStringList lines = ancestors("@I1@", AncestorListByLines);
    const QStringList numbers = numbersOf(lines);
    // Every listed person appears; the Adler line climbs 1, 2, 4, 8.
    const qsizetype adler = numbers.indexOf(QStringLiteral("1."));
    ASSERT_GE(adler, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(numbers.mid(adler, 4), (QStringList{"1.", "2.", "4.", "8."}))
        << numbers.join(u' ').toStdString();
    // These are the nine other persons at their first positions. Their presence is checked but not
    // their order among the remaining surname lines.
    for (const char *n : {"3.", "5.", "6.", "7.", "12.", "13.", "15.", "24.", "25."})
        EXPECT_TRUE(numbers.contains(QString::fromLatin1(n))) << n << " " << numbers.join(u' ').toStdString();
}

TEST_F(BuilderTest, DescendantListWithInLawAppendixAndChildLines)
{
    load(kCollapsed);
    QStringList lines = writeText([&](int target) {
        return CreateFamilyList(person("@I8@"), target, DescendantListAppendix, 0, false);
    });
    const QString text = lines.join(u'\n');
    EXPECT_TRUE(lines.startsWith(FormatLangTextInt("xAncestorGen", 1))) << text.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("2 Kinder von Nr. 1")) ||
                lines.contains(QStringLiteral("2 children of no. 1")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(FormatLangTextInt("xAncestorGen", 3))) << text.toStdString();
    // I8, his two children, his grandchild and his great-grandchild take 1 to 5, hence the
    // appendix begins at 6. I3 descends from both children but takes one number.
    const qsizetype appendix =
        lines.indexOf(QRegularExpression(QStringLiteral("^(Angeheiratete|Related by marriage):")));
    ASSERT_GT(appendix, 0) << text.toStdString();
    // Anton's two wives and his granddaughter's husband follow, numbered on.
    EXPECT_EQ(numbersOf(lines.mid(appendix)), (QStringList{"6.", "7.", "8."})) << text.toStdString();

    lines = writeText([&](int target) {
        return CreateFamilyList(person("@I8@"), target, DescendantListNoInLaws, 0, false);
    });
    EXPECT_EQ(lines.indexOf(QRegularExpression(QStringLiteral("^(Angeheiratete|Related by marriage):"))), -1);
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

TEST_F(BuilderTest, FamilyListsListEveryPersonOnce)
{
    load(kCollapsed);
    // No start person is passed: this list type takes in the whole file.
    const QStringList alphabetical = writeText(
        [&](int target) { return CreateFamilyList(nullptr, target, FamilyListAlphabetical, 0, false); });
    EXPECT_EQ(numbersOf(alphabetical).size(), 13);
    EXPECT_TRUE(alphabetical.first().startsWith(QStringLiteral("1. Adler")))
        << alphabetical.join(u'\n').toStdString();

    // A person who is his own ancestor does not hang the climb.
    CurrentFamily().Database->FindRecord("FAM", "@F6@")->FindChild("HUSB")->SetValue(QStringLiteral("@I1@"));
    person("@I1@")->GetIndiNode()->AddChild("FAMS", QStringLiteral("@F6@"));
    const QStringList chronological = writeText(
        [&](int target) { return CreateFamilyList(nullptr, target, FamilyListChronological, 0, false); });
    QStringList numbers = numbersOf(chronological);
    EXPECT_EQ(numbers.size(), 13) << chronological.join(u'\n').toStdString();
    // The count above would miss a number given twice; removing duplicates would then bring it
    // below 13.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 13);
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

} // namespace
