/*
 * Builds small GEDCOM trees and databases in memory and checks how strictly two nodes can be
 * compared, how searches follow links between records, and when two media nodes count as one file.
 * The table test feeds pairs of unattached nodes through four comparison functions. The tests on
 * linked records need a filled database, because a link can be followed only when its target
 * record is there. The media tests work on real files in a temporary directory, since a match
 * depends on what is on disk and can rewrite the nodes compared.
 */
#include "model/NodeEquality.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "GedcomFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

using wzhtest::AddRecords;
using wzhtest::BuildNode;
using wzhtest::DumpNode;

// Owns the node that BuildNode returns and frees it at the end of the scope. The unique_ptr makes
// a Tree movable but not copyable, so two trees never delete the same node.
struct Tree {
    explicit Tree(const char *gedcom) : node(BuildNode(gedcom)) {}
    std::unique_ptr<TMyData> node;
    TMyData *operator->() const { return node.get(); }
    TMyData *get() const { return node.get(); }
};

// One pair of nodes with the answer expected from each comparison. In these rows equal implies
// compatible and compatible implies similar, but eventsMatch stands apart: differing MAP
// coordinates below the same place fail the first three and still match as events.
struct GradeCase {
    const char *name;
    const char *left;
    const char *right;
    bool equal, compatible, similar, eventsMatch;
};

TEST(NodeComparison, FourGradesOfStrictness)
{
    // Neighbouring rows differ in one detail to pin down a boundary. For example, 1850 against ABT
    // 1850 is similar but not compatible, while 1850 against 1851 fails all four. A NOTE without a
    // value may be missing on the other side, yet an empty PLAC conflicts with PLAC Hof.
    const GradeCase cases[] = {
        {"birth Y against empty value, same date", "0 BIRT Y\n1 DATE 1900", "0 BIRT\n1 DATE 1900", true, true,
         true, true},
        {"date on one side, place on the other", "0 DEAT\n1 DATE 1900", "0 DEAT\n1 PLAC Berlin", false, true,
         true, false},
        {"occupation text inside the other", "0 OCCU Bauer", "0 OCCU Bauer und Müller", false, false, true,
         false},
        {"different tags", "0 BURI\n1 DATE 1850", "0 DEAT\n1 DATE 1850", false, false, false, false},
        {"record numbers and ids do not count", "0 OCCU Bauer\n1 RIN 1\n1 _UID A", "0 OCCU Bauer\n1 RIN 2",
         true, true, true, false},
        {"missing child with an empty value is no difference", "0 BIRT\n1 DATE 1900\n1 NOTE",
         "0 BIRT\n1 DATE 1900", true, true, true, true},
        {"empty against given child value", "0 OCCU Bauer\n1 PLAC", "0 OCCU Bauer\n1 PLAC Hof", false, false,
         false, false},
        {"dates by containment", "0 BURI\n1 DATE 1850", "0 BURI\n1 DATE ABT 1850", false, false, true, true},
        {"dates in conflict", "0 BURI\n1 DATE 1850", "0 BURI\n1 DATE 1851", false, false, false, false},
        {"one date only: nothing agrees", "0 BURI\n1 DATE 1850", "0 BURI", false, true, true, false},
        {"date agrees, cause conflicts", "0 DEAT\n1 DATE 1900\n1 CAUS Fieber",
         "0 DEAT\n1 DATE 1900\n1 CAUS Krieg", false, false, false, false},
        {"own values of a key event are ignored", "0 MARR Y", "0 MARR N", true, true, true, false},
        {"differing child subtrees", "0 BIRT\n1 PLAC Hof\n2 MAP\n3 LATI N1",
         "0 BIRT\n1 PLAC Hof\n2 MAP\n3 LATI N2", false, false, false, true},
    };
    for (const GradeCase &c : cases) {
        Tree a(c.left), b(c.right);
        EXPECT_EQ(NodesEqual(a.get(), b.get()), c.equal) << c.name;
        // Only strict equality is also checked with the sides swapped; the other three are tested
        // from left to right.
        EXPECT_EQ(NodesEqual(b.get(), a.get()), c.equal) << c.name << " (reversed)";
        EXPECT_EQ(NodesCompatible(a.get(), b.get()), c.compatible) << c.name;
        EXPECT_EQ(NodesSimilar(a.get(), b.get()), c.similar) << c.name;
        EXPECT_EQ(EventsMatch(a.get(), b.get()), c.eventsMatch) << c.name;
    }
    // Two null pointers do not count as equal, so a caller cannot take a true result for two
    // absent nodes.
    EXPECT_FALSE(NodesEqual(nullptr, nullptr));
}

