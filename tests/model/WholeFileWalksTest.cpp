// Whole-file walks: null links, xref trimming, repair log lines, empty nodes
// and the Unicode test.
#include "GedcomFixture.h"
#include "PersonFixture.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NullLinks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using wzhtest::AddRecords;
using wzhtest::DumpNode;
using wzhtest::LoadPersons;

namespace
{

class Walks : public wzhtest::PersonTestBase
{
protected:
    // The expected log lines below are German, so the language has to be fixed before a test runs.
    Walks() { UseGermanTexts(); }
};

TEST_F(Walks, EmptyFileGivesNothing)
{
    QStringList log;
    EXPECT_EQ(db.DeleteNullLinks(&log), 0);
    EXPECT_EQ(db.RepairAllRecords(&log), 0);
    EXPECT_EQ(db.TrimXrefValues(), 0);
    db.ListNullLinks(&log);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Walks, NullLinksGoAndValidLinksOfAnyTypeStay)
{
    // Three links lead nowhere: @S17@, @I9@ and @S5@. The others reach a person, family, submitter
    // or note record, and the plain text note is no link at all.
    LoadPersons(
        db,
        "0 @I1@ INDI\n1 NAME\n2 GIVN Hans\n2 SURN Berg\n1 FAMS @F1@\n1 SOUR @S17@\n1 ANCI @U1@\n1 NOTE @N1@\n"
        "1 ASSO @I2@\n1 NOTE plain text\n"
        "0 @I2@ INDI\n1 NAME\n2 GIVN Anna\n2 SURN Tal\n1 FAMS @F1@\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I9@\n1 CHIL @I2@\n"
        "0 @U1@ SUBM\n1 NAME Submitter\n"
        "0 @N1@ NOTE Text\n1 SOUR @S5@\n");
    QStringList listed;
    db.ListNullLinks(&listed);
    EXPECT_EQ(listed, (QStringList{"@S17@ [SOUR]", "@I9@ [CHIL]", "@S5@ [SOUR]"}));

    QStringList log;
    EXPECT_EQ(db.DeleteNullLinks(&log), 3);
    // Log lines start with the name of the record's owner: the person for an INDI record, both
    // partners joined by " & " for a family.
    const QString hans = p("@I1@")->GetPrimaryName();
    const QString couple = hans + QStringLiteral(" & ") + p("@I2@")->GetPrimaryName();
    EXPECT_TRUE(log.contains(hans + QString::fromUtf8(": Verweis ins Leere gelöscht (SOUR @S17@)")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(couple + QString::fromUtf8(": Verweis ins Leere gelöscht (CHIL @I9@)")))
        << log.join('\n').toStdString();
    const TMyData *indi = p("@I1@")->GetIndiNode();
    EXPECT_EQ(indi->FindChild("SOUR"), nullptr);
    for (const char *kept : {"FAMS", "ANCI", "NOTE", "ASSO"})
        EXPECT_TRUE(indi->HasChild(kept)) << kept;
    EXPECT_EQ(indi->GetAllValuesOfTag("NOTE"), QStringLiteral("@N1@\nplain text"));
    // Of the two CHIL links only @I9@ goes; @I2@ leads to a person and stays, although she is also
    // the wife.
    EXPECT_EQ(db.FindRecord("FAM", QByteArrayView("@F1@"))->GetFamilyChildCount(), 1);
    // A second run finds nothing left, and the log may be null.
    EXPECT_EQ(db.DeleteNullLinks(nullptr), 0);
}

// Null links listed in chunks, by one thread or two at once, come out as the whole walk lists them.
TEST_F(Walks, NullLinksListedInChunksOnOneOrTwoThreadsKeepTheWalksOrder)
{
    // The text holds 13 SOUR links, 10 FAMS links to families from @F104@ on, 7 CHIL links beyond
    // @I40@ (from 6 * 7 = 42) and one in the note, 31 links to nowhere in all. CHIL links up to
    // @I35@ are valid.
    QByteArray text;
    for (int i = 1; i <= 40; ++i) {
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME\n2 SURN S" + QByteArray::number(i) + "\n";
        if (i % 3 == 0)
            text += "1 SOUR @S" + QByteArray::number(i) + "@\n";
        if (i % 4 == 0)
            text += "1 FAMS @F" + QByteArray::number(100 + i) + "@\n";
    }
    for (int f = 1; f <= 12; ++f)
        text += "0 @F" + QByteArray::number(f) + "@ FAM\n1 CHIL @I" + QByteArray::number(f * 7) + "@\n";
    text += "0 @N1@ NOTE Text\n1 SOUR @S5@\n";
    LoadPersons(db, text.constData());
    // Done on this thread before the database is shared with a second one.
    db.SettleRecordLists();
    QStringList whole;
    db.ListNullLinks(&whole);
    // Makes sure that the comparisons below are not made between empty or nearly empty lists.
    ASSERT_GE(whole.size(), 20);
    // The sizes run from one record per chunk to 1000, more than the 53 records present, where a
    // single chunk holds everything.
    for (const int perChunk : {1, 3, 7, 1000}) {
        TNullLinkChunks alone(db, perChunk);
        alone.Work();
        EXPECT_EQ(alone.Links(), whole) << perChunk;
        TNullLinkChunks shared(db, perChunk);
        // Both threads work on the same object. Which of them takes a chunk may vary, but the
        // joined list must not. Links() is read only after the join, when neither is still
        // writing.
        std::thread other([&shared] { shared.Work(); });
        shared.Work();
        other.join();
        EXPECT_EQ(shared.Links(), whole) << perChunk;
    }
}

TEST_F(Walks, ManyNullLinksAreListedInTheOrderOfTheWalk)
{
    // More null links than are looked up ahead at a time, between links that lead somewhere,
    // over records of several types.
    QByteArray gedcom;
    // Built alongside the text in the same order, so it also fixes the order of links within a
    // record: SOUR before ASSO.
    QStringList expected;
    // Thirty persons give 30 SOUR links and, for every third number, 10 ASSO links to nowhere.
    // With the two added after the loop that makes 42, while FAMS, HUSB and NOTE lead to records.
    for (int i = 10; i < 40; ++i) {
        const QByteArray n = QByteArray::number(i);
        gedcom += "0 @I" + n + "@ INDI\n1 FAMS @F1@\n1 SOUR @S" + n + "@\n1 NOTE @N1@\n";
        expected << "@S" + n + "@ [SOUR]";
        if (i % 3 == 0) {
            // The added "x" makes an xref that no record bears.
            gedcom += "1 ASSO @I" + n + "x@\n";
            expected << "@I" + n + "x@ [ASSO]";
        }
    }
    gedcom += "0 @F1@ FAM\n1 HUSB @I10@\n1 CHIL @I99@\n0 @N1@ NOTE Text\n1 SOUR @S1@\n";
    expected << "@I99@ [CHIL]"
             << "@S1@ [SOUR]";
    LoadPersons(db, gedcom.constData());
    QStringList listed;
    db.ListNullLinks(&listed);
    EXPECT_EQ(listed, expected);
}

TEST_F(Walks, PersonRecordThatIsANullLinkKeepsItsData)
{
    LoadPersons(db, "0 @I1@ INDI\n1 NAME Hans /Berg/\n1 BIRT\n2 DATE 1900\n");
    TMyData *indi = p("@I1@")->GetIndiNode();
    // Here the dangling link is the value of the person's top node. Deleting that node as for
    // other links would take the birth and all other data with it, so only its value is emptied.
    indi->SetValue(QStringLiteral("@X9@"));
    QStringList log;
    EXPECT_EQ(db.DeleteNullLinks(&log), 1);
    // The person still holds the same node, not a rebuilt one, so pointers to it stay valid.
    EXPECT_EQ(p("@I1@")->GetIndiNode(), indi);
    EXPECT_TRUE(indi->IsValueEmpty());
    EXPECT_EQ(p("@I1@")->GetValueAt("BIRT.DATE"), QStringLiteral("1900"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().endsWith(QString::fromUtf8("Verweis ins Leere gelöscht (INDI @X9@)")));
}

TEST_F(Walks, XrefValuesAreTrimmed)
{
    AddRecords(db, "0 @S3@ SOUR\n0 @F1@ FAM\n1 SOUR\n1 NOTE\n1 NOTE @S3@\n");
    TMyData *fam = db.FindRecord("FAM", QByteArrayView("@F1@"));
    // The blanks are set on the loaded nodes directly, so they do not depend on how the loader
    // treats spaces.
    fam->GetChild(0)->SetValue(QStringLiteral(" @S3@ "));
    fam->GetChild(1)->SetValue(QStringLiteral("@ plain words "));
    // Only " @S3@ " is counted. The second value starts with "@" but is no xref, so it even keeps
    // its trailing blank.
    EXPECT_EQ(db.TrimXrefValues(), 1);
    EXPECT_EQ(fam->GetChild(0)->GetValue(), QStringLiteral("@S3@"));
    EXPECT_EQ(fam->GetChild(1)->GetValue(), QStringLiteral("@ plain words "));
    EXPECT_EQ(db.TrimXrefValues(), 0);
}

TEST_F(Walks, RepairLogLineCutsLongValues)
{
    AddRecords(db, "0 @N1@ NOTE\n");
    TMyData *note = db.FindRecord("NOTE", QByteArrayView("@N1@"));
    // One character over the limit: 41 are cut to 37 plus "...", 40 in all.
    note->SetValue(QString(41, QLatin1Char('x')));
    QStringList log;
    note->LogRepair(&log, QStringLiteral("msg"));
    // A null log is accepted and nothing is recorded, so the size below stays 1.
    note->LogRepair(nullptr, QStringLiteral("ignored"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log.first().endsWith(QStringLiteral(": msg (NOTE ") + QString(37, QLatin1Char('x')) +
                                     QStringLiteral("...)")));
}

TEST_F(Walks, EmptyNodesAndBareUserEvents)
{
    // An EVEN with only a TYPE counts as empty, but one that also has a DATE stays. DEAT loses its
    // empty PLAC and is kept for its date, and _UID is kept although it has no value.
    std::unique_ptr<TMyData> indi(
        wzhtest::BuildNode("0 INDI\n1 EVEN\n2 TYPE Hobby\n1 _UID\n1 BIRT\n2 DATE\n"
                           "1 DEAT\n2 DATE 1950\n2 PLAC\n1 EVEN\n2 TYPE Feier\n2 DATE 1900\n"));
    TMyData *watched = indi->GetChild(2)->GetChild(0); // BIRT.DATE
    TMyData *kept = indi->GetChild(3);
    // The count is of removed branches, so BIRT and its DATE are one. Pointers handed in are set
    // to null if their node is deleted, even as part of a larger branch; the others are left as
    // they are.
    EXPECT_EQ(indi->DeleteEmptyNodes(&watched, &kept), 3); // EVEN, BIRT with its DATE, PLAC
    EXPECT_EQ(watched, nullptr);
    // DEAT moved from index 3 to 1 because the first EVEN and BIRT before it are gone.
    EXPECT_EQ(kept, indi->GetChild(1));
    EXPECT_EQ(DumpNode(indi.get()),
              QStringLiteral("0 INDI\n1 _UID\n1 DEAT\n2 DATE 1950\n1 EVEN\n2 TYPE Feier\n2 DATE 1900"));
}

TEST_F(Walks, UnicodeTestFollowsLinksAndEndsOnCycles)
{
    // @N1@ and @N2@ cite each other and hold only plain text, so the search must notice the ring
    // to end with false. @N3@ is plain itself and gives true only through its link to @N4@.
    AddRecords(db, "0 @N1@ NOTE plain\n1 NOTE @N2@\n0 @N2@ NOTE plain\n1 NOTE @N1@\n"
                   "0 @N3@ NOTE x\n1 NOTE @N4@\n0 @N4@ NOTE x\n");
    db.FindRecord("NOTE", QByteArrayView("@N4@"))->SetValue(QString::fromUtf8("Москва"));
    EXPECT_FALSE(db.FindRecord("NOTE", QByteArrayView("@N1@"))->ContainsNonAnsiText());
    EXPECT_TRUE(db.FindRecord("NOTE", QByteArrayView("@N3@"))->ContainsNonAnsiText());
}

} // namespace

namespace
{

TEST_F(Walks, ShortDatesChangeTheirPattern)
{
    AddRecords(db, "0 @F1@ FAM\n1 MARR\n2 DATE 05.03.1901\n1 DIV\n2 DATE ABT 1901\n1 EVEN\n2 DATE 03.1901\n"
                   "2 _DATE 31.12.1950\n1 ENGA\n2 DATE 31.02.1901\n");
    // The old separator and pattern come first, then the new ones. Only complete dates that exist
    // are converted, in DATE and _DATE alike: 05.03.1901 is 5 March and becomes 3/5/1901. "ABT
    // 1901", "03.1901" and the impossible 31.02.1901 stay as they are, hence the count of 2.
    EXPECT_EQ(db.ConvertShortDateValues(QLatin1Char('.'), QStringLiteral("dd.MM.yyyy"), QLatin1Char('/'),
                                        QStringLiteral("M/d/yyyy")),
              2);
    const TMyData *fam = db.FindRecord("FAM", QByteArrayView("@F1@"));
    EXPECT_EQ(fam->GetValueAt("MARR.DATE"), QStringLiteral("3/5/1901"));
    EXPECT_EQ(fam->GetValueAt("DIV.DATE"), QStringLiteral("ABT 1901"));
    EXPECT_EQ(fam->GetValueAt("EVEN.DATE"), QStringLiteral("03.1901"));
    EXPECT_EQ(fam->GetValueAt("EVEN._DATE"), QStringLiteral("12/31/1950"));
    EXPECT_EQ(fam->GetValueAt("ENGA.DATE"), QStringLiteral("31.02.1901"));
}

// The two notes link only to each other and hold no date, so the walk has to stop by itself and
// report false.
TEST_F(Walks, DateNormalisationEndsOnLinkCycles)
{
    AddRecords(db, "0 @N1@ NOTE\n1 NOTE @N2@\n0 @N2@ NOTE\n1 NOTE @N1@\n");
    EXPECT_FALSE(
        db.FindRecord("NOTE", QByteArrayView("@N1@"))->NormalizeDates(CurrentFamily().Dates.Context()));
}

} // namespace
