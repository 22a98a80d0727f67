// Texts of one node, the small node queries and the header and submitter records.
#include "GedcomFixture.h"
#include "PersonFixture.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <gtest/gtest.h>

#include <memory>

using wzhtest::AddRecords;
using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

// Loose nodes come from BuildNode and belong to the test, hence the unique_ptr around them. Texts
// that follow a link need records in a database, so those tests load db from the base fixture and
// look the nodes up by tag and xref.
class NodeTexts : public wzhtest::PersonTestBase
{
};

TEST_F(NodeTexts, AddressLinesAndTheirReplacement)
{
    // ADR1 repeats the value of ADDR and must appear once in the text. ADR3 follows after a CR LF,
    // and CITY stays out of the address lines.
    std::unique_ptr<TMyData> event(BuildNode("0 RESI\n"
                                             "1 ADDR Main Street 1\n"
                                             "2 ADR1 Main Street 1\n"
                                             "2 ADR3 Town\n"
                                             "2 CITY Berlin\n"));
    EXPECT_EQ(event->GetAddressText(), QStringLiteral("Main Street 1\r\nTown"));

    // The new text goes into ADDR as a whole, and ADR1 and ADR3 disappear with it: left in place,
    // they would add lines of the old address to the new one. CITY is not part of that text and
    // survives.
    event->SetAddressText(QStringLiteral("Elm Road 2"));
    EXPECT_EQ(DumpNode(event.get()), QStringLiteral("0 RESI\n1 ADDR Elm Road 2\n2 CITY Berlin"));

    // Clearing the address must not leave an empty ADDR behind. With ADR1 gone nothing is left
    // below it, so the ADDR line goes as well.
    std::unique_ptr<TMyData> only(BuildNode("0 RESI\n1 ADDR\n2 ADR1 Main Street 1\n"));
    only->SetAddressText(QString());
    EXPECT_EQ(DumpNode(only.get()), QStringLiteral("0 RESI"));
}

TEST_F(NodeTexts, PlaceOfAnEvent)
{
    // The value "y" says that the event took place and is no place name, so the first RESI gives
    // an empty text while the second gives its value. BIRT has no PLAC, and the CITY below its
    // ADDR is used instead. A tag that is absent, here DEAT, gives an empty text.
    std::unique_ptr<TMyData> indi(
        BuildNode("0 @I1@ INDI\n1 RESI y\n1 RESI Berlin\n1 BIRT\n2 ADDR\n3 CITY Kiel\n"));
    EXPECT_EQ(indi->GetChild(0)->GetPlaceText(), QString());
    EXPECT_EQ(indi->GetChild(1)->GetPlaceText(), QStringLiteral("Berlin"));
    EXPECT_EQ(indi->GetEventPlaceText("BIRT"), QStringLiteral("Kiel"));
    EXPECT_EQ(indi->GetEventPlaceText("DEAT"), QString());
}

TEST_F(NodeTexts, NoteAndSourceReferences)
{
    AddRecords(db, "0 @N1@ NOTE Old text\n"
                   "0 @S1@ SOUR\n1 TITL Kirchenbuch\n2 CONT zweite Zeile\n"
                   "0 @S2@ SOUR\n"
                   "0 @F1@ FAM\n1 NOTE @N1@\n1 SOUR @S1@\n1 SOUR @S9@\n1 SOUR @S2@\n1 NOTE plain\n");
    // The tests below address the children by index: 0 links to a note record, 1 to a source with
    // a title, 2 to a source without a record (@S9@), 3 to a source without a title, and 4 is a
    // note holding its text itself.
    TMyData *family = db.FindRecord("FAM", QByteArrayView("@F1@"));
    TMyData *note = family->GetChild(0);
    TMyData *missing = family->GetChild(2);
    EXPECT_EQ(note->GetNoteOrSourceText(), QStringLiteral("Old text"));
    // The title is cut to its first line; "zweite Zeile" from the CONT line does not show.
    EXPECT_EQ(family->GetChild(1)->GetNoteOrSourceText(), QStringLiteral("Kirchenbuch"));
    // Dots stand for a source record that exists but has no title. A link without a record gives
    // an empty text instead, so the two cases stay distinguishable.
    EXPECT_EQ(family->GetChild(3)->GetNoteOrSourceText(), QStringLiteral("..."));
    EXPECT_EQ(missing->GetNoteOrSourceText(), QString());
    EXPECT_EQ(family->GetChild(4)->GetNoteOrSourceText(), QStringLiteral("plain"));

    // A source link without a record ignores the new text and keeps its xref. Notes behave
    // differently, as the next case shows.
    missing->SetNoteOrSourceText(QStringLiteral("new"));
    EXPECT_EQ(missing->GetValue(), QStringLiteral("@S9@"));
    // Text for a note whose record is missing is kept in place of the dead link.
    TMyData *deadNote = family->AddValueAt("NOTE", QStringLiteral("@N9@"));
    deadNote->SetNoteOrSourceText(QStringLiteral("kept"));
    EXPECT_EQ(deadNote->GetValue(), QStringLiteral("kept"));

    // Writing goes through the link into the TITL of the record, so other links to @S1@ would show
    // the new title too.
    family->GetChild(1)->SetNoteOrSourceText(QStringLiteral("Standesamt"));
    EXPECT_EQ(db.FindRecord("SOUR", QByteArrayView("@S1@"))->GetValueAt("TITL"),
              QStringLiteral("Standesamt"));

    // An empty text clears both ends, the text of the record and the value of the link. Neither
    // node is deleted: the record is still found, and child 0 is still the same pointer.
    note->SetNoteOrSourceText(QString());
    EXPECT_EQ(db.FindRecord("NOTE", QByteArrayView("@N1@"))->GetValue(), QString());
    EXPECT_TRUE(note->IsValueEmpty());
    EXPECT_EQ(family->GetChild(0), note);
}

