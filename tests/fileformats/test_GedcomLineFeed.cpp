// The records' lines read on a second thread: the feed gives the lines, ignored lines and line
// count that reading them one by one gives, whatever its batch size, stops when it is left early,
// and an import that reads its lines so gives the family, report, progress and written file that
// reading them on its own thread gives.
#include "GedcomImportSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomLineFeed.h"
#include "fileformats/ImportReport.h"
#include "foundation/SecondCore.h"
#include "model/OpenFileState.h"
#include "model/TagPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{

/// A file of many records with what the reader drops, joins and keeps apart: lines without
/// level number, malformed and comment lines, a broken id, dates, and lines after the trailer.
QByteArray feedTestFile(int persons)
{
    QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
    for (int i = 1; i <= persons; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "0 @I" + n + "@ INDI\n1 NAME Jörg " + n + " /Müller/\n1 BIRT\n2 DATE " +
                QByteArray::number(1 + i % 28) + " MAR " + QByteArray::number(1700 + i % 300) +
                "\n2 PLAC Ort " + QByteArray::number(i % 50) + "\n";
        if (i % 5 == 0)
            text += "1 NOTE a note @@ with an at\n2 CONT second line\n2 CONC  joined\n";
        if (i % 7 == 0)
            text += "stray text without level\n\n; a comment\n1 ?bad tag\n";
        if (i % 11 == 0)
            text += "1 FAMC @F" + n + "\n2 CONC 1@\n";
        if (i % 97 == 0)
            text += "0 @I9" + n + "\n1 CONC 9@ INDI\n1 SEX F\n";
        text += "1 CHAN\n2 DATE 1 JAN 2020\n";
    }
    text += "0 @N1@ NOTE record text\n0 TRLR\n0 @I999999@ INDI\n1 NAME After /Trailer/\n";
    return text;
}

/// The generated file in 8 bits, with what each 8-bit character set decodes its own way: letters
/// above ASCII in tags and ids, ANSEL marks at a line's end (before a CONC line and not), a
/// double-byte character after an "@" (a pointer only in some code pages), bytes that are no UTF-8.
QByteArray eightBitTestFile()
{
    QByteArray text = QString::fromUtf8(feedTestFile(300)).toLatin1();
    const QByteArray extra = "1 _T\xC4G tag above ASCII\n2 @X\xFC" "1@ _ID id above ASCII\n"
                             "1 NOTE M\xE8\n2 CONC uller\n2 CONT Stra\xE8\xE2\n1 OCCU Ende\xE8\n"
                             "1 ASSO @\x81\x40\n2 CONC I1@\n1 ASSO @I2\x81@\n1 NOTE \xC3\x28 \xE9t\xE9\n";
    text.replace("1 CHAN\n", extra + "1 CHAN\n");
    return text;
}

struct LineSeen {
    int Number;
    int Level;
    QByteArray Xref;
    QByteArray Tag;
    QString Value;
    QByteArray Path;
    qint64 Position;
    int Lookup;
    std::uint32_t Hash;
    bool operator==(const LineSeen &) const = default;
};

struct ReadSeen {
    std::vector<LineSeen> Lines;
    std::vector<std::pair<int, QString>> Ignored;
    int LineCount = 0;
};

void takeReaderEnd(TGedcomLineReader &reader, ReadSeen &seen)
{
    for (const TGedcomIgnoredLine &line : reader.IgnoredLines())
        seen.Ignored.emplace_back(line.LineNumber, line.Text);
    seen.LineCount = reader.LineCounter();
}

/// How a test file is read: the encoding a header would set (UTF-8 when none), and the code page.
struct FeedCharset {
    TGedcomEncoding Encoding = TGedcomEncoding::Utf8;
    int CodePage = 1252;
};

void openForFeedTest(TGedcomLineReader &reader, const QByteArray &bytes, FeedCharset charset)
{
    reader.OpenData(bytes);
    if (!reader.DetectEncoding().EncodingKnown)
        reader.SetEncoding(charset.Encoding);
    reader.SetCodePage(charset.CodePage);
}

