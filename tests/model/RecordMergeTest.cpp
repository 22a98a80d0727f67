/*
 * Builds small trees from GEDCOM text, merges a source into a target and compares the dumped
 * result, from single values up to whole families and persons. MergeData returns true when the
 * source has been taken into the target, and the caller then deletes what is left of it. It
 * returns false when the two stay separate, which can mean an untouched pair or a source that now
 * stands beside the target. The family tests run on a loaded database, because links between
 * records must agree on both sides after a merge. Tests that depend on the one-event setting hold
 * a guard object while they merge.
 */
#include "model/RecordMerge.h"
#include "model/VerbatimValues.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/MergeValueRules.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "GedcomFixture.h"
#include "PersonFixture.h"

#include "localisation/Settings.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using wzhtest::AddRecords;
using wzhtest::BuildNode;
using wzhtest::DumpNode;
using wzhtest::LinkProblems;
using wzhtest::LoadPersons;

/// Switches "MergeToOneEvent" for one test and back.
class OneEventSetting
{
public:
    // The old value has to be read before the body overwrites it, which the initialiser list
    // ensures.
    explicit OneEventSetting(bool on) : m_old(Settings().Allgemein.MergeToOneEvent)
    {
        Settings().Allgemein.MergeToOneEvent = on;
    }
    // Runs also when a failed ASSERT leaves the test early, so the global setting does not leak
    // into the next case.
    ~OneEventSetting() { Settings().Allgemein.MergeToOneEvent = m_old; }

private:
    bool m_old;
};

QString recordMergeTestDump(const TMyData *node)
{
    return DumpNode(node);
}

/// The values of the direct children with the tag, joined with "|".
QString values(const TMyData *node, const char *tag)
{
    // Matches keep their order as children. A child without a value still adds an empty part, so
    // two such children give "|", which callers can split to count them.
    QStringList list;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (node->GetChild(i)->GetTag() == tag)
            list.append(node->GetChild(i)->GetValue());
    return list.join(u'|');
}

TEST(MergeValueRules, SexNumbersAndTagClasses)
{
    // Two different known sexes give "U", while "U" or an empty value gives way to a known one.
    // Known letters come back in upper case, and an unknown word such as "Mann" passes through
    // unchanged when the other side is empty.
    const struct {
        const char *a, *b, *sex;
    } sexes[] = {{"M", "F", "U"}, {"", "F", "F"},       {"U", "m", "M"}, {"m", "M", "M"},
                 {"u", "f", "F"}, {"Mann", "", "Mann"}, {"", "", ""}};
    for (const auto &c : sexes)
        EXPECT_EQ(MergeSexValue(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), QString::fromUtf8(c.sex))
            << c.a << " + " << c.b;

    // The greater number wins whichever side it is on. Text that is no number loses to a number,
    // and "-1" is the answer when neither side has one.
    const struct {
        const char *a, *b, *number;
    } numbers[] = {{"2", "3", "3"}, {"3", "2", "3"}, {"x", "1", "1"},
                   {"2", "", "2"},  {"", "", "-1"},  {"a", "b", "-1"}};
    for (const auto &c : numbers)
        EXPECT_EQ(MergeNumberValue(QString::fromUtf8(c.a), QString::fromUtf8(c.b)),
                  QString::fromUtf8(c.number))
            << c.a << " + " << c.b;

    // Two empty texts count as contained in each other, but an empty text beside a filled one does
    // not, and the comparison respects case.
    EXPECT_TRUE(IsOneTextInOther(QString(), QString()));
    EXPECT_FALSE(IsOneTextInOther(QStringLiteral("Hof"), QString()));
    EXPECT_TRUE(IsOneTextInOther(QStringLiteral("Hof"), QStringLiteral("Hof (Saale)")));
    EXPECT_FALSE(IsOneTextInOther(QStringLiteral("Hof"), QStringLiteral("hof")));

    EXPECT_TRUE(IsValueSubTag("DATE"));
    EXPECT_TRUE(IsValueSubTag("_RUFNAME"));
    EXPECT_FALSE(IsValueSubTag("date"));
    EXPECT_FALSE(IsValueSubTag("NOTE"));
    EXPECT_TRUE(IsRepeatableTag("_TODO"));
    EXPECT_TRUE(IsRepeatableTag("WWW"));
    // The two classes overlap: an occupation may occur several times and also carries its own
    // value.
    EXPECT_TRUE(IsRepeatableTag("OCCU") && IsValueSubTag("OCCU"));
    EXPECT_FALSE(IsRepeatableTag("SEX"));
}