TEST_F(NodeTexts, TypedTagsAndRecordTitles)
{
    // TYPE extends the tag only where it adds something. "Auswanderung" gives
    // EVEN.TYPE.Auswanderung, but a TYPE that repeats the tag or is empty leaves plain EVEN.
    struct Case {
        const char *gedcom;
        QByteArray typed;
    } const typed[] = {
        {"0 EVEN\n1 TYPE Auswanderung\n", "EVEN.TYPE.Auswanderung"},
        {"0 EVEN\n1 TYPE EVEN\n", "EVEN"},
        {"0 EVEN\n1 TYPE\n", "EVEN"},
        {"0 OCCU Baker\n", "OCCU"},
    };
    for (const Case &c : typed) {
        std::unique_ptr<TMyData> node(BuildNode(c.gedcom));
        EXPECT_EQ(node->GetTypedTag(), c.typed) << c.gedcom;
    }

    AddRecords(db, "0 @O1@ OBJE\n1 FILE C:\\Bilder\\a.jpg\n"
                   "0 @O2@ OBJE\n1 TITL Own\n1 FILE x/b.jpg\n2 TITL File title\n"
                   "0 @N1@ NOTE Text of the note\n"
                   "0 @L1@ _LOC Somewhere\n"
                   "0 @R1@ REPO\n1 NAME Archive\n");
    // Without a title the file name is used, cut after the last separator: C:\Bilder\a.jpg becomes
    // a.jpg.
    EXPECT_EQ(db.FindRecord("OBJE", QByteArrayView("@O1@"))->GetRecordTitle(), QStringLiteral("a.jpg"));
    // A title below FILE wins over the TITL directly below the record, so "Own" is not used.
    EXPECT_EQ(db.FindRecord("OBJE", QByteArrayView("@O2@"))->GetRecordTitle(), QStringLiteral("File title"));
    EXPECT_EQ(db.FindRecord("NOTE", QByteArrayView("@N1@"))->GetRecordTitle(),
              QStringLiteral("Text of the note"));
    EXPECT_EQ(db.FindRecord("_LOC", QByteArrayView("@L1@"))->GetRecordTitle(), QStringLiteral("Somewhere"));
    EXPECT_EQ(db.FindRecord("REPO", QByteArrayView("@R1@"))->GetRecordTitle(), QStringLiteral("Archive"));
    std::unique_ptr<TMyData> embedded(BuildNode("0 OBJE\n1 FILE dir/c.png\n2 TITL Inner\n"));
    EXPECT_EQ(embedded->GetRecordTitle(), QStringLiteral("Inner"));
}

TEST_F(NodeTexts, SearchExclusion)
{
    // Indexes of the children used below: 0 _TODO, 1 ASSO, 2 EVEN, 3 _UID, 4 NAME, 5 FAMC, 6 RIN.
    std::unique_ptr<TMyData> indi(BuildNode("0 @I1@ INDI\n1 _TODO\n1 ASSO @I2@\n1 EVEN\n2 TYPE Hobby\n"
                                            "1 _UID 123\n1 NAME\n2 TYPE birth\n1 FAMC @F1@\n1 RIN 7\n"));
    TMyData *fam(BuildNode("0 @F1@ FAM\n1 HUSB @I1@\n"));
    std::unique_ptr<TMyData> familyOwner(fam);
    EXPECT_FALSE(indi->GetChild(0)->IsExcludedFromSearch(false));
    EXPECT_FALSE(indi->GetChild(1)->IsExcludedFromSearch(false));
    // The answer for TYPE depends on its parent: below EVEN it is searched, below NAME it is
    // excluded.
    EXPECT_FALSE(indi->GetChild(2)->GetChild(0)->IsExcludedFromSearch(false));
    EXPECT_TRUE(indi->GetChild(3)->IsExcludedFromSearch(false));
    EXPECT_TRUE(indi->GetChild(4)->GetChild(0)->IsExcludedFromSearch(false));
    EXPECT_TRUE(indi->GetChild(5)->IsExcludedFromSearch(false));
    EXPECT_TRUE(indi->GetChild(6)->IsExcludedFromSearch(true));
    EXPECT_TRUE(fam->GetChild(0)->IsExcludedFromSearch(false));
}

