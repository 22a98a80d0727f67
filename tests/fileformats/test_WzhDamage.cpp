// Own family files with one byte changed: each opens with all its data or is refused as damaged,
// never opened in part. A file a save wrote is held to its check value; a file of older saves,
// which has none, to what it states of itself (sections, items, counts, references).
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"

#include "common/BadInputFiles.h"
#include "common/TestSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"
#include "mainwindow/ProgramFamily.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "platform/SanitizerBuild.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

using namespace wzhtest;

namespace
{

QByteArray wzhDamageReadAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void dumpNode(const TMyData *node, int level, QString &out)
{
    out += QString::number(level) + u' ' + QString::fromLatin1(node->GetTag()) + u' ' +
           QString::fromLatin1(node->GetXref()) + u' ' + node->GetValue() + u'\n';
    for (int i = 0; i < node->GetChildCount(); ++i)
        dumpNode(node->GetChild(i), level + 1, out);
}

/// Every record of the database with its tree, the types in the database's order.
QString dumpOf(const TAllData &db)
{
    QString out;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (const TMyData *record = list->At(i))
                dumpNode(record, 0, out);
    }
    return out;
}

/// What a file opened with: the records of each type (persons, families, sources ...).
std::map<QByteArray, int> countsOf(const TAllData &db)
{
    std::map<QByteArray, int> counts;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            if (list->At(i))
                ++counts[list->GetType()];
    }
    return counts;
}

/// The ways a byte is changed: its lowest bit, its highest bit, all bits clear, all bits set.
using TByteChange = char (*)(char);
const TByteChange byteChanges[] = {+[](char c) { return char(c ^ 0x01); },
                                   +[](char c) { return char(c ^ 0x80); }, +[](char) { return char(0x00); },
                                   +[](char) { return char(0xFF); }};

/// What the family shows of itself: every record with its tree, the persons of its chain, the
/// navigator's person, the changed mark, the place index and what it noted of its file.
QString familyState(const TOpenFamily &family)
{
    QString out = dumpOf(*family.Database);
    out +=
        QStringLiteral("chain %1, current %2, changed %3, start %4 %5, colour %6\n")
            .arg(CountPersonsInChain(family))
            .arg(QString::fromLatin1(family.CurrentPerson ? family.CurrentPerson->GetXref() : "-"))
            .arg(family.DataChanged)
            .arg(family.StartPersonMode)
            .arg(QString::fromLatin1(family.StartPerson ? family.StartPerson->GetXref() : "-"))
            .arg(QString::fromLatin1(family.ColourCodingPerson ? family.ColourCodingPerson->GetXref() : "-"));
    for (const auto &[name, users] : family.PlaceNameIndex)
        out += name + u' ' + QString::fromLatin1(users ? users->Xrefs().join(' ') : QByteArray()) + u'\n';
    for (const QByteArray *text :
         {&family.ImportSourceId, &family.ImportSourceText, &family.OwnFileCreatorText, &family.OrigSourceIds,
          &family.OrigSourceNames, &family.OrigSourceVersions})
        out += QString::fromLatin1(*text) + u'|';
    out += QString::number(family.CurrentFileKind) + u' ' + DataFileName(family) + u'\n';
    return out;
}

/// How the changed files opened.
struct TOutcome {
    int same = 0;         // with the data of the whole file
    int reported = 0;     // refused with a message, or the user was asked
    int otherCounts = 0;  // silently with other numbers of persons or records
    int otherTexts = 0;   // silently with the same counts but other texts
    QStringList examples; // of the silent ones
};

class WzhDamage : public gedimport::ImportTest
{
protected:
    int open(const QByteArray &bytes)
    {
        CloseFamilyData(CurrentFamily());
        boxes.clear();
        TWzhReadResult read;
        const int r = ReadWzhBytes(CurrentFamily(), bytes, false, QString(), &read);
        CurrentFamily().PersonChainHead = read.firstPerson;
        return r;
    }

