// The two-person charts' walks on a generated family: the relationship search (breadth first
// over the whole connected family) and the common-ancestor search with both lines, between the
// first and the last person of the chain, at 10,000 and 100,000 persons.
#include "BenchFamily.h"
#include "charts/ChartBoard.h"
#include "charts/PairCharts.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_RelationshipBoard(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    const auto persons = wzhbench::ChainPersons();
    int frames = 0;
    for (auto _ : state) {
        auto board = BuildRelationshipBoard(persons.front(), persons.back(), true);
        frames = board ? board->FrameCount() : 0;
    }
    state.counters["frames"] = frames;
}

void BM_CommonAncestorBoard(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    const auto persons = wzhbench::ChainPersons();
    int frames = 0;
    for (auto _ : state) {
        bool leftLineIsB = false;
        auto board =
            BuildCommonAncestorBoard(persons.back(), persons[persons.size() / 2], true, true, leftLineIsB);
        frames = board ? board->FrameCount() : 0;
    }
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_RelationshipBoard)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommonAncestorBoard)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