class LinkedRecords : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so db starts without the records of the test
    // before and xrefs such as @S1@ can be used again.
    TMyData *rec(const char *type, const char *xref) { return db.FindRecord(type, QByteArrayView(xref)); }
    TProgramDatabase db;
};

TEST_F(LinkedRecords, CitationsCompareTheirSourcesWhenTheXrefsDiffer)
{
    // S1 and S2 differ only in their xref, S3 also in its title. The person's four citations
    // become children 0 to 3 in the order written, which the GetChild calls below rely on.
    AddRecords(
        db,
        "0 @S1@ SOUR\n1 TITL Kirchenbuch Hof\n"
        "0 @S2@ SOUR\n1 TITL Kirchenbuch Hof\n"
        "0 @S3@ SOUR\n1 TITL Kirchenbuch Rehau\n"
        "0 @I1@ INDI\n1 SOUR @S1@\n2 PAGE 12\n1 SOUR @S2@\n2 PAGE 13\n1 SOUR @S3@\n1 SOUR @S1@\n2 PAGE 13\n");
    TMyData *person = rec("INDI", "@I1@");
    TMyData *toS1 = person->GetChild(0);
    TMyData *toS2 = person->GetChild(1);
    TMyData *toS3 = person->GetChild(2);
    TMyData *toS1Again = person->GetChild(3);
    EXPECT_TRUE(NodesEqual(toS1, toS2)) << "equal records, pages not compared";
    EXPECT_FALSE(NodesEqual(toS1, toS3));
    // With the same xref on both sides the records settle nothing, so the children of the citation
    // decide: page 12 against page 13.
    EXPECT_FALSE(NodesEqual(toS1, toS1Again)) << "same record, different page";
    // The order of the grades seen in the table does not carry over to links: this pair passes
    // NodesEqual above and still fails NodesCompatible.
    EXPECT_FALSE(NodesCompatible(toS1, toS2)) << "differing xrefs conflict unless equal";
}

TEST_F(LinkedRecords, RecordsThatCiteEachOtherEndTheComparison)
{
    // Each source cites a note that cites the source back, so a comparison that follows links
    // without noticing the circle would never return. S3 differs from S1 only in the text of its
    // note, a difference that can be seen only by following the link.
    AddRecords(db, "0 @S1@ SOUR\n1 TITL A\n1 NOTE @N1@\n0 @N1@ NOTE text\n1 SOUR @S1@\n"
                   "0 @S2@ SOUR\n1 TITL A\n1 NOTE @N2@\n0 @N2@ NOTE text\n1 SOUR @S2@\n"
                   "0 @S3@ SOUR\n1 TITL A\n1 NOTE @N3@\n0 @N3@ NOTE other\n1 SOUR @S3@\n");
    // The comparisons that resolve differing child links meet S1/S2 again below N1/N2.
    EXPECT_TRUE(NodesCompatible(rec("SOUR", "@S1@"), rec("SOUR", "@S2@")));
    EXPECT_TRUE(NodesSimilar(rec("SOUR", "@S1@"), rec("SOUR", "@S2@")));
    EXPECT_FALSE(NodesCompatible(rec("SOUR", "@S1@"), rec("SOUR", "@S3@")));
    // Strict equality compares child values as written.
    EXPECT_FALSE(NodesEqual(rec("SOUR", "@S1@"), rec("SOUR", "@S2@")));
}