class FamilyMerge : public wzhtest::PersonTestBase
{
protected:
    TMyData *fam(const char *xref) { return db.FindRecord("FAM", QByteArrayView(xref)); }
};

// The families share the husband's name and the marriage year but differ in what must be carried
// over. The wife, the second child with its PEDI line and the marriage place exist only in @F2@.
// The first child is linked to both families, and its _PRIMARY mark sits below the link to @F2@,
// the one that goes away.
constexpr const char *kTwoFamilies = R"(
0 @H1@ INDI
1 NAME Hans /Berg/
2 GIVN Hans
2 SURN Berg
1 SEX M
1 FAMS @F1@
0 @H2@ INDI
1 NAME Hans /Berg/
2 GIVN Hans
2 SURN Berg
1 SEX M
1 FAMS @F2@
0 @W2@ INDI
1 NAME Anna /Roth/
1 SEX F
1 FAMS @F2@
0 @C1@ INDI
1 NAME Karl /Berg/
2 GIVN Karl
2 SURN Berg
1 FAMC @F1@
1 FAMC @F2@
2 _PRIMARY Y
0 @C2@ INDI
1 NAME Paul /Berg/
2 GIVN Paul
2 SURN Berg
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @H1@
1 CHIL @C1@
1 MARR
2 DATE 1900
0 @F2@ FAM
1 HUSB @H2@
1 WIFE @W2@
1 CHIL @C1@
1 CHIL @C2@
2 PEDI birth
1 MARR
2 DATE 1900
2 PLAC Hof
)";