    /// Opens the file with each of the changes at each of the positions.
    TOutcome changeBytes(const QByteArray &whole, const QList<qsizetype> &positions)
    {
        answer = IDNO; // a file of a "newer version" is not read
        EXPECT_GT(open(whole), 0);
        const QString wholeDump = dumpOf(db);
        const auto wholeCounts = countsOf(db);
        TOutcome outcome;
        for (qsizetype at : positions) {
            for (const auto change : byteChanges) {
                QByteArray bytes = whole;
                bytes[at] = change(whole[at]);
                if (bytes[at] == whole[at])
                    continue;
                const int r = open(bytes);
                if (r < 0 || !boxes.isEmpty()) {
                    ++outcome.reported;
                } else if (dumpOf(db) == wholeDump) {
                    ++outcome.same;
                } else {
                    const bool sameCounts = countsOf(db) == wholeCounts;
                    ++(sameCounts ? outcome.otherTexts : outcome.otherCounts);
                    // Other numbers of records are the faults to show.
                    if (!sameCounts && outcome.examples.size() < (qEnvironmentVariableIsSet("WZH_DAMAGE_ALL") ? 100000 : 5))
                        outcome.examples << QStringLiteral("offset %1: %2 -> %3")
                                                .arg(at)
                                                .arg(quint8(whole[at]), 2, 16, QLatin1Char('0'))
                                                .arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'));
                }
            }
        }
        return outcome;
    }

    static QList<qsizetype> everyPosition(const QByteArray &bytes)
    {
        QList<qsizetype> all;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            all << i;
        return all;
    }

    /// The family saved as the program saves it now, with its check value.
    QByteArray saved()
    {
        QByteArray bytes;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, TestWriteOptions(), bytes);
        return bytes;
    }
};

void PrintTo(const TOutcome &o, std::ostream *os)
{
    *os << o.same << " same, " << o.reported << " reported, " << o.otherCounts << " other counts, " << o.otherTexts
        << " other texts; " << o.examples.join(QStringLiteral("; ")).toStdString();
}

TEST_F(WzhDamage, TheFileWithOneBitChangedIsRefusedAndTheWholeOneOpens)
{
    const QString whole = badInputFile("wzh_five.wzh");
    const QString flipped = badInputFile("wzh_five_one_bit_flipped.wzh");
    if (whole.isEmpty() || flipped.isEmpty())
        GTEST_SKIP() << "no bad input files";
    EXPECT_EQ(open(wzhDamageReadAll(whole)), 5);
    EXPECT_EQ(count("FAM"), 1);
    EXPECT_EQ(open(wzhDamageReadAll(flipped)), Wzh::Damaged);
}

// The own family file of five persons as older saves wrote it, without check value: no change
// of a byte opens with other persons, records or nodes. A change inside a text may open as
// another text, which nothing in such a file can tell.
TEST_F(WzhDamage, EveryByteOfAFileWithoutCheckValue)
{
    const QString file = badInputFile("wzh_five.wzh");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    const QByteArray whole = wzhDamageReadAll(file);
    // The one change such a file cannot tell: the code of the creator item (202, always
    // followed by the submitter's 203) turned into 203 makes the creator a line of the submitter.
    const qsizetype creatorCode = whole.indexOf(QByteArray("\xCA\x10\x00Wurzelhain", 13));
    ASSERT_GT(creatorCode, 0);
    QList<qsizetype> positions = everyPosition(whole);
    positions.removeAll(creatorCode);
    const TOutcome outcome = changeBytes(whole, positions);
    EXPECT_EQ(outcome.otherCounts, 0) << testing::PrintToString(outcome);
    EXPECT_GT(outcome.reported, 2 * whole.size()) << testing::PrintToString(outcome);
    RecordProperty("outcome", testing::PrintToString(outcome));
}

// The same family saved now: every change of a byte, in the body or the check section, is
// refused, or opens with the very same data.
TEST_F(WzhDamage, EveryByteOfAFileWithCheckValue)
{
    const QString file = badInputFile("wzh_five.ged");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1);
    const QByteArray whole = saved();
    const TOutcome outcome = changeBytes(whole, everyPosition(whole));
    EXPECT_EQ(outcome.otherCounts + outcome.otherTexts, 0) << testing::PrintToString(outcome);
    RecordProperty("outcome", testing::PrintToString(outcome));
}

