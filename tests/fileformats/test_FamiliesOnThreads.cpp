// Two families open at once: each thread binds a family of its own, reads an own family file
// into it and writes it again, and gets exactly what reading that file alone gives, while the
// program's family stays untouched; so do two families whose files store different date formats.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"

#include "common/TestSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/IniValues.h"
#include "localisation/LangDateContext.h"
#include "localisation/SettingsStore.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{

struct Outcome {
    int persons = 0;
    QString dump;
    QByteArray saved;
    size_t places = 0;
};

// The GEDCOM samples of at most so many bytes.
QStringList samplesUpTo(qint64 bytes)
{
    QStringList files = wzhtest::gedcomFiles();
    files.erase(std::remove_if(files.begin(), files.end(),
                               [bytes](const QString &f) { return QFileInfo(f).size() > bytes; }),
                files.end());
    return files;
}

// Reads the bytes into a fresh family bound to the running thread, writes it again and frees it.
Outcome readAlone(const QByteArray &bytes)
{
    TOpenFamily family;
    TFamilyScope scope(family);
    TAllData db;
    Outcome out;
    if (family.Database != &db)
        return out;
    TWzhReadResult read;
    out.persons = ReadWzhBytes(family, bytes, false, QString(), &read);
    family.PersonChainHead = read.firstPerson;
    out.dump = gedimport::dumpDatabase(db);
    SerializeWzhFile(family, family.PersonChainHead, wzhtest::TestWriteOptions(read.startPerson, nullptr),
                     out.saved);
    FillPlaceIndex(true);
    out.places = family.PlaceNameIndex.size();
    CloseFamilyData();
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
    TFamilyScope scope(family);
    TAllData db;
    DatedOutcome out;
    if (!LoadFamilyFromWzhFile(family, file, TWzhLoadMode::Open, true))
        return out;
    out.format = FamilyDateFormat().shortDateFormat;
    TDisplayDateConverter dates(CurrentDateContext());
    for (TPerson *p = GetFirstPersonInChain(family.PersonChainHead); p; p = p->GetNext())
        out.births << dates.ToGedcom(p->GetBirthDate());
    out.gedcom = gedcomOf(family);
    CloseFamilyData();
    return out;
}

class FamiliesOnThreads : public gedimport::ImportTest
{
protected:
    // The own-file bytes of the two largest samples below 3 MB that hold persons.
    QList<QByteArray> twoSamples()
    {
        QStringList files = samplesUpTo(3 * 1024 * 1024);
        std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
            return QFileInfo(a).size() > QFileInfo(b).size();
        });
        QList<QByteArray> samples;
        for (const QString &file : files) {
            if (samples.size() == 2)
                break;
            if (importFile(file, TGedcomImportMode::Open, true) != 1 || !CurrentFamily().PersonChainHead)
                continue;
            QByteArray bytes;
            TPerson *first = GetFirstPersonInChain(CurrentFamily().PersonChainHead);
            SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, wzhtest::TestWriteOptions(first, nullptr),
                             bytes);
            samples << bytes;
            CloseFamilyData();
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

    TAllData *programData = GetAllData();
    for (int round = 0; round < 3; ++round) {
        Outcome a, b;
        std::thread first([&] { a = readAlone(samples[0]); });
        std::thread second([&] { b = readAlone(samples[1]); });
        first.join();
        second.join();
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
    EXPECT_EQ(GetAllData(), programData);
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_EQ(db.GetPersonCount(), 0);
}

// Two own files storing their dates in two formats other than the system's (of day first with
// points, month first with slashes, year first with dashes), read on two threads at once: each
// family reads and exports its dates in its own format, as when read alone, and the program's
// family keeps the system's format.
TEST_F(FamiliesOnThreads, TwoDateFormatsReadOnTwoThreadsStayEachFamilysOwn)
{
    QStringList files = samplesUpTo(600 * 1024);
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return QFileInfo(a).size() > QFileInfo(b).size(); });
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
        CloseFamilyData();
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
        DatedOutcome a, b;
        std::thread first([&] { a = readDated(own[0]); });
        std::thread second([&] { b = readDated(own[1]); });
        first.join();
        second.join();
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
        TFamilyScope scope(*f);
        *d = std::make_unique<TAllData>();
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
        TFamilyScope scope(*f);
        CloseFamilyData();
        d->reset();
    }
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
    CloseFamilyData();
    SetDataFileName(CurrentFamily(), QString());

    TOpenFamily family;
    std::unique_ptr<TAllData> data;
    {
        TFamilyScope scope(family);
        data = std::make_unique<TAllData>();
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
    TFamilyScope scope(family);
    EXPECT_TRUE(ownFile() == own);
    EXPECT_TRUE(gedcomOf(family) == gedcom);
    CloseFamilyData();
    data.reset();
}

TEST(FamilyScope, BindsTheFamilyToItsThreadOnly)
{
    TOpenFamily &program = CurrentFamily();
    EXPECT_EQ(&program, &ProgramFamily());
    TOpenFamily outer, inner;
    {
        TFamilyScope bindOuter(outer);
        EXPECT_EQ(&CurrentFamily(), &outer);
        {
            TFamilyScope bindInner(inner);
            EXPECT_EQ(&CurrentFamily(), &inner);
            TOpenFamily *seenElsewhere = nullptr;
            std::thread([&] { seenElsewhere = &CurrentFamily(); }).join();
            EXPECT_EQ(seenElsewhere, &program) << "another thread keeps the program's family";
        }
        EXPECT_EQ(&CurrentFamily(), &outer);
    }
    EXPECT_EQ(&CurrentFamily(), &program);
}

} // namespace
