// Media entries of nodes and persons: one list of OBJE and FILE entries for counting, reading,
// writing and removing, titles, types, new entries, and the main picture of a person.
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include "GedcomFixture.h"
#include "PersonFixture.h"
#include "common/QtPrinters.h"

#include <gtest/gtest.h>

using wzhtest::BuildNode;
using wzhtest::DumpNode;

namespace
{

// The base class supplies the database db and p(), which fetches a person by xref.
class NodeMediaTest : public wzhtest::PersonTestBase
{
};

TEST_F(NodeMediaTest, EntriesAreObjeAndFileLinesInOneList)
{
    // Four entries of different kinds in line order: a linked record, a FILE directly below the
    // person, a link without a record, and an embedded OBJE.
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 OBJE @O1@
1 FILE /bilder/direkt.png
2 TITL Direkt
1 OBJE @O9@
1 OBJE
2 FILE /bilder/eingebettet.JPG
3 _CTYP Tombstone
2 NOTE Erste Zeile
3 CONT zweite
0 @O1@ OBJE
1 FILE /scans/urkunde.tif
2 TITL Urkunde
2 _CTYP document
)");
    TMyData *indi = p("@I1@")->GetIndiNode();
    // The fixture keeps CONT as a node; join it into the value as the reader does.
    TMyData *note = indi->GetMediaNode(3)->FindChild("NOTE");
    // The line break set here comes back as a space in the title expected below, "Erste Zeile
    // zweite". The CONT child is then deleted, as its text is now part of the value.
    note->SetValue(QStringLiteral("Erste Zeile\r\nzweite"));
    note->DeleteChildAt(0);

    EXPECT_EQ(indi->GetMediaCount(), 4);
    EXPECT_EQ(p("@I1@")->GetMediaCount(), 4);
    EXPECT_EQ(indi->GetMediaNode(0), db.FindRecord("OBJE", QByteArrayView("@O1@")));
    // A direct FILE line has no OBJE around it, so the node that holds the entry is the person's
    // own node.
    EXPECT_EQ(indi->GetMediaNode(1), indi);
    EXPECT_EQ(indi->GetMediaNode(2), nullptr); // link to a missing record
    // An index past the end gives the same null as a broken link; only GetMediaCount tells the two
    // apart.
    EXPECT_EQ(indi->GetMediaNode(4), nullptr);

    struct Row {
        QString file, title;
        int type;
    };
    // A link without a record keeps its place in the list with empty texts and type -1, which also
    // stands for a file without _CTYP. Entry 3 has no TITL, so its NOTE serves as the title.
    const QList<Row> rows = {
        {QStringLiteral("/scans/urkunde.tif"), QStringLiteral("Urkunde"), 5},
        {QStringLiteral("/bilder/direkt.png"), QStringLiteral("Direkt"), -1},
        {QString(), QString(), -1},
        {QStringLiteral("/bilder/eingebettet.JPG"), QStringLiteral("Erste Zeile zweite"), 4},
    };
    for (int n = 0; n < rows.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(indi->GetMediaFileValueAt(n), rows[n].file);
        EXPECT_EQ(indi->GetMediaTitleAt(n), rows[n].title);
        EXPECT_EQ(indi->GetMediaTypeAt(n), rows[n].type);
    }
    EXPECT_EQ(p("@I1@")->GetMediaFileName(2), QString());
    EXPECT_EQ(p("@I1@")->GetMediaFolder(3), QStringLiteral("/bilder/"));
    // The tif, the png and the JPG count as pictures; the broken link does not, though it is one
    // of the four entries.
    EXPECT_EQ(p("@I1@")->CountPictures(), 3);