TEST_F(NodeTexts, QueriesOnChildren)
{
    // Children 0 and 1 are the CHIL lines, 2 is an EVEN with TYPE and DATE, 3 an EVEN with TYPE
    // alone, 4 a MARR whose TYPE is empty.
    AddRecords(db, "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@\n1 EVEN\n2 TYPE Feier\n2 DATE 1900\n"
                   "1 EVEN\n2 TYPE Feier\n1 MARR\n2 TYPE\n");
    TMyData *fam = db.FindRecord("FAM", QByteArrayView("@F1@"));
    // The node itself is counted, so a lone FAM record gives 1 and not 0.
    EXPECT_EQ(CountSameTagSiblings(fam), 1);
    EXPECT_EQ(CountTagDeep(fam, "TYPE"), 3);
    // Both EVEN children match "Feier", and the second one is returned. The count below takes in
    // both.
    EXPECT_EQ(FindChildWithTagAndType(fam, "EVEN", QStringLiteral("Feier")), fam->GetChild(3));
    EXPECT_EQ(CountChildrenWithTagAndType(fam, "EVEN", QStringLiteral("Feier")), 2);
    EXPECT_EQ(CountChildrenWithTagAndType(fam, "MARR", QStringLiteral("Feier")), 0);
    // A child with nothing but a TYPE still counts as empty. The EVEN at index 2 has a DATE and is
    // passed over.
    EXPECT_EQ(FindEmptyChildWithTag(fam, "EVEN"), fam->GetChild(3));
    EXPECT_EQ(FindEmptyChildWithTag(fam, "MARR"), fam->GetChild(4));

    // Index 5 lies past the end, so the swap is refused and the order stays as it was.
    EXPECT_FALSE(SwapFamilyChildren(fam, 0, 5));
    EXPECT_EQ(fam->GetChild(0)->GetValue(), QStringLiteral("@I1@"));
    EXPECT_TRUE(SwapFamilyChildren(fam, 0, 1));
    EXPECT_EQ(fam->GetChild(0)->GetValue(), QStringLiteral("@I2@"));

    std::unique_ptr<TMyData> occu(BuildNode("0 OCCU\n1 TYPE x\n"));
    std::unique_ptr<TMyData> marr(BuildNode("0 MARR\n"));
    EXPECT_FALSE(HasUserFactType(occu.get()));
    EXPECT_TRUE(HasUserFamilyFactType(marr.get()));
}

TEST_F(NodeTexts, ValueTrimmingAndTextsWithoutComments)
{
    std::unique_ptr<TMyData> node(BuildNode("0 EVEN\n1 PLAC Berlin\n"));
    // The blanks and the line break are set directly, because a line break inside the GEDCOM text
    // would end the line.
    node->GetChild(0)->SetValue(QStringLiteral(" Berlin\r\n"));
    EXPECT_TRUE(TrimValuesDeep(CurrentFamily(), node.get()));
    EXPECT_EQ(node->GetValueAt("PLAC"), QStringLiteral("Berlin"));
    // The result says whether something was changed, so a second pass over trimmed values gives
    // false.
    EXPECT_FALSE(TrimValuesDeep(CurrentFamily(), node.get()));

    std::unique_ptr<TMyData> source(BuildNode("0 SOUR\n"));
    EXPECT_EQ(GetSourceAbbreviation(source.get()), QStringLiteral("..."));

    std::unique_ptr<TMyData> indi(BuildNode("0 INDI\n1 NOTE\n"));
    // A line starting with two slashes is dropped together with its line break. The last line has
    // a single slash and stays.
    indi->GetChild(0)->SetValue(QStringLiteral("// hidden\r\nshown\r\n/"));
    EXPECT_EQ(GetNotesTextWithoutComments(indi.get()), QStringLiteral("shown\r\n/"));
}