TEST_F(FamilyMerge, PartnersAndChildrenMoveToTheKeptFamily)
{
    LoadPersons(db, kTwoFamilies);
    // The lists run in parallel: the person at one index of same1 belongs with the person at the
    // same index of same2, here @H1@ with @H2@.
    TPersonList same1, same2;
    ASSERT_TRUE(MergeData(CurrentFamily(), fam("@F1@"), fam("@F2@"), &same1, &same2));
    delete fam("@F2@");

    // The two husbands are undecided, so the families are one and the pair is remembered.
    EXPECT_EQ(same1, TPersonList({p("@H1@")}));
    EXPECT_EQ(same2, TPersonList({p("@H2@")}));
    // The second husband loses his link to the merged family and gets none to the kept one,
    // otherwise @F1@ would have two husbands.
    EXPECT_EQ(p("@H2@")->GetFamilyCount(), 0);
    // The wife that only the merged family had now names the kept one.
    EXPECT_EQ(fam("@F1@")->GetValueAt("WIFE"), QStringLiteral("@W2@"));
    EXPECT_EQ(values(p("@W2@")->GetIndiNode(), "FAMS"), QStringLiteral("@F1@"));
    // A child of both stays once; a child of the merged family moves with its pedigree.
    EXPECT_EQ(values(fam("@F1@"), "CHIL"), QStringLiteral("@C1@|@C2@"));
    EXPECT_EQ(values(p("@C1@")->GetIndiNode(), "FAMC"), QStringLiteral("@F1@"));
    // The child already had a link to @F1@, so the link to @F2@ is dropped, and the mark below it
    // has to move to the link that stays.
    EXPECT_EQ(p("@C1@")->GetValueAt("FAMC._PRIMARY"), QStringLiteral("Y")) << "the mark of the line dropped";
    EXPECT_EQ(values(p("@C2@")->GetIndiNode(), "FAMC"), QStringLiteral("@F1@"));
    // The index counts from zero, so 1 is the second CHIL line, the one for @C2@.
    EXPECT_EQ(fam("@F1@")->FindNthChild("CHIL", 1)->GetValueAt("PEDI"), QStringLiteral("birth"));
    EXPECT_EQ(p("@C2@")->GetFather(), p("@H1@"));
    EXPECT_EQ(p("@C2@")->GetMother(), p("@W2@"));
    // The marriage gains the place; no link line is left dangling.
    EXPECT_EQ(fam("@F1@")->GetValueAt("MARR.PLAC"), QStringLiteral("Hof"));
    EXPECT_EQ(CountChildrenWithTag(fam("@F1@"), "MARR"), 1);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyMerge, ConflictingPartnersLeaveBothFamiliesAsTheyWere)
{
    LoadPersons(db, kTwoFamilies);
    // With Hans in one family and Otto in the other the husbands can no longer be one person,
    // which blocks the whole merge. The dumps are taken after the renaming, so they show that the
    // refusal came before wife, children or marriage were touched.
    p("@H2@")->SetGivenNames(QStringLiteral("Otto"));
    const QString before1 = recordMergeTestDump(fam("@F1@"));
    const QString before2 = recordMergeTestDump(fam("@F2@"));
    EXPECT_FALSE(MergeData(CurrentFamily(), fam("@F1@"), fam("@F2@")));
    EXPECT_EQ(recordMergeTestDump(fam("@F1@")), before1);
    EXPECT_EQ(recordMergeTestDump(fam("@F2@")), before2);

    // A pair the duplicate test is told to keep apart conflicts as well.
    p("@H2@")->SetGivenNames(QStringLiteral("Hans"));
    // The pair is passed the other way round, @H2@ in the first list although he belongs to the
    // second family, and it still counts as a conflict.
    TPersonList apart1{p("@H2@")}, apart2{p("@H1@")};
    EXPECT_FALSE(MergeData(CurrentFamily(), fam("@F1@"), fam("@F2@"), nullptr, nullptr, &apart1, &apart2));
    EXPECT_EQ(recordMergeTestDump(fam("@F2@")), before2);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(FamilyMerge, PersonMergedIntoPersonKeepsItsFamilies)
{
    LoadPersons(db, R"(
0 @A@ INDI
1 NAME Eva /Moos/
1 SEX F
1 BIRT
2 DATE 1900
0 @B@ INDI
1 NAME Eva /Moos/
1 SEX F
1 BIRT
2 DATE 1900
2 PLAC Hof
1 FAMC @FP@
1 FAMS @FS@
0 @P@ INDI
1 NAME Max /Moos/
1 FAMS @FP@
0 @S@ INDI
1 NAME Udo /Lang/
1 FAMS @FS@
0 @K@ INDI
1 NAME Ida /Lang/
1 FAMC @FS@
0 @FP@ FAM
1 HUSB @P@
1 CHIL @B@
0 @FS@ FAM
1 HUSB @S@
1 WIFE @B@
1 CHIL @K@
)");
    TPerson *a = p("@A@");
    TPerson *b = p("@B@");
    // The order matters: the data moves first, then the chain lets go of b, then references to b
    // are turned to a. Both of the latter steps need b alive, so it is deleted last.
    ASSERT_TRUE(MergePersonRecords(CurrentFamily(), a, b));
    RemovePersonFromChain(CurrentFamily(), b);
    db.ReplacePersonReferences(b, a);
    delete b;

    // @A@ had no family links of its own, so father, partner and child can only come through the
    // links taken over from @B@. The two births share the year 1900 and become one, which gains
    // the place.
    EXPECT_EQ(a->GetFather(), p("@P@"));
    EXPECT_EQ(a->GetPartner(0), p("@S@"));
    EXPECT_EQ(a->GetChild(0), p("@K@"));
    EXPECT_EQ(a->GetBirthPlace(), QStringLiteral("Hof"));
    EXPECT_EQ(a->GetTagCount("BIRT"), 1);
    EXPECT_EQ(LinkProblems(db), "");
    EXPECT_FALSE(MergePersonRecords(CurrentFamily(), a, a));
}

TEST_F(FamilyMerge, BareEventGivesWayToTheDatedOneAndGodparentsFollow)
{
    LoadPersons(db, R"(
0 @C@ INDI
1 CHR Y
0 @D@ INDI
1 CHR
2 DATE 1900
2 _ASSO @G@
3 RELA Godparent
0 @G@ INDI
1 NAME Gustav /Pate/
)");
    TMyData *bare = p("@C@")->GetIndiNode()->FindChild("CHR");
    TMyData *dated = p("@D@")->GetIndiNode()->FindChild("CHR");
    TPerson *godparent = p("@G@");
    // The godparent refers to the event node itself, so the merge must keep this very node alive
    // instead of copying its contents into the bare one.
    godparent->AddGodparentEvent(dated);

    ASSERT_TRUE(MergeData(CurrentFamily(), bare, dated));
    // The dated event took the bare one's place; the caller deletes what stands at the source's place.
    EXPECT_EQ(dated->GetParent(), p("@C@")->GetIndiNode());
    EXPECT_EQ(bare->GetParent(), p("@D@")->GetIndiNode());
    delete bare;
    // The bare event is gone by now, and the godparent's single entry still points to the
    // surviving node under @C@.
    ASSERT_EQ(godparent->GetGodparentEventCount(), 1);
    EXPECT_EQ(godparent->GetGodparentEvent(0), dated);
    EXPECT_EQ(p("@C@")->GetChristeningDate(), QStringLiteral("1900"));

    // A "Y" with details below it is cleared before the children are paired.
    std::unique_ptr<TMyData> t(BuildNode("0 INDI\n1 BIRT Y\n2 DATE 1900"));
    std::unique_ptr<TMyData> s(BuildNode("0 INDI\n1 BIRT\n2 PLAC Hof"));
    ASSERT_TRUE(MergeData(CurrentFamily(), t->FindChild("BIRT"), s->FindChild("BIRT")));
    EXPECT_EQ(recordMergeTestDump(t->FindChild("BIRT")), QStringLiteral("0 BIRT\n1 DATE 1900\n1 PLAC Hof"));
}

// One pair of occupations with the setting it is merged under. In the expected text "|" separates
// two OCCU facts, while " ; " is part of one joined value.
struct OneEventCase {
    const char *target;
    const char *source;
    bool oneEvent;
    const char *occupations;
};

TEST(RecordMerge, OccupationsWithAndWithoutTheOneEventSetting)
{
    // When one text contains the other, the longer one stays under both settings. Otherwise the
    // setting decides: "Bauer" and "Müller" become one joined fact or two facts, and "bauer",
    // which differs only in case, is dropped or kept as a second fact.
    const OneEventCase cases[] = {
        {"Bauer", "Bauer und Müller", true, "Bauer und Müller"},
        {"Bauer", "Bauer und Müller", false, "Bauer und Müller"},
        {"Bauer", "Müller", true, "Bauer ; Müller"},
        {"Bauer", "Müller", false, "Bauer|Müller"},
        {"Bauer", "bauer", true, "Bauer"},
        {"Bauer", "bauer", false, "Bauer|bauer"},
    };
    for (const OneEventCase &c : cases) {
        OneEventSetting setting(c.oneEvent);
        // The joined byte array is a temporary that lives until the end of the full expression, so
        // the pointer is valid while BuildNode reads it.
        std::unique_ptr<TMyData> t(BuildNode((QByteArray("0 INDI\n1 OCCU ") + c.target).constData()));
        std::unique_ptr<TMyData> s(BuildNode((QByteArray("0 INDI\n1 OCCU ") + c.source).constData()));
        EXPECT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
        EXPECT_EQ(values(t.get(), "OCCU"), QString::fromUtf8(c.occupations))
            << c.target << " + " << c.source << (c.oneEvent ? " (one event)" : "");
    }
}

TEST(RecordMerge, SingleFactsAndDifferingTypes)
{
    // Both settings must lead to the same results here, so the expectations do not depend on the
    // flag and it is printed only to identify a failure.
    for (const bool oneEvent : {true, false}) {
        OneEventSetting setting(oneEvent);
        std::unique_ptr<TMyData> t(
            BuildNode("0 INDI\n1 EDUC\n2 TYPE Schule\n2 DATE 1900\n1 BURI\n2 DATE 1950"));
        std::unique_ptr<TMyData> s(
            BuildNode("0 INDI\n1 EDUC\n2 TYPE Militär\n2 DATE 1900\n1 BURI\n2 DATE 1960\n2 PLAC Hof"));
        // Two facts merged by their caller: the target keeps its type, the other becomes a note.
        TMyData *educ = t->FindChild("EDUC");
        ASSERT_TRUE(MergeData(CurrentFamily(), educ, s->FindChild("EDUC")));
        // The source fact is already merged into the target. Removing it leaves the burial as the
        // one fact the record merge below has to deal with.
        delete s->FindChild("EDUC");
        EXPECT_EQ(recordMergeTestDump(educ), QStringLiteral("0 EDUC\n1 TYPE Schule\n1 DATE 1900\n1 NOTE Militär: Militär"))
            << oneEvent;

        // Two single burials that no comparison pairs, of dates that cannot be one: two facts
        // side by side, also where unequal facts are merged into one.
        ASSERT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
        // The burials have no value of their own, so the joined text is "|", and splitting it
        // gives two parts for two facts.
        EXPECT_EQ(values(t.get(), "BURI").split(u'|').size(), 2) << oneEvent;
        EXPECT_EQ(t->FindNthChild("BURI", 1)->GetValueAt("PLAC"), QStringLiteral("Hof"));
    }
}

// Two dates that cannot be one date keep their facts apart, also where unequal facts are merged
// into one: a date joined from two is no date. A date that only adds a word to the other is one.
TEST(RecordMerge, DatesThatCannotBeOneKeepTheirFactsApart)
{
    struct Case {
        const char *target, *source;
        QStringList dates; ///< the birth dates after the merge
    };
    // Containment of text is not enough for dates: "5.1.1900" is found inside "15.1.1900", yet
    // they are different days. An approximate year within a range also stays apart. "1862" gives
    // way to the fuller "abt. 1862", and the same day written with or without a leading zero keeps
    // the target's spelling.
    const Case cases[] = {
        {"1950", "1960", {"1950", "1960"}},
        {"5.1.1900", "15.1.1900", {"5.1.1900", "15.1.1900"}},
        {"bet. 1860 and 1865", "abt. 1862", {"bet. 1860 and 1865", "abt. 1862"}},
        {"1862", "abt. 1862", {"abt. 1862"}},
        {"12.03.1862", "12.3.1862", {"12.03.1862"}},
    };
    for (const bool oneEvent : {true, false}) {
        OneEventSetting setting(oneEvent);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.target) + " + " + c.source + (oneEvent ? " (one event)" : ""));
            std::unique_ptr<TMyData> t(BuildNode((QByteArray("0 INDI\n1 BIRT\n2 DATE ") + c.target).constData()));
            std::unique_ptr<TMyData> s(BuildNode((QByteArray("0 INDI\n1 BIRT\n2 DATE ") + c.source).constData()));
            // The facts a caller merges directly stay apart as well.
            EXPECT_EQ(MergeData(CurrentFamily(), t->FindChild("BIRT"), s->FindChild("BIRT")), c.dates.size() == 1);
            // Only a source that was merged may be deleted. Where two dates are expected, the
            // second fact must still exist when the dates are collected below.
            if (c.dates.size() == 1)
                delete s->FindChild("BIRT");
            ASSERT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
            QStringList dates;
            // The loop relies on FindNthChild returning null once the index passes the last birth.
            for (int i = 0; TMyData *birth = t->FindNthChild("BIRT", i); ++i)
                dates << birth->GetValueAt("DATE");
            EXPECT_EQ(dates, c.dates);
        }
    }
}

