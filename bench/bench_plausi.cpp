// The whole-file plausibility check (sorting the chain and checking every person) and the
// whole-file family-link repair on the generated family of 10,000 to a million persons.
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/PlausiCheck.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr double MB = 1024.0 * 1024.0;

void BM_PlausiCheckAllPersons(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    environment.DuplicatePersons = true;
    // What the family itself holds, and then the peak of the check on top of it.
    wzhbench::resetPeakMemory();
    const double family = double(wzhbench::peakMemoryBytes()) / MB;
    int findings = 0;
    for (auto _ : state) {
        SortPersonChainNoProgress(CurrentFamily());
        const TSameNameRuns namesakes(CurrentFamily());
        environment.SameNameRuns = &namesakes;
        findings = CollectChainFindings(CurrentFamily().PersonChainHead, environment, [](const TPlausiFinding &) {});
    }
    // The namesakes the duplicate test compared, all persons together.
    const TSameNameRuns namesakes(CurrentFamily());
    std::size_t compared = 0;
    for (TPerson *p : ChainPersonsOf(CurrentFamily()))
        compared += namesakes.Candidates(p, false).size();
    state.counters["compared"] = double(compared);
    state.counters["findings"] = findings;
    state.counters["family_MB"] = family;
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / MB;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlausiCheckAllPersons)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FamilyLinkRepairRun(benchmark::State &state)
{
    TAllData &db = wzhbench::BenchFamily(int(state.range(0)));
    const long long faults = wzhbench::minorPageFaults();
    const double system = wzhbench::systemSeconds();
    std::size_t logLines = 0;
    for (auto _ : state) {
        QStringList log;
        benchmark::DoNotOptimize(TFamilyLinkRepair(db, log).Run());
        logLines = std::size_t(log.size());
    }
    // What the run wrote, and the page faults and the kernel's time a run.
    const double runs = double(state.iterations());
    state.counters["log_lines"] = double(logLines);
    state.counters["faults"] = double(wzhbench::minorPageFaults() - faults) / runs;
    state.counters["sys_s"] = (wzhbench::systemSeconds() - system) / runs;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyLinkRepairRun)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The repair over one huge record read from a GEDCOM file: a couple with n children, or one
// person in n families. The cost an entry should stay the same as the record grows; both
// still grow with it (each entry is looked for among the others).
void BM_FamilyLinkRepairWideRecord(benchmark::State &state, wzhbench::TWideRecord shape)
{
    wzhbench::BenchApplication("bench_plausi");
    const wzhbench::TWidePersonFamily family(shape, int(state.range(0)));
    if (!family.Person()) {
        state.SkipWithError("import failed");
        return;
    }
    for (auto _ : state) {
        QStringList log;
        benchmark::DoNotOptimize(TFamilyLinkRepair(*CurrentFamily().Database, log).Run());
    }
    state.counters["per_entry"] = benchmark::Counter(
        double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_FamilyLinkRepairWideRecord, children, wzhbench::TWideRecord::Children)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FamilyLinkRepairWideRecord, families, wzhbench::TWideRecord::Families)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
