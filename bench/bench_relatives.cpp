// Offering existing persons as a new relative in a generated family of 100,000 persons: the
// search for the first person of the typed name and the list of persons of the most common
// surname that may become the new father of a person.
#include "BenchFamily.h"

#include "editor/RelativeMatches.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QHash>

#include <vector>

namespace
{
void BM_OfferPersonsOfTheCommonestSurname(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    SortPersonChainNoProgress(CurrentFamily()); // the walk relies on the chain's order by name
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    QHash<QString, int> counts;
    for (const TPerson *p : persons)
        ++counts[p->GetSurname()];
    QString commonest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (commonest.isEmpty() || it.value() > counts.value(commonest))
            commonest = it.key();
    TPerson *edited = persons[persons.size() / 2];
    TOpenFamily &family = CurrentFamily();
    family.PickedSurname = commonest;
    family.PickedGivenNames.clear();
    qsizetype offered = 0;
    for (auto _ : state) {
        TPerson *candidate = FindFirstNamedPerson(SexMale, edited);
        offered = CollectOfferedPersons(candidate, edited, nullptr, false, SexMale).size();
        benchmark::DoNotOptimize(offered);
    }
    state.SetLabel(commonest.toStdString() + ": " + std::to_string(counts.value(commonest)) + " persons, " +
                   std::to_string(offered) + " offered");
}
BENCHMARK(BM_OfferPersonsOfTheCommonestSurname)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