// A date kept as the file wrote it ("abt 1862", which the program does not show so) stays kept so
// when the merge hands it to the other fact: the file gets it back as read.
TEST(RecordMerge, ADateTakenOverKeepsTheFormItWasReadIn)
{
    std::unique_ptr<TMyData> t(BuildNode("0 INDI\n1 BIRT\n2 DATE 1862"));
    std::unique_ptr<TMyData> s(BuildNode("0 INDI\n1 BIRT\n2 DATE abt 1862"));
    // The mark is set on the source's date before the merge and looked up on the target's date
    // afterwards, so value and mark have to arrive there together.
    MarkVerbatimValue(s->FindChild("BIRT")->FindChild("DATE"));
    ASSERT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
    const TMyData *date = t->FindChild("BIRT")->FindChild("DATE");
    EXPECT_EQ(date->GetValue(), QStringLiteral("abt 1862"));
    EXPECT_TRUE(IsVerbatimValue(date));
}

TEST(RecordMerge, FixedRulesForSexQualityChangeDateAndTasks)
{
    // Besides SEX and QUAY, which follow the value rules for sex and numbers, the target wins for
    // CHAN, RIN and RESN although the source differs. Tasks are compared with their details: the
    // equal "Kirchenbuch" stays once and "Standesamt" is added.
    std::unique_ptr<TMyData> t(
        BuildNode("0 INDI\n1 SEX M\n1 CHAN\n2 DATE 1 JAN 2000\n1 RIN 1\n1 RESN locked\n"
                  "1 QUAY 2\n1 _TODO\n2 DESC Kirchenbuch"));
    std::unique_ptr<TMyData> s(
        BuildNode("0 INDI\n1 SEX F\n1 CHAN\n2 DATE 2 FEB 2001\n1 RIN 2\n1 RESN privacy\n"
                  "1 QUAY 3\n1 _TODO\n2 DESC Kirchenbuch\n1 _TODO\n2 DESC Standesamt"));
    ASSERT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
    EXPECT_EQ(recordMergeTestDump(t.get()),
              QStringLiteral("0 INDI\n1 SEX U\n1 CHAN\n2 DATE 1 JAN 2000\n1 RIN 1\n1 RESN locked\n"
                             "1 QUAY 3\n1 _TODO\n2 DESC Kirchenbuch\n1 _TODO\n2 DESC Standesamt"));
    // Lines whose values lost, such as RIN 2, are removed from the source as well, so nothing
    // remains there to be handled by the caller.
    EXPECT_EQ(s->GetChildCount(), 0);
}

