#include "RecordTextsFixture.h"

#include "localisation/LangTexts.h"
#include "model/FactCaptions.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/ValueSearch.h"

#include <gtest/gtest.h>

namespace
{

const char *const kPersons = R"(
0 @P@ INDI
1 NAME Jo?hann /Meier/
2 GIVN Jo?hann
2 SURN Meier
1 NAME Hans /Mei?er/
2 GIVN Hans
2 SURN Mei?er
1 BIRT
2 DATE 1900?
2 PLAC Kiel
1 CHR
2 DATE 1900
2 SOUR @S1@
1 OCCU Bauer
1 RESI
2 DATE 1920
2 NOTE
3 SOUR @S1@
1 BURI
2 PLAC
1 DEAT
2 DATE 1950?
2 PLAC Ham?burg
2 SOUR @S2@
1 _MILT
2 DATE 1918
1 CHAN
2 DATE 1 JAN 2020
1 FAMS @F1@
1 FAMS @F2@
0 @A@ INDI
1 NAME Anna /Alt/
2 GIVN Anna
2 SURN Alt
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @P@
1 WIFE @A@
1 MARR
2 DATE 1925
1 CHIL @K@
0 @F2@ FAM
1 HUSB @P@
1 MARR
2 DATE 19?0
2 SOUR @S1@
0 @K@ INDI
1 NAME Kind /Meier/
2 GIVN Kind
2 SURN Meier
1 BIRT
2 DATE 1930?
1 FAMC @F1@
0 @S1@ SOUR
1 TITL Kirchenbuch
0 @S2@ SOUR
1 TITL Register Nr. ?
0 @N1@ NOTE Ring
1 NOTE @N1@
)";

class ResearchTasks : public wzhtest::RecordTextsTest
{
protected:
    ResearchTasks() { wzhtest::LoadPersons(db, kPersons); }
    QString caption(TMyData *fact) { return GetFactCaption(fact, false); }
    TMyData *fact(const char *tag) { return indi("@P@")->FindChild(tag); }
};

TEST_F(ResearchTasks, QuestionMarksInNamesDatesAndPlaces)
{
    QStringList lines;
    p("@P@")->CollectQuestionmarkTasks(lines);
    const QString found = GetLangText("QuestionmarkFound");
    const QString date = GetLangText("DATE"), place = GetLangText("PLAC");
    TMyData *secondMarriage = rec("FAM", "@F2@")->FindChild("MARR");
    const QStringList expected = {
        GetLangText("NAME") + " (Jo?hann Meier): " + found,
        GetLangText("NAME") + " (Hans Mei?er): " + found,
        caption(fact("BIRT")) + ", " + date + ": " + found,
        // date before place; the "?" in the death's source title does not count
        caption(fact("DEAT")) + ", " + date + ": " + found,
        caption(fact("DEAT")) + ", " + place + ": " + found,
        // the second family has no partner: empty parentheses
        caption(secondMarriage) + ", " + date + " (): " + found,
    };
    EXPECT_EQ(lines, expected);

    QStringList none;
    p("@A@")->CollectQuestionmarkTasks(none);
    EXPECT_TRUE(none.isEmpty()) << "the child's date is not the mother's";
}

TEST_F(ResearchTasks, FactsWithDateOrPlaceButNoDirectSource)
{
    QStringList lines;
    p("@P@")->CollectMissingSourceTasks(lines);
    const QString missing = GetLangText("MissingSource");
    const QStringList expected = {
        caption(fact("BIRT")) + ": " + missing,
        // a source below a note of the fact does not count
        caption(fact("RESI")) + ": " + missing,
        // an empty PLAC line is enough to be a dated fact
        caption(fact("BURI")) + ": " + missing,
        caption(rec("FAM", "@F1@")->FindChild("MARR")) + " (Anna Alt): " + missing,
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(ResearchTasks, SourcesAreCountedOverRecordAndFamilies)
{
    EXPECT_EQ(p("@P@")->CountTagDeepWithFamilies("SOUR"), 4);
    // Anna's only source is the one of her family: no "no sources" task for her.
    TMyData *marriage = rec("FAM", "@F1@")->FindChild("MARR");
    EXPECT_EQ(p("@A@")->CountTagDeepWithFamilies("SOUR"), 0);
    marriage->AddChild("SOUR", QStringLiteral("@S1@"));
    EXPECT_EQ(p("@A@")->CountTagDeepWithFamilies("SOUR"), 1);
    EXPECT_EQ(p("@K@")->CountTagDeepWithFamilies("SOUR"), 0);
}

TEST_F(ResearchTasks, ValueSearchFollowsFamilySourceAndNoteLinks)
{
    QStringList lines;
    // Name values and parts (4), dates and places (3), the source title (through
    // SOUR) and the second family's marriage (through FAMS); the child is never
    // reached through CHIL.
    EXPECT_EQ(CollectValuesContaining(indi("@P@"), QStringLiteral("?"), &lines, 0), 9);
    EXPECT_TRUE(lines.contains(" - " + caption(fact("DEAT")) + ": @S2@")) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(" - " + caption(fact("BIRT")) + ": 1900?"));
    EXPECT_TRUE(lines.contains(" - " + caption(rec("FAM", "@F2@")->FindChild("MARR")) + ": 19?0"));
    EXPECT_FALSE(lines.join(u'|').contains(QStringLiteral("1930?")));

    // A note that links to itself is found once per round until the depth limit.
    EXPECT_EQ(CollectValuesContaining(rec("NOTE", "@N1@"), QStringLiteral("Ring"), nullptr, 0), 10);

    QStringList personLines{QStringLiteral("before")};
    EXPECT_EQ(p("@A@")->CollectValuesContaining(QStringLiteral("1925"), &personLines, 0), 1);
    ASSERT_EQ(personLines.size(), 3);
    EXPECT_EQ(personLines[1], p("@A@")->GetFullNameSurnameFirst());
    EXPECT_EQ(p("@A@")->CollectValuesContaining(QStringLiteral("#"), &personLines, 0), 0);
    EXPECT_EQ(personLines.size(), 3) << "no hit adds no name";
    EXPECT_EQ(p("@A@")->CollectValuesContaining(QStringLiteral("1925"), nullptr, 0), 0);
}

} // namespace
