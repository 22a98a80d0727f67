// Cross-reference ids: new xrefs, output order, padding of an added file,
// shortening of overlong xrefs with their links, and the unique ids.
#include "GedcomFixture.h"
#include "common/TestSupport.h"

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/UniqueIds.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <thread>

using wzhtest::AddRecords;
using wzhtest::DumpNode;

TEST(Xref, NewXrefsCountUpFromTheRecordCount)
{
    TProgramDatabase db;
    EXPECT_EQ(db.GetFreeXref("SOUR"), "@S1@");
    EXPECT_EQ(db.GetRecordList("SOUR"), nullptr); // asking leaves the database as it is
    EXPECT_EQ(db.CreateRecordWithNewXref("SOUR"), "@S1@");
    EXPECT_EQ(db.GetRecordList("SOUR")->Count(), 1);
    EXPECT_EQ(db.GetFreeXref("SOUR"), "@S2@");

    EXPECT_EQ(db.GetFreeXref("_123"), "@X1@");
    EXPECT_EQ(db.GetFreeXref("_LOC"), "@L1@");
    EXPECT_EQ(db.GetFreeXref("_todo"), "@t1@");
    EXPECT_EQ(db.GetFreeXref(""), "@NOTHING@");
    EXPECT_EQ(db.CreateRecordWithNewXref(""), "@NOTHING@");
    EXPECT_EQ(db.NewRecord(""), nullptr);

    TMyData *fam = db.NewRecord("FAM");
    EXPECT_EQ(fam->GetXref(), "@F1@");
    EXPECT_EQ(fam->GetKind(), ValueKind::Text);
    EXPECT_EQ(db.NewRecord("REPO")->GetKind(), ValueKind::OtherRecord);
}

TEST(Xref, NumbersInUseAreSkippedAndFreedOnesBelowTheCountNotReused)
{
    {
        TProgramDatabase db;
        for (const char *x : {"@I1@", "@I2@", "@I4@"})
            db.CreateRecord("INDI", x);
        EXPECT_EQ(db.GetFreeXref("INDI"), "@I5@");
        delete db.FindPersonNode("@I1@");
        EXPECT_EQ(db.GetFreeXref("INDI"), "@I3@"); // count 2: @I3@ is free
    }

    // A long run in use is skipped in one step; other spellings block too.
    TProgramDatabase big;
    for (int i = 1001; i <= 3000; ++i)
        big.CreateRecord("INDI", "@I" + QByteArray::number(i) + '@');
    big.CreateRecord("INDI", "@i3001@");
    big.CreateRecord("INDI", "@I03002@"); // another text than @I3002@
    EXPECT_EQ(big.GetFreeXref("INDI"), "@I3002@");

    TXrefSet exclusion;
    exclusion.Insert("@i3002@");
    exclusion.Insert("@I3003@");
    // Count 2002 + 2 exclusions: 2005 is in use, 3002 and 3003 are excluded.
    EXPECT_EQ(big.MakeNewXrefExcluding("INDI", false, &exclusion), "@I3004@");
    delete big.FindPersonNode("@I2005@");
    // Count 2001 + 2: 2004 is in use, 2005 is free again.
    EXPECT_EQ(big.MakeNewXrefExcluding("INDI", true, &exclusion), "@I2005@");
    EXPECT_NE(big.FindPersonNode("@I2005@"), nullptr);
}

TEST(Xref, NumbersInUseFoundWhateverOrderTheRecordsCameIn)
{
    // Numbers 1 to 200 given in a scattered order, across the 64-number words, with far
    // numbers beside them.
    TProgramDatabase db;
    for (int i = 0; i < 200; ++i)
        db.CreateRecord("SOUR", "@S" + QByteArray::number(1 + (i * 37) % 200) + '@');
    db.CreateRecord("SOUR", "@S1000000000000@");
    db.CreateRecord("SOUR", "@S1000000000001@");
    EXPECT_EQ(db.GetFreeXref("SOUR"), "@S203@"); // count 202: from 203 on
    for (int i = 2; i <= 11; ++i)
        delete db.FindRecord("SOUR", QByteArrayView("@S" + QByteArray::number(i) + '@'));
    // Count 192: 193 to 200 are in use.
    EXPECT_EQ(db.GetFreeXref("SOUR"), "@S201@");
    delete db.FindRecord("SOUR", QByteArrayView("@S192@"));
    delete db.FindRecord("SOUR", QByteArrayView("@S128@"));
    // Count 190: 191 is in use, 192 free again; 128 is free but lies below the start.
    EXPECT_EQ(db.GetFreeXref("SOUR"), "@S192@");
    TXrefSet excluded;
    for (int i = 1; i <= 60; ++i)
        excluded.Insert("@S" + QByteArray::number(250 + i) + '@');
    // Count 190 + 60 exclusions: from 251 on, where the excluded run starts.
    EXPECT_EQ(db.MakeNewXrefExcluding("SOUR", false, &excluded), "@S311@");
}

