// The database: finding, listing and unlisting records and persons, the family
// link clean-up, person replacement, freeing the file and the list order.
#include "GedcomFixture.h"

#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/LinkedPersons.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodePool.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/RecordList.h"
#include "model/XrefSets.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

using wzhtest::AddRecords;
using wzhtest::DumpNode;

namespace
{

// Persons are opaque here: distinct addresses stand for them.
char personSlots[8];
TPerson *fakePerson(int i)
{
    return reinterpret_cast<TPerson *>(&personSlots[i]);
}

class AllDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = ModelServices();
        ModelServices().Person = {}; // fake persons here: no person class behind them
        events.clear();
    }
    // The records go while the fake persons are in force: the program's own services would
    // destroy the fake persons as persons.
    void TearDown() override
    {
        db.FreeUpMemory();
        ModelServices() = saved;
    }

    TModelServices saved;
    TProgramDatabase db;
    static inline QStringList events;
};

const char *const Family = "0 @I1@ INDI\n"
                           "1 NAME Hans /Berg/\n"
                           "1 FAMS @F1@\n"
                           "0 @I2@ INDI\n"
                           "1 FAMS @F9@\n"
                           "1 FAMS @F1@\n"
                           "0 @I3@ INDI\n"
                           "1 FAMC @F1@\n"
                           "0 @I4@ INDI\n"
                           "1 FAMC @F1@\n"
                           "0 @F1@ FAM\n"
                           "1 HUSB @I1@\n"
                           "1 WIFE @I2@\n"
                           "1 CHIL @I3@\n"
                           "1 CHIL @I4@\n"
                           "1 MARR\n"
                           "2 DATE 1900\n"
                           "0 @S1@ SOUR\n"
                           "1 TITL Kirchenbuch\n";

} // namespace

TEST_F(AllDataTest, FindsRecordsIgnoringCaseAndBlanks)
{
    AddRecords(db, Family);
    TMyData *fam = db.FindRecord("FAM", "@F1@");
    ASSERT_NE(fam, nullptr);
    EXPECT_EQ(fam->GetKind(), ValueKind::Text);
    EXPECT_EQ(db.FindRecord("FAMC", " @f1@\t"), fam);
    EXPECT_EQ(db.FindRecord("FAMS", QStringView(u"@F1@")), fam);
    EXPECT_EQ(db.FindRecord("fams", "@F1@"), nullptr); // only upper case maps to FAM
    EXPECT_EQ(db.FindRecord("FAM", "  "), nullptr);
    EXPECT_EQ(db.FindRecord("REPO", "@F1@"), nullptr);
    EXPECT_EQ(db.FindRecord("SOUR", "@S1@")->GetKind(), ValueKind::OtherRecord);
    EXPECT_EQ(db.GetRecordList("fam"), db.GetRecordList("FAM"));

    TMyData *indi = db.FindPersonNode("@i3@");
    ASSERT_NE(indi, nullptr);
    EXPECT_EQ(db.FindPerson("@i3@"), nullptr); // no person object yet
    indi->SetOwnerPerson(fakePerson(3));
    EXPECT_EQ(db.FindPerson(QStringView(u" @I3@ ")), fakePerson(3));
    EXPECT_EQ(db.GetPersonXref(fakePerson(3)), "@I3@");
    EXPECT_EQ(db.GetPersonCount(), 4);
    EXPECT_EQ(db.FindSourceByTitle("Kirchenbuch"), db.FindRecord("SOUR", "@S1@"));
    EXPECT_EQ(db.FindSourceByTitle("kirchenbuch"), nullptr);

    QStringList types;
    for (int i = 0; i < db.GetRecordTypeCount(); ++i)
        types << QString::fromLatin1(db.GetRecordType(i));
    EXPECT_EQ(types.join(','), "INDI,FAM,SOUR");
}

