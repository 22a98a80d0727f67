// The bulk tools over a generated family of 10,000 to a million persons: the islands, the
// change-history key list and the data clean-up with every option.
#include "BenchFamily.h"

#include "model/ChangeHistory.h"
#include "model/DataCleanup.h"
#include "model/Islands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace
{

// Made on the first call and kept for the rest of the process. Each benchmark calls this before it
// builds its family, and later calls return the same object.
QCoreApplication &application()
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static like the object itself.
    static int argc = 1;
    static char name[] = "bench_bulk_tools";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void BM_Islands(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindIslands(CurrentFamily()).size());
}

void BM_ChangeHistory(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    // Stamping happens before the timed loop and skips persons who already have a CHAN.DATE, so
    // the loop measures only the building of the list.
    for (TPerson *person : wzhbench::ChainPersons())
        if (person->GetValueAt("CHAN.DATE").isEmpty())
            person->StampChangeDate();
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildHistoryList(CurrentFamily()).size());
}

void BM_DataCleanup(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    // The loop flips the surname case before its first use, so starting from UpperCase makes the
    // first run write CapitalisedWords.
    TDataCleanupOptions options{true, true, true, TSurnameCase::UpperCase};
    for (auto _ : state) {
        // Capitals and capitalised words by turns, so every run rewrites every surname.
        options.Surnames = options.Surnames == TSurnameCase::UpperCase ? TSurnameCase::CapitalisedWords
                                                                        : TSurnameCase::UpperCase;
        int changed = 0;
        for (TPerson *person : persons)
            changed += CleanUpPerson(CurrentFamily(), person, options) ? 1 : 0;
        benchmark::DoNotOptimize(changed);
    }
}

} // namespace

BENCHMARK(BM_Islands)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ChangeHistory)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
// Two iterations cover one run in each surname case.
BENCHMARK(BM_DataCleanup)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