TEST(Xref, PrefixLengthAndPadding)
{
    TProgramDatabase db;
    EXPECT_EQ(db.UpdateXrefPrefixLength(), 0);
    EXPECT_EQ(db.XrefPrefixLength, 1);
    AddRecords(db, "0 @XI1@ INDI\n0 @XXF2@ FAM\n0 @S1@ SOUR\n0 @xxxxN1@ NOTE\n");
    EXPECT_EQ(db.UpdateXrefPrefixLength(), 2);
    EXPECT_EQ(db.XrefPrefixLength, 3);
    EXPECT_EQ(PadXref(QString("@I7@"), db.XrefPrefixLength), "@XXXI7@");
    EXPECT_EQ(PadXref(QByteArray("@I7@"), db.XrefPrefixLength), "@XXXI7@");
    EXPECT_EQ(PadXref(QString("I7"), db.XrefPrefixLength), "I7");
    EXPECT_EQ(PadXref(QString("@I1@"), 0), "@I1@");
    EXPECT_EQ(PadXref(QString("@@"), 2), "@@");

    EXPECT_EQ(CountXrefPadding(QStringView(u"@XXI12@")), 2);
    EXPECT_EQ(CountXrefPadding(QStringView(u"@xI12@")), 0);
    EXPECT_EQ(CountXrefPadding(QByteArrayView("XXI12")), 2);
    EXPECT_EQ(GetFirstAsciiLetter("_LOC", "X"), "L");
    EXPECT_EQ(GetFirstAsciiLetter("_12", "X"), "X");
}

TEST(Xref, UniqueIds)
{
    // Ids drawn one after the other and on another thread at the same time: each has the form
    // of a random GUID (version digit 4, variant digit 8 to B), and none comes twice.
    QStringList ids;
    QStringList others;
    std::thread other([&others] {
        for (int i = 0; i < 20000; ++i)
            others << NewUid();
    });
    for (int i = 0; i < 20000; ++i)
        ids << NewUid();
    other.join();
    ids += others;
    const QRegularExpression form("^[0-9A-F]{12}4[0-9A-F]{3}[89AB][0-9A-F]{15}$");
    for (const QString &id : ids)
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());

    EXPECT_EQ(AddUidChecksum("0102030405060708090A0B0C0D0E0F10"), "0102030405060708090A0B0C0D0E0F108830");
    EXPECT_EQ(AddUidChecksum(QString(32, 'F')), QString(32, 'F') + "F078");
    EXPECT_EQ(AddUidChecksum("0102030405060708090a0b0c0d0e0f10"), "0102030405060708090a0b0c0d0e0f108830");
    for (const QString &unchanged :
         {QString("0102030405060708090A0B0C0D0E0F108830"), QString("0102030405060708090A0B0C0D0E0F1G"),
          QString("+102030405060708090A0B0C0D0E0F10"), QString()})
        EXPECT_EQ(AddUidChecksum(unchanged), unchanged);

    // A new id made with its check digits at once has the same form and the same check digits.
    for (int i = 0; i < 100; ++i) {
        const QString checked = QString::fromLatin1(NewCheckedUid().View());
        ASSERT_TRUE(form.match(checked.first(32)).hasMatch()) << checked.toStdString();
        EXPECT_EQ(AddUidChecksum(checked.first(32)), checked);
    }
}

namespace
{

class ShortenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = ModelServices();
        lines.clear();
        ModelServices().Trace = [](const QString &line) { lines << line; };
    }
    void TearDown() override { ModelServices() = saved; }
    TModelServices saved;
    static inline QStringList lines;
};

} // namespace