TEST_F(AllDataTest, RecordsExpectedAheadGetRoomButLeaveTheListOrderAlone)
{
    // Expected before any record comes, in another order than the records then come in.
    db.ExpectRecords("NOTE", 100);
    db.ExpectRecords("FAM", 5000);
    db.ExpectRecords("INDI", 3000);
    AddRecords(db, Family);
    QStringList types;
    for (int i = 0; i < db.GetRecordTypeCount(); ++i)
        types << QString::fromLatin1(db.GetRecordType(i));
    EXPECT_EQ(types.join(','), "INDI,FAM,SOUR");
    const std::size_t roomOfFamilies = db.GetRecordList("FAM")->MemoryFootprint();
    EXPECT_GE(roomOfFamilies, 5000 * sizeof(TMyData *));
    EXPECT_GE(db.GetRecordList("INDI")->MemoryFootprint(), 3000 * sizeof(TMyData *));
    EXPECT_LT(db.GetRecordList("SOUR")->MemoryFootprint(), 100 * sizeof(TMyData *));

    // Expected on a list that holds records: room for that many more, the records stay.
    db.ExpectRecords("FAM", 20000);
    EXPECT_GT(db.GetRecordList("FAM")->MemoryFootprint(), roomOfFamilies);
    for (int i = 2; i <= 40; ++i)
        db.CreateRecord("FAM", "@F" + QByteArray::number(i) + '@');
    EXPECT_EQ(db.GetRecordList("FAM")->Count(), 40);
    EXPECT_NE(db.FindRecord("FAM", "@F1@")->FindChild("MARR"), nullptr);
    for (int i = 1; i <= 40; ++i)
        EXPECT_NE(db.FindRecord("FAM", "@F" + QByteArray::number(i) + '@'), nullptr) << i;
}

TEST_F(AllDataTest, DuplicateRules)
{
    TMyData indiA;
    TMyData indiB;
    EXPECT_TRUE(db.AddPerson("@I1@", &indiA));
    EXPECT_FALSE(db.AddPerson("@i1@", &indiB));
    EXPECT_EQ(db.FindPersonNode("@I1@"), &indiA);
    EXPECT_TRUE(db.RemovePersonNode(&indiA)); // the database must not free these two

    TMyData *n1 = db.CreateRecord("NOTE", "");
    TMyData *n2 = db.CreateRecord("NOTE", "  ");
    EXPECT_NE(n1, n2);
    EXPECT_EQ(db.GetRecordList("NOTE")->Count(), 2);
    db.CreateRecord("NOTE", "@N1@");
    db.CreateRecord("NOTE", "@N1@"); // the list now accepts duplicates
    EXPECT_EQ(db.GetRecordList("NOTE")->Count(), 4);

    // Without duplicates, creating a listed xref gives back the listed record.
    TMyData *s1 = db.CreateRecord("SOUR", "@S1@");
    EXPECT_EQ(db.CreateRecord("SOUR", "@S1@"), s1);
    EXPECT_EQ(db.GetRecordList("SOUR")->Count(), 1);
}

TEST_F(AllDataTest, AddRecordReplacesTheListedRecord)
{
    AddRecords(db, "0 @S1@ SOUR\n1 TITL old\n");
    const std::size_t live = NodePool::LiveCount();
    auto *fresh = new TMyData;
    fresh->SetTag("SOUR");
    fresh->AddChild("TITL", "new");
    db.AddRecord("SOUR", "@S1@", fresh);
    EXPECT_EQ(NodePool::LiveCount(), live); // old record and its TITL freed, two new nodes listed
    EXPECT_EQ(db.GetRecordList("SOUR")->Count(), 1);
    EXPECT_EQ(db.FindRecord("SOUR", "@S1@"), fresh);
    EXPECT_EQ(fresh->GetKind(), ValueKind::OtherRecord);
    db.AddRecord("SOUR", "@S1@", fresh); // itself again: nothing happens
    EXPECT_EQ(db.FindRecord("SOUR", "@S1@"), fresh);
}