ReadSeen readLineByLine(const QByteArray &bytes, FeedCharset charset = {})
{
    TGedcomLineReader reader;
    openForFeedTest(reader, bytes, charset);
    ReadSeen seen;
    TGedcomRecordLine line;
    while (ReadGedcomRecordLine(reader, line)) {
        const TGedcomLookup lookup = GedcomLookupOf(line.Line);
        const TGEDLine &l = line.Line;
        seen.Lines.push_back({l.LineNumber, l.Level, l.Xref, l.Tag, l.Value, reader.TagPath(), line.Position,
                              lookup.What, lookup.Hash});
        if (IsGedcomTrailer(l))
            break;
    }
    takeReaderEnd(reader, seen);
    return seen;
}

ReadSeen readThroughFeed(const QByteArray &bytes, int batchLines, FeedCharset charset)
{
    TGedcomLineReader reader;
    openForFeedTest(reader, bytes, charset);
    ReadSeen seen;
    TLevelTagPath path; // as the import keeps it
    {
        TGedcomLineFeed feed(reader, batchLines);
        while (const TGedcomLineBatch *batch = feed.Next()) {
            EXPECT_LE(batch->Size(), std::size_t(batchLines));
            for (std::size_t i = 0; i < batch->Size(); ++i) {
                const TGedcomLineBatch::Line l = batch->At(i);
                TGedcomRecordLine copy;
                batch->CopyLine(i, copy.Line);
                EXPECT_EQ(copy.Line.Value, l.Value.toString());
                path.Step(l.Level, l.Tag.isEmpty() ? l.Xref : l.Tag);
                seen.Lines.push_back({l.LineNumber, l.Level, l.Xref.toByteArray(), copy.Line.Tag,
                                      copy.Line.Value, path.Path(), l.Position, l.Lookup.What,
                                      l.Lookup.Hash});
            }
        }
        EXPECT_EQ(feed.Next(), nullptr);
    }
    takeReaderEnd(reader, seen);
    return seen;
}

TEST(GedcomLineFeed, GivesWhatReadingLineByLineGivesInBatchesOfAnySize)
{
    const QByteArray generated = feedTestFile(1500);
    const QString royal = wzhtest::Royal92();
    QFile royalFile(royal);
    const QByteArray royalBytes = royalFile.open(QIODevice::ReadOnly) ? royalFile.readAll() : QByteArray();
    const QByteArray eightBit = eightBitTestFile();
    const std::tuple<const char *, QByteArray, FeedCharset> inputs[] = {
        {"generated", generated, {}},
        {"generated, UTF-16",
         QByteArray("\xFF\xFE", 2) +
             QByteArray(reinterpret_cast<const char *>(QString::fromUtf8(generated).utf16()),
                        QString::fromUtf8(generated).size() * 2),
         {}},
        {"royal92", royalBytes, {}},
        {"no trailer", feedTestFile(40).replace("0 TRLR\n", ""), {}},
        {"long values", feedTestFile(20).replace("1 NOTE a note", "1 NOTE " + QByteArray(300000, 'x')), {}},
        {"empty", QByteArray(), {}},
        {"8-bit as UTF-8", eightBit, {}},
        {"ANSI", eightBit, {TGedcomEncoding::Ansi}},
        {"ANSI, code page 932", eightBit, {TGedcomEncoding::Ansi, 932}},
        {"OEM", eightBit, {TGedcomEncoding::Oem}},
        {"ANSEL", eightBit, {TGedcomEncoding::Ansel}},
        {"Macintosh", eightBit, {TGedcomEncoding::Macintosh}},
        {"no character set", eightBit, {TGedcomEncoding::Unknown}},
    };
    for (const auto &[name, bytes, charset] : inputs) {
        const ReadSeen expected = readLineByLine(bytes, charset);
        for (const int batchLines : {1, 7, 1000, TGedcomLineFeed::DefaultBatchLines}) {
            SCOPED_TRACE(testing::Message() << name << ", batches of " << batchLines);
            const ReadSeen fed = readThroughFeed(bytes, batchLines, charset);
            EXPECT_EQ(fed.Lines.size(), expected.Lines.size());
            EXPECT_TRUE(fed.Lines == expected.Lines);
            EXPECT_EQ(fed.Ignored, expected.Ignored);
            EXPECT_EQ(fed.LineCount, expected.LineCount);
        }
    }
    // The fixture holds what the test is about.
    const ReadSeen generatedSeen = readLineByLine(generated);
    EXPECT_FALSE(generatedSeen.Ignored.empty());
    EXPECT_TRUE(IsGedcomTrailer(TGEDLine{0, 0, {}, "TRLR", {}}));
    EXPECT_EQ(generatedSeen.Lines.back().Tag, "TRLR");
    EXPECT_LT(generatedSeen.LineCount, generated.count('\n'));
}

