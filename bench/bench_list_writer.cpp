// The list writer at scale: every person of a generated family written as a list
// entry (compact line with notes, sources and partners) into each of the seven file
// formats; the bytes go to a device that only counts them.
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonEntry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

void BM_PersonEntriesIntoFormat(benchmark::State &state)
{
    const int format = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    wzhbench::BenchFamily(n);
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    GetLangText("Sources"); // the language texts are loaded before the timing starts
    Settings().Druck.PrintAllData3 = state.range(2) != 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        ResetListState();
        ListState().ListOutputFormat = format;
        wzhbench::TNullDevice device;
        std::int64_t number = 0;
        for (TPerson *p : persons)
            WritePersonEntry(++number, p, true, true, false, ListTargetFile, &device);
        EndListLine(1, ListTargetFile, &device);
        bytes = device.Written;
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["MB_written"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void formatsAndSizes(benchmark::internal::Benchmark *b)
{
    for (int allData : {0, 1}) {
        for (int format = ListFormatAmiPro; format <= ListFormatBirthday; ++format) {
            for (int n : {25000, 100000})
                b->Args({format, n, allData});
        }
    }
}

} // namespace

BENCHMARK(BM_PersonEntriesIntoFormat)->Apply(formatsAndSizes)->Unit(benchmark::kMillisecond)->Iterations(1);
