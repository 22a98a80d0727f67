// Merging duplicate persons: which pairs the search proposes and ticks, how chosen pairs
// are merged with their parent and partner families, and the report lists.
#include "PersonFixture.h"
#include "mainwindow/ProgramFamily.h"

#include "model/DuplicateMerge.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

using namespace wzhtest;

namespace
{

// Reads the direct child lines with the tag, in their order. A null node gives an empty list, so a
// family that is gone looks like one without such lines; tests for its removal compare FindRecord
// with nullptr.
QStringList valuesOf(const TMyData *node, const char *tag)
{
    QStringList values;
    for (int i = 0; node && i < node->GetChildCount(); ++i)
        if (node->GetChild(i)->GetTag() == tag)
            values.append(node->GetChild(i)->GetValue());
    return values;
}

class DuplicateMerge : public PersonTestBase
{
protected:
    QStringList lines(const TPerson *person, const char *tag) { return valuesOf(person->GetIndiNode(), tag); }
    QStringList lines(const char *family, const char *tag)
    {
        return valuesOf(db.FindRecord("FAM", family), tag);
    }
    bool alive(const char *xref) { return db.FindPerson(QByteArrayView(xref)) != nullptr; }
    /// Ticks the pairs given as xref pairs, all others unticked.
    void merge(std::initializer_list<std::pair<const char *, const char *>> chosen)
    {
        // The chosen pairs are resolved to persons before the merge starts, so a later pair may
        // name a person whom an earlier one merges away.
        pairs.ClearPairs();
        for (const auto &[a, b] : chosen)
            pairs.AddPair(p(a), p(b), QString(), true);
        MergeCheckedPairs(CurrentFamily(), pairs);
    }
    TDuplicatePairs pairs;
};

TEST_F(DuplicateMerge, SearchProposesClearMatchesAndUidPairsOnce)
{
    // I1 and I2 agree since 1850 covers 12 MAR 1850, while I9 with 1851 fits neither. The two
    // Weber _UIDs differ in letter case and in the last four characters, which the key leaves out.
    // Both _UIDs of I7 give the same key as that of I8, yet the pair comes out once.
    LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 12 MAR 1850
0 @I2@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
0 @I3@ INDI
1 NAME Karl /Ott/
2 GIVN Karl
2 SURN Ott
1 SEX M
0 @I4@ INDI
1 NAME Karl /Ott/
2 GIVN Karl
2 SURN Ott
1 SEX M
0 @I5@ INDI
1 NAME Fritz /Weber/
2 GIVN Fritz
2 SURN Weber
1 SEX M
1 BIRT
2 DATE 1860
1 _UID 0123456789ABCDEF0123456789ABCDEF1234
0 @I6@ INDI
1 NAME Fritz /Weber/
2 GIVN Fritz
2 SURN Weber
1 SEX M
1 BIRT
2 DATE 1860
1 _UID 0123456789abcdef0123456789abcdef9999
0 @I7@ INDI
1 NAME Anna /Berg/
2 GIVN Anna
2 SURN Berg
1 SEX F
1 _UID 11111111-2222-3333-4444-555555555555
1 _UID 111111112222333344445555555555550000
0 @I8@ INDI
1 NAME Paul /Kurz/
2 GIVN Paul
2 SURN Kurz
1 SEX M
1 _UID 11111111222233334444555555555555
0 @I9@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1851
)");
    FindDuplicatePairs(CurrentFamily(), pairs);
    QStringList found;
    for (int i = 0; i < pairs.Count(); ++i)
        found.append(Name(pairs.FirstPersons[i]) + " / " + Name(pairs.SecondPersons[i]) +
                     (pairs.Checked[i] ? " ticked" : " unticked"));
    // The undecided Karl pair is not proposed; the Weber pair found by name and _UID is
    // listed once; Berg/Kurz share a UUID with and without dashes but are not the same.
    EXPECT_EQ(found.join(", "),
              "Hans Ott / Hans Ott ticked, Fritz Weber / Fritz Weber ticked, Paul Kurz / Anna Berg unticked");
    EXPECT_EQ(pairs.Lines.size(), 3);
    EXPECT_TRUE(pairs.Lines[0].contains(" / "));
    // Both are called Fritz Weber, so the names above cannot tell who was paired; this asks by
    // person.
    EXPECT_TRUE(pairs.IsPairListed(p("@I6@"), p("@I5@")));
}

