// Readable texts at scale: the living state and the display texts (life summary
// with age, display name, life span) of every person of a generated family file.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/DateFormat.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// The generated family of n persons with the dates this benchmark needs: later persons are
// born later (a rough generation from the position), about a third carry no birth at all
// (their living state is estimated from their descendants), some have death facts, and every
// third couple a dated marriage. Returns the persons in the order they were made.
const std::vector<TPerson *> &benchFile(int n)
{
    static int size = -1;
    static std::vector<TPerson *> persons;
    wzhbench::BenchFamily(n);
    if (size == n)
        return persons;
    size = n;
    persons = wzhbench::ChainPersons();
    std::mt19937 random(4711);
    const TDateContext dates = CurrentDateContext();
    for (int i = 0; i < n; ++i) {
        TPerson *p = persons[static_cast<std::size_t>(i)];
        const int year = 1600 + static_cast<int>(400.0 * i / n) + static_cast<int>(random() % 20);
        const unsigned kind = random() % 6;
        if (kind >= 2)
            p->SetBirthDate(FormatShortDate(dates.shortDateFormat, dates.dateSeparator, year,
                                            1 + static_cast<int>(random() % 12),
                                            1 + static_cast<int>(random() % 28)));
        else
            p->GetIndiNode()->DeleteAt("BIRT");
        if (kind == 3 && year < 1950)
            p->SetDeathDate(QString::number(year + 30 + static_cast<int>(random() % 50)));
        if (kind == 4 && year < 1900)
            p->SetValueAt("BURI.PLAC", QStringLiteral("Bonn"));
    }
    // The family's couples are the persons 2k and 2k+1.
    for (int k = 0; 2 * k + 1 < n; k += 3)
        persons[static_cast<std::size_t>(2 * k)]->SetMarriageDate(
            0, QString::number(1620 + static_cast<int>(400.0 * 2 * k / n)));
    GetLangText("Years"); // the language texts are loaded before the timing starts
    return persons;
}

void resetLivingCaches(const std::vector<TPerson *> &persons)
{
    for (TPerson *p : persons)
        p->ResetLivingCache();
}

void BM_LivingStateOfEveryPerson(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<TPerson *> &persons = benchFile(n);
    long long living = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetLivingCaches(persons);
        state.ResumeTiming();
        TLivingStateWalk walk(CurrentFamily());
        living = 0;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            living += p->IsLivingCached();
        benchmark::DoNotOptimize(living);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["living"] = static_cast<double>(living);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void BM_LivingStateWithoutWalk(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<TPerson *> &persons = benchFile(n);
    for (auto _ : state) {
        long long living = 0;
        for (TPerson *p : persons)
            living += p->IsLiving();
        benchmark::DoNotOptimize(living);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_DisplayTextsOfEveryPerson(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    benchFile(n);
    for (auto _ : state) {
        TLivingStateWalk walk(CurrentFamily());
        qsizetype length = 0;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            length += GetLifeSummaryTextWithAge(p).size();
            length += GetPersonDisplayName(p, false, false).size();
            length += p->GetLifeSpanText(true).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_LivingStateOfEveryPerson)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LivingStateWithoutWalk)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayTextsOfEveryPerson)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
