// Files of one pathological shape, made here at 10 k, 100 k and 1 M of their element: a person
// whose lines nest one level deeper each (each with a text, or only the deepest), a note of that
// many CONC or CONT lines, a CSV header of that many columns. Each must cost the same per element
// at every size (us_per_element stays put); goal: 100,000 nested levels open and save as own
// file in under 2 s and 500 MB each, a million CONC lines open in under 2 s.
//
// Run one size at a time to see its peak memory:
//   bench_deep_files --benchmark_filter='BM_DeepOpen/100000'
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>

#include "BenchSupport.h"
#include "fileformats/CsvImport.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/WzhWriter.h"
#include "foundation/MessageBox.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "mainwindow/ProgramFamily.h"

namespace
{

enum class Shape { Nested, NestedTextAtBottom, Conc, Cont, CsvColumns };

const char *const kHead = "0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";

QByteArray makeFile(Shape shape, int n)
{
    QByteArray out;
    switch (shape) {
    case Shape::Nested:
    case Shape::NestedTextAtBottom:
        out = QByteArray(kHead) + "0 @I1@ INDI\n1 NAME Anna /Tief/\n";
        for (int level = 1; level <= n; ++level) {
            out += QByteArray::number(level) + " _DEEP";
            if (shape == Shape::Nested || level == n)
                out += " step " + QByteArray::number(level);
            out += "\n";
        }
        break;
    case Shape::Conc:
    case Shape::Cont: {
        const QByteArray tag = shape == Shape::Conc ? "2 CONC " : "2 CONT ";
        out = QByteArray(kHead) + "0 @I1@ INDI\n1 NAME Anna /Lang/\n1 NOTE Anfang\n";
        for (int i = 1; i <= n; ++i)
            out += tag + "Zeile " + QByteArray::number(i) + " eines langen Textes\n";
        break;
    }
    case Shape::CsvColumns: {
        QByteArray row = "Anna Lang";
        out = "NAME";
        for (int i = 1; i <= n; ++i) {
            out += ";Spalte " + QByteArray::number(i);
            row += ";Wert " + QByteArray::number(i);
        }
        out += "\n" + row + "\n";
        break;
    }
    }
    if (shape != Shape::CsvColumns)
        out += "0 TRLR\n";
    return out;
}

const QString &fileOf(Shape shape, int n)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> files;
    QString &path = files[{int(shape), n}];
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("shape%1-%2.%3")
                                .arg(int(shape))
                                .arg(n)
                                .arg(shape == Shape::CsvColumns ? QStringLiteral("csv") : QStringLiteral("ged")));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(makeFile(shape, n)) < 0)
            path.clear();
    }
    return path;
}

bool openFile(Shape shape, int n)
{
    const QString &path = fileOf(shape, n);
    if (shape == Shape::CsvColumns)
        return ImportCsvFile(CurrentFamily(), path, true);
    return ImportGedcomFile(CurrentFamily(), path, TGedcomImportMode::Open, true) == 1;
}

/// Answers every question with yes and gives the benchmark a family of its own.
struct BenchFamily {
    TMessageBoxHandler previous = SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDYES; });
    TProgramDatabase db;
    BenchFamily() { AttachDatabase(CurrentFamily(), &db); }
    ~BenchFamily()
    {
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
        SetMessageBoxHandler(previous);
    }
};

void report(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peakMB"] = double(wzhbench::peakMemoryBytes()) / (1024 * 1024);
    state.counters["us_per_element"] =
        benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <Shape S> void BM_Open(benchmark::State &state)
{
    const int n = int(state.range(0));
    if (fileOf(S, n).isEmpty()) {
        state.SkipWithError("no file");
        return;
    }
    BenchFamily family;
    for (auto _ : state) {
        const bool opened = openFile(S, n);
        state.PauseTiming();
        if (!opened || family.db.GetPersonCount() != 1)
            state.SkipWithError("open failed");
        CloseFamilyData(CurrentFamily());
        state.ResumeTiming();
    }
    report(state);
}

// The nested file opened, then saved as own file, read again and saved as GEDCOM, or its person
// deleted (as the delete command does it, the file staying open).
enum class Step { SaveOwn, OpenOwn, SaveGedcom, DeletePerson };

template <Step S> void BM_Deep(benchmark::State &state)
{
    const int n = int(state.range(0));
    BenchFamily family;
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("deep.wzh"));
    if (!openFile(Shape::Nested, n) || WriteWzhFile(CurrentFamily(), own, false) != 0) {
        state.SkipWithError("open or save failed");
        return;
    }
    for (auto _ : state) {
        bool ok = true;
        if constexpr (S == Step::SaveOwn) {
            ok = WriteWzhFile(CurrentFamily(), own, false) == 0;
        } else if constexpr (S == Step::OpenOwn) {
            CloseFamilyData(CurrentFamily());
            ok = ReadFamilyFile(CurrentFamily(), own, false) == 1;
        } else if constexpr (S == Step::SaveGedcom) {
            ok = ExportGedcomFile(CurrentFamily(), dir.filePath(QStringLiteral("deep.ged")), true);
        } else {
            state.PauseTiming();
            CloseFamilyData(CurrentFamily());
            ok = openFile(Shape::Nested, n) && family.db.GetPersonCount() == 1;
            TPerson *person = GetFirstPersonInChain(CurrentFamily());
            state.ResumeTiming();
            DeletePerson(CurrentFamily(), person);
            ok = ok && family.db.GetPersonCount() == 0;
        }
        if (!ok)
            state.SkipWithError("step failed");
    }
    report(state);
}

constexpr int kSizes[] = {10'000, 100'000, 1'000'000};

void sizes(benchmark::internal::Benchmark *b)
{
    for (const int n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_Open<Shape::Nested>)->Name("BM_DeepOpen")->Apply(sizes);
BENCHMARK(BM_Open<Shape::NestedTextAtBottom>)->Name("BM_DeepTextAtBottomOpen")->Apply(sizes);
BENCHMARK(BM_Deep<Step::SaveOwn>)->Name("BM_DeepSaveOwnFile")->Apply(sizes);
BENCHMARK(BM_Deep<Step::OpenOwn>)->Name("BM_DeepOpenOwnFile")->Apply(sizes);
BENCHMARK(BM_Deep<Step::SaveGedcom>)->Name("BM_DeepSaveGedcom")->Apply(sizes);
BENCHMARK(BM_Deep<Step::DeletePerson>)->Name("BM_DeepDeletePerson")->Apply(sizes);
BENCHMARK(BM_Open<Shape::Conc>)->Name("BM_ConcNoteOpen")->Apply(sizes);
BENCHMARK(BM_Open<Shape::Cont>)->Name("BM_ContNoteOpen")->Apply(sizes);
// The header is read up to its first 199,998 bytes (some 16,000 columns of these names): the
// larger sizes read that many columns and split a row of them all; 5,000 and 10,000 show the cost
// of a column read.
BENCHMARK(BM_Open<Shape::CsvColumns>)->Name("BM_CsvColumnsOpen")->Arg(5'000)->Apply(sizes);

} // namespace