// Chosen bytes of a larger family saved now: structural bytes of the first and last persons, of
// a family record, of texts and of the check section. WZH_DAMAGE_POSITIONS asks for that many
// positions spread over the whole file in place of the table.
TEST_F(WzhDamage, ChosenBytesOfALargerFile)
{
    if (gedcomDir().isEmpty())
        GTEST_SKIP() << "no GEDCOM samples";
    ASSERT_EQ(importFile(QDir(gedcomDir()).filePath(QStringLiteral("royal92/royal92.ged")), TGedcomImportMode::Open,
                         true),
              1);
    const QByteArray whole = saved();
    QList<qsizetype> positions;
    if (const int n = qEnvironmentVariableIntValue("WZH_DAMAGE_POSITIONS"); n > 0) {
        for (int i = 0; i < n; ++i)
            positions << qsizetype(qint64(whole.size() - 1) * i / n);
    } else {
        const qsizetype firstPerson = whole.indexOf(QByteArray("\x01\x03\xBF\x01\x00\x00", 6)) + 1;
        const qsizetype family = whole.indexOf(QByteArray("\x04\xBF\x01\x00\x00\xC0\x04\x00" "FAM", 11));
        const qsizetype name = whole.indexOf("NAME", firstPerson);
        ASSERT_GT(firstPerson, 0);
        ASSERT_GT(family, 0);
        for (qsizetype base : {qsizetype(2), firstPerson, name, family, whole.size() / 2, whole.size() - 40})
            for (qsizetype d = 0; d < 14; ++d)
                positions << base + d;
        for (qsizetype d = Wzh::CheckTailBytes; d > 0; --d)
            positions << whole.size() - d;
    }
    const TOutcome outcome = changeBytes(whole, positions);
    EXPECT_EQ(outcome.otherCounts + outcome.otherTexts, 0) << testing::PrintToString(outcome);
    RecordProperty("outcome", testing::PrintToString(outcome));
}

// Every byte of the own family file of five persons changed in each way, and the file added to
// the open family through the readers' road of File → Add: a file that is refused leaves the
// family as it was, with no person, record, link, mark or place more or less.
TEST_F(WzhDamage, EveryByteOfAFileAddedToTheOpenFamily)
{
    const QString file = badInputFile("wzh_five.wzh");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    const QByteArray whole = wzhDamageReadAll(file);
    const auto openWhole = [&] {
        CloseFamilyData(CurrentFamily());
        ASSERT_EQ(ReadFamilyFile(CurrentFamily(), file, false), 5);
        ClearDataChanged(CurrentFamily());
    };
    openWhole();
    const QString before = familyState(CurrentFamily());
    answer = IDNO; // a file of a "newer version" is not read
    const QString added = path(QStringLiteral("added.wzh"));
    QFile out(added); // the whole file, each change written into it in turn and taken back after
    ASSERT_TRUE(out.open(QIODevice::ReadWrite));
    out.write(whole);
    const auto writeAt = [&out](qsizetype at, char byte) {
        out.seek(at);
        out.putChar(byte);
        out.flush();
    };
    int refused = 0;
    int changed = 0; // refused files that changed the family all the same
    QStringList faults;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (const auto change : byteChanges) {
            QByteArray bytes = whole;
            bytes[at] = change(whole[at]);
            if (bytes[at] == whole[at])
                continue;
            writeAt(at, bytes[at]);
            boxes.clear();
            const int read = ReadFamilyFile(CurrentFamily(), added, true);
            writeAt(at, whole[at]);
            if (read >= 0) {
                openWhole();
                continue;
            }
            ++refused;
            if (familyState(CurrentFamily()) == before)
                continue;
            if (++changed <= 5)
                faults << QStringLiteral("offset %1: %2 -> %3")
                              .arg(at)
                              .arg(quint8(whole[at]), 2, 16, QLatin1Char('0'))
                              .arg(quint8(bytes[at]), 2, 16, QLatin1Char('0'));
            openWhole();
        }
    }
    EXPECT_EQ(changed, 0) << faults.join(QStringLiteral("; ")).toStdString();
    EXPECT_GT(refused, 2 * whole.size());
}