TEST_F(ShortenTest, OverlongXrefsAndEveryLinkToThemAreShortened)
{
    TProgramDatabase db;
    const QByteArray runOfA = "@" + QByteArray(19, 'A') + "@"; // 21 characters
    const QByteArray noRun = "@I1234567890123456789012@";      // 25 characters
    const QByteArray padded = "@XXXXXXXXXXXXXXXXXXI123@";      // 24 characters
    const QByteArray famA = "@F12345678901234567890123@";
    const QByteArray famB = "@F99999999999999999999999@";
    AddRecords(db, ("0 " + runOfA + " INDI\n1 FAMS " + famA + "\n1 ASSO " + noRun.toLower() +
                    "\n"
                    "0 " +
                    noRun + " INDI\n1 FAMC " + famA + "\n1 FAMS " + famB +
                    "\n"
                    "0 " +
                    padded +
                    " INDI\n"
                    "0 @I1@ INDI\n"
                    "0 " +
                    famA + " FAM\n1 HUSB " + runOfA + "\n1 CHIL " + noRun +
                    "\n"
                    "0 " +
                    famB + " FAM\n1 WIFE " + noRun + "\n1 NOTE " + padded + "\n")
                       .constData());

    // Five links to persons and the note, three to families.
    EXPECT_EQ(db.ShortenLongXrefs(), 8);
    EXPECT_NE(db.FindPersonNode("@A19@"), nullptr);
    EXPECT_NE(db.FindPersonNode("@X18I123@"), nullptr);
    EXPECT_EQ(db.FindPersonNode(runOfA), nullptr);
    // A fresh number counts the 4 persons and the one xref already chosen: @I6@.
    TMyData *fresh = db.FindPersonNode("@I6@");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetXref(), "@I6@");
    // Two families falling back to fresh xrefs get different numbers.
    EXPECT_NE(db.FindRecord("FAM", "@F3@"), nullptr);
    EXPECT_NE(db.FindRecord("FAM", "@F4@"), nullptr);

    EXPECT_EQ(DumpNode(db.FindPersonNode("@A19@")), "0 @A19@ INDI\n1 FAMS @F3@\n1 ASSO @I6@");
    EXPECT_EQ(DumpNode(fresh), "0 @I6@ INDI\n1 FAMC @F3@\n1 FAMS @F4@");
    EXPECT_EQ(DumpNode(db.FindRecord("FAM", "@F3@")), "0 @F3@ FAM\n1 HUSB @A19@\n1 CHIL @I6@");
    EXPECT_EQ(DumpNode(db.FindRecord("FAM", "@F4@")), "0 @F4@ FAM\n1 WIFE @I6@\n1 NOTE @X18I123@");
    EXPECT_TRUE(lines.contains("CorrectingLinks 2:"));
    EXPECT_EQ(db.ShortenLongXrefs(), 0);
}

TEST_F(ShortenTest, RunCandidatesMustBeFreeAndShort)
{
    TProgramDatabase db;
    const QByteArray taken = "@" + QByteArray(19, 'B') + "@";
    const QByteArray tooLong = "@" + QByteArray(3, 'C') + QByteArray(20, '1') + "@";
    AddRecords(db, ("0 @B19@ SOUR\n0 " + taken + " SOUR\n0 " + tooLong + " SOUR\n").constData());
    TXrefSet pending;
    EXPECT_EQ(db.MakeShortXref("SOUR", taken, pending), "@S4@");
    EXPECT_EQ(db.MakeShortXref("SOUR", tooLong, pending), "@S4@");
    EXPECT_EQ(db.MakeShortXref("SOUR", "@DDDD1@", pending), "@D41@");
    pending.Insert("@D41@");
    EXPECT_EQ(db.MakeShortXref("SOUR", "@DDDD1@", pending), "@DDDD1@"); // short enough to stay
    EXPECT_EQ(db.MakeShortXref("SOUR", "@AB1234567890@", pending), "@S5@");
}

TEST_F(ShortenTest, LinksDeeperThanNineteenLevelsStay)
{
    TProgramDatabase db;
    const QByteArray longXref = "@" + QByteArray(21, 'N') + "@";
    TMyData *note = db.CreateRecord("NOTE", longXref);
    TMyData *record = db.CreateRecord("SOUR", "@S1@");
    TMyData *n = record;
    for (int depth = 1; depth <= 20; ++depth) {
        n = n->AddChild("NOTE", QString::fromLatin1(longXref));
        Q_UNUSED(depth);
    }
    EXPECT_EQ(db.ShortenLongXrefs(), 19);
    EXPECT_EQ(note->GetXref(), "@N21@");
    EXPECT_EQ(n->GetParent()->GetValue(), "@N21@");          // depth 19
    EXPECT_EQ(n->GetValue(), QString::fromLatin1(longXref)); // depth 20
}

