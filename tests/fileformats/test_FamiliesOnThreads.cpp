// Two families open at once: each thread binds a family of its own, reads an own family file
// into it and writes it again, and gets exactly what reading that file alone gives, while the
// program's family stays untouched; so do two families whose files store different date formats,
// and two GEDCOM files opened through the file road, each read and written on two cores.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"

#include "common/TestSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/ImportReport.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhPersonsAhead.h"
#include "fileformats/WzhWriter.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/IniValues.h"
#include "foundation/SecondCore.h"
#include "localisation/LangDateContext.h"
#include "localisation/SettingsStore.h"
#include "model/ModelHooks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{

struct Outcome {
    int persons = 0;
    QString dump;
    QByteArray saved;
    size_t places = 0;
};

// The public GEDCOM samples of at most that many bytes, the largest first.
QStringList samplesUpTo(qint64 bytes)
{
    QStringList files = wzhtest::gedcomFiles();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [bytes](const QString &f) { return QFileInfo(f).size() > bytes; }),
                files.end());
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).size() > QFileInfo(b).size(); });
    return files;
}

// Reads the bytes into a fresh family bound to the running thread, writes it again and frees it.
Outcome readAlone(const QByteArray &bytes)
{
    TOpenFamily family;
    TAllData db(family);
    Outcome out;
    if (family.Database != &db)
        return out;
    TWzhReadResult read;
    out.persons = ReadWzhBytes(family, bytes, false, QString(), &read);
    family.PersonChainHead = read.firstPerson;
    out.dump = gedimport::dumpDatabase(db);
    SerializeWzhFile(family, family.PersonChainHead, wzhtest::TestWriteOptions(read.startPerson, nullptr),
                     out.saved);
    FillPlaceIndex(family, true);
    out.places = family.PlaceNameIndex.size();
    CloseFamilyData(family);
    return out;
}

// What a family read from an own file through the reader gives: its date format, the GEDCOM form
// of every birth date read in its date context, and its GEDCOM export.
struct DatedOutcome {
    QByteArray format;
    QStringList births;
    QByteArray gedcom;
};

// The family's GEDCOM export with a fixed header date; empty when it could not be written.
QByteArray gedcomOf(const TOpenFamily &family)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TGedcomExportOptions options = GedcomExportOptionsOf(family, QStringLiteral("family.ged"), true);
    options.date = "1 JAN 2000";
    options.time = QStringLiteral("12:00:00");
    if (!WriteGedcomFile(family, buffer, options))
        return QByteArray();
    // A change date the export mends gets the time of now, which differs between the writes.
    static const QRegularExpression now(QStringLiteral("TIME \\d\\d:\\d\\d:\\d\\d"));
    return QString::fromUtf8(buffer.data()).replace(now, QStringLiteral("TIME")).toUtf8();
}

DatedOutcome readDated(const QString &file)
{
    TOpenFamily family;
    TAllData db(family);
    DatedOutcome out;
    if (!LoadFamilyFromWzhFile(family, file, TWzhLoadMode::Open, true))
        return out;
    out.format = family.Dates.Format().shortDateFormat;
    TDisplayDateConverter dates(family.Dates.Context());
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        out.births << dates.ToGedcom(p->GetBirthDate());
    out.gedcom = gedcomOf(family);
    CloseFamilyData(family);
    return out;
}

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes with every "TIME hh:mm:ss" blanked: a change date the GEDCOM export mends gets the
// time of now, which differs between the writes.
QByteArray withoutTimes(QByteArray bytes)
{
    for (qsizetype at = bytes.indexOf("TIME "); at >= 0; at = bytes.indexOf("TIME ", at + 5))
        if (at + 13 <= bytes.size() && bytes[at + 7] == ':' && bytes[at + 10] == ':')
            bytes.replace(at + 5, 8, "hh:mm:ss");
    return bytes;
}