// A file of marked persons as older saves wrote it, without check value: two marked siblings
// whose parents are not marked name each other but keep no line to the parents' family. It
// opens, as do generated families and sample files saved without check value.
TEST_F(WzhDamage, WholeFilesWithoutCheckValueOpen)
{
    const auto withoutCheck = [](const QByteArray &bytes) { return WithoutCheckValue(bytes); };
    GenerateFamily(db, {300, 50});
    const QByteArray generated = saved();
    const QString dump = (open(generated), dumpOf(db));
    EXPECT_EQ(open(withoutCheck(generated)), 300);
    EXPECT_EQ(dumpOf(db), dump);

    ASSERT_EQ(importBytes("0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMS @F1@\n"
                          "0 @I3@ INDI\n1 FAMC @F1@\n0 @I4@ INDI\n1 FAMC @F1@\n"
                          "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n0 TRLR\n",
                          TGedcomImportMode::Open, true),
              1);
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        p->Mark = p->GetXref() == "@I3@" || p->GetXref() == "@I4@" ? 1 : 0;
    TWzhWriteOptions options = TestWriteOptions();
    options.onlyMarked = true;
    QByteArray marked;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options, marked);
    ASSERT_TRUE(marked.contains(char(153)));
    EXPECT_EQ(open(withoutCheck(marked)), 2);

    // Sample files, whole and with every third person left out.
    if (gedcomDir().isEmpty())
        return;
    for (const char *sample : {"royal92/royal92.ged", "torture55/TGC55C.ged", "gedcom555/REMARR.GED",
                               "edge/Self Marriage.ged", "famous/bourbon-ancestris.ged"}) {
        SCOPED_TRACE(sample);
        CloseFamilyData(CurrentFamily());
        answer = IDYES;
        ASSERT_EQ(importFile(QDir(gedcomDir()).filePath(QString::fromUtf8(sample)), TGedcomImportMode::Open, true), 1);
        const QByteArray whole = saved();
        int i = 0;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            p->Mark = i++ % 3 != 1 ? 1 : 0;
        QByteArray part;
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options, part);
        const int persons = db.GetPersonCount();
        EXPECT_EQ(open(withoutCheck(whole)), persons);
        EXPECT_GT(open(withoutCheck(part)), 0);
    }
}

// Hand-made damage that older files could show: each is refused.
TEST_F(WzhDamage, FilesThatStateOtherThanTheyHold)
{
    const auto person = [](WzhBytes &f, const char *xref) -> WzhBytes & {
        return f.person().record("INDI", xref).node(1, "NAME", "A /B/");
    };
    WzhBytes tagWithZero;
    tagWithZero.header().u16(204, 1).end();
    tagWithZero.person().record("INDI", "@I1@").u8(191, 1).item(192, QByteArrayView("NA\0E", 5)).end().fileEnd();
    WzhBytes levelJump;
    levelJump.header().u16(204, 1).end();
    person(levelJump, "@I1@").node(3, "DATE", "1900").end().fileEnd();
    WzhBytes codedMismatch;
    codedMismatch.header().u16(204, 1).end();
    person(codedMismatch, "@I1@").node(2, "SURN").u8(195, 101).text(102, "B").end().fileEnd();
    WzhBytes refBeyond;
    refBeyond.header().u16(204, 1).end();
    person(refBeyond, "@I1@").u16(151, 4).end().fileEnd();
    WzhBytes familyByteDamaged;
    familyByteDamaged.header().u16(204, 1).end();
    person(familyByteDamaged, "@I1@").node(1, "FAMS", "@F1@").end();
    familyByteDamaged.byte(6).record("FAM", "@F1@").node(1, "HUSB", "@I1@").end().fileEnd();
    WzhBytes afterEnd;
    afterEnd.header().u16(204, 1).end();
    person(afterEnd, "@I1@").end().fileEnd().byte(4);
    WzhBytes twoHeaders;
    twoHeaders.header().u16(204, 1).end().header().end();
    person(twoHeaders, "@I1@").end().fileEnd();
    WzhBytes lowCode;
    lowCode.header().u16(204, 1).end();
    person(lowCode, "@I1@").item(7, "x").end().fileEnd();

    QByteArray badCheck;
    {
        WzhBytes f;
        f.header().u16(204, 1).end();
        person(f, "@I1@").end();
        QByteArray bytes = f.bytes();
        AppendWzhCheckSection(bytes, WzhCrc32(0, bytes) ^ 1, bytes.size());
        badCheck = bytes + char(Wzh::SectionFileEnd);
    }
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a tag ended by a zero byte before more bytes", tagWithZero.bytes()},
        {"a node two levels below the one before", levelJump.bytes()},
        {"a field code followed by an item of another code", codedMismatch.bytes()},
        {"a reference to a person the file does not hold", refBeyond.bytes()},
        {"a family behind a section byte no version writes", familyByteDamaged.bytes()},
        {"bytes after the end byte", afterEnd.bytes()},
        {"a second header", twoHeaders.bytes()},
        {"an item code below the first one", lowCode.bytes()},
        {"a check value other than the bytes'", badCheck},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.bytes), Wzh::Damaged);
    }
}

