// The family-link repair on small families: each repair step with its German log line,
// the whole run on a file with the usual damage of an added file, and a second run that
// finds nothing left to repair.
#include "tools/FamilyLinkRepair.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "mainwindow/ProgramFamily.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include "model/PersonFixture.h"

#include <gtest/gtest.h>

namespace wzhtest
{
void LoadNamedPersons(TAllData &db, const std::string &gedcom);
}

namespace
{

using wzhtest::CheckLinks;
using wzhtest::LoadNamedPersons;

// Gives each test a fresh database from the base, an empty log and a repair bound to both.
// Single-step tests call the repair member directly. Tests that need answers to questions build
// their own TFamilyLinkRepair on the same db and log.
class FamilyLinkRepairTest : public wzhtest::PersonTestBase
{
protected:
    // The log lines are read in German; the English ones come from the same keys.
    FamilyLinkRepairTest() : m_language(LoadedConstantsLanguage())
    {
        // The expected log lines are German literals, so these texts must be loaded before a
        // repair step writes to the log.
        LoadLangConstants(QStringLiteral("German"));
    }
    ~FamilyLinkRepairTest() override
    {
        // An empty name means no language was loaded before the test, so the texts are cleared
        // rather than loaded under an empty name. Otherwise the earlier language comes back for
        // the tests that follow in this process.
        if (m_language.isEmpty())
            ClearLangConstants();
        else
            LoadLangConstants(m_language);
    }
    // Set in the initialiser list, before the constructor body loads German. Read any later, it
    // would remember German and the destructor would restore the wrong language.
    const QString m_language;
    // Looks the family up anew at each call and gives null once the record is gone. Tests
    // therefore call it again after a repair instead of keeping the pointer.
    TMyData *fam(const char *xref) { return db.FindRecord("FAM", QByteArrayView(xref)); }
    // Joins without a trailing line break, so comparing the whole text also proves that no further
    // line was logged.
    std::string logText() const { return log.join(u'\n').toStdString(); }
    // Must stay above repair: members are constructed in the order of declaration, and repair is
    // given this list.
    QStringList log;
    TFamilyLinkRepair repair{db, log};
};

TEST(XrefVariantTest, TheAddedFilesMarkIsTakenAwayOrPutIn)
{
    // Without an X, one goes in after the first @. With an X anywhere, the character after the
    // first @ is dropped, even if it is not the X itself: @I1X2@ gives @1X2@.
    const std::pair<const char *, const char *> cases[] = {
        {"@XI12@", "@I12@"}, {"@I12@", "@XI12@"}, {"@I1X2@", "@1X2@"}, {"@F3@", "@XF3@"}};
    for (const auto &[xref, variant] : cases)
        EXPECT_EQ(XrefVariant(QByteArray(xref)), QByteArray(variant)) << xref;
}

TEST_F(FamilyLinkRepairTest, AnEntryTakesTheVariantWhoseHolderLinksBack)
{
    // The family names @I1@, who has no link to it, while @XI1@ holds FAMS @F1@. That link back
    // decides which of the two is meant.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /Alt/\n0 @XI1@ INDI\n1 NAME Karl /Neu/\n1 FAMS @F1@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@");
    TMyData *entry = fam("@F1@")->FindChild("HUSB");
    // The last argument is the tag the person must hold in return: FAMS for a HUSB or WIFE entry,
    // FAMC for a CHIL entry.
    EXPECT_TRUE(repair.RepairFamilyEntry(fam("@F1@"), entry, "FAMS"));
    EXPECT_EQ(entry->GetValue(), QStringLiteral("@XI1@"));
    EXPECT_EQ(logText(), "Karl Neu: Familienverbindung korrigiert (HUSB @XI1@)");
}

TEST_F(FamilyLinkRepairTest, ALinkBackUnderTheFamilysOtherXrefIsMendedOnThePersonItself)
{
    // The added file's family @XF1@ names @I1@, who still holds FAMS @F1@; a person @XI1@
    // exists too. The family keeps @I1@, and @I1@'s link takes the family's xref.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 FAMS @F1@\n0 @XI1@ INDI\n1 NAME Karl /Neu/\n"
                         "0 @XF1@ FAM\n1 HUSB @I1@");
    TMyData *entry = fam("@XF1@")->FindChild("HUSB");
    EXPECT_TRUE(repair.RepairFamilyEntry(fam("@XF1@"), entry, "FAMS"));
    // The reverse of the test above: here the named person has a link to mend, so the entry stays
    // although a variant person exists.
    EXPECT_EQ(entry->GetValue(), QStringLiteral("@I1@"));
    EXPECT_EQ(p("@I1@")->GetValueAt("FAMS"), QStringLiteral("@XF1@"));
    EXPECT_EQ(logText(), "Karl Alt: Familienverbindung korrigiert (FAMS @XF1@)");
}