TEST_F(AllDataTest, DestroyingAFamilyUnlinksItsMembers)
{
    AddRecords(db, Family);
    for (int i = 1; i <= 4; ++i)
        db.FindPersonNode(QByteArray("@I") + QByteArray::number(i) + '@')->SetOwnerPerson(fakePerson(i));
    ModelServices().Person.FamilyLinkRemoved = [](TPerson *p, bool asChild) {
        events << QStringLiteral("%1:%2").arg(reinterpret_cast<char *>(p) - personSlots).arg(asChild);
    };
    delete db.FindRecord("FAM", "@F1@");
    EXPECT_EQ(db.FindRecord("FAM", "@F1@"), nullptr);
    EXPECT_EQ(db.GetRecordList("FAM")->Count(), 0);
    EXPECT_EQ(events.join(' '), "1:0 2:0 3:1 4:1");
    EXPECT_EQ(DumpNode(db.FindPersonNode("@I1@")), "0 @I1@ INDI\n1 NAME Hans /Berg/");
    EXPECT_EQ(DumpNode(db.FindPersonNode("@I2@")), "0 @I2@ INDI\n1 FAMS @F9@");
    EXPECT_EQ(db.FindPersonNode("@I3@")->GetChildCount(), 0);
    EXPECT_EQ(db.FindRecord("SOUR", "@S1@")->GetValueAt("TITL"), "Kirchenbuch");

    // Other types are unlisted without touching anything else; the record
    // itself stays to its owner.
    TMyData *source = db.FindRecord("SOUR", "@S1@");
    EXPECT_TRUE(db.RemoveRecord("SOUR", "@S1@"));
    EXPECT_FALSE(db.RemoveRecord("SOUR", "@S1@"));
    EXPECT_EQ(db.GetRecordList("SOUR")->Count(), 0);
    EXPECT_EQ(source->GetValueAt("TITL"), "Kirchenbuch");
    delete source;
    for (int i = 1; i <= 4; ++i)
        db.FindPersonNode(QByteArray("@I") + QByteArray::number(i) + '@')->SetOwnerPerson(nullptr);
}

TEST_F(AllDataTest, OnlyTheListedNodeIsUnlisted)
{
    AddRecords(db, "0 @S1@ SOUR\n0 HEAD\n");
    // A detached copy with the same xref leaves the listed record alone.
    auto *copy = new TMyData;
    copy->SetTag("SOUR");
    copy->SetXref("@S1@");
    delete copy;
    ASSERT_NE(db.FindRecord("SOUR", "@S1@"), nullptr);

    delete db.FindRecord("SOUR", "@S1@");
    EXPECT_EQ(db.FindRecord("SOUR", "@S1@"), nullptr);
    // Also a record listed without xref leaves its list.
    delete db.GetRecordList("HEAD")->At(0);
    EXPECT_EQ(db.GetRecordList("HEAD")->Count(), 0);

    // A record of another database unlists itself there.
    TProgramDatabase other;
    TMyData *foreign = other.CreateRecord("SOUR", "@S1@");
    EXPECT_EQ(foreign->GetDatabase(), &other);
    EXPECT_EQ(CurrentFamily().Database, &db);
    delete foreign;
    EXPECT_EQ(other.GetRecordList("SOUR")->Count(), 0);
}

TEST_F(AllDataTest, FactsTellTheirDestructionWhileTheFileIsOpen)
{
    AddRecords(db, "0 @I1@ INDI\n1 CHR\n2 _GODP @I2@\n1 BIRT\n");
    ModelServices().FactDestroyed = [](TMyData *node) { events << QString::fromLatin1(node->GetTag()); };
    TMyData *indi = db.FindPersonNode("@I1@");
    indi->DeleteAt("CHR");
    EXPECT_EQ(events.join(' '), "CHR");
    CurrentFamily().FreeingWholeFile = true;
    indi->DeleteAt("BIRT");
    CurrentFamily().FreeingWholeFile = false;
    EXPECT_EQ(events.join(' '), "CHR");
    db.FreeUpMemory();
    EXPECT_EQ(events.join(' '), "CHR");
}

