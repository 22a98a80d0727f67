// The pause the recovery copy costs the user: taking the snapshot of the whole open family
// (the own family file written into memory) on the user-interface thread, over generated
// families of 10,000 to a million persons. Time per person must not grow with size.
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "mainwindow/ProgramServices.h"
#include "model/OpenFileState.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_RecoverySnapshot(benchmark::State &state)
{
    const int persons = int(state.range(0));
    wzhbench::BenchFamily(persons);
    std::size_t bytes = 0;
    const long long faults = wzhbench::minorPageFaults();
    const double system = wzhbench::systemSeconds();
    for (auto _ : state) {
        const QByteArray snapshot = TakeRecoverySnapshot();
        bytes = std::size_t(snapshot.size());
        benchmark::DoNotOptimize(snapshot.constData());
    }
    if (bytes == 0)
        state.SkipWithError("no snapshot taken");
    state.counters["MB"] = double(bytes) / 1e6;
    // The snapshot's buffer is fresh memory each time: its page faults and the kernel's time
    // for them, a snapshot each.
    const double runs = double(state.iterations());
    state.counters["faults"] = double(wzhbench::minorPageFaults() - faults) / runs;
    state.counters["sys_s"] = (wzhbench::systemSeconds() - system) / runs;
    // Seconds per person (shown as e.g. 1.2u): must stay flat from the small to the large family.
    state.counters["per_person"] = benchmark::Counter(
        double(persons), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_RecoverySnapshot)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