TEST_F(LinkedRecords, SearchesLookThroughTheFamilies)
{
    // The marriage, its place link and its source citation stand only in the family record, so
    // finding them from the person proves that FAMS was followed.
    AddRecords(
        db,
        "0 @I1@ INDI\n1 BIRT\n2 PLAC Hof\n2 NOTE born at home\n1 RESI\n2 ADDR Weg 1\n3 CITY Selb\n"
        "1 FAMS @F1@\n1 NOTE first\n1 NOTE @N1@\n1 DEAT\n2 PLAC Rehau\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Wunsiedel\n3 _LOC @L1@\n2 SOUR @S1@\n1 NOTE on the family\n"
        "0 @N1@ NOTE linked note\n0 @S1@ SOUR\n1 TITL Register\n");
    TMyData *person = rec("INDI", "@I1@");

    QStringList places;
    // The order follows the person's lines: Hof from the birth, Selb from the CITY below the
    // address, Wunsiedel at the FAMS line, then Rehau from the death.
    CollectPlaceTexts(person, places);
    EXPECT_EQ(places, QStringList({"Hof", "Selb", "Wunsiedel", "Rehau"}))
        << "a family's places where its link stands";

    EXPECT_EQ(FindPlaceLink(person, QStringLiteral("Wunsiedel")), QByteArray("@L1@"));
    EXPECT_TRUE(FindPlaceLink(person, QStringLiteral("wunsiedel")).isEmpty()) << "exact place text";

    TLinkedRecordList sources;
    CollectLinkedRecords(person, "SOUR", sources);
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].Xref, QByteArray("@S1@"));
    EXPECT_EQ(sources[0].Record, rec("SOUR", "@S1@"));

    // The free function compares the value with regard to case, whereas the member
    // ContainsTagValue finds the same place in lower case.
    EXPECT_TRUE(ContainsTagWithValue(person, "PLAC", QStringLiteral("Wunsiedel")));
    EXPECT_FALSE(ContainsTagWithValue(person, "PLAC", QStringLiteral("wunsiedel")));
    EXPECT_TRUE(person->ContainsTagValue("PLAC", QStringLiteral("wunsiedel")));

    // An equal node has to agree with the family's MARR in its children too. Without the _LOC and
    // SOUR lines the second tree is not found, although its place is the same.
    Tree marriage("0 MARR\n1 PLAC Wunsiedel\n2 _LOC @L1@\n1 SOUR @S1@");
    EXPECT_TRUE(person->ContainsEqualNode(marriage.get()));
    Tree otherMarriage("0 MARR\n1 PLAC Wunsiedel");
    EXPECT_FALSE(person->ContainsEqualNode(otherMarriage.get()));
    EXPECT_FALSE(person->ContainsEqualNode(nullptr));

    // Notes of the record only; a fact's notes come from the fact.
    const QString notes = CollectTagTexts(person, "NOTE");
    // The text of the linked note is fetched from its record and joined with CR LF. Neither the
    // birth's note nor the family's note appears.
    EXPECT_EQ(notes, QStringLiteral("first\r\nlinked note"));
    EXPECT_EQ(CollectTagTexts(person->FindChild("BIRT"), "NOTE"), QStringLiteral("born at home"));
    EXPECT_TRUE(CollectTagTexts(person->FindChild("BIRT")->FindChild("PLAC"), "NOTE").isEmpty());

    // Deleting through the FAMS link deletes in the family first.
    TMyData *famsLink = person->FindChild("FAMS");
    EXPECT_TRUE(DeleteChildrenWithValue(famsLink, "NOTE", QStringLiteral("on the family")));
    EXPECT_FALSE(rec("FAM", "@F1@")->HasChild("NOTE"));
    EXPECT_TRUE(DeleteChildrenWithValue(person, "NOTE", QStringLiteral("first")));
    // The return value tells whether anything was deleted: the same call succeeds once and then
    // finds nothing left.
    EXPECT_FALSE(DeleteChildrenWithValue(person, "NOTE", QStringLiteral("first")));
}

