// The whole-file plausibility check (sorting the chain and checking every person) and the
// whole-file family-link repair on the generated family of 25,000 and 100,000 persons.
#include "BenchFamily.h"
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

void BM_PlausiCheckAllPersons(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    for (auto _ : state) {
        SortPersonChainNoProgress(CurrentFamily());
        const TSameNameRuns namesakes(CurrentFamily());
        environment.SameNameRuns = &namesakes;
        const int findings =
            CollectChainFindings(CurrentFamily().PersonChainHead, environment, [](const TPlausiFinding &) {});
        benchmark::DoNotOptimize(findings);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlausiCheckAllPersons)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FamilyLinkRepairRun(benchmark::State &state)
{
    TAllData &db = wzhbench::BenchFamily(int(state.range(0)));
    for (auto _ : state) {
        QStringList log;
        benchmark::DoNotOptimize(TFamilyLinkRepair(db, log).Run());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FamilyLinkRepairRun)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