// What a GEDCOM file opened in a family of its own gives: the persons read, the family written
// as own file and as GEDCOM file (without the time of the writing), and the own file read back
// into a second family and written again.
struct ImportedOutcome {
    int persons = -1;
    QByteArray own;
    QByteArray gedcom;
    QByteArray ownAgain;
};

ImportedOutcome importAndWrite(const QString &sample, const QString &folder)
{
    QDir().mkpath(folder);
    const QString own = folder + QStringLiteral("/family.wzh");
    const QString gedcom = folder + QStringLiteral("/family.ged");
    const QString again = folder + QStringLiteral("/again.wzh");
    ImportedOutcome out;
    {
        TOpenFamily family;
        TAllData data(family);
        out.persons = ReadFamilyFile(family, sample, false);
        if (out.persons > 0 && WriteFamilyFile(family, own, FileKindOwn) &&
            WriteFamilyFile(family, gedcom, FileKindGedcom)) {
            out.own = bytesOf(own);
            out.gedcom = withoutTimes(bytesOf(gedcom));
        }
        CloseFamilyData(family);
    }
    TOpenFamily copy;
    TAllData data(copy);
    if (!out.own.isEmpty() && ReadFamilyFile(copy, own, false) == out.persons &&
        WriteFamilyFile(copy, again, FileKindOwn))
        out.ownAgain = bytesOf(again);
    CloseFamilyData(copy);
    return out;
}

// Every import completion and every own-file read of the scope's lifetime on two cores: the
// completion in slices of 64 persons, the own file's later persons read ahead after 64.
class TwoCoresScope
{
public:
    TwoCoresScope() : m_split(GedcomCompletionSplit()), m_ahead(TWzhPersonsAhead::Tuning())
    {
        GedcomCompletionSplit().MinimumPersons = 1;
        GedcomCompletionSplit().SlicePersons = 64;
        TWzhPersonsAhead::Tuning().minimumPersons = 1;
        TWzhPersonsAhead::Tuning().startAfter = 64;
    }
    ~TwoCoresScope()
    {
        GedcomCompletionSplit() = m_split;
        TWzhPersonsAhead::Tuning() = m_ahead;
    }

private:
    TGedcomCompletionSplit m_split;
    TWzhPersonsAhead::TTuning m_ahead;
};

// Runs the two readings on two threads at once; what each gave.
template <class A, class B> auto onTwoThreadsAtOnce(A readA, B readB)
{
    std::pair<decltype(readA()), decltype(readB())> out;
    std::thread first([&] { out.first = readA(); });
    std::thread second([&] { out.second = readB(); });
    first.join();
    second.join();
    return out;
}

class FamiliesOnThreads : public gedimport::ImportTest
{
protected:
    // The own-file bytes of the two largest samples below 3 MB that hold persons.
    QList<QByteArray> twoSamples()
    {
        const QStringList files = samplesUpTo(3 * 1024 * 1024);
        QList<QByteArray> samples;
        for (const QString &file : files) {
            if (samples.size() == 2)
                break;
            if (importFile(file, TGedcomImportMode::Open, true) != 1 || !CurrentFamily().PersonChainHead)
                continue;
            QByteArray bytes;
            TPerson *first = GetFirstPersonInChain(CurrentFamily());
            SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(first, nullptr),
                             bytes);
            samples << bytes;
            CloseFamilyData(CurrentFamily());
        }
        return samples;
    }
};