TEST(GedcomLineFeed, StopsWhenLeftEarly)
{
    const QByteArray bytes = feedTestFile(20000);
    for (const int taken : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << taken << " batches taken");
        TGedcomLineReader reader;
        openForFeedTest(reader, bytes, {});
        {
            TGedcomLineFeed feed(reader, 64);
            for (int k = 0; k < taken; ++k)
                ASSERT_NE(feed.Next(), nullptr);
        }
        // The reader was left where the feed stopped, well before the end.
        EXPECT_LT(reader.LineCounter(), bytes.count('\n') / 2);
    }
}

using gedimport::ImportTest;

// Empty when equal, else the first line that differs on each side.
std::string firstDifferingLine(const QByteArray &a, const QByteArray &b)
{
    const QByteArrayList la = a.split('\n');
    const QByteArrayList lb = b.split('\n');
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i) {
        if (la.value(i) != lb.value(i))
            return "line " + std::to_string(i + 1) + ": [" + la.value(i).trimmed().toStdString() + "] vs [" +
                   lb.value(i).trimmed().toStdString() + "]";
    }
    return {};
}

class GedcomLinesReadAside : public ImportTest
{
protected:
    struct Outcome {
        int result = 0;
        QString dump;
        QString report;
        QByteArray written;
        std::vector<std::pair<qint64, qint64>> progress;
        bool operator==(const Outcome &) const = default;
    };

    Outcome import(const QString &file, bool aside)
    {
        AllowGedcomLinesReadAside(aside);
        Outcome out;
        GedcomImportHooks().ProgressStep = [&out](qint64 done, qint64 total) {
            out.progress.emplace_back(done, total);
        };
        CloseFamilyData(CurrentFamily());
        out.result = importFile(file, TGedcomImportMode::Open, true);
        GedcomImportHooks().ProgressStep = nullptr;
        out.dump = gedimport::dumpDatabase(db);
        out.report = ImportReport().ReportText();
        if (out.result == 1) {
            if (db.GetSubmitterText().isEmpty())
                db.SetSubmitter(QStringLiteral("Tester"));
            // The same name in another folder: the header names the file.
            const QString target = path(aside ? QStringLiteral("aside/family.ged") : QStringLiteral("here/family.ged"));
            QDir().mkpath(QFileInfo(target).path());
            EXPECT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, true));
            QFile written(target);
            if (written.open(QIODevice::ReadOnly))
                out.written = withoutStamp(written.readAll());
        }
        return out;
    }

    // The written file without the header's date and time, which the clock gives, and the unique
    // ids made for the persons without one, which are drawn at random.
    static QByteArray withoutStamp(const QByteArray &bytes)
    {
        QByteArrayList lines = bytes.split('\n');
        lines.removeIf([](const QByteArray &line) {
            return line.startsWith("1 DATE ") || line.startsWith("2 TIME ") || line.startsWith("1 _UID ");
        });
        return lines.join('\n');
    }
};

TEST_F(GedcomLinesReadAside, ImportGivesWhatReadingOnItsOwnThreadGives)
{
    const auto allowAgain = qScopeGuard([] { AllowGedcomLinesReadAside(true); });
    QStringList files = wzhtest::gedcomFiles();
    const QString generated = path(QStringLiteral("generated.ged"));
    {
        QFile out(generated);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(feedTestFile(3000));
    }
    files << generated;
    int read = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const Outcome here = import(file, false);
        const Outcome aside = import(file, true);
        EXPECT_EQ(aside.result, here.result);
        EXPECT_EQ(aside.dump, here.dump);
        EXPECT_EQ(aside.report, here.report);
        EXPECT_EQ(aside.progress, here.progress);
        EXPECT_EQ(firstDifferingLine(aside.written, here.written), "");
        read += here.result == 1 && !here.written.isEmpty();
    }
    // The generated file is always there; the public samples only beside the checkout.
    EXPECT_GE(read, files.size() > 1 ? 2 : 1);
    if (files.size() == 1)
        wzhtest::NoteUnchecked("the public GEDCOM samples: none beside the checkout");
    if (!SecondCoreAtHand())
        wzhtest::NoteUnchecked("reading on a second thread: the process runs on one core");
}

} // namespace