TEST_F(AllDataTest, FreeUpMemoryDestroysPersonsThroughTheirOwner)
{
    AddRecords(db, Family);
    static TMyData *personsNode = nullptr;
    personsNode = db.FindPersonNode("@I2@");
    personsNode->SetOwnerPerson(fakePerson(2));
    ModelServices().Person.Destroy = [](TPerson *p) {
        events << QStringLiteral("destroy %1").arg(reinterpret_cast<char *>(p) - personSlots);
        // The person frees its INDI node; the flag keeps it from unlisting.
        EXPECT_TRUE(CurrentFamily().FreeingWholeFile);
        delete personsNode;
    };
    ModelServices().ProgressBegin = [](const char *key, qint64 total) {
        events << QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(total);
        return true;
    };
    ModelServices().ProgressEnd = [] { events << QStringLiteral("end"); };
    db.WriteProtected = true;
    const std::size_t live = NodePool::LiveCount();
    db.FreeUpMemory();
    EXPECT_EQ(events.join(','), "FreeUpMemory 6,destroy 2,end");
    EXPECT_EQ(db.GetRecordTypeCount(), 0);
    EXPECT_EQ(db.GetRecordList("INDI"), nullptr);
    EXPECT_EQ(db.GetPersonCount(), 0);
    EXPECT_FALSE(db.WriteProtected);
    EXPECT_FALSE(CurrentFamily().FreeingWholeFile);
    EXPECT_EQ(NodePool::LiveCount(), live - 19);
}

TEST_F(AllDataTest, ReplacePersonReferences)
{
    AddRecords(db, "0 @I1@ INDI\n1 FAMS @F1@\n1 ASSO @I2@\n"
                   "0 @I2@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n"
                   "0 @I3@ INDI\n1 FAMC @F2@\n"
                   "0 @I4@ INDI\n"
                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                   "0 @F2@ FAM\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1900\n");
    for (int i = 1; i <= 4; ++i)
        db.FindPersonNode(QByteArray("@I") + QByteArray::number(i) + '@')->SetOwnerPerson(fakePerson(i));

    db.ReplacePersonReferences(fakePerson(2), fakePerson(4));
    EXPECT_EQ(DumpNode(db.FindRecord("FAM", "@F1@")), "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I4@");
    EXPECT_EQ(DumpNode(db.FindPersonNode("@I1@")), "0 @I1@ INDI\n1 FAMS @F1@\n1 ASSO @I4@");

    // Removing the links: F1 keeps only its husband and goes (taking his FAMS
    // line along); F2 keeps a child and a dated marriage.
    db.ReplacePersonReferences(fakePerson(4), nullptr);
    EXPECT_EQ(db.FindRecord("FAM", "@F1@"), nullptr);
    EXPECT_EQ(DumpNode(db.FindRecord("FAM", "@F2@")), "0 @F2@ FAM\n1 CHIL @I3@\n1 MARR\n2 DATE 1900");
    EXPECT_EQ(DumpNode(db.FindPersonNode("@I1@")), "0 @I1@ INDI");
    for (int i = 1; i <= 4; ++i)
        db.FindPersonNode(QByteArray("@I") + QByteArray::number(i) + '@')->SetOwnerPerson(nullptr);
}

TEST_F(AllDataTest, DescribeOtherRecordTypes)
{
    for (int i = 1; i <= 12; ++i)
        db.CreateRecord("SOUR", "@S" + QByteArray::number(i) + '@');
    db.CreateRecord("NOTE", "@N1@");
    db.CreateRecord("HEAD", "");
    db.CreateRecord("FAM", "@F1@");
    delete db.CreateRecord("REPO", "@R1@");
    // The texts of the language file ("1 record", "12 records" in English).
    ASSERT_NE(GetLangText("1DataSet"), "1DataSet");
    // Record types are named by their language texts ("Source", "Note" in English).
    EXPECT_EQ(db.DescribeOtherRecordTypes(), GetLangText("SOUR") + " (" + FormatLangTextInt("XDataSets", 12) +
                                                 "), " + GetLangText("NOTE") + " (" +
                                                 GetLangText("1DataSet") + ")");
    EXPECT_TRUE(db.DescribeOtherRecordTypes().contains("12"));
    auto german = [](const QByteArray &key) -> QString {
        static const std::map<QByteArray, QString> texts = {{"SOUR", "Quellen"},
                                                            {"NOTE", "Notizen"},
                                                            {"1DataSet", "1 Datensatz"},
                                                            {"XDataSets", "%d Datensätze"}};
        const auto it = texts.find(key);
        return it == texts.end() ? QString::fromLatin1(key) : it->second;
    };
    EXPECT_EQ(db.DescribeOtherRecordTypes(german), "Quellen (12 Datensätze), Notizen (1 Datensatz)");
}