TEST_F(NodeTexts, DescendantDepthStopsAtTheLimit)
{
    wzhtest::LoadPersons(db, "0 @I1@ INDI\n1 FAMS @F1@\n"
                             "0 @I2@ INDI\n1 FAMC @F1@\n1 FAMS @F2@\n"
                             "0 @I3@ INDI\n1 FAMC @F2@\n"
                             "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n"
                             "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I3@\n");
    // The line of descent is @I1@, @I2@, @I3@, so there are two generations below the root.
    const TMyData *root = p("@I1@")->GetIndiNode();
    EXPECT_EQ(GetDescendantDepth(root, 0, 10), 2);
    // With limit 0 the children are still counted but not followed, which gives 1. A start of 5 is
    // already past limit 4 and comes back unchanged.
    EXPECT_EQ(GetDescendantDepth(root, 0, 0), 1);
    EXPECT_EQ(GetDescendantDepth(root, 5, 4), 5);
}

TEST_F(NodeTexts, SubmitterTexts)
{
    // A default xref is returned although no submitter record exists yet.
    EXPECT_EQ(db.GetSubmitterXref(), QStringLiteral("@SUBM@"));
    EXPECT_EQ(db.GetSubmitterText(), QString());
    // An empty text must not create a record, nor even the SUBM list.
    db.SetSubmitter(QString());
    EXPECT_EQ(db.GetRecordList("SUBM"), nullptr);

    // The first line becomes NAME and the rest ADDR. The text goes in with CR LF and is read back
    // with a plain LF.
    db.SetSubmitter(QStringLiteral("Anna Berg\r\nMain Street 1"));
    TMyData *subm = db.GetSubmitterRecord(false);
    ASSERT_NE(subm, nullptr);
    EXPECT_EQ(subm->GetValueAt("NAME"), QStringLiteral("Anna Berg"));
    EXPECT_EQ(subm->GetValueAt("ADDR"), QStringLiteral("Main Street 1"));
    EXPECT_EQ(db.GetSubmitterText(), QStringLiteral("Anna Berg\nMain Street 1"));
    // The same record is updated in place, so subm stays valid; a text of one line removes the old
    // ADDR.
    db.SetSubmitter(QStringLiteral("Anna Berg"));
    EXPECT_FALSE(subm->HasChild("ADDR"));
    EXPECT_EQ(db.FindRecord("HEAD", QByteArrayView("HEAD")), nullptr);

    db.SetHeaderCopyright(QString());
    EXPECT_EQ(db.FindRecord("HEAD", QByteArrayView("HEAD")), nullptr);
    db.SetHeaderCopyright(QStringLiteral("(c) Berg"));
    db.SetHeaderNote(QStringLiteral("Note"));
    EXPECT_EQ(db.GetHeaderCopyright(), QStringLiteral("(c) Berg"));
    db.SetHeaderCopyright(QString());
    EXPECT_EQ(db.GetHeaderCopyright(), QString());
    EXPECT_EQ(db.GetHeaderNote(), QStringLiteral("Note"));
}

TEST_F(NodeTexts, MergingSubmitterRecords)
{
    // The first record, @U1@, is kept in all cases. A second record with the same name adds just
    // its address. A different name would be lost, so it moves into the address: "B" after an
    // empty address gives "\nB".
    struct Case {
        const char *gedcom;
        QString name;
        QString addr;
        const char *headSubm = nullptr; // HEAD.SUBM, none when null
    } const cases[] = {
        {"0 @U1@ SUBM\n1 NAME Anna\n0 @U2@ SUBM\n1 NAME Anna\n1 ADDR Street\n", "Anna", "Street"},
        {"0 @U1@ SUBM\n1 NAME A\n0 @U2@ SUBM\n1 NAME B\n", "A", "\nB"},
        {"0 @U1@ SUBM\n1 NAME Same\n0 @U2@ SUBM\n1 NAME Same\n", "Same", ""},
        // A header naming the submitter by name, or a record that is missing: the first is kept.
        {"0 @U1@ SUBM\n1 NAME A\n0 @U2@ SUBM\n1 NAME B\n", "A", "\nB", "Unknown"},
        {"0 @U1@ SUBM\n1 NAME A\n0 @U2@ SUBM\n1 NAME B\n", "A", "\nB", "@GONE@"},
    };
    for (const Case &c : cases) {
        // A database of its own for each case keeps records of the previous one out of the count.
        TProgramDatabase local;
        AddRecords(local, c.gedcom);
        if (c.headSubm)
            local.CreateRecord("HEAD", "HEAD")->AddChild("SUBM", QString::fromLatin1(c.headSubm));
        local.MergeSubmitterRecords();
        ASSERT_EQ(local.GetRecordList("SUBM")->Count(), 1) << c.gedcom;
        const TMyData *kept = local.GetSubmitterRecord(false);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetXref(), QByteArray("@U1@"));
        EXPECT_EQ(kept->GetValueAt("NAME"), c.name) << c.gedcom;
        EXPECT_EQ(kept->GetValueAt("ADDR"), c.addr) << c.gedcom;
    }
}

} // namespace
