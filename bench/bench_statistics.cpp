// Each of the fifteen statistics counted over a generated family of 25,000 and 100,000 persons.
#include "BenchFamily.h"

#include "managers/StatisticCounts.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace
{

// QApplication keeps references to argc and argv, so these are static like the object itself. The
// platform is chosen before construction, and a value already set in the environment is kept.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_statistics";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_Statistic(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(1)));
    const int tag = int(state.range(0));
    // A new list in each pass, or the counts would add up. Sorting for display is timed too.
    for (auto _ : state) {
        TStatisticList list;
        benchmark::DoNotOptimize(
            CountStatisticOverChain(tag, list, CurrentFamily().PersonChainHead, true, false));
        list.SortForDisplay();
        benchmark::DoNotOptimize(list.Entries.size());
    }
}

} // namespace

// The product of both ranges gives 30 runs, each with the statistic first and the family size
// second.
BENCHMARK(BM_Statistic)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 15, 1), {25000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