    // Removing entry n removes the entry shown as n, whichever kind it is.
    p("@I1@")->DeleteMediaLink(1);
    EXPECT_EQ(indi->GetMediaCount(), 3);
    // The broken link has moved from 2 to 1 and the embedded entry from 3 to 2, so indexes held
    // from before a removal are out of date.
    EXPECT_EQ(indi->GetMediaFileValueAt(1), QString());
    EXPECT_EQ(indi->GetMediaFileValueAt(2), QStringLiteral("/bilder/eingebettet.JPG"));
    // An index past the end removes nothing.
    p("@I1@")->DeleteMediaLink(7);
    EXPECT_EQ(indi->GetMediaCount(), 3);
    p("@I1@")->DeleteAllMediaLinks();
    EXPECT_EQ(indi->GetMediaCount(), 0);
    EXPECT_NE(db.FindRecord("OBJE", QByteArrayView("@O1@")), nullptr); // the record stays
}

TEST_F(NodeMediaTest, WritingFileTitleDateAndType)
{
    // BuildNode hands over a plain pointer here, so the test deletes the tree itself at the end.
    TMyData *node = BuildNode(R"(
0 INDI
1 OBJE
2 FILE /alt/a.gif
3 _ALTPATH /anderswo/
2 TITL Alt
2 NOTE Notiz als Titel
)");
    // A new entry: the alternative path stands in for a missing folder.
    TMyData *added =
        node->SetMediaAt(1, QString(), QStringLiteral("D:\\Fotos"), QStringLiteral("Bild.JPG"), QString());
    ASSERT_NE(added, nullptr);
    // Index 1 equals the number of entries, so the call appends one. The folder has no closing
    // separator and gets a backslash, and FORM is the file extension in lower case.
    EXPECT_EQ(DumpNode(added), QStringLiteral("0 OBJE\n1 FILE D:\\Fotos\\Bild.JPG\n2 FORM jpg"));
    // Only the index just past the end creates an entry. Index 5 leaves a gap, gives null and adds
    // nothing, which the count of 3 further down confirms.
    EXPECT_EQ(node->SetMediaAt(5, QString(), QString(), QString(), QStringLiteral("x")), nullptr);

    // An existing entry gets the new file; its alternative path and title are emptied.
    node->SetMediaAt(0, QStringLiteral("/neu/"), QString(), QStringLiteral("b.png"), QString());
    EXPECT_EQ(node->GetMediaFileValueAt(0), QStringLiteral("/neu/b.png"));
    EXPECT_EQ(node->GetMediaNode(0)->GetValueAt("FILE.FORM"), QStringLiteral("png"));
    EXPECT_EQ(node->GetMediaNode(0)->GetValueAt("FILE._ALTPATH"), QString());

    // The title replaces the note that stood in for it.
    TMyData *obje = node->GetMediaNode(0);
    // With TITL gone, the NOTE is what would be shown as the title, so setting a title has to
    // remove it.
    obje->DeleteAt("TITL");
    node->SetMediaTitleAt(0, QStringLiteral("Hochzeit"));
    EXPECT_EQ(obje->FindChild("NOTE"), nullptr);
    EXPECT_EQ(node->GetMediaTitleAt(0), QStringLiteral("Hochzeit"));

    node->SetMediaDateAt(1, QStringLiteral("1950"));
    EXPECT_EQ(node->GetMediaDateAt(1), QStringLiteral("1950"));
    node->SetMediaDateAt(2, QStringLiteral("1960")); // no entry yet: a new OBJE
    EXPECT_EQ(node->GetMediaCount(), 3);
    EXPECT_EQ(node->GetMediaDateAt(2), QStringLiteral("1960"));
    node->SetMediaDateAt(2, QString()); // a cleared date leaves no empty line
    EXPECT_FALSE(node->GetMediaNode(2)->HasPath("_DATE"));

    // The number is stored as a word below FILE: type 0 becomes "person".
    node->SetMediaTypeAt(0, 0);
    EXPECT_EQ(node->GetMediaTypeAt(0), 0);
    EXPECT_EQ(obje->GetValueAt("FILE._CTYP"), QStringLiteral("person"));
    // Numbers outside the known types clear the entry. Setting 6 before each one gives the second
    // round something to remove again.
    for (int bad : {7, -1}) {
        node->SetMediaTypeAt(0, 6);
        node->SetMediaTypeAt(0, bad);
        EXPECT_FALSE(obje->HasPath("FILE._CTYP")) << bad;
    }
    delete node;
}

