// The later persons of an own family file read on a second core while the open reads the
// earlier ones: the family equals the one a single thread reads, wherever the split lands,
// also on bytes that only look like a section's start, and where the file ends early; a
// mapped file's bytes are read once, each before its page is handed back.
#include "WzhTestSupport.h"

#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"
#include "fileformats/WzhItemReader.h"
#include "fileformats/WzhPassedPages.h"
#include "fileformats/WzhPersonsAhead.h"
#include "fileformats/WzhReader.h"
#include "foundation/SecondCore.h"
#include "model/OpenFileState.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <limits>
#include <mutex>
#include <unistd.h>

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

/// What a read of a mapped file tells of the bytes its test of wholeness reads (for the check
/// value and for the walk over the sections) and of the pages it hands back, in the order of
/// the events on either core.
class ReadLog
{
public:
    ReadLog()
    {
        TWzhWholenessCheck::SetReadObserver([this](bool crc, qint64 from, qint64 to) {
            const std::lock_guard<std::mutex> guard(m_lock);
            for (const auto &[backFrom, backTo] : m_handedBack)
                if (from < backTo && backFrom < to)
                    m_readAfterHandedBack = std::min(m_readAfterHandedBack, std::max(from, backFrom));
            m_spans[crc ? 0 : 1].emplace_back(from, to);
        });
        TWzhPassedPages::HandBackObserver() = [this](qint64 from, qint64 to) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_handedBack.emplace_back(from, to);
        };
    }
    ~ReadLog()
    {
        TWzhWholenessCheck::SetReadObserver({});
        TWzhPassedPages::HandBackObserver() = {};
    }

    /// The first byte read after its page was handed back, -1 when none was.
    qint64 ReadAfterHandedBack() const { return m_readAfterHandedBack == Never ? -1 : m_readAfterHandedBack; }
    /// Whether the spans read for the check value (crc) or the walk lie end to end from `from`
    /// to `to`, none twice; else the first place where they do not.
    testing::AssertionResult ReadOnce(bool crc, qint64 from, qint64 to)
    {
        std::vector<std::pair<qint64, qint64>> spans = m_spans[crc ? 0 : 1];
        std::sort(spans.begin(), spans.end());
        qint64 at = from;
        for (const auto &[spanFrom, spanTo] : spans) {
            if (spanFrom != at)
                return testing::AssertionFailure()
                       << "at " << at << " the next span read is " << spanFrom << ".." << spanTo;
            at = spanTo;
        }
        if (at != to)
            return testing::AssertionFailure() << "read up to " << at << " of " << to;
        return testing::AssertionSuccess() << spans.size() << " spans";
    }
    std::size_t Spans(bool crc) const { return m_spans[crc ? 0 : 1].size(); }

private:
    static constexpr qint64 Never = std::numeric_limits<qint64>::max();
    std::mutex m_lock;
    std::vector<std::pair<qint64, qint64>> m_spans[2];
    std::vector<std::pair<qint64, qint64>> m_handedBack;
    qint64 m_readAfterHandedBack = Never;
};

/// The pages of a mapped file handed back one at a time.
class PageStepScope
{
public:
    PageStepScope() : m_saved(TWzhPassedPages::StepBytes())
    {
        TWzhPassedPages::StepBytes() = sysconf(_SC_PAGESIZE);
    }
    ~PageStepScope() { TWzhPassedPages::StepBytes() = m_saved; }

private:
    qint64 m_saved;
};

// The test of wholeness of an open of a mapped file split over two cores, with its pages handed
// back one at a time: every byte goes once to the check value and once to the walk over the
// sections, each before its page is handed back, and a byte changed in the part read on the
// second core is found all the same, by the check value or, in a file without one, by the walk.
TEST_F(WzhPersonsAheadTest, AMappedFileIsReadOnceOnTwoCores)
{
    GenerateFamily(db, {3000, 0});
    const QByteArray whole = save();
    ASSERT_TRUE(WzhHasCheckValue(whole));
    const qint64 checkAt = whole.size() - Wzh::CheckTailBytes;
    const qsizetype late = whole.indexOf("@I2900@");
    ASSERT_GT(late, whole.size() * 3 / 4);
    QByteArray changed = whole;
    changed[late + 1] = 'J';
    // Without the check value (as older saves wrote) only the walk finds an xref with a zero byte.
    const QByteArray unchecked = WithoutCheckValue(whole);
    QByteArray broken = unchecked;
    broken[unchecked.indexOf("@I2900@") + 4] = '\0';

    const QString file = path(QStringLiteral("split.wzh"));
    const auto open = [&file](const QByteArray &bytes) {
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        CloseFamilyData(CurrentFamily());
        TWzhReadResult read;
        const int result = ReadWzhFile(CurrentFamily(), file, false, &read);
        CurrentFamily().PersonChainHead = read.firstPerson;
        return result;
    };
    const PageStepScope pageSteps;
    const PersonsAheadScope split(64, 0.5);
    {
        ReadLog log;
        ASSERT_EQ(open(whole), 3000);
        EXPECT_EQ(log.ReadAfterHandedBack(), -1);
        EXPECT_TRUE(log.ReadOnce(true, 0, checkAt));
        EXPECT_TRUE(log.ReadOnce(false, FirstWzhSectionOffset, whole.size()));
        EXPECT_GT(log.Spans(true), 100u);
    }
    EXPECT_EQ(open(changed), Wzh::Damaged);
    EXPECT_EQ(open(unchecked), 3000);
    EXPECT_EQ(open(broken), Wzh::Damaged);
}

} // namespace