TEST_F(AllDataTest, ListOrderIsCaseInsensitiveAndFollowsChanges)
{
    for (const char *x : {"@I10@", "@I2@", "@i3@", "@I1@", "@I20@"})
        db.CreateRecord("INDI", x);
    const TRecordList *list = db.GetRecordList("INDI");
    auto order = [list] {
        QStringList xrefs;
        for (int i = 0; i < list->Count(); ++i)
            xrefs << QString::fromLatin1(list->XrefAt(i));
        return xrefs.join(' ');
    };
    // "@" sorts after the digits: @I10@ before @I1@.
    EXPECT_EQ(order(), "@I10@ @I1@ @I20@ @I2@ @i3@");
    EXPECT_EQ(list->IndexOf("@I3@"), 4);
    delete list->At(1);
    db.CreateRecord("INDI", "@I0@");
    EXPECT_EQ(order(), "@I0@ @I10@ @I20@ @I2@ @i3@");

    db.SortRecordListsForOutput();
    EXPECT_EQ(order(), "@I0@ @I2@ @i3@ @I10@ @I20@");
    db.CreateRecord("INDI", "@I15@"); // appended while in output order
    EXPECT_EQ(order(), "@I0@ @I2@ @i3@ @I10@ @I20@ @I15@");
    EXPECT_NE(db.FindPersonNode("@I20@"), nullptr);
    db.RestoreSortedRecordLists();
    EXPECT_EQ(order(), "@I0@ @I10@ @I15@ @I20@ @I2@ @i3@");

    EXPECT_TRUE(db.RenamePersonNodeXref(db.FindPersonNode("@I15@"), "@I99@"));
    EXPECT_EQ(order(), "@I0@ @I10@ @I20@ @I2@ @i3@ @I99@");
    EXPECT_NE(db.FindPersonNode("@I99@"), nullptr);
    EXPECT_EQ(db.FindPersonNode("@I15@"), nullptr);
    EXPECT_FALSE(db.RenamePersonXref(nullptr, "@I5@"));
}

TEST_F(AllDataTest, ListOrderOfShortAndLongXrefsIsTheirTextOrder)
{
    // Listed in any order: xrefs of up to 16 bytes and longer ones, prefixes of each other,
    // bytes above 127, and xrefs equal but for case (the list takes them once an empty xref
    // made it keep doubles), which stay in the order they were listed.
    const std::vector<QByteArray> listed = {"@N5@",
                                            "@N50@",
                                            "@n5@",
                                            "@N05@",
                                            "@N1@x",
                                            "@N100000000000@",
                                            "@N1000000000000@",
                                            "@N10000000000000@",
                                            "@n1000000000000@",
                                            "@N\xE4@",
                                            "@N\x7F@",
                                            "@N@",
                                            "@N5@"};
    for (const bool withLong : {false, true}) {
        TProgramDatabase data;
        data.CreateRecord("NOTE", "");
        std::vector<QByteArray> expected = {""};
        for (const QByteArray &xref : listed) {
            data.CreateRecord("NOTE", xref);
            expected.push_back(xref);
        }
        if (withLong) {
            data.CreateRecord("NOTE", "@N_a_very_long_cross_reference@");
            expected.push_back("@N_a_very_long_cross_reference@");
        }
        const TRecordList *list = data.GetRecordList("NOTE");
        auto expectOrder = [&] {
            std::stable_sort(expected.begin(), expected.end(), [](const QByteArray &a, const QByteArray &b) {
                return XrefText::CompareIgnoringCase(a, b) < 0;
            });
            ASSERT_EQ(list->Count(), int(expected.size()));
            for (int i = 0; i < list->Count(); ++i)
                EXPECT_EQ(list->XrefAt(i), expected[std::size_t(i)]) << withLong << " " << i;
        };
        expectOrder();
        // Records listed after the list was ordered are sorted on their own and merged in.
        for (const char *xref : {"@N7@", "@N2@", "@N90@", "@N3@", "@N09@", "@N2a@"}) {
            data.CreateRecord("NOTE", xref);
            expected.push_back(xref);
        }
        expectOrder();
    }
}

