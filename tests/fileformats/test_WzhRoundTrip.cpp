// Save, load and save again gives the same bytes; counts and person references
// take 2 or 4 bytes by the number of persons; long texts go in chunks.
#include "WzhItems.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

using namespace wzhtest;

namespace
{

// Builds families in memory, serializes them and compares a save made after reading the bytes back
// with the one made before. Four tests hand this to expectStableRoundTrip; the disk test and the
// text test do the comparison themselves. Several tests also parse the saved bytes into sections
// and items, because a stable round trip alone would not show which width or chunk size was
// written. Reloading replaces the open family, so persons are looked up again by xref afterwards.
class WzhRoundTrip : public WzhTest
{
protected:
    /// Saves, reloads and saves again; the second save must equal the first.
    void expectStableRoundTrip(TPerson *start, TPerson *colour, int persons)
    {
        const QByteArray first = save(TestWriteOptions(start, colour));
        TWzhReadResult read;
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_EQ(reload(first, &read), persons);
        ASSERT_EQ(personCount(), persons);
        // The options take the start and colour persons the reader returned, so a reference lost
        // or shifted in reading shows up as differing bytes.
        const QByteArray second = save(TestWriteOptions(read.startPerson, read.colourPerson));
        EXPECT_EQ(second.size(), first.size());
        // Compared as a bool, so a failure prints an offset instead of the whole arrays.
        EXPECT_TRUE(second == first) << "first difference at byte " << firstDifference(first, second);
    }

    // When one array is a prefix of the other, the result is the shorter length: sizes 10 and 12
    // with equal starts give 10.
    static qsizetype firstDifference(const QByteArray &a, const QByteArray &b)
    {
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i)
            if (a[i] != b[i])
                return i;
        return n;
    }
};

TEST_F(WzhRoundTrip, LargeFamilyWithFourByteReferencesIsByteIdentical)
{
    GenerateFamily(db, {70000, 0});
    TPerson *start = person("@I5@");
    TPerson *colour = person("@I69999@");
    const QByteArray bytes = save(TestWriteOptions(start, colour));
    const QList<Section> sections = parseSections(bytes);
    const Item count = findItem(sections[0], 204);
    EXPECT_EQ(count.data.size(), 4);
    EXPECT_EQ(number(count.data), 70000);
    // References count from 0 along the chain, so @I69999@ is stored as 69998.
    EXPECT_EQ(number(findItem(sections[0], 215).data), 69998);

    expectStableRoundTrip(start, colour, 70000);
    EXPECT_EQ(person("@I7@")->GetFather(), person("@I5@"));
    EXPECT_EQ(person("@I69999@")->GetSurname(), QString::fromUtf8("Meier"));
}

// A file of many megabytes is read from disk, where the reader hands back the pages it has
// passed: every byte must still reach the family.
TEST_F(WzhRoundTrip, BigFileReadFromDiskIsByteIdentical)
{
    GenerateFamily(db, {20000, 20000000});
    const QByteArray first = save();
    ASSERT_GT(first.size(), 20 << 20);
    const QString file = path(QStringLiteral("big.wzh"));
    ASSERT_EQ(WriteWzhBytesToFile(file, first), 0);
    // Closed before reading, so that what is saved next can only come from the file.
    CloseFamilyData(CurrentFamily());
    TWzhReadResult read;
    ASSERT_EQ(ReadWzhFile(CurrentFamily(), file, false, &read), 20000);
    // ReadWzhFile hands back the first person; the test makes it the chain's head itself before
    // saving again.
    CurrentFamily().PersonChainHead = read.firstPerson;
    const QByteArray second = save();
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first) << "first difference at byte " << firstDifference(first, second);
}

TEST_F(WzhRoundTrip, CountWidthFollowsThePersonCount)
{
    // The two sides of the limit: 65535 is the largest count that fits in 2 bytes. With 65536
    // persons the highest reference, 65535, would still fit, yet references widen together with
    // the count.
    for (const int persons : {65535, 65536}) {
        SCOPED_TRACE(persons);
        CloseFamilyData(CurrentFamily());
        GenerateFamily(db, {persons, 0});
        const QByteArray bytes = save();
        const QList<Section> sections = parseSections(bytes);
        const int width = persons > 65535 ? 4 : 2;
        EXPECT_EQ(findItem(sections[0], 204).data.size(), width);
        // The third person's father reference.
        const Section third = personSections(sections)[2];
        EXPECT_EQ(findItem(third, 151).data.size(), width);
        // 0 is a real reference, to the first person in the chain, and does not mean that the
        // father is absent.
        EXPECT_EQ(number(findItem(third, 151).data), 0);
        expectStableRoundTrip(nullptr, nullptr, persons);
        EXPECT_EQ(person("@I3@")->GetMother(), person("@I2@"));
    }
}