TEST_F(FamiliesOnThreads, TwoFamiliesReadOnTwoThreadsEqualEachReadAlone)
{
    const QList<QByteArray> samples = twoSamples();
    if (samples.size() < 2)
        GTEST_SKIP() << "fewer than two GEDCOM samples with persons";
    const Outcome aloneA = readAlone(samples[0]);
    const Outcome aloneB = readAlone(samples[1]);
    ASSERT_GT(aloneA.persons, 0);
    ASSERT_GT(aloneB.persons, 0);
    EXPECT_EQ(aloneA.saved, samples[0]) << "reading and writing alone keeps the bytes";

    TAllData *programData = CurrentFamily().Database;
    for (int round = 0; round < 3; ++round) {
        const auto [a, b] = onTwoThreadsAtOnce([&] { return readAlone(samples[0]); },
                                               [&] { return readAlone(samples[1]); });
        EXPECT_EQ(a.persons, aloneA.persons);
        EXPECT_EQ(b.persons, aloneB.persons);
        EXPECT_EQ(a.places, aloneA.places);
        EXPECT_EQ(b.places, aloneB.places);
        EXPECT_TRUE(a.dump == aloneA.dump);
        EXPECT_TRUE(b.dump == aloneB.dump);
        EXPECT_TRUE(a.saved == aloneA.saved);
        EXPECT_TRUE(b.saved == aloneB.saved);
    }
    // Nothing of the threads' families reached the program's family.
    EXPECT_EQ(CurrentFamily().Database, programData);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_EQ(db.GetPersonCount(), 0);
}

// Two own files storing their dates in two formats other than the system's (of day first with
// points, month first with slashes, year first with dashes), read on two threads at once: each
// family reads and exports its dates in its own format, as when read alone, and the program's
// family keeps the system's format.
TEST_F(FamiliesOnThreads, TwoDateFormatsReadOnTwoThreadsStayEachFamilysOwn)
{
    const QStringList files = samplesUpTo(600 * 1024);
    struct Format {
        const char *separator;
        const char *format;
    };
    std::vector<Format> formats;
    for (const Format &f : {Format{".", "dd.MM.yyyy"}, Format{"/", "MM/dd/yyyy"}, Format{"-", "yyyy-MM-dd"}})
        if (SystemShortDateFormat() != QLatin1String(f.format))
            formats.push_back(f);
    QStringList own;
    for (const QString &file : files) {
        if (own.size() == 2)
            break;
        const auto &f = formats[own.size()];
        WriteIniString("GedcomDate", "GedcomDateSeparator", f.separator);
        WriteIniString("GedcomDate", "GedcomShortDateFormat", f.format);
        if (importFile(file, TGedcomImportMode::Open, true) != 1 || !CurrentFamily().PersonChainHead)
            continue;
        ASSERT_EQ(FamilyDateFormat().shortDateFormat, QByteArray(f.format));
        own << path(QStringLiteral("dated%1.wzh").arg(own.size()));
        ASSERT_EQ(WriteWzhFile(CurrentFamily(), own.last(), false), 0);
        CloseFamilyData(CurrentFamily());
    }
    if (own.size() < 2)
        return wzhtest::NoteUnchecked("fewer than two GEDCOM samples with persons");
    ResetFamilyDateFormat();
    boxes.clear();
    const TDateContext programDates = CurrentDateContext();
    // The reader's count of persons read would be a message box on each thread.
    const bool showInfo = ShowAgain(TShowAgainFlag::Info);
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);

    const DatedOutcome aloneA = readDated(own[0]);
    const DatedOutcome aloneB = readDated(own[1]);
    EXPECT_EQ(aloneA.format, QByteArray(formats[0].format));
    EXPECT_EQ(aloneB.format, QByteArray(formats[1].format));
    ASSERT_FALSE(aloneA.gedcom.isEmpty());
    ASSERT_FALSE(aloneB.gedcom.isEmpty());
    // Birth dates read back in their family's format (a date phrase is one that did not).
    for (const DatedOutcome *alone : {&aloneA, &aloneB})
        EXPECT_GT(std::count_if(alone->births.begin(), alone->births.end(),
                                [](const QString &b) { return !b.isEmpty() && !b.startsWith(u'('); }),
                  0);
    for (int round = 0; round < 2; ++round) {
        const auto [a, b] =
            onTwoThreadsAtOnce([&] { return readDated(own[0]); }, [&] { return readDated(own[1]); });
        EXPECT_EQ(a.format, aloneA.format);
        EXPECT_EQ(b.format, aloneB.format);
        EXPECT_TRUE(a.births == aloneA.births);
        EXPECT_TRUE(b.births == aloneB.births);
        EXPECT_TRUE(a.gedcom == aloneA.gedcom);
        EXPECT_TRUE(b.gedcom == aloneB.gedcom);
    }
    StoreShowAgainAnswer(TShowAgainFlag::Info, showInfo);
    EXPECT_TRUE(boxes.isEmpty()) << shownBoxes();
    // Neither family's format reached the program's family.
    EXPECT_EQ(QString::fromUtf8(FamilyDateFormat().shortDateFormat), SystemShortDateFormat());
    EXPECT_EQ(CurrentDateContext().shortDateFormat, programDates.shortDateFormat);
}