TEST_F(AllDataTest, LinkedPersonsAreCachedUntilTheValueChanges)
{
    AddRecords(db,
               "0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n1 CHIL @I3@\n1 CHIL @I2@\n");
    db.FindPersonNode("@I1@")->SetOwnerPerson(fakePerson(1));
    db.FindPersonNode("@I2@")->SetOwnerPerson(fakePerson(2));
    TMyData *fam = db.FindRecord("FAM", "@F1@");
    TMyData *husb = fam->GetChild(0);
    EXPECT_EQ(husb->GetLinkedPerson(), fakePerson(1));
    EXPECT_EQ(husb->GetLinkedPersonCache(), fakePerson(1));
    husb->SetValue("@i2@");
    EXPECT_EQ(husb->GetLinkedPersonCache(), nullptr);
    EXPECT_EQ(husb->GetLinkedPerson(), fakePerson(2));
    EXPECT_EQ(fam->GetChild(1)->GetLinkedPerson(), nullptr); // @I9@ names nobody

    ModelServices().Person.Mark = [](const TPerson *p) { return p == fakePerson(2) ? qint64(7) : qint64(0); };
    EXPECT_EQ(fam->CountMarkedFamilyMembers(), 2); // the husband, now @I2@, and the second child
    EXPECT_EQ(fam->GetChildLinkIndex(fakePerson(2)), 1);
    EXPECT_EQ(fam->GetChildLinkIndex(fakePerson(1)), -1);
    EXPECT_TRUE(fam->IsRegistered());
    EXPECT_FALSE(husb->IsRegistered());
    db.FindPersonNode("@I1@")->SetOwnerPerson(nullptr);
    db.FindPersonNode("@I2@")->SetOwnerPerson(nullptr);
}

// A record's own information (xref, owner person, list) and the person a link caches never
// stand for each other: not while values change, nor when a link becomes a record or a record
// moves below another node.
TEST_F(AllDataTest, ARecordsInformationAndALinksCachedPersonStayApart)
{
    AddRecords(db, "0 @I1@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n0 @N1@ NOTE @I2@\n");
    TMyData *indi = db.FindPersonNode("@I1@");
    indi->SetOwnerPerson(fakePerson(1));
    db.FindPersonNode("@I2@")->SetOwnerPerson(fakePerson(2));
    TMyData *fam = db.FindRecord("FAM", "@F1@");
    TMyData *husb = fam->GetChild(0);
    TMyData *chil = fam->GetChild(1);

    // A link that caches its person has no record information.
    ASSERT_EQ(husb->GetLinkedPerson(), fakePerson(1));
    ASSERT_EQ(chil->GetLinkedPerson(), fakePerson(2));
    EXPECT_TRUE(husb->GetXref().isEmpty());
    EXPECT_EQ(husb->GetOwnerPersonField(), nullptr);
    EXPECT_FALSE(husb->IsRegistered());
    EXPECT_EQ(husb->GetDatabase(), &db);

    // A record whose value names a person finds it each time but keeps its own information,
    // whatever clears or sets a cache.
    TMyData *note = db.FindRecord("NOTE", "@N1@");
    EXPECT_EQ(note->GetLinkedPerson(), fakePerson(2));
    EXPECT_EQ(note->GetLinkedPersonCache(), nullptr);
    note->SetLinkedPersonCache(fakePerson(5));
    EXPECT_EQ(note->GetLinkedPersonCache(), nullptr);
    note->SetValue("@I1@");
    EXPECT_EQ(note->GetLinkedPerson(), fakePerson(1));
    note->SetValueAt("", "@I2@");
    note->ReplaceTagValue("NOTE", "@I2@", "@I1@");
    indi->SetValue("text");
    indi->SetValueAt("", QString());
    EXPECT_EQ(note->GetXref(), "@N1@");
    EXPECT_TRUE(note->IsRegistered());
    EXPECT_EQ(db.FindRecord("NOTE", "@N1@"), note);
    EXPECT_EQ(indi->GetOwnerPersonField(), fakePerson(1));
    EXPECT_EQ(db.FindPerson("@I1@"), fakePerson(1));

    // A link taken out and made a record drops its cached person; moved back below the family
    // it stays a record that looks its person up each time.
    chil = fam->TakeChildAt(1);
    EXPECT_EQ(chil->GetLinkedPersonCache(), fakePerson(2));
    chil->SetXref("@X1@");
    EXPECT_EQ(chil->GetLinkedPersonCache(), nullptr);
    chil->SetOwnerPerson(fakePerson(4));
    fam->AppendChild(chil);
    EXPECT_EQ(chil->GetLinkedPerson(), fakePerson(2));
    EXPECT_EQ(chil->GetLinkedPersonCache(), nullptr);
    EXPECT_EQ(chil->GetXref(), "@X1@");
    EXPECT_EQ(chil->GetOwnerPersonField(), fakePerson(4));
    EXPECT_EQ(husb->GetOwnerPerson(), nullptr); // the family's own owner: none
    chil->SetOwnerPerson(nullptr);

    indi->SetOwnerPerson(nullptr);
    db.FindPersonNode("@I2@")->SetOwnerPerson(nullptr);
}

