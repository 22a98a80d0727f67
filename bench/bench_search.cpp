// The search run over the generated family of 10,000 to a million persons: a term in every field (found
// nowhere, so every value of every person is tested) and a common surname; and the replace
// of the search's hits.
#include "BenchFamily.h"

#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"
#include "model/SearchRun.h"

#include <benchmark/benchmark.h>

namespace
{

void setTerm(TAllData &db, const char *term)
{
    db.SearchTerms.clear();
    db.SearchTerms.append({QString::fromUtf8(term), false});
}

void BM_SearchAllFields(benchmark::State &state)
{
    TAllData &db = wzhbench::BenchFamily(int(state.range(1)));
    setTerm(db, state.range(0) ? "Müller" : "Xyzzy-nowhere");
    TScriptedMessageBoxes boxes; // "NoMatchFound" when nothing is found
    int hits = 0;
    for (auto _ : state) {
        hits = SearchPersonsIntoGroup(CurrentFamily(), true, false);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    ClearPersonGroup(CurrentFamily());
    state.SetItemsProcessed(state.iterations() * state.range(1));
}
// Found (1) or not (0), then the persons of the family.
BENCHMARK(BM_SearchAllFields)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_SearchAreasWithPhonetics(benchmark::State &state)
{
    TAllData &db = wzhbench::BenchFamily(int(state.range(0)));
    Settings().Search.Phonetic = true;
    setTerm(db, "Maier");
    for (auto _ : state)
        benchmark::DoNotOptimize(RunSearch(CurrentFamily()));
    Settings().Search.Phonetic = false;
    ClearPersonGroup(CurrentFamily());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SearchAreasWithPhonetics)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