TEST_F(FamilyLinkRepairTest, AnEntryNamingNobodyIsDeleted)
{
    // Neither @I9@ nor its variant @XI9@ exists, so there is no person the entry could be turned
    // to.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I9@");
    TMyData *entry = fam("@F1@")->FindChild("CHIL");
    EXPECT_TRUE(repair.RepairFamilyEntry(fam("@F1@"), entry, "FAMC"));
    // The entry is passed by reference and set to null when it is deleted, so a caller walking the
    // family's lines can tell that its pointer is gone.
    EXPECT_EQ(entry, nullptr);
    EXPECT_FALSE(fam("@F1@")->HasChild("CHIL"));
    // With no person to name, the line identifies the entry by family, tag and value.
    EXPECT_EQ(logText(), "Familienverbindung gelöscht (@F1@: CHIL @I9@)");
}

TEST_F(FamilyLinkRepairTest, TwoHalfFamiliesAreJoined)
{
    // Both families list the child, but the child names @F2@ alone. @F1@ has just a wife and @F2@
    // just a husband, so the two complete each other without a clash.
    LoadNamedPersons(db,
                     "0 @I1@ INDI\n1 NAME Kind /A/\n1 FAMC @F2@\n0 @I2@ INDI\n1 NAME Vater /A/\n1 FAMS @F2@\n"
                     "0 @I3@ INDI\n1 NAME Mutter /A/\n1 FAMS @F1@\n0 @F1@ FAM\n1 WIFE @I3@\n1 CHIL @I1@\n"
                     "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@");
    TMyData *entry = fam("@F1@")->FindChild("CHIL");
    EXPECT_TRUE(repair.RepairFamilyEntry(fam("@F1@"), entry, "FAMC"));
    EXPECT_EQ(entry, nullptr);
    // The family the child names is the one that survives: the mother moves from @F1@ to @F2@, and
    // her own link follows.
    EXPECT_EQ(fam("@F2@")->GetValueAt("WIFE"), QStringLiteral("@I3@"));
    EXPECT_TRUE(p("@I3@")->FindChildWithValue("FAMS", QStringLiteral("@F2@")));
    EXPECT_EQ(logText(), "Zwei halbe Familien zusammengeführt: @F1@ => @F2@\n"
                         "Familienverbindung gelöscht (@F1@: CHIL @I1@)");
}

TEST_F(FamilyLinkRepairTest, AChildOfAnotherFamilyKeepsThisOneAsFurtherParents)
{
    // Unlike the half families above, @F2@ already has both parents and @F1@ has a different
    // husband. Joining them would push somebody out, so the child gets a second FAMC instead.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Kind /A/\n1 FAMC @F2@\n0 @I2@ INDI\n1 NAME Vater /A/\n1 FAMS @F2@\n"
            "0 @I3@ INDI\n1 NAME Mutter /A/\n1 FAMS @F2@\n0 @I4@ INDI\n1 NAME Pflege /B/\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I4@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@");
    TMyData *entry = fam("@F1@")->FindChild("CHIL");
    EXPECT_TRUE(repair.RepairFamilyEntry(fam("@F1@"), entry, "FAMC"));
    // The entry must survive here. The repair adds the missing link on the child's side and leaves
    // the choice between the two families to the user.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(p("@I1@")->CountTagChildren("FAMC"), 2);
    EXPECT_EQ(logText(), "Kind A (@I1@): Familienverbindung hinzugefügt (FAMC @F1@)\n"
                         "Kind A (@I1@): schon Kind einer anderen Familie, (FAMC @F1@) als weitere "
                         "Elternfamilie behalten, von Hand prüfen (FAMC @F2@)");
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db);
}