TEST_F(AllDataTest, LinksResolvedInOneGoFindWhatTheirOwnLookupsFind)
{
    // More links than are looked up ahead at a time: persons under short and overlong xrefs,
    // links to them in another case, links to nobody, and one link resolved before.
    const QByteArray longXref = "@I_of_more_than_19_bytes@";
    QByteArray gedcom = "0 @I1@ INDI\n0 @I2@ INDI\n0 " + longXref + " INDI\n0 @F1@ FAM\n";
    const std::vector<std::pair<QByteArray, TPerson *>> named = {{"@I1@", fakePerson(1)},
                                                                 {"@i2@", fakePerson(2)},
                                                                 {"@I9@", nullptr},
                                                                 {longXref, fakePerson(3)},
                                                                 {longXref.toLower(), fakePerson(3)},
                                                                 {"@I_of_more_than_19_bytez@", nullptr}};
    for (int round = 0; round < 6; ++round) {
        for (const auto &link : named)
            gedcom += "1 CHIL " + link.first + "\n";
    }
    AddRecords(db, gedcom.constData());
    for (int i : {1, 2})
        db.FindPersonNode(QByteArrayView("@I" + QByteArray::number(i) + "@"))->SetOwnerPerson(fakePerson(i));
    db.FindPersonNode(QByteArrayView(longXref))->SetOwnerPerson(fakePerson(3));
    TMyData *fam = db.FindRecord("FAM", "@F1@");
    fam->GetChild(7)->SetLinkedPersonCache(fakePerson(5));

    std::vector<TMyData *> links = {nullptr};
    for (int k = 0; k < fam->GetChildCount(); ++k)
        links.push_back(fam->GetChild(k));
    ResolvePersonLinks(db, links);
    for (int k = 0; k < fam->GetChildCount(); ++k) {
        TPerson *expected = k == 7 ? fakePerson(5) : named[std::size_t(k) % named.size()].second;
        EXPECT_EQ(fam->GetChild(k)->GetLinkedPersonCache(), expected) << k;
    }
    for (int i : {1, 2})
        db.FindPersonNode(QByteArrayView("@I" + QByteArray::number(i) + "@"))->SetOwnerPerson(nullptr);
    db.FindPersonNode(QByteArrayView(longXref))->SetOwnerPerson(nullptr);
}

