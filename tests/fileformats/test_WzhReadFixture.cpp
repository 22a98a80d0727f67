// A family file put together byte by byte from the format's tables: what the
// reader makes of every header item, node item and section kind.
#include "WzhTestSupport.h"

#include "fileformats/FamilyFileState.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

using namespace wzhtest;

namespace
{

/// Three persons, a family, a note record and every kind of header item.
WzhBytes fixtureFile()
{
    WzhBytes f;
    f.header()
        .u16(210, 1252)
        .text(202, "Wurzelhain 3.50")
        .text(201, "\xA9 Familie M\xFCller")
        .text(216, "Erste Notiz")
        .text(216, "  zweite Zeile  ")
        .text(203, "Hans Muster")
        .text(203, "Weg 1")
        .text(217, "")
        .text(218, "")
        .u16(204, 3)
        .u16(206, 2)
        .u16(207, 1)
        .u16(215, 2)
        .u8(208, '/')
        .text(209, "MM/dd/yyyy")
        .text(212, "ANCESTRIS")
        .text(213, "Ancestris")
        .text(214, "11")
        .end();

    // Person 0: ANSI name through field codes, a note continued by 197.
    f.person().record("INDI", " @I1@ ");
    f.node(1, "NAME", "").node(2, "SURN").u8(195, 101).text(101, "M\xFCller");
    f.node(2, "GIVN").u8(195, 102).text(102, "Hans");
    f.node(1, "SEX", "M").node(1, "BIRT").node(2, "DATE").u8(195, 103).text(103, "1 JAN 1900");
    f.node(1, "FAMS", "@F1@");
    f.node(1, "NOTE").u8(195, 131).text(131, "Erste Zeile").text(197, " und mehr");
    // Fixed-field items that a current reader skips.
    f.u16(125, 1).text(111, "Anna").u16(154, 1).end();

    // Person 1: UTF-8 name, a media link in its two-item form, an unknown item.
    f.person().record("INDI", "@I2@");
    f.node(1, "NAME", "").node(2, "GIVN", "Zo\xC3\xAB \xCE\xA9mega");
    f.node(1, "FAMS", "@F1@");
    f.node(1, "OBJE").node(2, "FILE");
    f.item(196, QByteArrayView("\xA3\xA1", 2)).text(161, "bild.jpg").text(163, "C:\\Fotos\\");
    f.node(3, "_ALTPATH").u8(195, 164).text(164, ".\\Fotos\\");
    f.text(140, "unbekannt").end();

    // Person 2: the child, with an empty value.
    f.person().record("INDI", "@I3@").node(1, "FAMC", "@F1@").node(1, "OCCU", "").end();

    f.other().record("FAM", "@F1@").node(1, "HUSB", "@I1@").node(1, "WIFE", "@I2@").node(1, "CHIL", "@I3@");
    f.node(1, "MARR").node(2, "DATE", "1925").end();
    f.other().record("NOTE", "@N1@").text(194, "Notiztext").end();
    // A section kind no reader knows: skipped up to its end byte.
    f.byte(7).text(101, "egal").u16(204, 9).end();
    f.fileEnd();
    return f;
}

class WzhReadFixture : public WzhTest
{
};

TEST_F(WzhReadFixture, PersonsFamiliesAndTextsComeBack)
{
    TWzhReadResult read;
    ASSERT_EQ(reload(fixtureFile().bytes(), &read), 3);
    ASSERT_EQ(personCount(), 3);

    TPerson *hans = person("@I1@");
    TPerson *zoe = person("@I2@");
    TPerson *child = person("@I3@");
    ASSERT_TRUE(hans && zoe && child);
    EXPECT_EQ(CurrentFamily().PersonChainHead, hans);
    EXPECT_EQ(hans->GetNext(), zoe);
    EXPECT_EQ(zoe->GetNext(), child);

    EXPECT_EQ(hans->GetSurname(), QString::fromUtf8("Müller"));
    EXPECT_EQ(hans->GetGivenNames(), QStringLiteral("Hans"));
    EXPECT_EQ(hans->GetBirthDate(), QStringLiteral("1 JAN 1900"));
    EXPECT_EQ(hans->GetValueAt("NOTE"), QStringLiteral("Erste Zeile und mehr"));
    EXPECT_EQ(hans->GetValueAt("RIN"), QStringLiteral("WH:I1"));
    EXPECT_EQ(hans->GetXref(), QByteArray("@I1@"));
    EXPECT_EQ(zoe->GetGivenNames(), QString::fromUtf8("Zoë Ωmega"));
    EXPECT_EQ(zoe->GetValueAt("OBJE.FILE"), QStringLiteral("C:\\Fotos\\bild.jpg"));
    EXPECT_EQ(zoe->GetValueAt("OBJE.FILE._ALTPATH"), QStringLiteral(".\\Fotos\\"));
    EXPECT_TRUE(child->GetIndiNode()->HasChild("OCCU"));

    EXPECT_EQ(child->GetFather(), hans);
    EXPECT_EQ(child->GetMother(), zoe);
    ASSERT_NE(record("FAM", "@F1@"), nullptr);
    EXPECT_EQ(record("FAM", "@F1@")->GetValueAt("MARR.DATE"), QStringLiteral("1925"));
    EXPECT_EQ(record("NOTE", "@N1@")->GetValue(), QStringLiteral("Notiztext"));

    EXPECT_EQ(read.startPerson, zoe);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(read.colourPerson, child);
    EXPECT_TRUE(read.hasDateSeparator);
    EXPECT_EQ(read.dateSeparator, QLatin1Char('/'));
    EXPECT_EQ(read.shortDateFormat, QByteArray("MM/dd/yyyy"));
    EXPECT_EQ(CurrentFamily().OwnFileCreatorText, QByteArray("Wurzelhain 3.50"));
    EXPECT_EQ(CurrentFamily().OrigSourceIds, QByteArray("ANCESTRIS"));
    EXPECT_EQ(CurrentFamily().OrigSourceNames, QByteArray("Ancestris"));
    EXPECT_EQ(CurrentFamily().OrigSourceVersions, QByteArray("11"));

    EXPECT_EQ(db.GetHeaderCopyright(), QString::fromUtf8("© Familie Müller"));
    EXPECT_EQ(db.GetHeaderNote(), QStringLiteral("Erste Notiz\nzweite Zeile"));
    EXPECT_EQ(db.GetSubmitterText(), QStringLiteral("Hans Muster\nWeg 1"));
}

TEST_F(WzhReadFixture, NodeTextsUseTheFilesCodePageHeaderTextsTheProgramsOne)
{
    WzhBytes f;
    f.header().u16(210, 1251).text(201, "\xA9 Gr\xFC\xDF").u16(204, 1).end();
    f.person().record("INDI", "@I1@").node(1, "NAME").node(2, "SURN", "\xCF\xE5\xF2\xF0\xEE\xE2").end();
    f.fileEnd();
    ASSERT_EQ(reload(f.bytes()), 1);
    EXPECT_EQ(person("@I1@")->GetSurname(), QString::fromUtf8("Петров"));
    EXPECT_EQ(db.GetHeaderCopyright(), QString::fromUtf8("© Grüß"));
}

TEST_F(WzhReadFixture, SectionCountsStartAndColourReferences)
{
    struct Case {
        const char *name;
        int announced;
        int sections;
        int startRef;
        int expected;
        bool startKept;
    };
    // A count other than the person sections says the file is damaged: persons lost, or
    // references that name other persons than they did.
    const Case cases[] = {
        {"more sections than announced", 3, 5, 0, -5, false},
        {"fewer sections than announced", 5, 3, 0, -5, false},
        {"start reference beyond the persons", 5, 5, 7, 5, false},
        {"start reference to an announced person never read", 5, 3, 4, -5, false},
        {"no count at all", -1, 2, 1, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WzhBytes f;
        f.header();
        if (c.announced >= 0)
            f.u16(204, quint16(c.announced));
        f.u16(206, 1).u16(207, quint16(c.startRef)).end();
        for (int i = 0; i < c.sections; ++i)
            f.person().record("INDI", QByteArray("@P") + QByteArray::number(i) + '@').end();
        f.fileEnd();
        TWzhReadResult read;
        EXPECT_EQ(reload(f.bytes(), &read), c.expected);
        if (c.expected < 0)
            continue;
        EXPECT_EQ(personCount(), c.expected);
        EXPECT_EQ(db.GetPersonCount(), c.expected);
        EXPECT_EQ(read.startPerson != nullptr, c.startKept);
        EXPECT_EQ(CurrentFamily().StartPersonMode, c.startKept ? 1 : 0);
    }
}

// Records after the persons that take the place of one read before, records of persons and
// persons after the records: each is read as in a file without them, and the person list
// ends in xref order.
TEST_F(WzhReadFixture, RecordsAfterPersonsThatReplaceOrBringPersons)
{
    WzhBytes f;
    f.header().u16(210, 1252).u16(204, 3).end();
    f.person().record("INDI", "@I2@").node(1, "FAMS", "@F1@").end();
    f.person().record("INDI", "@I1@").node(1, "FAMS", "@F1@").end();
    f.other().record("FAM", "@F1@").node(1, "HUSB", "@I1@").node(1, "WIFE", "@I2@").end();
    f.other().record("NOTE", "@N1@").text(194, "erste").end();
    f.other().record("INDI", "@I9@").node(1, "NAME", "Nie Gelesen").end();
    f.other().record("NOTE", "@N1@").text(194, "zweite").end();
    f.person().record("INDI", "@I3@").end();
    f.other().record("NOTE", "@N2@").text(194, "dritte").end();
    f.fileEnd();
    ASSERT_EQ(reload(f.bytes()), 3);
    EXPECT_EQ(personCount(), 3);
    ASSERT_NE(record("NOTE", "@N1@"), nullptr);
    EXPECT_EQ(record("NOTE", "@N1@")->GetValue(), QStringLiteral("zweite"));
    EXPECT_EQ(db.GetRecordList("NOTE")->Count(), 2);
    ASSERT_NE(record("FAM", "@F1@"), nullptr);
    EXPECT_EQ(record("FAM", "@F1@")->GetValueAt("WIFE"), QStringLiteral("@I2@"));
    EXPECT_EQ(person("@I9@"), nullptr);
    const TRecordList *persons = db.GetRecordList("INDI");
    ASSERT_EQ(persons->Count(), 3);
    EXPECT_EQ(persons->XrefAt(0), QByteArray("@I1@"));
    EXPECT_EQ(persons->XrefAt(1), QByteArray("@I2@"));
    EXPECT_EQ(persons->XrefAt(2), QByteArray("@I3@"));
}

TEST_F(WzhReadFixture, PersonCountOnlyFromTheHeader)
{
    WzhBytes longTexts;
    longTexts.header().u16(210, 1252);
    for (int i = 0; i < 3; ++i)
        longTexts.text(216, QByteArray(20000, 'x'));
    longTexts.u32(204, 70000).end().fileEnd();
    WzhBytes noCount;
    noCount.header().u16(210, 1252).end().person().end().fileEnd();

    const struct {
        QByteArray bytes;
        int expected;
    } cases[] = {
        {longTexts.bytes(), 70000},
        {noCount.bytes(), -1},
        {QByteArray("xz\x6d\x00\x02", 5), -1},
    };
    for (const auto &c : cases) {
        const QString file = path(QStringLiteral("count.wzh"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        EXPECT_EQ(ReadWzhFilePersonCount(file), c.expected);
    }
    EXPECT_EQ(ReadWzhFilePersonCount(path(QStringLiteral("missing.wzh"))), -1);
}

} // namespace

// Tags are found again by their bytes: many tags that share a length and letters, tags too long
// to be remembered and tags beyond ASCII in the file's code page all come back as written, in
// every person that names them. A tag ended by a zero byte before more bytes is no tag a save
// writes: the file is damaged (a byte of the tag became 0) and read as such.
TEST_F(WzhReadFixture, EveryTagComesBackInEveryPerson)
{
    QList<QByteArray> written;
    for (int i = 0; i < 150; ++i)
        written << "_T" + QByteArray::number(i % 10) + QByteArray::number(i / 10 % 10) + QByteArray::number(i / 100);
    written << "_AVERYLONGCUSTOMTAG1" << "_AVERYLONGCUSTOMTAG2" << "_\xDC" << "Note" << "NOTE";

    WzhBytes f;
    f.header().u16(210, 1251).u16(204, 3).end();
    for (int p = 0; p < 3; ++p) {
        f.person().record("INDI", "@I" + QByteArray::number(p + 1) + "@");
        for (const QByteArray &tag : written)
            f.node(1, tag, "x");
        f.end();
    }
    f.fileEnd();
    ASSERT_EQ(reload(f.bytes()), 3);

    QList<QByteArray> expected = written;
    expected[expected.indexOf("_\xDC")] = QString::fromUtf8("_Ь").toUtf8();
    for (const char *xref : {"@I1@", "@I2@", "@I3@"}) {
        SCOPED_TRACE(xref);
        TMyData *indi = person(xref)->GetIndiNode();
        QList<QByteArray> read;
        for (int i = 0; i < indi->GetChildCount(); ++i)
            read << indi->GetChild(i)->GetTag();
        read.removeAll("RIN");
        read.removeAll("_UID");
        EXPECT_EQ(read, expected);
    }
}

// A record number or unique id met under the person in any case takes the place of the one the
// person got when it was made, rather than standing beside it.
TEST_F(WzhReadFixture, RecordNumberAndUniqueIdInAnyCaseReplaceTheMadeOnes)
{
    WzhBytes f;
    f.header().u16(210, 1252).u16(204, 2).end();
    f.person().record("INDI", "@I1@").node(1, "rin", "7").node(1, "_uid", "ABC").end();
    f.person().record("INDI", "@I2@").node(1, "RIN", "8").node(1, "_UID", "DEF").end();
    f.fileEnd();
    ASSERT_EQ(reload(f.bytes()), 2);
    const struct {
        const char *xref;
        const char *rin;
        const char *uid;
    } cases[] = {{"@I1@", "7", "ABC"}, {"@I2@", "8", "DEF"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xref);
        TMyData *indi = person(c.xref)->GetIndiNode();
        int rins = 0, uids = 0;
        for (int i = 0; i < indi->GetChildCount(); ++i) {
            const QByteArray tag = indi->GetChild(i)->GetTag().toUpper();
            rins += tag == "RIN";
            uids += tag == "_UID";
        }
        EXPECT_EQ(rins, 1);
        EXPECT_EQ(uids, 1);
        EXPECT_EQ(indi->FindChild("RIN")->GetValue(), QString::fromLatin1(c.rin));
        EXPECT_EQ(indi->FindChild("_UID")->GetValue(), QString::fromLatin1(c.uid));
    }
}