// A family of its own, read and written through the one road for files, beside the program's.
TEST_F(FamiliesOnThreads, AFamilyOfItsOwnIsReadAndWrittenThroughTheFileRoad)
{
    const QStringList files = samplesUpTo(1024 * 1024);
    if (files.isEmpty())
        GTEST_SKIP() << "no GEDCOM sample below 1 MB";
    TOpenFamily family, copy;
    std::unique_ptr<TAllData> data, copyData;
    for (auto [f, d] : {std::pair{&family, &data}, std::pair{&copy, &copyData}}) {
        *d = std::make_unique<TAllData>(*f);
    }
    const QString sample = files.first();
    const int persons = ReadFamilyFile(family, sample, false);
    ASSERT_GE(persons, 0) << sample.toStdString() << shownBoxes();
    EXPECT_EQ(family.CurrentFileName, sample);
    EXPECT_EQ(data->GetPersonCount(), persons);

    const QString own = path(QStringLiteral("own.wzh"));
    family.DataChanged = true;
    ASSERT_TRUE(WriteFamilyFile(family, own, FileKindOwn)) << shownBoxes();
    // Writing leaves the family alone; what the file means for it is the caller's next step.
    EXPECT_EQ(family.CurrentFileName, sample);
    EXPECT_TRUE(family.DataChanged);
    NoteFamilyWritten(family, own, FileKindOwn, false);
    EXPECT_EQ(family.CurrentFileName, own);
    EXPECT_EQ(family.FamilyFilePath, own);
    EXPECT_FALSE(family.DataChanged);
    ASSERT_EQ(ReadFamilyFile(copy, own, false), persons) << shownBoxes();
    EXPECT_TRUE(gedimport::dumpDatabase(*copyData) == gedimport::dumpDatabase(*data));

    // The program's family saw none of it.
    EXPECT_EQ(db.GetPersonCount(), 0);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_TRUE(CurrentFamily().CurrentFileName.isEmpty());
    EXPECT_TRUE(DataFileName(CurrentFamily()).isEmpty());
    for (auto [f, d] : {std::pair{&family, &data}, std::pair{&copy, &copyData}}) {
        CloseFamilyData(*f);
        d->reset();
    }
}