TEST_F(FamilyLinkRepairTest, APersonsLinkToAVariantFamilyTakesTheVariant)
{
    // @F1@ does not exist, but its variant @XF1@ does and already names Karl as husband, so his
    // link can follow it.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /A/\n1 SEX M\n1 FAMS @F1@\n0 @XF1@ FAM\n1 HUSB @I1@");
    TMyData *entry = p("@I1@")->FindNthChild("FAMS", 0);
    // The two tags are the places the person may take in the family, the husband's first and the
    // wife's second.
    EXPECT_TRUE(repair.RepairPersonFamilyLink(p("@I1@"), entry, "HUSB", "WIFE"));
    EXPECT_EQ(entry->GetValue(), QStringLiteral("@XF1@"));
    EXPECT_EQ(logText(), "Karl A (@I1@): Familienverbindung gelöscht (FAMS @XF1@)");
}

TEST_F(FamilyLinkRepairTest, AMissingPartnerEntryGoesIntoTheFreePlaceOnly)
{
    struct Row {
        const char *sex;
        const char *family;
        const char *expectedHusband;
        const char *expectedLog;
    };
    // Unknown sex takes whichever place is free, here HUSB. A woman goes into the free WIFE. A man
    // whose HUSB is taken is not put into the free WIFE, so that row is just logged. With both
    // places taken, the line names both partners.
    const Row rows[] = {
        {"", "1 WIFE @I3@", "@I1@",
         "Karl A (@I1@): Fehlender Familieneintrag HUSB wiederhergestellt, Geschlecht unbekannt, Verbindung "
         "behalten (FAMS @F1@)"},
        {"1 SEX F", "1 HUSB @I3@", "@I3@",
         "Karl A (@I1@): Fehlender Familieneintrag WIFE wiederhergestellt (FAMS @F1@)"},
        {"1 SEX M", "1 HUSB @I3@", "@I3@",
         "Karl A (@I1@): Familienverbindung von Hand prüfen, Partner schon eingetragen: Eva B (@I3@) (FAMS "
         "@F1@)"},
        {"", "1 HUSB @I3@\n1 WIFE @I4@", "@I3@",
         "Karl A (@I1@): Familienverbindung von Hand prüfen, Partner schon eingetragen: Eva B (@I3@), Udo C "
         "(@I4@) (FAMS @F1@)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expectedLog);
        // Every row loads the same xrefs again within one fixture, so the records, the person
        // chain and the log of the row before must go first. A leftover log line would break the
        // comparison of the whole text.
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        log.clear();
        // A row without a sex leaves an empty line before @I3@ in the loaded text.
        LoadNamedPersons(db, (std::string("0 @I1@ INDI\n1 NAME Karl /A/\n1 FAMS @F1@\n") + row.sex +
                              "\n0 @I3@ INDI\n1 NAME Eva /B/\n1 FAMS @F1@\n0 @I4@ INDI\n1 NAME Udo /C/\n"
                              "0 @F1@ FAM\n" +
                              row.family)
                                 .c_str());
        // The result is not checked, because some rows change the family and others just log a
        // hint.
        repair.RepairPersonFamilyLink(p("@I1@"), p("@I1@")->FindNthChild("FAMS", 0), "HUSB", "WIFE");
        EXPECT_EQ(fam("@F1@")->GetValueAt("HUSB"), QString::fromLatin1(row.expectedHusband));
        // Guards against a second HUSB line beside the first, which GetValueAt on its own would
        // not show.
        EXPECT_LE(CountChildrenWithTag(fam("@F1@"), "HUSB"), 1);
        EXPECT_EQ(logText(), row.expectedLog);
        // The person's link stays in every row, also where no place was free, so nothing is lost
        // before the user has checked it.
        EXPECT_TRUE(p("@I1@")->FindChildWithValue("FAMS", QStringLiteral("@F1@")));
    }
}

TEST_F(FamilyLinkRepairTest, ALinkToAFamilyThatExistsNowhereCreatesIt)
{
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /A/\n1 SEX M\n1 FAMS @F7@\n1 FAMC @F8@");
    EXPECT_TRUE(repair.RepairPersonFamilyLink(p("@I1@"), p("@I1@")->FindNthChild("FAMS", 0), "HUSB", "WIFE"));
    // A child has just one kind of place in a family, so the second tag is empty.
    EXPECT_TRUE(repair.RepairPersonFamilyLink(p("@I1@"), p("@I1@")->FindNthChild("FAMC", 0), "CHIL", ""));
    EXPECT_EQ(fam("@F7@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_EQ(fam("@F8@")->GetValueAt("CHIL"), QStringLiteral("@I1@"));
    // New families are also collected with their messages, in the order of the calls: @F7@ first,
    // then @F8@.
    ASSERT_EQ(repair.CreatedFamilies.size(), 2);
    EXPECT_EQ(repair.CreatedFamilies[0].first, QStringLiteral("Karl A (@I1@): Familie erstellt (FAM @F7@)"));
}

TEST_F(FamilyLinkRepairTest, PartnersGetTheirMissingLinks)
{
    LoadNamedPersons(db,
                     "0 @I1@ INDI\n1 NAME Karl /A/\n0 @I2@ INDI\n1 NAME Eva /A/\n0 @F1@ FAM\n1 HUSB @I1@\n"
                     "1 WIFE @I2@");
    // Counts links, not families: one FAMS for each of the two partners.
    EXPECT_EQ(repair.AddMissingPartnerLinks(fam("@F1@")), 2);
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db);
}

/// Answers every gender question by keeping the sexes and marking a couple of one sex as such.
bool KeepSexes(TGenderQuestion &question, int, int)
{
    // Sets the flag from the sexes as they stand: two women give true, a man and a woman false.
    // Returning true accepts the answer, false would cancel the question.
    question.SameSex = question.Sex1 == question.Sex2;
    return true;
}

// A daughter naming her father's family as her own where its wife's place is free: she is not
// made his wife, and he keeps his family; only her wrong line goes.
TEST_F(FamilyLinkRepairTest, AChildNamingItsParentsFamilyIsNotMadeAPartnerOfIt)
{
    // By the free-place rule alone the daughter would become WIFE, as a woman does in the table
    // test above. Her FAMC to the same family is what must prevent it.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Vater /A/\n1 SEX M\n1 FAMS @F1@\n"
                         "0 @I2@ INDI\n1 NAME Tochter /A/\n1 SEX F\n1 FAMC @F1@\n1 FAMS @F1@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n");
    EXPECT_GT(repair.Run(), 0);
    ASSERT_NE(fam("@F1@"), nullptr) << logText();
    EXPECT_EQ(fam("@F1@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_TRUE(fam("@F1@")->GetValueAt("WIFE").isEmpty()) << logText();
    EXPECT_EQ(p("@I2@")->GetFather(), p("@I1@"));
    // Her FAMS line is gone while her father is still found through FAMC, so just the wrong one of
    // her two links was removed.
    EXPECT_EQ(p("@I2@")->GetFamilyCount(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Tochter A (@I2@): ist Kind der Familie, nicht ihr Partner: Familienverbindung gelöscht (FAMS @F1@)")))
        << logText();
}

// After the import repair changed something, the places are put in step with their records:
// the event's place gets the record's link and coordinates, the log says so and it counts.
TEST_F(FamilyLinkRepairTest, PlacesTheRunLinksToTheirRecordsAreLoggedAndCounted)
{
    // The doubled _LOC line gives the import repair something to change. The event's place has no
    // coordinates of its own; they stand in the record @L1@.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Anna /Hof/\n1 BIRT\n2 PLAC Hof\n3 _LOC @L1@\n3 _LOC @L1@\n"
                         "0 @L1@ _LOC\n1 NAME Hof\n1 MAP\n2 LATI N50.3\n2 LONG E11.9\n");
    EXPECT_EQ(repair.Run(), 2) << logText(); // the double reference, and the coordinates
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QStringLiteral("@L1@"));
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.PLAC.MAP.LATI"), QStringLiteral("N50.3"));
    // One line for the place, although its reference stood there twice.
    EXPECT_EQ(log.filter(QStringLiteral("mit dem Ortsdatensatz @L1@ verknüpft")).size(), 1) << logText();
}

TEST_F(FamilyLinkRepairTest, TheRunMendsAnAddedFileAndASecondRunFindsNothing)
{
    // @XF1@ names @I2@ and @I3@, but the persons are @XI2@ and @XI3@, and the child is doubled on
    // both sides. Uwe names a missing family, Ida has her marriage twice, and @F2@ has two wives
    // and no husband.
    LoadNamedPersons(db, R"(0 @I1@ INDI
1 NAME Karl /Alt/
1 SEX M
1 FAMS @XF1@
0 @XI2@ INDI
1 NAME Eva /Neu/
1 SEX F
1 FAMS @XF1@
0 @XI3@ INDI
1 NAME Kind /Neu/
1 FAMC @XF1@
1 FAMC @XF1@
0 @I4@ INDI
1 NAME Uwe /Zwei/
1 SEX M
1 FAMS @F9@
0 @I5@ INDI
1 NAME Ida /Zwei/
1 SEX F
1 FAMS @F2@
1 FAMS @F2@
0 @I6@ INDI
1 NAME Ina /Drei/
1 SEX F
1 FAMS @F2@
0 @I7@ INDI
1 NAME Max /Drei/
1 SEX M
1 FAMC @F2@
0 @XF1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 CHIL @I3@
0 @F2@ FAM
1 WIFE @I5@
1 WIFE @I6@
1 CHIL @I7@
)");
    int questions = 0;
    TFamilyRepairHooks hooks;
    hooks.AskGenders = [&questions](TGenderQuestion &q, int index, int total) {
        ++questions;
        return KeepSexes(q, index, total);
    };
    // The fixture's own repair has no hooks, so a second one is built on the same db and log to
    // answer the gender question.
    TFamilyLinkRepair run(db, log, hooks);
    EXPECT_GT(run.Run(), 0);
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db) << "\n" << logText();
    // All seven persons must remain: the repair changes links and families, not the number of
    // people.
    EXPECT_EQ(db.GetPersonCount(), 7);
    // Just the two wives of @F2@ raise a question. Karl and Eva have fitting sexes, and Uwe has no
    // partner.
    EXPECT_EQ(questions, 1);
    const QStringList expectedLines = {
        QStringLiteral("Eva Neu: Familienverbindung korrigiert (WIFE @XI2@)"),
        QStringLiteral("Doppeltes Kind (@XI3@) gelöscht (FAM @XF1@)"),
        QStringLiteral("Doppelten Elterneintrag (@XF1@) gelöscht (@XI3@)"),
        QStringLiteral("Doppelten Eheeintrag (@F2@) gelöscht (@I5@)"),
        QStringLiteral("Uwe Zwei (@I4@): Verweis zu einer nicht existierenden Familie (FAM @F9@)"),
        QStringLiteral("=== Durchlauf Nr. 1 ==="),
    };
    // Each line is looked up on its own, so the order of the repairs and further lines in the log
    // do not matter here.
    for (const QString &line : expectedLines)
        EXPECT_TRUE(log.contains(line)) << line.toStdString() << "\n" << logText();
    EXPECT_EQ(fam("@XF1@")->GetValueAt("CHIL"), QStringLiteral("@XI3@"));
    // The accepted same-sex answer is stored in the family itself, where a later run can find it.
    EXPECT_EQ(fam("@F2@")->GetValueAt("_TYPE"), QStringLiteral("same-sex"));
    // Uwe's family would have held nobody but him. With the clean link check above, his FAMS line
    // must be gone too.
    EXPECT_EQ(fam("@F9@"), nullptr);

    QStringList second;
    // Uses a separate log, so a failure shows just what the second run still changed.
    EXPECT_EQ(TFamilyLinkRepair(db, second, hooks).Run(), 0) << second.join(u'\n').toStdString();
}

TEST_F(FamilyLinkRepairTest, ACancelledGenderQuestionChangesNothingOfThatCouple)
{
    // Two men fill HUSB and WIFE, so Paul's sex and his place contradict each other and the repair
    // has to ask.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Karl /A/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Paul /A/\n1 SEX M\n"
            "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@");
    TFamilyRepairHooks hooks;
    QList<std::pair<int, int>> asked;
    hooks.AskGenders = [&asked](TGenderQuestion &, int index, int total) {
        asked.append({index, total});
        return false;
    };
    TFamilyLinkRepair pass(db, log, hooks);
    EXPECT_EQ(pass.RepairPartnersAndChildLinks(), 0);
    // Asked as number 1 of 2, and number 2 never comes: after the cancelled question this couple
    // is not asked about again.
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(p("@I2@")->GetSex(), SexMale);
    EXPECT_EQ(fam("@F1@")->GetValueAt("WIFE"), QStringLiteral("@I2@"));
}

TEST_F(FamilyLinkRepairTest, AnAnswerSettlesTheCoupleFromBothSides)
{
    // Paula is recorded as male and stands in HUSB, with Karl in WIFE. Correcting her sex
    // therefore also leaves the two places the wrong way round.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Karl /A/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Paula /A/\n1 SEX M\n"
            "1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@");
    int questions = 0;
    TFamilyRepairHooks hooks;
    hooks.AskGenders = [&questions](TGenderQuestion &q, int, int) {
        ++questions;
        // Sex2 belongs to Paula although she stands in HUSB, so the order of the question does not
        // follow the order of the family's entries.
        q.Sex2 = SexFemale;
        return true;
    };
    TFamilyLinkRepair pass(db, log, hooks);
    // The corrected sex counts as one change. The exchange of HUSB and WIFE that follows from it
    // is not counted.
    EXPECT_EQ(pass.RepairPartnersAndChildLinks(), 1);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(fam("@F1@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_EQ(fam("@F1@")->GetValueAt("WIFE"), QStringLiteral("@I2@"));
    EXPECT_TRUE(log.contains(QStringLiteral("Paula A: Geschlecht korrigiert"))) << logText();
}

TEST_F(FamilyLinkRepairTest, MixedUpParentsAreExchangedOnceWithoutCounting)
{
    // Two children lead to the same parents, so the family is reached more than once. The exchange
    // must still happen, and be logged, a single time.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Frau /A/\n1 SEX F\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Mann /A/\n1 SEX M\n"
            "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Kind /A/\n1 FAMC @F1@\n0 @I4@ INDI\n1 NAME Kind /B/\n"
            "1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@");
    TFamilyLinkRepair pass(db, log);
    // Returns 0 although the entries were exchanged, so a caller cannot use the count to tell
    // whether the records were touched.
    EXPECT_EQ(pass.RepairPartnersAndChildLinks(), 0);
    EXPECT_EQ(logText(), "Mann A / Frau A: HUSB/WIFE Eintrag getauscht");
    EXPECT_EQ(fam("@F1@")->GetValueAt("HUSB"), QStringLiteral("@I2@"));
}

TEST_F(FamilyLinkRepairTest, AParentMarriedByTheChildLosesThatPartnership)
{
    // @I3@ is the son's mother in @F1@ and his wife in @F2@. With both parents known and no birth
    // dates against it, the parentage is kept and the marriage gives way.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Sohn /A/\n1 SEX M\n1 FAMC @F1@\n1 FAMS @F2@\n"
            "0 @I2@ INDI\n1 NAME Vater /A/\n1 SEX M\n1 FAMS @F1@\n"
            "0 @I3@ INDI\n1 NAME Mutter /A/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n"
            "1 MARR\n2 DATE 1920");
    TFamilyLinkRepair pass(db, log);
    EXPECT_GT(pass.RepairPartnersAndChildLinks(), 0);
    EXPECT_FALSE(p("@I1@")->IsPartnerOf(p("@I3@")));
    EXPECT_EQ(p("@I1@")->GetMother(), p("@I3@"));
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Sohn A: hatte eigenes Elternteil geheiratet (Mutter A), Verbindung gelöscht (@F2@: WIFE @I3@)")))
        << logText();
    // Only the partnership goes: the family keeps the son and its marriage.
    ASSERT_NE(fam("@F2@"), nullptr);
    EXPECT_EQ(fam("@F2@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_EQ(fam("@F2@")->GetValueAt("MARR.DATE"), QStringLiteral("1920"));
    // The link is cut on both sides: the WIFE entry in the family and the mother's FAMS line.
    EXPECT_FALSE(p("@I3@")->FindChildWithValue("FAMS", QStringLiteral("@F2@")));
    EXPECT_TRUE(CheckLinks(db).isEmpty());
}

// Sons married to their mothers, with no father: a mother's birth after her son's removes her as
// his parent; a birth date kept as a text (the 31st of February) decides nothing.
TEST_F(FamilyLinkRepairTest, AParentBornAfterTheChildIsNoParentUnlessTheDateIsAText)
{
    // Both pairs are built alike. In the first, the mother is born in 1900 and the son in 1890. In
    // the second, the mother's birth is added below as a text.
    LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Sohn /A/\n1 SEX M\n1 BIRT\n2 DATE 1890\n1 FAMC @F1@\n1 FAMS @F2@\n"
            "0 @I2@ INDI\n1 NAME Mutter /A/\n1 SEX F\n1 BIRT\n2 DATE 1900\n1 FAMS @F1@\n1 FAMS @F2@\n"
            "0 @I3@ INDI\n1 NAME Sohn /B/\n1 SEX M\n1 BIRT\n2 DATE 1890\n1 FAMC @F3@\n1 FAMS @F4@\n"
            "0 @I4@ INDI\n1 NAME Mutter /B/\n1 SEX F\n1 FAMS @F3@\n1 FAMS @F4@\n"
            "0 @F1@ FAM\n1 WIFE @I2@\n1 CHIL @I1@\n0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
            "0 @F3@ FAM\n1 WIFE @I4@\n1 CHIL @I3@\n0 @F4@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n");
    // The 31st of February as typed in the editor, in the order of the short-date format.
    const TDateContext dates = CurrentDateContext();
    // Month first or day first must follow the current format, so that the input fails for its
    // impossible day and not for its order.
    const QString parts =
        dates.shortDateFormat.startsWith(u'M') ? QStringLiteral("02 31 1900") : QStringLiteral("31 02 1900");
    // With a dot as separator this gives 31.02.1900. Its year is also after the son's 1890, so
    // reading the year out of the text would wrongly remove this mother.
    p("@I4@")->SetBirthDate(QString(parts).replace(u' ', dates.dateSeparator));
    TFamilyLinkRepair pass(db, log);
    pass.RepairPartnersAndChildLinks();
    EXPECT_EQ(p("@I1@")->GetMother(), nullptr) << logText();
    // This mother has no usable birth date, so her parentage stays.
    EXPECT_EQ(p("@I3@")->GetMother(), p("@I4@")) << logText();
}

} // namespace