TEST_F(NodeMediaTest, PrimaryPicture)
{
    // The expected value is an index into the whole media list, or -1 when there is no picture to
    // choose.
    struct Case {
        const char *name;
        const char *gedcom;
        int expected;
    };
    // Together the cases fix an order of preference: a _PRIM flag on the person's own line, then
    // the type person, then an untyped picture, then a document scan. A flag inside the linked
    // record is ignored, since other persons may link to the same record.
    const Case cases[] = {
        {"document scan first, untyped photo second", R"(
0 @I1@ INDI
1 OBJE @O1@
1 OBJE @O2@
0 @O1@ OBJE
1 FILE scan.jpg
2 _CTYP document
0 @O2@ OBJE
1 FILE foto.jpg
)",
         1},
        {"flag on the person's line", R"(
0 @I1@ INDI
1 OBJE
2 FILE a.jpg
1 OBJE
2 FILE b.jpg
1 OBJE @O1@
2 _PRIM Y
0 @O1@ OBJE
1 FILE c.jpg
)",
         2},
        {"flag only inside the linked record", R"(
0 @I1@ INDI
1 OBJE
2 FILE a.jpg
1 OBJE @O1@
0 @O1@ OBJE
1 FILE c.jpg
1 _PRIM Y
)",
         0},
        {"person type before untyped", R"(
0 @I1@ INDI
1 OBJE
2 FILE a.jpg
1 OBJE
2 FILE b.jpg
3 _CTYP person
)",
         1},
        {"flag on a direct FILE line", R"(
0 @I1@ INDI
1 OBJE
2 FILE a.jpg
1 FILE b.jpg
2 _PRIM Y
)",
         1},
        {"no picture", R"(
0 @I1@ INDI
1 OBJE
2 FILE brief.pdf
1 OBJE @O9@
)",
         -1},
        {"no media", "0 @I1@ INDI\n1 NAME x", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TProgramDatabase local;
        // The fixture's database is remembered because each case attaches one of its own to the
        // shared current family.
        TAllData *previous = CurrentFamily().Database;
        AttachDatabase(CurrentFamily(), &local);
        // The chain of persons starts empty, so the persons of one case do not hang on those of
        // another.
        CurrentFamily().PersonChainHead = nullptr;
        wzhtest::LoadPersons(local, c.gedcom);
        EXPECT_EQ(wzhtest::P(local, "@I1@")->GetPrimaryPictureIndex(), c.expected);
        // Closing and attaching the previous database must come before the end of the loop body,
        // where local is destroyed; otherwise the current family would keep a pointer to a dead
        // object.
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), previous);
    }
}

TEST_F(NodeMediaTest, PictureIndexCountsEveryEntry)
{
    // The broken link and the pdf take indexes 0 and 1 without being pictures, so the first
    // picture is entry 2 and the second is entry 3.
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 OBJE @O9@
1 FILE brief.pdf
1 OBJE
2 FILE a.png
1 FILE b.JPEG
)");
    TPerson *person = p("@I1@");
    EXPECT_EQ(person->GetPictureMediaIndex(0), 2);
    EXPECT_EQ(person->GetPictureMediaIndex(1), 3);
    EXPECT_EQ(person->GetPictureMediaIndex(2), -1);
    // Index 3 is an existing entry, so its file is replaced and the count stays at 4.
    person->SetMediaFile(3, QStringLiteral("/neu/c.gif"));
    EXPECT_EQ(person->GetMediaFileName(3), QStringLiteral("c.gif"));
    EXPECT_EQ(person->GetMediaCount(), 4);
}

} // namespace
