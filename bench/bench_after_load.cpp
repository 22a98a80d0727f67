// The steps every open runs after its reader (short xrefs, tidy person records, the place
// index, and for an added file the merge of place records) over generated families of
// 100,000 and 1,000,000 persons.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/AfterLoad.h"
#include "fileformats/ImportReport.h"
#include "model/PlaceIndex.h"

#include <benchmark/benchmark.h>

namespace
{

void run(benchmark::State &state, bool added)
{
    wzhbench::BenchFamily(int(state.range(0)));
    RunAfterLoadSteps(CurrentFamily(),
                      added); // the first run may change the data; the measured ones repeat the work
    for (auto _ : state) {
        ImportReport().ClearReport();
        benchmark::DoNotOptimize(RunAfterLoadSteps(CurrentFamily(), added));
    }
    state.counters["places"] = double(CurrentFamily().PlaceNameIndex.size());
    state.counters["peakMB"] = double(wzhbench::peakMemoryBytes()) / (1024 * 1024);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void BM_AfterLoadOpen(benchmark::State &state)
{
    run(state, false);
}

void BM_AfterLoadAdd(benchmark::State &state)
{
    run(state, true);
}

} // namespace

BENCHMARK(BM_AfterLoadOpen)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_AfterLoadAdd)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
