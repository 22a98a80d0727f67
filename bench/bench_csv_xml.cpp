// The CSV export and import and the GedML / GEDCOM XML export of a whole generated family at
// growing sizes, to show the time grows linearly with the number of persons.
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/CsvFile.h"
#include "fileformats/CsvImport.h"
#include "fileformats/GedcomXmlExport.h"
#include "foundation/MessageBox.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// n persons in couples with up to three children each; names, a birth, an occupation.
void makeFamily(TAllData &db, int n)
{
    // The database must be attached first, because every TPerson below is constructed with
    // CurrentFamily().Database. Clearing the head then starts an empty chain for
    // AppendPersonToChain.
    AttachDatabase(CurrentFamily(), &db);
    CurrentFamily().PersonChainHead = nullptr;
    std::vector<TPerson *> persons;
    persons.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetSurname(QStringLiteral("Name%1").arg(i % 97));
        p->SetGivenNames(i % 2 ? QStringLiteral("Anna") : QStringLiteral("Karl"));
        // Even indexes are men and odd ones women, so the pairs (2k, 2k + 1) formed below are
        // always a man and a woman.
        p->SetSex(i % 2 == 0 ? SexMale : SexFemale);
        // The day never exceeds 28, so the date exists in every month: i = 30 gives 3.7.1730.
        p->SetBirthDate(QStringLiteral("%1.%2.%3").arg(1 + i % 28).arg(1 + i % 12).arg(1700 + i % 300));
        p->SetBirthPlace(QStringLiteral("Ort %1").arg(i % 1000));
        p->SetOccupation(QStringLiteral("Bauer"));
        AppendPersonToChain(CurrentFamily(), p);
        persons.push_back(p);
    }
    // Children are handed out in index order: couple 0 (persons 0 and 1) gets 2, 3 and 4, couple 1
    // (2 and 3) gets 5, 6 and 7. A child's index is therefore above both its parents' and nobody
    // becomes their own ancestor. With n = 10 couple 2 gets only 8 and 9, and the later couples
    // have none.
    int nextChild = 2;
    // With an odd n the last person stays without a partner.
    for (int k = 0; 2 * k + 1 < n; ++k) {
        persons[std::size_t(2 * k)]->SetPartner(0, persons[std::size_t(2 * k + 1)]);
        for (int c = 0; c < 3 && nextChild < n; ++c, ++nextChild)
            persons[std::size_t(2 * k)]->AddChild(persons[std::size_t(nextChild)]);
    }
}

void BM_ExportCsvFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto db = std::make_unique<TProgramDatabase>();
    // The family is built before the loop, so only the export is timed. Every iteration writes to
    // the same path.
    makeFamily(*db, n);
    QTemporaryDir dir;
    for (auto _ : state) {
        if (!ExportCsvFile(CurrentFamily(), dir.filePath(QStringLiteral("family.csv")), true)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.SetComplexityN(n);
    // The current family is shared by all benchmarks, so its chain head is cleared before db is
    // destroyed at the end of the function.
    CurrentFamily().PersonChainHead = nullptr;
}

void BM_ImportCsvFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    // Message boxes are answered with OK, so no import stops to wait for a user.
    SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDOK; });
    auto db = std::make_unique<TProgramDatabase>();
    makeFamily(*db, n);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("family.csv"));
    // The file to import is written once, from the generated family and outside the timing.
    ExportCsvFile(CurrentFamily(), file, true);
    for (auto _ : state) {
        if (!ImportCsvFile(CurrentFamily(), file, true)) {
            state.SkipWithError("import failed");
            break;
        }
    }
    state.SetComplexityN(n);
    CurrentFamily().PersonChainHead = nullptr;
}

// One person whose NAME cell holds n MB of given names: the import's peak memory beyond the
// process's before it, against the file's size.
void BM_ImportCsvHugeName(benchmark::State &state)
{
    // The argument counts megabytes: 4 << 20 is 4,194,304 bytes.
    const qsizetype bytes = qsizetype(state.range(0)) << 20;
    SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDOK; });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("name.csv"));
    {
        static const char *const names[] = {"Hans", "Karl", "Wilhelm", "Friedrich", "Otto", "Maximilian"};
        QByteArray text = "NAME;SEX\n";
        // The loop stops at the first length of at least `bytes`, so the longest name with its
        // space overshoots by at most 10 bytes, and the row's end adds 7. The 64 spare bytes cover
        // both without another allocation.
        text.reserve(bytes + 64);
        for (int i = 0; text.size() < bytes; ++i)
            text += QByteArray(names[i % 6]) + ' ';
        // The names above end in a space, so this adds the last word of the same NAME cell, then
        // the SEX cell, which closes the single data row.
        text += "Viel;M\n";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            state.SkipWithError("no file");
            return;
        }
    }
    const wzhbench::TTagCatalogue catalogue; // NAME is a column the import knows
    double added = 0;
    for (auto _ : state) {
        auto db = std::make_unique<TProgramDatabase>();
        AttachDatabase(CurrentFamily(), db.get());
        // The peak is reset once the empty database exists, so the difference taken after the
        // import leaves out what the process held before it, the text built above included.
        wzhbench::resetPeakMemory();
        const double before = double(wzhbench::peakMemoryBytes());
        if (!ImportCsvFile(CurrentFamily(), file, true)) {
            state.SkipWithError("import failed");
            break;
        }
        // The counter reports the worst iteration, not the average.
        added = std::max(added, double(wzhbench::peakMemoryBytes()) - before);
        // The data is closed while its database is still attached, and the pointer is cleared
        // before db is freed at the end of the iteration.
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
    }
    state.counters["MB_added"] = added / (1024.0 * 1024.0);
    // A ratio to the file's size: 40 MB added by a 10 MB file shows as 4.
    state.counters["times_file"] = added / double(QFileInfo(file).size());
}