// Stands outside the unnamed namespace, but can still use its fixture because both are in the same
// source file.
TEST_F(FamilyLinkRepairTest, AFamilyAPersonStillNamesIsMendedNotDeleted)
{
    // The father's only child entry names nobody, but the real child names the family: the
    // family keeps its father and gets the child's entry back instead of going.
    LoadNamedPersons(db, "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                         "0 @I2@ INDI\n1 NAME Lena /Alt/\n1 SEX F\n1 FAMC @F1@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I9@");
    // Left empty on purpose of the data: no couple here needs a gender question.
    TFamilyRepairHooks hooks;
    TFamilyLinkRepair run(db, log, hooks);
    EXPECT_GT(run.Run(), 0);
    ASSERT_NE(fam("@F1@"), nullptr) << logText();
    EXPECT_EQ(fam("@F1@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    // The dead entry @I9@ has been replaced through Lena's own FAMC link, which shows that links
    // from persons are heeded before a family is judged empty.
    EXPECT_EQ(fam("@F1@")->GetValueAt("CHIL"), QStringLiteral("@I2@")) << logText();
    EXPECT_EQ(p("@I2@")->GetFather(), p("@I1@"));
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db) << "\n" << logText();
    // A family named only by its one partner still goes.
    LoadNamedPersons(db, "0 @I3@ INDI\n1 NAME Otto /Solo/\n1 SEX M\n1 FAMS @F3@\n0 @F3@ FAM\n1 HUSB @I3@");
    QStringList second;
    // What counts here is the outcome, not the number of changes: a lone partner with no child and
    // no event does not keep a family alive.
    TFamilyLinkRepair(db, second, hooks).Run();
    EXPECT_EQ(fam("@F3@"), nullptr) << second.join(u'\n').toStdString();
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db);
}

// Two records of one couple among a partner's other families, and a child listed in both
// records of its parents: each pair is joined once, a family of another couple stays.
TEST_F(FamilyLinkRepairTest, DoubleRecordsOfACoupleAreJoinedAndOtherFamiliesStay)
{
    // @F1@ and @F3@ are the same couple with the same marriage date, @F3@ adding a place. @F2@
    // shares the husband and the date but has another wife, so a comparison by date or one partner
    // would join too much.
    LoadNamedPersons(db, R"(0 @I1@ INDI
1 NAME Karl /A/
1 SEX M
1 FAMS @F1@
1 FAMS @F2@
1 FAMS @F3@
0 @I2@ INDI
1 NAME Eva /A/
1 SEX F
1 FAMS @F1@
1 FAMS @F3@
0 @I3@ INDI
1 NAME Ida /A/
1 SEX F
1 FAMS @F2@
0 @I6@ INDI
1 NAME Otto /B/
1 SEX M
1 FAMS @F4@
0 @I7@ INDI
1 NAME Olga /B/
1 SEX F
1 FAMS @F4@
0 @I9@ INDI
1 NAME Kind /B/
1 FAMC @F4@
1 FAMC @F5@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1900
0 @F2@ FAM
1 HUSB @I1@
1 WIFE @I3@
1 MARR
2 DATE 1900
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 1900
2 PLAC Rom
0 @F4@ FAM
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I9@
0 @F5@ FAM
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I9@
)");
    EXPECT_GT(repair.Run(), 0);
    EXPECT_TRUE(CheckLinks(db).isEmpty()) << wzhtest::LinkProblems(db) << "\n" << logText();
    // The exact list proves two joins and no more. The child's double parents come before the
    // double partnership, and the first xref in each pair is the record that stays.
    EXPECT_EQ(log.filter(QStringLiteral("zusammengeführt")),
              QStringList({QStringLiteral("Kind B: doppelte Eltern zusammengeführt (@F4@/@F5@)"),
                           QStringLiteral("Eva A: doppelte Partnerschaft zusammengeführt (@F1@/@F3@)")}))
        << logText();
    EXPECT_EQ(fam("@F3@"), nullptr);
    EXPECT_EQ(fam("@F5@"), nullptr);
    ASSERT_TRUE(fam("@F1@"));
    // The place stood in @F3@ alone, so joining must carry over details the surviving record
    // lacks.
    EXPECT_EQ(fam("@F1@")->GetValueAt("MARR.PLAC"), QStringLiteral("Rom"));
    ASSERT_TRUE(fam("@F2@"));
    // Karl's link to the removed @F3@ is gone, without a second link to @F1@ in its place.
    EXPECT_EQ(p("@I1@")->GetFamilies(), QList<TMyData *>({fam("@F1@"), fam("@F2@")}));
    EXPECT_EQ(p("@I9@")->CountParentFamilies(), 1);
    EXPECT_EQ(p("@I9@")->GetParentFamily(0), fam("@F4@"));

    QStringList second;
    // Run without hooks: after the joins neither a double record nor an open link may be left to
    // count.
    EXPECT_EQ(TFamilyLinkRepair(db, second).Run(), 0) << second.join(u'\n').toStdString();
}