TEST_F(DuplicateMerge, ChainedPairsEndInOnePersonWithTheirCount)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
2 PLAC Berlin
0 @I2@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
2 PLAC Hamburg
0 @I3@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
0 @I4@ INDI
1 NAME Eva /Ott/
2 GIVN Eva
2 SURN Ott
1 SEX F
1 ASSO @I3@
2 RELA Friend
)");
    // The second pair names I2, which is merged into I1 by the first, so I3 has to end up in I1 as
    // well.
    merge({{"@I1@", "@I2@"}, {"@I2@", "@I3@"}});
    EXPECT_TRUE(alive("@I1@"));
    EXPECT_FALSE(alive("@I2@"));
    EXPECT_FALSE(alive("@I3@"));
    // Counts the persons merged into this one, here I2 and I3; the report shows the same number in
    // brackets.
    EXPECT_EQ(p("@I1@")->Mark, 2);
    // A reference to a merged-away person names the one that stays.
    EXPECT_EQ(lines(p("@I4@"), "ASSO"), QStringList{"@I1@"});

    const TDuplicateMergeReport report = CollectDuplicateMergeReport(CurrentFamily());
    ASSERT_EQ(report.Merged.size(), 1);
    EXPECT_TRUE(report.Merged[0].endsWith("[2]")) << report.Merged[0].toStdString();
    EXPECT_EQ(report.MergedPersons, TPersonList{p("@I1@")});
    EXPECT_EQ(report.NotMerged.size(), 1); // Eva
    // I1 and I2 were born in Berlin and in Hamburg. The merge does not decide between the places,
    // so the person is listed for a check with both.
    EXPECT_EQ(report.StillToCheckPersons, 1);
    EXPECT_TRUE(report.StillToCheck.join("\n").contains("Berlin ; Hamburg"));
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(DuplicateMerge, UntickedPairsAreNotMerged)
{
    LoadPersons(db, R"(
0 @I1@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
0 @I2@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
)");
    FindDuplicatePairs(CurrentFamily(), pairs);
    // An assert, since Checked[0] needs an entry. The search ticks a clear pair by itself, so the
    // tick has to be taken away.
    ASSERT_EQ(pairs.Count(), 1);
    pairs.Checked[0] = false;
    const TDuplicateMergeRun run = MergeCheckedPairs(CurrentFamily(), pairs);
    EXPECT_EQ(run.PairsMerged, 0);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 2);
    EXPECT_EQ(CollectDuplicateMergeReport(CurrentFamily()).NotMerged.size(), 2);
}

// Hans (I12, child of Georg+Gisela in F1) was entered again as I22, child of a second
// Georg+Gisela (F2) with his sister Emma.
const char *const Siblings = R"(
0 @I10@ INDI
1 NAME Georg /Ott/
2 GIVN Georg
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1820
1 FAMS @F1@
0 @I11@ INDI
1 NAME Gisela /Ott/
2 GIVN Gisela
2 SURN Ott
1 SEX F
1 BIRT
2 DATE 1822
1 FAMS @F1@
0 @I12@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMC @F1@
0 @I20@ INDI
1 NAME Georg /Ott/
2 GIVN Georg
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1820
1 FAMS @F2@
0 @I21@ INDI
1 NAME Gisela /Ott/
2 GIVN Gisela
2 SURN Ott
1 SEX F
1 BIRT
2 DATE 1822
1 FAMS @F2@
0 @I22@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMC @F2@
0 @I23@ INDI
1 NAME Emma /Ott/
2 GIVN Emma
2 SURN Ott
1 SEX F
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I10@
1 WIFE @I11@
1 CHIL @I12@
0 @F2@ FAM
1 HUSB @I20@
1 WIFE @I21@
1 CHIL @I22@
1 CHIL @I23@
)";

TEST_F(DuplicateMerge, MatchingParentsBecomeOneFamilyWithEachChildOnce)
{
    LoadPersons(db, Siblings);
    // Only the two Hans are chosen. Their fathers agree in name and 1820, their mothers in name
    // and 1822, so I20 and I21 are merged as a consequence and F2 goes into F1.
    merge({{"@I12@", "@I22@"}});
    for (const char *gone : {"@I20@", "@I21@", "@I22@"})
        EXPECT_FALSE(alive(gone)) << gone;
    EXPECT_EQ(db.FindRecord("FAM", "@F2@"), nullptr);
    // I22 in F2 now means I12, who is already a child of F1, so only Emma is added.
    EXPECT_EQ(lines("@F1@", "CHIL"), (QStringList{"@I12@", "@I23@"}));
    EXPECT_EQ(lines(p("@I12@"), "FAMC"), QStringList{"@F1@"});
    // Parents merged along with a chosen pair are counted too.
    EXPECT_EQ(p("@I10@")->Mark, 1);
    EXPECT_EQ(LinkProblems(db), "");
}