TEST(Xref, RemapXrefsInNodeIgnoresCaseAndSkipsNonXrefs)
{
    auto *node = wzhtest::BuildNode("0 @F1@ FAM\n1 HUSB @i1@\n1 NOTE see @I1@\n1 CHIL @I2@\n2 _FREL @I1@\n");
    TXrefMap remap;
    remap.Insert("@I1@", "@P1@");
    EXPECT_EQ(RemapXrefsInNode(node, remap), 2);
    EXPECT_EQ(DumpNode(node), "0 @F1@ FAM\n1 HUSB @P1@\n1 NOTE see @I1@\n1 CHIL @I2@\n2 _FREL @P1@");
    EXPECT_EQ(RemapXrefsInNode(node, TXrefMap()), 0);
    delete node;
}

TEST(Xref, AFileAddedToAFilledDatabaseGetsPaddedXrefs)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    QFile file(wzhtest::gedcomDir() + "/royal92/royal92-lf.ged");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray gedcom = file.readAll();

    TProgramDatabase db;
    AddRecords(db, gedcom.constData());
    const int persons = db.GetPersonCount();
    const int families = db.GetRecordList("FAM")->Count();
    EXPECT_EQ(persons, 3010);
    EXPECT_EQ(families, 1422);
    // Every family link of the real file finds its record.
    auto linksResolve = [&db](const QByteArray &prefix, const QString &personPrefix) {
        int links = 0;
        const TRecordList *fams = db.GetRecordList("FAM");
        for (int i = 0; i < fams->Count(); ++i) {
            const TMyData *fam = fams->At(i);
            if (!fam->GetXref().startsWith(prefix))
                continue;
            for (int c = 0; c < fam->GetChildCount(); ++c) {
                const TMyData *link = fam->GetChild(c);
                if (link->GetKind() != ValueKind::PersonLink)
                    continue;
                EXPECT_NE(db.FindPersonNode(QStringView(link->GetValue())), nullptr)
                    << qPrintable(link->GetValue());
                EXPECT_TRUE(link->GetValue().startsWith(personPrefix));
                ++links;
            }
        }
        return links;
    };
    const int links = linksResolve("@F", "@I");
    EXPECT_GT(links, 2000);
    EXPECT_FALSE(db.GetRecordList("INDI")->Contains(db.GetFreeXref("INDI")));

    // The same file once more: no xref collides, and its links stay inside it.
    EXPECT_EQ(db.UpdateXrefPrefixLength(), 0);
    AddRecords(db, gedcom.constData(), true);
    EXPECT_EQ(db.GetPersonCount(), 2 * persons);
    EXPECT_EQ(db.GetRecordList("FAM")->Count(), 2 * families);
    EXPECT_EQ(linksResolve("@XF", "@XI"), links);
    EXPECT_EQ(db.UpdateXrefPrefixLength(), 1);
    EXPECT_EQ(db.XrefPrefixLength, 2);
}

// Ids for new records skip what links name in vain, and the targets stay right while records
// come and go after they were walked: a record listed with links to missing records adds them,
// and an id unlisted is not given out again until the targets are walked anew (a link may still
// name it; which ones do is not known without a walk).
TEST(Xref, NewRecordsSkipLinkTargetsKnownAfterRecordsComeAndGo)
{
    TProgramDatabase db;
    AddRecords(db, "0 @N1@ NOTE one\n0 @N2@ NOTE two\n0 @N3@ NOTE three\n"
                   "0 @S1@ SOUR\n1 NOTE @N3@\n1 NOTE @N5@\n");
    EXPECT_EQ(db.MakeXrefNamedNowhere("NOTE", false), "@N4@"); // count 3; @N5@ is named

    db.AddRecord("SOUR", "@S2@", wzhtest::BuildNode("0 @S2@ SOUR\n1 NOTE @N4@\n1 NOTE @N6@"));
    EXPECT_EQ(db.MakeXrefNamedNowhere("NOTE", false), "@N7@"); // @N4@ and @N6@ named now

    ASSERT_TRUE(db.RemoveRecord("NOTE", "@N3@")); // @S1@ still names it
    ASSERT_TRUE(db.RemoveRecord("NOTE", "@N2@"));
    EXPECT_EQ(db.NewRecord("NOTE")->GetXref(), "@N7@"); // count 1: 2 to 6 are skipped
    EXPECT_EQ(db.NewRecord("NOTE")->GetXref(), "@N8@");

    db.AddRecord("SOUR", "@S3@", wzhtest::BuildNode("0 @S3@ SOUR")); // links nothing
    EXPECT_EQ(db.NewRecord("NOTE")->GetXref(), "@N9@");
}
