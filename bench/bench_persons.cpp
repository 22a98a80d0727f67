// Persons at scale: creating registered persons, sorting and numbering the
// person chain, and walking every person's relatives.
#include "BenchSupport.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

const QStringList Surnames = {
    QStringLiteral("Müller"),   QStringLiteral("Schmidt"), QStringLiteral("Schneider"),
    QStringLiteral("Fischer"),  QStringLiteral("Weber"),   QStringLiteral("Meyer"),
    QStringLiteral("Wagner"),   QStringLiteral("Becker"),  QStringLiteral("Schulz"),
    QStringLiteral("Hoffmann"), QStringLiteral("Koch"),    QStringLiteral("Richter"),
    QStringLiteral("Klein"),    QStringLiteral("Wolf"),    QStringLiteral("Schröder"),
    QStringLiteral("Neumann")};
const QStringList GivenNames = {
    QStringLiteral("Anna"),  QStringLiteral("Maria"), QStringLiteral("Elisabeth"), QStringLiteral("Hans"),
    QStringLiteral("Peter"), QStringLiteral("Karl"),  QStringLiteral("Johann"),    QStringLiteral("Sophie"),
    QStringLiteral("Emil"),  QStringLiteral("Clara"), QStringLiteral("Otto"),      QStringLiteral("Fritz")};

// A file of n persons: couples of two consecutive persons with their children
// among the next generation, names drawn with many namesakes (so equal names and
// equal dates occur), birth dates in day-month-year form, some missing.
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
        return it->second;
    }
    // One database is current at a time; an earlier size is freed first.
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
    file.Persons.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson();
        p->SetSurname(Surnames[static_cast<int>(random() % Surnames.size())]);
        p->SetGivenNames(GivenNames[static_cast<int>(random() % GivenNames.size())]);
        p->SetSex(i % 2 == 0 ? SexMale : SexFemale);
        if (random() % 5 != 0)
            p->SetBirthDate(QStringLiteral("%1.%2.%3")
                                .arg(1 + random() % 28)
                                .arg(1 + random() % 12)
                                .arg(1700 + random() % 300));
        AppendPersonToChain(p);
        file.Persons.push_back(p);
    }
    // Couples (2k, 2k+1); each couple gets up to three children from the persons
    // after it, each child once.
    int nextChild = 2;
    for (int k = 0; 2 * k + 1 < n; ++k) {
        TPerson *husband = file.Persons[static_cast<std::size_t>(2 * k)];
        TPerson *wife = file.Persons[static_cast<std::size_t>(2 * k + 1)];
        husband->SetPartner(0, wife);
        for (int c = 0; c < 3 && nextChild < n; ++c, ++nextChild)
            husband->AddChild(file.Persons[static_cast<std::size_t>(nextChild)]);
    }
    return file;
}

void shuffleChain(TBenchFile &file, std::mt19937 &random)
{
    std::vector<TPerson *> order = file.Persons;
    std::shuffle(order.begin(), order.end(), random);
    PersonChainHead = nullptr;
    for (TPerson *p : order)
        AppendPersonToChain(p);
}

void BM_CreatePersons(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TAllData db;
        TAllData *previous = GetAllData();
        SetAllData(&db);
        TPerson *savedHead = PersonChainHead;
        PersonChainHead = nullptr;
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            auto *p = new TPerson();
            p->SetSurname(Surnames[i % Surnames.size()]);
            AppendPersonToChain(p);
        }
        state.PauseTiming();
        db.FreeUpMemory();
        PersonChainHead = savedHead;
        SetAllData(previous);
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_SortAndNumberChain(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    TBenchFile &file = benchFile(n);
    std::mt19937 random(815);
    for (auto _ : state) {
        state.PauseTiming();
        shuffleChain(file, random);
        state.ResumeTiming();
        SortPersonChainNoProgress();
        benchmark::DoNotOptimize(NumberPersonsInChain(PersonChainHead));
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
        for (TPerson *p = GetFirstPersonInChain(PersonChainHead); p; p = p->GetNext()) {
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