// Two GEDCOM files opened through the file road on two threads at once, each completed and read
// back on two cores of its own: each family is written as own file and as GEDCOM file to the
// bytes that opening and writing it alone gives, and its own file reads back to the same bytes.
TEST_F(FamiliesOnThreads, TwoGedcomFilesOpenedOnTwoThreadsEqualEachOpenedAlone)
{
    const QStringList files = samplesUpTo(1300 * 1024);
    if (files.size() < 2)
        GTEST_SKIP() << "fewer than two GEDCOM samples below 1.3 MB";
    const TwoCoresScope twoCores;
    const bool showInfo = ShowAgain(TShowAgainFlag::Info);
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    // Boxes shown on either thread are all recorded.
    std::mutex shown;
    SetMessageBoxHandler([&](const TMessageBoxRequest &request) {
        const std::lock_guard lock(shown);
        boxes << request.text;
        return (request.flags & MB_TYPEMASK) == MB_YESNO ? answer : IDOK;
    });
    // The samples as this program writes them, every record with its unique id: opening them
    // again draws no new ids, so that every opening gives the same bytes.
    QStringList inputs;
    for (int i = 0; i < 2; ++i) {
        const QString folder = path(QStringLiteral("first%1").arg(i));
        ASSERT_GT(importAndWrite(files[i], folder).persons, 0) << files[i].toStdString() << shownBoxes();
        inputs << folder + QStringLiteral("/family.ged");
    }
    const int splitsBefore = GedcomCompletionSplit().Splits;
    const ImportedOutcome aloneA = importAndWrite(inputs[0], path(QStringLiteral("aloneA")));
    const ImportedOutcome aloneB = importAndWrite(inputs[1], path(QStringLiteral("aloneB")));
    ASSERT_GT(aloneA.persons, 0) << shownBoxes();
    ASSERT_GT(aloneB.persons, 0) << shownBoxes();
    for (const ImportedOutcome *alone : {&aloneA, &aloneB}) {
        ASSERT_FALSE(alone->own.isEmpty());
        ASSERT_FALSE(alone->gedcom.isEmpty());
        EXPECT_TRUE(alone->ownAgain == alone->own) << "the own file reads back to its bytes";
    }
    if (SecondCoreAtHand())
        EXPECT_EQ(GedcomCompletionSplit().Splits - splitsBefore, 2) << "each completion split";

    TAllData *programData = CurrentFamily().Database;
    for (int round = 0; round < 2; ++round) {
        const QString folderA = path(QStringLiteral("a%1").arg(round));
        const QString folderB = path(QStringLiteral("b%1").arg(round));
        const auto [a, b] = onTwoThreadsAtOnce([&] { return importAndWrite(inputs[0], folderA); },
                                               [&] { return importAndWrite(inputs[1], folderB); });
        EXPECT_EQ(a.persons, aloneA.persons);
        EXPECT_EQ(b.persons, aloneB.persons);
        EXPECT_TRUE(a.own == aloneA.own);
        EXPECT_TRUE(b.own == aloneB.own);
        EXPECT_TRUE(a.gedcom == aloneA.gedcom);
        EXPECT_TRUE(b.gedcom == aloneB.gedcom);
        EXPECT_TRUE(a.ownAgain == aloneA.own);
        EXPECT_TRUE(b.ownAgain == aloneB.own);
    }
    StoreShowAgainAnswer(TShowAgainFlag::Info, showInfo);
    if (SecondCoreAtHand())
        EXPECT_EQ(GedcomCompletionSplit().Splits - splitsBefore, 6) << "each completion split";
    // Nothing of the threads' families reached the program's family.
    EXPECT_EQ(CurrentFamily().Database, programData);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_TRUE(CurrentFamily().CurrentFileName.isEmpty());
    EXPECT_EQ(db.GetPersonCount(), 0);
}

// An import stamps what it makes with the time of its start on its own thread only: another
// thread, reading a file of its own or showing windows, keeps reading the clock meanwhile, and
// the import's end leaves the clock as it was.
TEST_F(FamiliesOnThreads, AnImportFreezesTheChangeStampOnItsOwnThreadOnly)
{
    const TModelHooks savedModel = ModelHooks();
    const TGedcomImportHooks savedImport = GedcomImportHooks();
    std::atomic<int> ticks{0};
    ModelHooks().NowTimeText = [&ticks] { return QString::number(++ticks); };
    const auto twice = [] {
        const QString first = ModelHooks().nowTimeText();
        return first + u' ' + ModelHooks().nowTimeText();
    };
    QString inside, beside;
    GedcomImportHooks().ProgressOpen = [&](const QString &) {
        if (!inside.isEmpty())
            return;
        inside = twice();
        std::thread([&] { beside = twice(); }).join();
    };
    const int read = importBytes(gedimport::gedcomText("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Brandt/\n0 TRLR"));
    const QString after = ModelHooks().nowTimeText();
    ModelHooks() = savedModel;
    GedcomImportHooks() = savedImport;
    ASSERT_EQ(read, 1) << shownBoxes();
    EXPECT_EQ(inside, QStringLiteral("1 1"));
    EXPECT_EQ(beside, QStringLiteral("2 3"));
    EXPECT_EQ(after, QStringLiteral("4"));
}