// The check section: the CRC-32 zlib computes and the number of bytes before it, in a section
// of a kind the readers of older versions skip; a file with it reads as one without.
TEST_F(WzhDamage, TheCheckSectionHoldsTheCrcOfTheBytesBeforeIt)
{
    EXPECT_EQ(WzhCrc32(0, "123456789"), 0xCBF43926u);
    QByteArray section;
    AppendWzhCheckSection(section, 0xCBF43926u, 9);
    EXPECT_EQ(section, QByteArray("\x05\xE6\x0C\x00\x26\x39\xF4\xCB\x09\x00\x00\x00\x00\x00\x00\x00\x01", 17));

    WzhBytes f;
    f.header().u16(204, 1).end();
    f.person().record("INDI", "@I1@").node(1, "NAME", "A /B/").node(1, "_UID", "ABC").end();
    const QByteArray without = f.bytes() + char(Wzh::SectionFileEnd);
    QByteArray with = f.bytes();
    AppendWzhCheckSection(with, WzhCrc32(0, with), with.size());
    with += char(Wzh::SectionFileEnd);
    EXPECT_EQ(open(without), 1);
    const QString dump = dumpOf(db);
    EXPECT_EQ(open(with), 1);
    EXPECT_EQ(dumpOf(db), dump);
    EXPECT_TRUE(WzhBytesAreWhole(with));
    EXPECT_TRUE(WzhBytesAreWhole(without));
}

// The test of wholeness taken in steps, as an open of a mapped file takes it while it reads,
// answers as the test over all bytes at once: for the whole file and every change of a byte,
// in steps of any size; and a mapped file with a changed byte is refused.
TEST_F(WzhDamage, TheTestInStepsAnswersAsTheWholeTest)
{
    const QString file = badInputFile("wzh_five.ged");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    ASSERT_EQ(importFile(file, TGedcomImportMode::Open, true), 1);
    const QByteArray whole = saved();
    const auto inSteps = [](const QByteArray &bytes, qsizetype step) {
        TWzhWholenessCheck check(bytes);
        for (qsizetype at = step; at < bytes.size(); at += step)
            check.Advance(at);
        return check.Finish();
    };
    for (qsizetype at = 0; at < whole.size(); ++at) {
        QByteArray bytes = whole;
        bytes[at] = char(bytes[at] ^ 0x01);
        for (const qsizetype step : {qsizetype(1), qsizetype(7), qsizetype(64), whole.size()})
            ASSERT_EQ(inSteps(bytes, step), WzhBytesAreWhole(bytes)) << "offset " << at << ", step " << step;
    }
    EXPECT_TRUE(inSteps(whole, 5));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("five.wzh"));
    QByteArray damaged = whole;
    damaged[whole.size() / 2] = char(damaged[whole.size() / 2] ^ 0x01);
    for (const auto &[bytes, expected] : {std::pair{whole, 5}, std::pair{damaged, int(Wzh::Damaged)}}) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        out.close();
        CloseFamilyData(CurrentFamily());
        TWzhReadResult read;
        EXPECT_EQ(ReadWzhFile(CurrentFamily(), path, false, &read), expected);
        CurrentFamily().PersonChainHead = read.firstPerson;
    }
}

} // namespace
