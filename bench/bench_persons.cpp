// Persons at scale: creating registered persons, sorting and numbering the
// person chain, and walking every person's relatives.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// Times three kinds of work on the person chain: building it, sorting and numbering it, and asking
// each person for relatives. Creation works in a temporary database that is swapped into the
// current family and out again in each iteration. The other two share the generated family through
// benchFile, and sorting leaves its chain reordered, so the walk over relatives follows whatever
// order the chain has by then.
const QStringList Surnames = {
    QStringLiteral("Müller"),   QStringLiteral("Schmidt"), QStringLiteral("Schneider"),
    QStringLiteral("Fischer"),  QStringLiteral("Weber"),   QStringLiteral("Meyer"),
    QStringLiteral("Wagner"),   QStringLiteral("Becker"),  QStringLiteral("Schulz"),
    QStringLiteral("Hoffmann"), QStringLiteral("Koch"),    QStringLiteral("Richter"),
    QStringLiteral("Klein"),    QStringLiteral("Wolf"),    QStringLiteral("Schröder"),
    QStringLiteral("Neumann")};

// The generated family of n persons (names with many namesakes, so equal names and equal
// dates occur) and its persons in the order they were made.
const std::vector<TPerson *> &benchFile(int n)
{
    // The list is taken when the size changes, before any shuffle, and so keeps the order of
    // creation although the chain is reordered later. Its pointers hold as long as BenchFamily
    // keeps the same persons for the same n.
    static int size = -1;
    static std::vector<TPerson *> persons;
    wzhbench::BenchFamily(n);
    if (size != n) {
        size = n;
        persons = wzhbench::ChainPersons();
    }
    return persons;
}

void shuffleChain(const std::vector<TPerson *> &persons, std::mt19937 &random)
{
    // Works on a copy, because the caller's list is the one benchFile holds on to.
    std::vector<TPerson *> order = persons;
    std::shuffle(order.begin(), order.end(), random);
    // Clearing the head starts an empty chain; the same persons are then appended in the new
    // order, and none is created or freed.
    CurrentFamily().PersonChainHead = nullptr;
    for (TPerson *p : order)
        AppendPersonToChain(CurrentFamily(), p);
}

void BM_CreatePersons(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TProgramDatabase db;
        // The current database and chain head are put aside and restored after each iteration, so
        // the shared family survives this benchmark.
        TAllData *previous = CurrentFamily().Database;
        AttachDatabase(CurrentFamily(), &db);
        TPerson *savedHead = CurrentFamily().PersonChainHead;
        CurrentFamily().PersonChainHead = nullptr;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto *p = new TPerson(CurrentFamily().Database);
            // Sixteen surnames take turns, so 100,000 persons give 6,250 namesakes for each.
            p->SetSurname(Surnames[i % Surnames.size()]);
            AppendPersonToChain(CurrentFamily(), p);
        }
        state.PauseTiming();
        // Releases the database's memory off the clock; its destructor runs at the end of the
        // body, when timing is on again.
        db.FreeUpMemory();
        CurrentFamily().PersonChainHead = savedHead;
        AttachDatabase(CurrentFamily(), previous);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortAndNumberChain(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<TPerson *> &persons = benchFile(n);
    // A fixed seed gives the same series of shuffles in each run, so timings compare like with
    // like.
    std::mt19937 random(815);
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new shuffle, later iterations would sort a chain that is already in order.
        shuffleChain(persons, random);
        state.ResumeTiming();
        SortPersonChainNoProgress(CurrentFamily());
        benchmark::DoNotOptimize(NumberPersonsInChain(CurrentFamily()));
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void BM_RelativesOfEveryPerson(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    benchFile(n);
    for (auto _ : state) {
        long long found = 0;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            // The sum keeps the calls from being optimised away. A person with a father, no
            // mother, two siblings, one partner and three children adds 1 + 0 + 2 + 1 + 3 + 1 = 8.
            found += p->GetFather() != nullptr;
            found += p->GetMother() != nullptr;
            found += p->GetSiblingCount();
            found += p->CountPartners();
            found += p->GetChildCount();
            found += p->GetPartner(0) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(BM_CreatePersons)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
// The library fits the times to n log n, using the n passed to SetComplexityN; the other two
// benchmarks are fitted to n.
BENCHMARK(BM_SortAndNumberChain)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
BENCHMARK(BM_RelativesOfEveryPerson)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