TEST(RecordMerge, CustomTagsWithDifferentValuesStandSideBySide)
{
    std::unique_ptr<TMyData> t(BuildNode("0 INDI\n1 _ABC a\n1 _ABC b\n1 _ABC a"));
    TMyData *a = t->GetChild(0);
    TMyData *b = t->GetChild(1);
    TMyData *a2 = t->GetChild(2);
    // The result only says that the two are one. The second node is not deleted here, which is why
    // "a" still appears twice in the last expectation.
    EXPECT_TRUE(MergeData(CurrentFamily(), a, a2)) << "equal values are one";
    std::unique_ptr<TMyData> other(BuildNode("0 INDI\n1 _ABC c"));
    TMyData *c = other->GetChild(0);
    EXPECT_FALSE(MergeData(CurrentFamily(), a, c));
    // Although the merge was refused, the node has changed its parent, so it now belongs to the
    // target's tree and must not be deleted through its old one.
    EXPECT_EQ(c->GetParent(), t.get());
    // Both nodes already hang below the same parent, and attaching one again would list it twice.
    EXPECT_FALSE(MergeData(CurrentFamily(), a, b)) << "siblings already: listed once";
    EXPECT_EQ(values(t.get(), "_ABC"), QStringLiteral("a|b|a|c"));
}