class MediaFiles : public ::testing::Test
{
protected:
    // Returns the full path of the new file. The QFile closes when the function returns, so the
    // bytes are written out before a comparison reads them.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The order of the appended lines matters: _ALTPATH is at level 2 and must directly follow
    // FILE, because after the level 1 TITL it would become a child of the title.
    Tree media(const QString &path, const char *title = nullptr, const char *alt = nullptr)
    {
        QByteArray text = "0 OBJE\n1 FILE " + path.toUtf8();
        if (alt)
            text += QByteArray("\n2 _ALTPATH ") + alt;
        if (title)
            text += QByteArray("\n1 TITL ") + title;
        return Tree(text.constData());
    }
    QTemporaryDir dir;
};

TEST_F(MediaFiles, SamePathTakesTheFirstNodesText)
{
    const QString path = write("a.jpg", "picture");
    Tree a = media(path, nullptr, "Bilder");
    // The extra "/./" makes the text differ while the path still leads to the same file. After the
    // match the second node carries the first node's spelling and its alternative path.
    Tree b = media(dir.path() + QStringLiteral("/./a.jpg"));
    EXPECT_TRUE(MediaFilesMatch(CurrentFamily(), a.get(), b.get()));
    EXPECT_EQ(b->GetValueAt("FILE"), path);
    EXPECT_EQ(b->GetValueAt("FILE._ALTPATH"), QStringLiteral("Bilder"));
}

TEST_F(MediaFiles, TwoFilesAreOneOnlyWithTheSameBytes)
{
    const QString a1 = write("a.jpg", "picture");
    const QString a2 = write("copy.jpg", "picture");
    // Both contents are seven bytes long, so size cannot tell the files apart and only reading the
    // bytes can.
    const QString other = write("b.jpg", "pictura"); // same size and written at the same time
    Tree a = media(a1);
    Tree copy = media(a2);
    Tree b = media(other);
    EXPECT_FALSE(MediaFilesMatch(CurrentFamily(), a.get(), b.get()));
    EXPECT_EQ(b->GetValueAt("FILE"), other) << "no link rewritten for a different file";
    // A match changes its arguments: the copy's FILE now names the first file, even though
    // copy.jpg exists as well.
    EXPECT_TRUE(MediaFilesMatch(CurrentFamily(), a.get(), copy.get()));
    EXPECT_EQ(copy->GetValueAt("FILE"), a1);
}

TEST_F(MediaFiles, FilesFoundNowhereMatchOnlyByTitleAndName)
{
    const QString found = write("a.jpg", "picture");
    // The folder "old" is never created, so this path leads nowhere, but its file name equals that
    // of the file found.
    const QString gone = dir.path() + QStringLiteral("/old/a.jpg");
    Tree missing1 = media(dir.path() + QStringLiteral("/x.jpg"));
    Tree missing2 = media(dir.path() + QStringLiteral("/y.jpg"));
    EXPECT_FALSE(MediaFilesMatch(CurrentFamily(), missing1.get(), missing2.get()))
        << "two missing files are not one file";
    EXPECT_EQ(missing2->GetValueAt("FILE"), dir.path() + QStringLiteral("/y.jpg"));

    Tree titled = media(found, "Hochzeit");
    Tree moved = media(gone, "Hochzeit");
    Tree otherTitle = media(gone, "Taufe");
    EXPECT_FALSE(MediaFilesMatch(CurrentFamily(), titled.get(), otherTitle.get()));
    // Here the first argument is the one rewritten, against the direction in the tests above,
    // because only the second node's file exists. Title and file name must both agree; "Taufe"
    // with the same a.jpg was refused just before.
    EXPECT_TRUE(MediaFilesMatch(CurrentFamily(), moved.get(), titled.get()))
        << "the node not found takes the found file";
    EXPECT_EQ(moved->GetValueAt("FILE"), found);
}

} // namespace