// One couple with n children in a CSV file, linked by identifier or by the parents' names: the
// cost a child stays the same from ten thousand children to a hundred thousand.
void BM_ImportCsvWideFamily(benchmark::State &state, bool byName)
{
    const int n = int(state.range(0));
    SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDOK; });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("children.csv"));
    {
        // By name the parents have no rows of their own and appear only in the children's
        // FATH.NAME and MOTH.NAME cells. By identifier they are the first two rows, I1 and I2.
        QByteArray text = byName ? "NAME;SEX;FATH.NAME;MOTH.NAME\n"
                                 : "REFN;NAME;SEX;FATH.REFN;MOTH.REFN\nI1;Karl Maier;m;;\nI2;Eva Huber;w;;\n";
        // 40 bytes is the length of a by-name row with a six-digit number, the longest that the
        // registered sizes produce. Rows by identifier are shorter.
        text.reserve(text.size() + qsizetype(n) * 40);
        for (int k = 0; k < n; ++k) {
            // Numbering starts at 3 because I1 and I2 are the parents: k = 0 gives "I3;Kind3
            // Maier;m;I1;I2".
            const QByteArray number = QByteArray::number(k + 3);
            text += byName ? "Kind" + number + " Maier;m;Karl Maier;Eva Huber\n"
                           : "I" + number + ";Kind" + number + " Maier;m;I1;I2\n";
        }
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            state.SkipWithError("no file");
            return;
        }
    }
    const wzhbench::TTagCatalogue catalogue;
    for (auto _ : state) {
        auto db = std::make_unique<TProgramDatabase>();
        AttachDatabase(CurrentFamily(), db.get());
        if (!ImportCsvFile(CurrentFamily(), file, true)) {
            state.SkipWithError("import failed");
            break;
        }
        // Closing a family of this size takes time of its own, so it is kept out of the cost per
        // child.
        state.PauseTiming();
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
        state.ResumeTiming();
    }
    // An inverted rate is the elapsed time divided by the count: 100,000 children imported 3 times
    // in 6 s give 20 µs a child. The value is in seconds, which the library prints with a prefix
    // such as u.
    state.counters["us_per_child"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One couple with n children written as CSV (format 0) or GedML (1) and GEDCOM XML (2): the
// cost a child stays the same from ten thousand children to a million.
void BM_ExportWideFamily(benchmark::State &state)
{
    const int n = int(state.range(0));
    const int format = int(state.range(1));
    // The family is built once here and lives until the function returns, so all iterations export
    // the same data.
    const wzhbench::TWidePersonFamily family(wzhbench::TWideRecord::Children, n);
    if (!family.Person()) {
        state.SkipWithError("no family");
        return;
    }
    QTemporaryDir dir;
    const QString path =
        dir.filePath(format == 0 ? QStringLiteral("children.csv") : QStringLiteral("children.xml"));
    for (auto _ : state) {
        // Any format other than 0 goes to the XML export, where 1 selects GedML and every other
        // value GEDCOM XML.
        const bool written = format == 0 ? ExportCsvFile(CurrentFamily(), path, true)
                                         : ExportGedcomXmlFile(CurrentFamily(), path,
                                                               format == 1 ? TGedcomOutputFormat::GedMl
                                                                           : TGedcomOutputFormat::GedcomXml,
                                                               true);
        if (!written) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.counters["us_per_child"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExportGedcomXmlFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    auto db = std::make_unique<TProgramDatabase>();
    makeFamily(*db, n);
    QTemporaryDir dir;
    // The second argument is a switch: 0 writes GedML, anything else GEDCOM XML.
    const auto format = state.range(1) ? TGedcomOutputFormat::GedcomXml : TGedcomOutputFormat::GedMl;
    for (auto _ : state) {
        if (!ExportGedcomXmlFile(CurrentFamily(), dir.filePath(QStringLiteral("family.xml")), format, true)) {
            state.SkipWithError("export failed");
            break;
        }
    }
    // Gives the library the n against which the Complexity(oN) of the registration fits the
    // measured times.
    state.SetComplexityN(n);
    CurrentFamily().PersonChainHead = nullptr;
}

} // namespace

BENCHMARK(BM_ExportCsvFile)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ImportCsvFile)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ImportCsvHugeName)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ImportCsvWideFamily, by_identifier, false)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_ImportCsvWideFamily, by_name, true)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// ArgsProduct combines each size with each format, which makes 12 runs.
BENCHMARK(BM_ExportWideFamily)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
// Both formats belong to one registration, so the linear fit is made over all six runs together.
BENCHMARK(BM_ExportGedcomXmlFile)
    ->Args({2000, 0})
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({2000, 1})
    ->Args({20000, 1})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