TEST_F(WzhRoundTrip, NoteOf100000CharactersGoesInFourItems)
{
    GenerateFamily(db, {4, 100000});
    const QByteArray bytes = save();
    const QList<Section> sections = parseSections(bytes);
    // The second person carries the long note.
    QList<int> lengths;
    bool inNote = false;
    const Section second = personSections(sections)[1];
    for (const Item &item : second.items) {
        // An item 195 whose first byte is 131 opens the note; the 131 and 197 items after it carry
        // the text, and the first item of another kind ends it.
        if (item.code == 195 && quint8(item.data[0]) == 131)
            inNote = true;
        else if (inNote && (item.code == 131 || item.code == 197))
            lengths.append(int(item.data.size()) - 1);
        else if (inNote)
            break;
    }
    // One byte of each item is not text, hence the size less 1 above. 3 × 32766 = 98298, which
    // leaves 1702 of the 100000 characters.
    EXPECT_EQ(lengths, (QList<int>{32766, 32766, 32766, 1702}));
    expectStableRoundTrip(nullptr, nullptr, 4);
    EXPECT_EQ(person("@I2@")->GetValueAt("NOTE").size(), 100000);
}

TEST_F(WzhRoundTrip, EntriesKeepTheirOrder)
{
    // Data from elsewhere: the record number after the name, the unique id last.
    GenerateFamily(db, {2, 0});
    TMyData *indi = person("@I1@")->GetIndiNode();
    TMyData *rin = indi->TakeChildAt(indi->IndexOfChildTag("RIN"));
    // RIN is already taken out when the index of NAME is looked up, so the position is right even
    // if RIN stood before NAME.
    indi->InsertChild(indi->IndexOfChildTag("NAME") + 1, rin);
    indi->AppendChild(indi->TakeChildAt(indi->IndexOfChildTag("_UID")));
    expectStableRoundTrip(nullptr, nullptr, 2);
    // The round trip has replaced the family, so the node is fetched anew.
    indi = person("@I1@")->GetIndiNode();
    EXPECT_EQ(indi->IndexOfChildTag("RIN"), indi->IndexOfChildTag("NAME") + 1);
    EXPECT_EQ(indi->GetChildTagAnsi(indi->GetChildCount() - 1), QByteArray("_UID"));
}

TEST_F(WzhRoundTrip, EveryKindOfTextSurvives)
{
    // Texts whose stored form needs UTF-8, cut chunks, empty values and a header
    // note longer than one item.
    const QString han = QString(40000, QChar(0x4E2D));
    // Each emoji is two UTF-16 units and four UTF-8 bytes, so a chunk limit can fall inside a
    // character.
    QString emoji;
    for (int i = 0; i < 20000; ++i)
        emoji += QString::fromUtf8("😀");
    // The first two characters have the Latin-1 bytes C3 A4, which are also valid UTF-8 for "ä"; a
    // reader that guesses the encoding from the bytes would change the text.
    const QString latin = QString::fromUtf8("Ã¤ sieht aus wie UTF-8: ") + QString(70000, u'x');
    GenerateFamily(db, {3, 0});
    TPerson *p = person("@I1@");
    p->AddValueAt("NOTE", han);
    p->AddValueAt("NOTE", emoji);
    p->AddValueAt("NOTE", latin);
    p->AddValueAt("_EMPTY", QString());
    db.SetHeaderNote(QString(50000, u'n'));

    const QByteArray bytes = save();
    for (const Section &section : parseSections(bytes))
        for (const Item &item : section.items)
            ASSERT_LE(item.data.size(), 0xFFFF);
    ASSERT_EQ(reload(bytes), 3);
    p = person("@I1@");
    EXPECT_EQ(p->GetNthTagValue("NOTE", 1), han);
    EXPECT_EQ(p->GetNthTagValue("NOTE", 2), emoji);
    EXPECT_EQ(p->GetNthTagValue("NOTE", 3), latin);
    // Checks that the entry exists, since an empty value could not be told from a missing one.
    EXPECT_TRUE(p->GetIndiNode()->HasChild("_EMPTY"));
    EXPECT_EQ(db.GetHeaderNote().size(), 50000);
    EXPECT_TRUE(save() == bytes);
}

} // namespace