TEST(LookAhead, ItemsComeBackInTheOrderTheyWentIn)
{
    TProgramDatabase db;
    AddRecords(db, "0 @I1@ INDI\n");
    const TRecordList *persons = db.GetRecordList("INDI");
    for (int pushed : {0, 1, 8, 9, 16, 17, 40}) {
        TLookAhead<int> ahead;
        std::vector<int> seen;
        auto take = [&seen](int item) { seen.push_back(item); };
        for (int i = 0; i < pushed; ++i)
            ahead.Push(i % 3 ? persons : nullptr, i % 2 ? QByteArrayView("@I1@") : QByteArrayView("@x@"), i,
                       take);
        EXPECT_EQ(int(seen.size()), std::max(0, pushed - 16)) << pushed;
        ahead.Finish(take);
        std::vector<int> expected(static_cast<std::size_t>(pushed));
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(seen, expected) << pushed;
    }
}

TEST(DatabaseFamily, AttachingTiesTheDatabaseAndItsFamilyBothWays)
{
    TOpenFamily first;
    TOpenFamily second;
    auto data = std::make_unique<TAllData>(first);
    EXPECT_EQ(first.Database, data.get());
    EXPECT_EQ(data->Family(), &first);
    TMyData *source = data->CreateRecord("SOUR", "@S1@");
    EXPECT_EQ(source->GetDatabase()->Family(), &first);

    // Attached elsewhere, it leaves its former family; a second database takes the first's place.
    AttachDatabase(second, data.get());
    EXPECT_EQ(first.Database, nullptr);
    EXPECT_EQ(data->Family(), &second);
    TAllData other(first);
    first.SwapContents(second);
    EXPECT_EQ(first.Database, data.get());
    EXPECT_EQ(data->Family(), &first);
    EXPECT_EQ(second.Database, &other);
    EXPECT_EQ(other.Family(), &second);

    // Each destruction lets go of the other side only.
    data.reset();
    EXPECT_EQ(first.Database, nullptr);
    EXPECT_EQ(second.Database, &other);
    AttachDatabase(second, nullptr);
    EXPECT_EQ(other.Family(), nullptr);
    AttachDatabase(first, &other);
    {
        TOpenFamily shortLived;
        AttachDatabase(shortLived, &other);
        EXPECT_EQ(first.Database, nullptr);
    }
    EXPECT_EQ(other.Family(), nullptr);
}

// A node asks its own database's family whether the file goes as a whole and whether the place
// index is paused, whichever family the thread works on.
TEST(DatabaseFamily, NodesFollowTheFamilyOfTheirDatabase)
{
    const TModelServices saved = ModelServices();
    ModelServices().Person = {};
    ModelServices().PlaceIndex = {};
    static int told;
    told = 0;
    ModelServices().FactDestroyed = [](TMyData *) { ++told; };
    TOpenFamily own;
    TAllData data(own);
    AddRecords(data, "0 @S1@ SOUR\n1 TITL a\n1 NOTE b\n0 @S2@ SOUR\n0 @F1@ FAM\n1 RESI Y\n2 PLAC\n");
    TMyData *source = data.FindRecord("SOUR", "@S1@");

    CurrentFamily().FreeingWholeFile = true;
    source->DeleteAt("TITL");
    CurrentFamily().FreeingWholeFile = false;
    EXPECT_EQ(told, 1) << "the other family's freeing leaves the clean-up on";
    own.FreeingWholeFile = true;
    source->DeleteAt("NOTE");
    own.FreeingWholeFile = false;
    EXPECT_EQ(told, 1) << "the own family's freeing skips it";
    delete data.FindRecord("SOUR", "@S2@");
    EXPECT_EQ(data.FindRecord("SOUR", "@S2@"), nullptr);

    // A residence stored as "Y" becomes one with a place unless the own family pauses its index.
    TMyData *family = data.FindRecord("FAM", "@F1@");
    own.PlaceIndexSuspended = true;
    family->SetValueAt("RESI.PLAC", QStringLiteral("Kiel"));
    EXPECT_EQ(family->GetValueAt("RESI"), "Y");
    own.PlaceIndexSuspended = false;
    CurrentFamily().PlaceIndexSuspended = true;
    family->SetValueAt("RESI.PLAC", QStringLiteral("Bonn"));
    CurrentFamily().PlaceIndexSuspended = false;
    EXPECT_EQ(family->GetValueAt("RESI"), "");
    ModelServices() = saved;
}
