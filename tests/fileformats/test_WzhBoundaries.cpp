// The reader at the edges: files of other programs, newer versions, files cut
// off anywhere, and person counts that the file cannot hold.
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/MessageBox.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QFile>
#include <QSet>

using namespace wzhtest;

namespace
{

class WzhBoundaries : public WzhTest
{
protected:
    QString writeFile(const QByteArray &bytes)
    {
        const QString file = path(QStringLiteral("datei.wzh"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return file;
    }
};

TEST_F(WzhBoundaries, SignaturesAndFilesThatAreNoFamilyFile)
{
    const QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(64, '\0');
    const struct {
        const char *name;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {"WinAhnen", QByteArray("AHN") + QByteArray(40, 'x'), -7},
        {"FamilienChronik, even named .wzh", QByteArray("\x01\x00\x00\x00qz", 6), -8},
        {"AhnenCo (Jet database)", jet, -9},
        {"GEDCOM text", QByteArray("0 HEAD\r\n1 CHAR UTF-8\r\n"), -4},
        {"empty file", QByteArray(), -4},
        {"one byte", QByteArray("q"), -4},
        {"magic only", QByteArray("qz"), -5},
        {"magic and version", WzhBytes().bytes(), -5},
        {"header and end byte, no person: a family all the same",
         WzhBytes().header().u16(204, 0).end().fileEnd().bytes(), 0},
        {"person without end byte", WzhBytes().header().end().person().end().bytes(), -5},
        {"smallest file", WzhBytes().header().end().person().record("INDI", "@I1@").end().fileEnd().bytes(), 1},
        {"a person without the header every save writes first",
         WzhBytes().person().record("INDI", "@I1@").end().fileEnd().bytes(), -5},
        {"a person section without a person", WzhBytes().header().end().person().end().fileEnd().bytes(), -5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CloseFamilyData(CurrentFamily());
        EXPECT_EQ(ReadWzhFile(CurrentFamily(), writeFile(c.bytes), false), c.expected);
    }
    EXPECT_EQ(ReadWzhFile(CurrentFamily(), path(QStringLiteral("nicht-da.wzh")), false), -2);
}

TEST_F(WzhBoundaries, NewerVersionsAreReadOnlyWhenTheUserAgrees)
{
    // Version 111 with a section kind and an item code this reader does not know.
    WzhBytes f(111);
    f.header().u16(204, 1).text(230, "neu").end();
    f.byte(5).text(101, "unbekannter Abschnitt").end();
    f.person().record("INDI", "@I1@").node(1, "NAME").node(2, "SURN", "Neu").text(199, "x").end();
    f.fileEnd();
    {
        TScriptedMessageBoxes boxes{IDNO};
        EXPECT_EQ(reload(f.bytes()), -1);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(personCount(), 0);
    }
    {
        TScriptedMessageBoxes boxes{IDYES};
        EXPECT_EQ(reload(f.bytes()), 1);
        EXPECT_EQ(person("@I1@")->GetSurname(), QStringLiteral("Neu"));
    }
    // Without anybody to ask, the default answer is No.
    TScriptedMessageBoxes none;
    EXPECT_EQ(reload(f.bytes()), -1);
}

TEST_F(WzhBoundaries, AFileCutOffAnywhereIsDamaged)
{
    GenerateFamily(db, {10, 0});
    person("@I2@")->AddValueAt("NOTE", QString(33000, u'x'));
    const QByteArray whole = save();
    CloseFamilyData(CurrentFamily());
    // Every length short of the whole file, at item and section boundaries and inside them.
    for (qsizetype n = 0; n < whole.size(); n += (n < 600 || whole.size() - n < 600) ? 1 : 97) {
        const QByteArray part = whole.left(n);
        const int expected = n < 2 ? -4 : -5;
        ASSERT_EQ(reload(part), expected) << n;
        // Added to an open family, it adds nothing.
        ASSERT_EQ(reload(whole), 10);
        ASSERT_EQ(add(part), expected) << n;
        ASSERT_EQ(db.GetPersonCount(), 10) << n;
        ASSERT_EQ(personCount(), 10) << n;
    }
    EXPECT_EQ(reload(whole), 10);
}

TEST_F(WzhBoundaries, PersonCountsTheFileCannotHold)
{
    // A count far beyond the bytes of the file, in new and old files, is a damaged count: no
    // table is made for it, and the file is refused.
    WzhBytes current;
    current.header().u32(204, 0x7FFFFFFF).u32(207, 0).end();
    current.person().record("INDI", "@I1@").end().fileEnd();
    EXPECT_EQ(reload(current.bytes()), -5);

    WzhBytes old(105);
    old.header().u32(204, -1).end();
    old.person().text(101, "A").u16(151, 0).u32(152, 0x7FFFFFF0).end().end();
    old.person().text(101, "B").u32(154, 0).end().end();
    old.fileEnd();
    EXPECT_EQ(reload(old.bytes()), -5);
}

TEST_F(WzhBoundaries, PersonsWithTakenOrMissingXrefsGetFreeOnes)
{
    // Taken but for case, missing, and taken once the lookups trim a control byte.
    WzhBytes f;
    f.header().u16(204, 5).end();
    f.person().record("INDI", "@I1@").node(1, "NAME").node(2, "SURN", "Erst").end();
    f.person().record("INDI", "@i1@").node(1, "NAME").node(2, "SURN", "Gleich").end();
    f.person().node(0, "INDI").node(1, "NAME").node(2, "SURN", "Ohne").end();
    f.person().record("INDI", "@I7@").node(1, "NAME").node(2, "SURN", "Sieben").end();
    f.person().record("INDI", "\x01@I7@").node(1, "NAME").node(2, "SURN", "Steuerzeichen").end();
    f.fileEnd();
    for (const bool adding : {false, true}) {
        SCOPED_TRACE(adding ? "added" : "opened");
        ASSERT_EQ(reload(f.bytes()), 5);
        if (adding) {
            ASSERT_EQ(add(f.bytes()), 5);
        }
        QSet<QByteArray> xrefs;
        for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext()) {
            const QByteArray xref = p->GetXref();
            EXPECT_FALSE(xref.isEmpty());
            EXPECT_FALSE(xrefs.contains(xref.toUpper())) << xref.constData();
            xrefs.insert(xref.toUpper());
            EXPECT_EQ(db.FindPerson(QByteArrayView(xref)), p) << xref.constData();
            // A person without an xref of its own has its record number made from the new one.
            if (p->GetSurname() == u"Ohne") {
                EXPECT_EQ(p->GetIndiNode()->GetValueAt("RIN"),
                          QStringLiteral("WH:") + QString::fromLatin1(xref).remove(u'@'));
            }
        }
        EXPECT_EQ(xrefs.size(), adding ? 10 : 5);
        EXPECT_EQ(person("@I1@")->GetSurname(), QStringLiteral("Erst"));
        EXPECT_EQ(person("@I7@")->GetSurname(), QStringLiteral("Sieben"));
    }
}

} // namespace