TEST_F(DuplicateMerge, ParentsThatConflictOrAreUndecidedKeepBothFamilies)
{
    struct Case {
        const char *name;
        // Goes into NAME and GIVN of I3, whose record is put together below; an empty birth leaves
        // out the BIRT lines.
        const char *father2;
        const char *father2Birth;
    };
    // I1 is Georg without a birth date. Peter contradicts him by name; a second Georg without a
    // date neither contradicts nor confirms, and that is not enough to merge the fathers.
    const Case cases[] = {
        {"different fathers", "Peter", "1825"},
        {"undecided fathers (no dates)", "Georg", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray birth = *c.father2Birth ? QByteArray("1 BIRT\n2 DATE ") + c.father2Birth + "\n" : "";
        const QByteArray text = QByteArray(R"(
0 @I1@ INDI
1 NAME Georg /Ott/
2 GIVN Georg
2 SURN Ott
1 SEX M
1 FAMS @F1@
0 @I2@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMC @F1@
0 @I3@ INDI
1 NAME )") + c.father2 + R"( /Ott/
2 GIVN )" + c.father2 + R"(
2 SURN Ott
1 SEX M
)" + birth + R"(1 FAMS @F2@
0 @I4@ INDI
1 NAME Hans /Ott/
2 GIVN Hans
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMC @F2@
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
0 @F2@ FAM
1 HUSB @I3@
1 CHIL @I4@
)";
        LoadPersons(db, text.constData());
        merge({{"@I2@", "@I4@"}});
        EXPECT_TRUE(alive("@I1@"));
        EXPECT_TRUE(alive("@I3@"));
        EXPECT_FALSE(alive("@I4@"));
        // With the fathers kept apart, the one Hans left is a child in both families, and F2 names
        // him in place of I4.
        EXPECT_EQ(lines(p("@I2@"), "FAMC"), (QStringList{"@F1@", "@F2@"}));
        EXPECT_EQ(lines("@F2@", "CHIL"), QStringList{"@I2@"});
        EXPECT_EQ(LinkProblems(db), "");
        CloseFamilyData(CurrentFamily());
    }
}

// Karl (I1) and his double (I2): both married to Rosa (I3) in two records of one
// marriage, and each to a Lina (I4, I5) on the same day; the two Linas have no dates,
// so the test cannot tell whether they are one woman.
const char *const Partners = R"(
0 @I1@ INDI
1 NAME Karl /Ott/
2 GIVN Karl
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMS @F1@
1 FAMS @F3@
0 @I2@ INDI
1 NAME Karl /Ott/
2 GIVN Karl
2 SURN Ott
1 SEX M
1 BIRT
2 DATE 1850
1 FAMS @F2@
1 FAMS @F4@
0 @I3@ INDI
1 NAME Rosa /Kern/
2 GIVN Rosa
2 SURN Kern
1 SEX F
1 FAMS @F1@
1 FAMS @F2@
0 @I4@ INDI
1 NAME Lina /Berg/
2 GIVN Lina
2 SURN Berg
1 SEX F
1 FAMS @F3@
0 @I5@ INDI
1 NAME Lina /Berg/
2 GIVN Lina
2 SURN Berg
1 SEX F
1 FAMS @F4@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR
2 DATE 1875
0 @F2@ FAM
1 HUSB @I2@
1 WIFE @I3@
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I4@
1 MARR
2 DATE 3 MAY 1880
0 @F4@ FAM
1 HUSB @I2@
1 WIFE @I5@
1 MARR
2 DATE 3 MAY 1880
)";

TEST_F(DuplicateMerge, PartnerFamiliesMergeOnlyForAClearPartner)
{
    LoadPersons(db, Partners);
    merge({{"@I1@", "@I2@"}});
    // F1 and F2 share the wife I3 herself, so nothing about her is in doubt and F2 is merged,
    // although it has no marriage date.
    EXPECT_EQ(db.FindRecord("FAM", "@F2@"), nullptr);
    EXPECT_EQ(lines(p("@I3@"), "FAMS"), QStringList{"@F1@"});
    // The Lina marriages stay two: nobody confirmed the two Linas are one.
    EXPECT_TRUE(alive("@I5@"));
    // I1 keeps his own families first and takes over F4 from I2 behind them. The same wedding day,
    // 3 MAY 1880, does not make F3 and F4 one.
    EXPECT_EQ(lines(p("@I1@"), "FAMS"), (QStringList{"@F1@", "@F3@", "@F4@"}));
    EXPECT_EQ(lines("@F4@", "HUSB"), QStringList{"@I1@"});
    EXPECT_EQ(LinkProblems(db), "");
}

TEST(DuplicateMergeKeys, UidKeys)
{
    // The dashes go, so both spellings of one UUID give the same key; this is what brings I7 and
    // I8 together in the search above.
    EXPECT_EQ(UidKey("11111111-2222-3333-4444-555555555555"), "11111111222233334444555555555555");
    // Blanks around the value are dropped, letters become capitals and the key ends after 32
    // characters: 36 come in and the closing FFFF is cut off.
    EXPECT_EQ(UidKey(" abcdef0123456789abcdef0123456789FFFF "), "ABCDEF0123456789ABCDEF0123456789");
    EXPECT_EQ(UidKey(""), "");
}

} // namespace