TEST(RecordMerge, NeverWithItselfOrItsOwnSubtree)
{
    std::unique_ptr<TMyData> t(BuildNode("0 INDI\n1 BIRT\n2 DATE 1900"));
    // One dump covers all four refusals: a node with itself, an ancestor and its descendant in
    // both directions, and a null source.
    const QString before = recordMergeTestDump(t.get());
    EXPECT_FALSE(MergeData(CurrentFamily(), t.get(), t.get()));
    EXPECT_FALSE(MergeData(CurrentFamily(), t.get(), t->FindChild("BIRT")));
    EXPECT_FALSE(MergeData(CurrentFamily(), t->FindChild("BIRT"), t.get()));
    EXPECT_FALSE(MergeData(CurrentFamily(), t.get(), nullptr));
    EXPECT_EQ(recordMergeTestDump(t.get()), before);
}

TEST(RecordMerge, DeepTreesAreMergedAsFarAsDataGoesAndNothingIsLost)
{
    constexpr int depth = 5000;
    // Builds a single branch of 5000 nested notes with equal values, so two such trees differ only
    // in the leaf and the merge has to cope with the full depth to reach it.
    auto chain = [](const QString &leaf) {
        auto *root = new TMyData;
        root->SetTag("INDI");
        TMyData *n = root->AddChild("EVEN");
        for (int i = 0; i < depth; ++i)
            n = n->AddChild("NOTE", QStringLiteral("a"));
        n->AddChild("NOTE", leaf);
        return std::unique_ptr<TMyData>(root);
    };
    OneEventSetting setting(true);
    auto t = chain(QStringLiteral("kept"));
    auto s = chain(QStringLiteral("merged"));
    EXPECT_TRUE(MergeData(CurrentFamily(), t.get(), s.get()));
    // The walk keeps its own stack instead of recursing, so the check itself does not depend on
    // the call stack at this depth. It collects values wherever they stand, because the test
    // demands that both leaves survive, not where they end up.
    QSet<QString> leaves;
    std::vector<const TMyData *> stack{t.get()};
    while (!stack.empty()) {
        const TMyData *n = stack.back();
        stack.pop_back();
        leaves.insert(n->GetValue());
        for (int i = 0; i < n->GetChildCount(); ++i)
            stack.push_back(n->GetChild(i));
    }
    EXPECT_TRUE(leaves.contains(QStringLiteral("kept")));
    EXPECT_TRUE(leaves.contains(QStringLiteral("merged")));
}

