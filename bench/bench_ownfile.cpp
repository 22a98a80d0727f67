// The own family file over generated families of 100,000 and 1,000,000 persons
// (about 14 nodes per person, 0.35 families per person): writing into memory,
// writing a file, and reading it back. Time per person must not grow with size.
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/WzhIntegrity.h"
#include "fileformats/WzhReader.h"
#include "fileformats/WzhWriter.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// Times writing, reading and checking the own file format on families made in memory, and reports
// speed, file size and peak memory. Each benchmark attaches a database on its own stack to the
// family behind CurrentFamily(), fills it, and closes the family while that database still lives.
// The write runs serialise the open family again in each iteration; the read and check runs
// serialise once, close the family and work from the bytes. PersonChainHead is shared state: the
// builders set it, the writer starts from it, and the read run must set it before closing.
const char *const Given[] = {"Johann",     "Maria",    "Anna",      "Friedrich", "Elisabeth", "Karl",
                             "Margaretha", "Heinrich", "Katharina", "Wilhelm",   "Sophie",    "Georg"};
// These texts pass through QString::fromUtf8, so the literals must be stored as UTF-8 or the
// umlauts are lost.
const char *const Surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer",  "Weber",   "Meyer",
                                "Wagner", "Becker",  "Schulz",    "Hoffmann", "Schäfer", "Koch"};
const char *const Places[] = {"Berlin, Brandenburg, Preußen", "Hamburg", "München, Bayern",
                              "Köln, Rheinprovinz"};

QByteArray xref(char letter, int n)
{
    // The letter is wrapped in a QByteArray because '@' + letter would add two characters as
    // integers. xref('I', 1) gives @I1@.
    return '@' + QByteArray(1, letter) + QByteArray::number(n) + '@';
}

/// Links the person behind the last one of the open family's chain.
void appendToChain(TPerson *&last, TPerson *p)
{
    // The caller keeps the tail in last, so an append costs the same however long the chain is. A
    // null tail means a new chain: the person becomes the head, replacing whatever head was set
    // before.
    if (last) {
        last->SetNext(p);
        p->SetPrev(last);
    } else {
        CurrentFamily().PersonChainHead = p;
    }
    last = p;
}