// A family read on a thread of its own fills that thread's import report: the report of the
// window thread's reading stays the one its window shows.
TEST_F(FamiliesOnThreads, AReadingOnAnotherThreadKeepsItsImportReportToItself)
{
    const QByteArray file = gedimport::gedcomText("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Brandt/\n0 TRLR");
    ASSERT_EQ(importBytes(file, TGedcomImportMode::Open, true, QStringLiteral("erste.ged")), 1) << shownBoxes();
    const QString here = ImportReport().ReportText();
    ASSERT_TRUE(here.contains(QStringLiteral("erste.ged")));
    QString there;
    const QString other = path(QStringLiteral("zweite.ged"));
    QFile(path(QStringLiteral("erste.ged"))).copy(other);
    std::thread([&] {
        TOpenFamily family;
        TAllData data(family);
        if (ReadFamilyFile(family, other, false) == 1)
            there = ImportReport().ReportText();
        CloseFamilyData(family);
    }).join();
    EXPECT_TRUE(there.contains(QStringLiteral("zweite.ged"))) << there.toStdString();
    EXPECT_FALSE(there.contains(QStringLiteral("erste.ged"))) << there.toStdString();
    EXPECT_EQ(ImportReport().ReportText(), here);
}

// The GEDCOM import fills the family it is handed and the writers write the family they are
// handed, with no family bound to the thread: the program's family stays empty, and the files
// written are those of the family bound as the thread's own.
TEST_F(FamiliesOnThreads, TheImportAndTheWritersWorkOnTheFamilyTheyAreHanded)
{
    const QStringList files = samplesUpTo(1024 * 1024);
    if (files.isEmpty())
        GTEST_SKIP() << "no GEDCOM sample below 1 MB";
    const QString sample = files.first();
    ASSERT_EQ(importFile(sample, TGedcomImportMode::Open, true), 1) << shownBoxes();
    const int persons = db.GetPersonCount();
    CloseFamilyData(CurrentFamily());
    SetDataFileName(CurrentFamily(), QString());

    TOpenFamily family;
    std::unique_ptr<TAllData> data;
    {
        data = std::make_unique<TAllData>(family);
    }
    ASSERT_EQ(ImportGedcomFile(family, sample, TGedcomImportMode::Open, true), 1) << shownBoxes();
    EXPECT_EQ(data->GetPersonCount(), persons);
    EXPECT_EQ(family.CurrentFileName, sample);
    EXPECT_EQ(CurrentFamily().Database, &db);
    EXPECT_EQ(db.GetPersonCount(), 0);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_TRUE(CurrentFamily().CurrentFileName.isEmpty());

    const auto ownFile = [&family] {
        QByteArray bytes;
        TPerson *first = GetFirstPersonInChain(family.PersonChainHead);
        SerializeWzhFile(family, family.PersonChainHead, wzhtest::TestWriteOptions(first, nullptr), bytes);
        return bytes;
    };
    const QByteArray own = ownFile();
    const QByteArray gedcom = gedcomOf(family);
    EXPECT_FALSE(gedcom.isEmpty());
    EXPECT_TRUE(ownFile() == own);
    EXPECT_TRUE(gedcomOf(family) == gedcom);
    CloseFamilyData(family);
    data.reset();
}

} // namespace