class MediaMerge : public ::testing::Test
{
protected:
    // Writes a real file and returns its full path. The file is closed when f goes out of scope,
    // so its contents are complete before a merge reads it.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    TMyData *rec(const char *type, const char *xref) { return db.FindRecord(type, QByteArrayView(xref)); }
    QTemporaryDir dir;
    TProgramDatabase db;
};

TEST_F(MediaMerge, RecordLinkedTwiceAndSharedRecordsStayWhole)
{
    // Both files hold the same bytes under different names, so @M1@ and @M2@ stand for one
    // picture. @I2@ links to both records, and @I3@ keeps a link to @M2@ that has nothing to do
    // with the merge.
    const QByteArray a = write("a.jpg", "picture").toUtf8();
    const QByteArray copy = write("copy.jpg", "picture").toUtf8();
    AddRecords(db, ("0 @M1@ OBJE\n1 FILE " + a +
                    "\n1 TITL Bild\n"
                    "0 @M2@ OBJE\n1 FILE " +
                    copy +
                    "\n1 NOTE from the second record\n"
                    "0 @I1@ INDI\n1 OBJE @M1@\n"
                    "0 @I2@ INDI\n1 OBJE @M1@\n2 _PRIM Y\n1 OBJE @M2@\n"
                    "0 @I3@ INDI\n1 OBJE @M2@\n")
                       .constData());
    const QString m2Before = recordMergeTestDump(rec("OBJE", "@M2@"));
    ASSERT_TRUE(MergeData(CurrentFamily(), rec("INDI", "@I1@"), rec("INDI", "@I2@")));

    EXPECT_EQ(values(rec("INDI", "@I1@"), "OBJE"), QStringLiteral("@M1@")) << "one link to the one file";
    EXPECT_EQ(rec("INDI", "@I2@")->GetChildCount(), 0);
    EXPECT_EQ(recordMergeTestDump(rec("OBJE", "@M2@")), m2Before) << "a record others link to is not emptied";
    EXPECT_EQ(rec("OBJE", "@M1@")->GetValueAt("TITL"), QStringLiteral("Bild"));
    // The note has to be copied rather than moved, since @M2@ keeps its own for @I3@.
    EXPECT_TRUE(rec("OBJE", "@M1@")->FindChildWithValue("NOTE", QStringLiteral("from the second record")));
    EXPECT_EQ(rec("OBJE", "@M1@")->GetValueAt("FILE"), QString::fromUtf8(a));
}

