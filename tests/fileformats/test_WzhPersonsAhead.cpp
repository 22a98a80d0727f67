// The later persons of an own family file read on a second core while the open reads the
// earlier ones: the family equals the one a single thread reads, wherever the split lands,
// also on bytes that only look like a section's start, and where the file ends early.
#include "WzhTestSupport.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhPersonsAhead.h"
#include "foundation/SecondCore.h"

#include <QList>

using namespace wzhtest;

namespace
{

constexpr int Persons = 40;
constexpr int FalseStartPerson = 20;
constexpr int CutPerson = 35;
const QByteArray SectionLookAlike("\x01\x03\xbf\x01\x00\x00\xc0\x05\x00INDI\x00", 14);

struct TestFile {
    QByteArray bytes;
    QList<qsizetype> personAt; // offset of each person's section byte
};

/// Persons with texts beyond ASCII, continued and verbatim values, one without xref, one
/// with a taken xref, one with a record number of its own, and one holding an unknown item
/// whose data looks like the start of a person section.
TestFile personsFile()
{
    WzhBytes f;
    f.header().u16(210, 1252).u16(204, Persons).end();
    TestFile file;
    for (int i = 1; i <= Persons; ++i) {
        file.personAt.append(f.size());
        const QByteArray xref = i == 25 ? QByteArray() : i == 30 ? "@I3@" : "@I" + QByteArray::number(i) + "@";
        f.person();
        if (xref.isEmpty())
            f.node(0, "INDI");
        else
            f.record("INDI", xref);
        if (i == 33)
            f.node(1, "RIN", "eigene 33");
        f.node(1, "_UID", QByteArray("00000000000000000000000000000000" + QByteArray::number(1000 + i)).constData());
        f.node(1, "NAME", "").node(2, "GIVN", "J\xF6rg").node(2, "SURN", ("M\xFCller " + QByteArray::number(i)).constData());
        f.node(1, "NOTE").text(194, "Zeile eins").text(197, " und zwei");
        f.node(1, "OCCU", "Schmied").item(198, QByteArrayView());
        if (i == FalseStartPerson)
            f.item(199, SectionLookAlike + "\x02\x00garbage");
        f.node(1, "FAMS", "@F1@").end();
    }
    f.other().record("FAM", "@F1@").node(1, "HUSB", "@I1@").node(1, "WIFE", "@I2@").end();
    f.fileEnd();
    file.bytes = f.bytes();
    return file;
}

class WzhPersonsAheadTest : public WzhTest
{
protected:
    void SetUp() override
    {
        if (!SecondCoreAtHand())
            GTEST_SKIP() << "the split needs a second core";
    }

    /// Reads the bytes and gives the result, the persons read and the family saved again.
    struct Read {
        int result = 0;
        int persons = 0;
        QByteArray saved;
    };
    Read read(const QByteArray &bytes)
    {
        Read r;
        r.result = reload(bytes);
        r.persons = personCount();
        r.saved = save();
        return r;
    }
    Read readAlone(const QByteArray &bytes)
    {
        PersonsAheadScope alone(1, 0.5);
        TWzhPersonsAhead::Tuning().minimumPersons = Persons + 1;
        return read(bytes);
    }
};

TEST_F(WzhPersonsAheadTest, WhereverTheSplitLandsTheFamilyIsTheOneThreadReads)
{
    const TestFile file = personsFile();
    const Read alone = readAlone(file.bytes);
    ASSERT_EQ(alone.result, Persons);
    for (int startAfter : {1, 7}) {
        for (double share : {0.05, 0.5, 0.95}) {
            SCOPED_TRACE(testing::Message() << "after " << startAfter << ", share " << share);
            PersonsAheadScope split(startAfter, share);
            const Read r = read(file.bytes);
            EXPECT_EQ(r.result, Persons);
            EXPECT_EQ(r.persons, Persons);
            EXPECT_TRUE(r.saved == alone.saved) << "sizes " << alone.saved.size() << " and " << r.saved.size();
        }
    }
}

TEST_F(WzhPersonsAheadTest, BytesThatOnlyLookLikeASectionStartAreDropped)
{
    const TestFile file = personsFile();
    const qsizetype lookAlike = file.bytes.indexOf(SectionLookAlike, file.personAt[FalseStartPerson - 1]);
    ASSERT_GT(lookAlike, 0);
    ASSERT_LT(lookAlike, file.personAt[FalseStartPerson]);
    ASSERT_EQ(TWzhPersonsAhead::FindPersonSection(file.bytes, lookAlike - 3), lookAlike + 2);

    const Read alone = readAlone(file.bytes);
    PersonsAheadScope split(3, 0.5, lookAlike - 3);
    const Read r = read(file.bytes);
    EXPECT_EQ(r.result, Persons);
    EXPECT_TRUE(r.saved == alone.saved) << "sizes " << alone.saved.size() << " and " << r.saved.size();
}

TEST_F(WzhPersonsAheadTest, AFileEndingInTheSecondCoresPartIsDamagedAsWhenReadAlone)
{
    const TestFile file = personsFile();
    const QByteArray cut = file.bytes.left(file.personAt[CutPerson - 1] + 40);
    const Read alone = readAlone(cut);
    ASSERT_EQ(alone.result, Wzh::Damaged);
    for (int from : {FalseStartPerson, CutPerson - 1}) {
        PersonsAheadScope split(3, 0.5, file.personAt[from - 1]);
        const Read r = read(cut);
        EXPECT_EQ(r.result, Wzh::Damaged);
        EXPECT_EQ(r.persons, alone.persons);
    }
}

} // namespace
