// Readable texts at scale: the living state and the display texts (life summary
// with age, display name, life span) of every person of a generated family file.
#include "BenchSupport.h"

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

#include <QStringList>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

const QStringList Surnames = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),
                              QStringLiteral("Weber"),  QStringLiteral("Wagner"),
                              QStringLiteral("Becker"), QStringLiteral("Hoffmann")};
const QStringList GivenNames = {QStringLiteral("Anna"),  QStringLiteral("Maria"), QStringLiteral("Hans"),
                                QStringLiteral("Peter"), QStringLiteral("Karl"),  QStringLiteral("Sophie")};

// A file of n persons: couples of two consecutive persons, each with up to three
// children among the later persons, so the file is a forest of descendant trees.
// About a third of the persons carry no date at all (their living state is
// estimated from their descendants), some have death facts, couples a dated
// or an undated marriage.
struct TBenchFile {
    std::unique_ptr<TAllData> Db;
    std::vector<TPerson *> Persons;
};

TBenchFile &benchFile(int n)
{
    static std::map<int, TBenchFile> files;
    auto it = files.find(n);
    if (it != files.end()) {
        SetAllData(it->second.Db.get());
        PersonChainHead = it->second.Persons.empty() ? nullptr : it->second.Persons.front();
        return it->second;
    }
    for (auto &[size, file] : files) {
        SetAllData(file.Db.get());
        PersonChainHead = nullptr;
        file.Db.reset();
    }
    files.clear();
    TBenchFile &file = files[n];
    file.Db = std::make_unique<TAllData>();
    SetAllData(file.Db.get());
    PersonChainHead = nullptr;
    std::mt19937 random(4711);
    const TDateContext dates = CurrentDateContext();
    file.Persons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson();
        p->SetSurname(Surnames[static_cast<int>(random() % Surnames.size())]);
        p->SetGivenNames(GivenNames[static_cast<int>(random() % GivenNames.size())]);
        p->SetSex(i % 2 == 0 ? SexMale : SexFemale);
        // Later persons are born later: a rough generation from the position.
        const int year = 1600 + static_cast<int>(400.0 * i / n) + static_cast<int>(random() % 20);
        const unsigned kind = random() % 6;
        if (kind >= 2)
            p->SetBirthDate(FormatShortDate(dates.shortDateFormat, dates.dateSeparator, year,
                                            1 + static_cast<int>(random() % 12),
                                            1 + static_cast<int>(random() % 28)));
        if (kind == 3 && year < 1950)
            p->SetDeathDate(QString::number(year + 30 + static_cast<int>(random() % 50)));
        if (kind == 4 && year < 1900)
            p->SetValueAt("BURI.PLAC", QStringLiteral("Bonn"));
        AppendPersonToChain(p);
        file.Persons.push_back(p);
    }
    int nextChild = 2;
    for (int k = 0; 2 * k + 1 < n; ++k) {
        TPerson *husband = file.Persons[static_cast<std::size_t>(2 * k)];
        TPerson *wife = file.Persons[static_cast<std::size_t>(2 * k + 1)];
        husband->SetPartner(0, wife);
        if (k % 3 == 0)
            husband->SetMarriageDate(0, QString::number(1620 + static_cast<int>(400.0 * 2 * k / n)));
        for (int c = 0; c < 3 && nextChild < n; ++c, ++nextChild)
            husband->AddChild(file.Persons[static_cast<std::size_t>(nextChild)]);
    }
    GetLangText("Years"); // the language texts are loaded before the timing starts
    return file;
}

void resetLivingCaches(TBenchFile &file)
{
    for (TPerson *p : file.Persons)
        p->ResetLivingCache();
}

void BM_LivingStateOfEveryPerson(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    TBenchFile &file = benchFile(n);
    long long living = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetLivingCaches(file);
        state.ResumeTiming();
        TLivingStateWalk walk;
        living = 0;
        for (TPerson *p = GetFirstPersonInChain(PersonChainHead); p; p = p->GetNext())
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
    TBenchFile &file = benchFile(n);
    for (auto _ : state) {
        long long living = 0;
        for (TPerson *p : file.Persons)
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
        TLivingStateWalk walk;
        qsizetype length = 0;
        for (TPerson *p = GetFirstPersonInChain(PersonChainHead); p; p = p->GetNext()) {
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