TEST(NodeHelpers, AttachNodeListsANodeOnceAndMoveTagToFront)
{
    std::unique_ptr<TMyData> t(BuildNode("0 OBJE\n1 TITL Bild\n1 NOTE n\n1 FILE a.jpg\n2 FORM jpg"));
    TMyData *note = t->FindChild("NOTE");
    // The node is already a child of this parent, so the call must leave the count at three
    // instead of listing it again.
    AttachNode(t.get(), "NOTE", note);
    EXPECT_EQ(t->GetChildCount(), 3);
    MoveTagToFront(t.get(), "FILE");
    EXPECT_EQ(recordMergeTestDump(t.get()), QStringLiteral("0 OBJE\n1 FILE a.jpg\n2 FORM jpg\n1 TITL Bild\n1 NOTE n"));

    std::unique_ptr<TMyData> other(BuildNode("0 INDI\n1 BIRT\n2 PLAC Hof\n3 MAP"));
    // Attaching takes the node out of its old tree, gives it the new tag and keeps its value and
    // children.
    AttachNode(other->FindChild("BIRT"), "_PLACE", t->FindChild("FILE"));
    EXPECT_EQ(recordMergeTestDump(other.get()),
              QStringLiteral("0 INDI\n1 BIRT\n2 PLAC Hof\n3 MAP\n2 _PLACE a.jpg\n3 FORM jpg"));
    // Levels follow the new depth: FORM stood at level 2 below FILE and is now at level 3 below
    // _PLACE.
    EXPECT_EQ(other->FindChild("BIRT")->GetChild(1)->GetChild(0)->GetLevel(), 3);

    std::unique_ptr<TMyData> copy(CloneNodeTree(other.get()));
    EXPECT_EQ(recordMergeTestDump(copy.get()), recordMergeTestDump(other.get()));
}

TEST(RecordMerge, MatchDataKeepsTheLaterAnswers)
{
    // The values hang on two separate dates. The source has the later _RDATE, so its _MHRM 5 is
    // taken. The target has the later _SDATE, 5 March against 4 March, so it keeps its _MHSM 1 and
    // _MHAV 0 although the source's numbers are greater.
    std::unique_ptr<TMyData> t(
        BuildNode("0 _INET\n1 _RDATE 1 JAN 2020\n1 _MHRM 3\n1 _SDATE 5 MAR 2021\n1 _MHSM 1\n1 _MHAV 0"));
    std::unique_ptr<TMyData> s(
        BuildNode("0 _INET\n1 _RDATE 2 FEB 2021\n1 _MHRM 5\n1 _SDATE 4 MAR 2021\n1 _MHSM 9\n1 _MHAV 1"));
    const TDateContext dates = CurrentFamily().Dates.Context();
    MergeInetRecords(dates, t.get(), s.get());
    EXPECT_EQ(t->GetValueAt("_RDATE"), QStringLiteral("2 FEB 2021"));
    EXPECT_EQ(t->GetValueAt("_MHRM"), QStringLiteral("5"));
    EXPECT_EQ(t->GetValueAt("_SDATE"), QStringLiteral("5 MAR 2021"));
    EXPECT_EQ(t->GetValueAt("_MHSM"), QStringLiteral("1"));
    EXPECT_EQ(t->GetValueAt("_MHAV"), QStringLiteral("0")) << "the target sent later";

    // A target without any dates has nothing to defend and ends up equal to the source.
    std::unique_ptr<TMyData> empty(BuildNode("0 _INET"));
    MergeInetRecords(dates, empty.get(), s.get());
    EXPECT_EQ(recordMergeTestDump(empty.get()), recordMergeTestDump(s.get()));
}

} // namespace
