// GEDCOM record lines and CSV rows of a whole generated family, written into a discarding
// device at growing sizes, to show the time grows linearly.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/CsvExport.h"
#include "model/GedcomRecordWriter.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

// The family goes through the record writer into a device that keeps nothing, so the time is that
// of building the lines, without a disk. The counters describe a single pass, while the item and
// byte rates cover all passes.
void BM_WriteGedcomRecords(benchmark::State &state)
{
    const int n = int(state.range(0));
    TAllData &db = wzhbench::BenchFamily(n);
    TGedcomRecordTarget target;
    target.Utf8 = true;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Device and writer are new in each pass, so the byte count taken below is that of one
        // complete output and may be multiplied by the number of passes.
        wzhbench::TNullDevice device;
        TGedcomRecordWriter writer(&device, target);
        benchmark::DoNotOptimize(writer.WriteRecords(db));
        // Flushed before Written is read, because lines the writer still holds would be missing
        // from the count.
        writer.Flush();
        bytes = device.Written;
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB_out"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

// The CSV export of the same family: the column paths, the header and one row per person.
void BM_WriteCsvRows(benchmark::State &state)
{
    const int n = int(state.range(0));
    TAllData &db = wzhbench::BenchFamily(n);
    qint64 bytes = 0;
    for (auto _ : state) {
        wzhbench::TNullDevice device;
        TCsvColumns columns = db.CollectCsvTagPaths();
        int maxFamilies = 0, maxMedia = 0, maxParents = 0;
        // Header and rows take the same three maxima, so the whole chain has to be walked once
        // before the first line is written. Both walks start from CurrentFamily() and not from db,
        // which relies on BenchFamily having made that family the current one.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            maxFamilies = std::max(maxFamilies, p->GetFamilyCount());
            maxMedia = std::max(maxMedia, p->GetMediaCount());
            maxParents = std::max(maxParents, p->CountParentFamilies());
        }
        TAllData::WriteCsvHeader(&device, columns, u';', false, false, maxFamilies, maxMedia, maxParents);
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            p->WriteCsvRow(&device, columns, u';', false, maxFamilies, maxMedia, maxParents,
                           QStringLiteral("/tmp/x.csv"));
        bytes = device.Written;
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["MB_out"] = double(bytes) / (1024.0 * 1024.0);
}

} // namespace

// With oN the measured times are fitted to a straight line over the N given to SetComplexityN,
// here the number of persons.
BENCHMARK(BM_WriteCsvRows)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_WriteGedcomRecords)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