/// Persons below 0.7 N are partners of the 0.35 N families, the others children.
void buildFamily(TAllData &db, int persons)
{
    // Position in this vector decides the role in a family later on, so it has to keep the order
    // of creation.
    std::vector<TPerson *> all;
    all.reserve(size_t(persons));
    TPerson *last = nullptr;
    for (int i = 0; i < persons; ++i) {
        auto *p = new TPerson(xref('I', i + 1), CurrentFamily().Database);
        TMyData *indi = p->GetIndiNode();
        TMyData *name = indi->AddChild("NAME", QString());
        // Given names turn over every person and surnames every twelve, so a full name comes back
        // after 144 persons. Person i = 30 gets Given[6] and Surnames[2], Margaretha Schneider.
        name->AddChild("GIVN", QString::fromUtf8(Given[i % 12]));
        name->AddChild("SURN", QString::fromUtf8(Surnames[(i / 12) % 12]));
        // Even positions are male and odd ones female. The family loop relies on this when it
        // takes 2f as husband and 2f + 1 as wife.
        indi->AddChild("SEX", i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        TMyData *birth = indi->AddChild("BIRT", QString());
        // Days stay within 1 to 28 and years within 1700 to 1999, so each date exists. For i = 30
        // this is 3 MAR 1730.
        birth->AddChild("DATE", QStringLiteral("%1 MAR %2").arg(1 + i % 28).arg(1700 + i % 300));
        birth->AddChild("PLAC", QString::fromUtf8(Places[i % 4]));
        if (i % 5 == 0)
            indi->AddChild("NOTE", QStringLiteral("Eine Notiz zur Person %1").arg(i));
        appendToChain(last, p);
        all.push_back(p);
    }
    // The product is taken in 64 bits, since persons * 35 would overflow an int from about 61
    // million persons on. 100,000 persons give 35,000 families, and the children start at index
    // 70,000.
    const int families = int(qint64(persons) * 35 / 100);
    const int firstChild = 2 * families;
    for (int f = 0; f < families; ++f) {
        const QByteArray fx = xref('F', f + 1);
        TMyData *fam = db.CreateRecord("FAM", fx);
        const QString famXref = QString::fromLatin1(fx);
        TPerson *husband = all[size_t(2 * f)];
        TPerson *wife = all[size_t(2 * f + 1)];
        // Links are written on both sides: HUSB, WIFE and CHIL in the family record, FAMS and FAMC
        // in the persons' records.
        fam->AddChild("HUSB", QString::fromLatin1(husband->GetXref()));
        fam->AddChild("WIFE", QString::fromLatin1(wife->GetXref()));
        fam->AddChild("MARR", QString())->AddChild("DATE", QStringLiteral("%1").arg(1720 + f % 280));
        husband->GetIndiNode()->AddChild("FAMS", famXref);
        wife->GetIndiNode()->AddChild("FAMS", famXref);
        // Deals the remaining persons out to the families in turn. With 100,000 persons family 0
        // takes index 70,000 and the next step, 105,000, is past the end; families from 30,000 on
        // start at 100,000 or above and stay childless.
        for (int c = firstChild + f; c < persons; c += families) {
            fam->AddChild("CHIL", QString::fromLatin1(all[size_t(c)]->GetXref()));
            all[size_t(c)]->GetIndiNode()->AddChild("FAMC", famXref);
        }
    }
    db.SetSubmitter(QStringLiteral("Hans Muster\nWeg 1"));
}

TWzhWriteOptions options()
{
    // All writes in this file use these same date settings, so the byte counts of different runs
    // can be compared.
    TWzhWriteOptions o;
    o.dateSeparator = QLatin1Char('.');
    o.shortDateFormat = "dd.MM.yyyy";
    return o;
}

void report(benchmark::State &state, qint64 bytes)
{
    // The benchmark's first argument counts as the number of persons. For the run with many
    // children that is the children without their two parents.
    const double persons = double(state.range(0));
    state.counters["persons_per_s"] =
        benchmark::Counter(persons, benchmark::Counter::kIsIterationInvariantRate);
    // Scaling by 1e-9 before the inverted rate turns seconds per person into nanoseconds: 100,000
    // persons in 0.2 s give 0.0001 / 0.2 = 0.0005, inverted 2,000 ns.
    state.counters["ns_per_person"] = benchmark::Counter(
        persons * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Serialises the program's family into memory on every iteration, then frees it.
void measureWriteToMemory(benchmark::State &state)
{
    QByteArray bytes;
    for (auto _ : state) {
        SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    report(state, bytes.size());
    // Closing has to happen here, before the caller returns and its local database is destroyed.
    CloseFamilyData(CurrentFamily());
}

void BM_WzhWriteToMemory(benchmark::State &state)
{
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    buildFamily(db, int(state.range(0)));
    measureWriteToMemory(state);
}

void BM_WzhWriteFile(benchmark::State &state)
{
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    buildFamily(db, int(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("family.wzh"));
    for (auto _ : state) {
        // Each iteration writes to the same path, so from the second one on a file is already
        // there. A result other than 0 counts as failure.
        if (WriteWzhFileWithOptions(CurrentFamily(), path, CurrentFamily().PersonChainHead, options()) != 0)
            state.SkipWithError("write failed");
    }
    report(state, QFileInfo(path).size());
    CloseFamilyData(CurrentFamily());
}

/// The own file of a generated family of that many persons, the family closed again.
QByteArray savedFamily(TProgramDatabase &db, int persons)
{
    // The database belongs to the caller because it must outlive this call: BM_WzhRead goes on to
    // read into the same family.
    AttachDatabase(CurrentFamily(), &db);
    buildFamily(db, persons);
    QByteArray bytes;
    SerializeWzhFile(CurrentFamily(), CurrentFamily().PersonChainHead, options(), bytes);
    CloseFamilyData(CurrentFamily());
    return bytes;
}

void BM_WzhRead(benchmark::State &state)
{
    TProgramDatabase db;
    const QByteArray bytes = savedFamily(db, int(state.range(0)));
    for (auto _ : state) {
        TWzhReadResult read;
        // The reader returns the number of persons, which must match the number generated, so a
        // partial read is not reported as a valid time.
        const int n = ReadWzhBytes(CurrentFamily(), bytes, false, QString(), &read);
        if (n != state.range(0))
            state.SkipWithError("read failed");
        // Closing the family just read is kept off the clock. The persons come back in
        // read.firstPerson, so the head is set first for the close to find them.
        state.PauseTiming();
        CurrentFamily().PersonChainHead = read.firstPerson;
        CloseFamilyData(CurrentFamily());
        state.ResumeTiming();
    }
    report(state, bytes.size());
}

/// The check of a whole file that runs beside its read: the CRC-32 and the walk over its items.
void BM_WzhWholeness(benchmark::State &state)
{
    TProgramDatabase db;
    const QByteArray bytes = savedFamily(db, int(state.range(0)));
    // Neither the family nor a database is touched here; the check works on the bytes alone.
    for (auto _ : state)
        if (!WzhBytesAreWhole(bytes))
            state.SkipWithError("not whole");
    report(state, bytes.size());
}

/// One couple with N children: the time and size of the file grow with the children, not
/// with their square.
void BM_WzhWriteManyChildren(benchmark::State &state)
{
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    const int children = int(state.range(0));
    TMyData *fam = db.CreateRecord("FAM", "@F1@");
    TPerson *last = nullptr;
    for (int i = 0; i < children + 2; ++i) {
        auto *p = new TPerson(xref('I', i + 1), CurrentFamily().Database);
        p->GetIndiNode()->AddChild("NAME", QStringLiteral("Kind%1 /Viele/").arg(i));
        const QString x = QString::fromLatin1(p->GetXref());
        // The first two persons are the couple and the rest their children, so an argument of
        // 10,000 makes 10,002 persons.
        fam->AddChild(i == 0 ? "HUSB" : i == 1 ? "WIFE" : "CHIL", x);
        p->GetIndiNode()->AddChild(i < 2 ? "FAMS" : "FAMC", QStringLiteral("@F1@"));
        appendToChain(last, p);
    }
    measureWriteToMemory(state);
}

} // namespace

// With a fixed iteration count the library needs no trial runs to choose one, which would build
// these large families again each time.
BENCHMARK(BM_WzhWholeness)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WzhWriteManyChildren)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WzhWriteToMemory)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WzhWriteFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WzhRead)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
