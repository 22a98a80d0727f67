// The lists over a whole generated family: the check-list choice filled with every person
// (the personal sheets' choice), and the family list of all persons, the descendant list of
// the founder and the ancestor list of the last person written into a text file; the event list with every dated fact and
// the personal sheets of every person into text files.
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "reports/AncestorList.h"
#include "reports/DescendantList.h"
#include "reports/EventList.h"
#include "reports/FactRegisters.h"
#include "reports/FamilyFactsReport.h"
#include "reports/ListDruckForm.h"
#include "reports/ListWriterState.h"
#include "reports/PersonalSheets.h"
#include "reports/PersonenAuswahlForm2.h"
#include "reports/RegisterLists.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{
QApplication &application()
{
    return wzhbench::BenchApplication("bench_lists");
}

void report(benchmark::State &state, int n)
{
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void BM_CheckListFill(benchmark::State &state)
{
    application();
    const int n = int(state.range(0));
    wzhbench::BenchFamily(n);
    TPersonenAuswahlForm2 &form = PersonenAuswahlForm2();
    for (auto _ : state)
        form.Fill();
    report(state, n);
}

/// Writes the list into a text file of a fresh folder.
template <typename Build> void writeList(benchmark::State &state, Build build)
{
    application();
    const int n = int(state.range(0));
    wzhbench::BenchFamily(n);
    GetLangText("Generation");
    Settings().Druck.PrintAllData3 = false;
    for (auto _ : state) {
        QTemporaryDir dir;
        ResetListState();
        ListState().ListOutputFormat = ListFormatText;
        TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("list.txt"))};
        build();
    }
    report(state, n);
}

void BM_FamilyListToFile(benchmark::State &state)
{
    writeList(state, [] { CreateFamilyList(nullptr, ListTargetFile, FamilyListChronological, 0, false); });
}

void BM_AncestorListToFile(benchmark::State &state)
{
    writeList(state, [] {
        const std::vector<TPerson *> persons = wzhbench::ChainPersons();
        CreateAncestorList(persons.back(), ListTargetFile, AncestorListByNumbers, 0);
    });
}

/// The descendant list of the family's founder (the first person without parents but with
/// children: nearly every person descends from it), in-laws in the entries, into a text file.
void BM_DescendantListToFile(benchmark::State &state)
{
    writeList(state, [] {
        TPerson *founder = nullptr;
        for (TPerson *person : wzhbench::ChainPersons())
            if (!founder && !person->GetFather() && !person->GetMother() && person->GetChildCount() > 0)
                founder = person;
        CreateDescendantList(founder, ListTargetFile, DescendantListPartnersInText, 0);
    });
}

void BM_NameListToFile(benchmark::State &state)
{
    writeList(state, [] { CreateNameList(ListTargetFile); });
}

void BM_PlaceListWithEventsToFile(benchmark::State &state)
{
    Settings().Druck.OLOption = 3;
    writeList(state, [] {
        FillPlaceIndex(CurrentFamily(), true);
        CreatePlaceList(ListTargetFile);
    });
}

void BM_FamilyFactsToFile(benchmark::State &state)
{
    writeList(state, [] { CreateFamilyFacts(ListTargetFile, 2, false); });
}

void BM_EventListAllEventsToFile(benchmark::State &state)
{
    ListRuntimeChoices().EventAllEvents = true;
    ListRuntimeChoices().EventByMonths = false;
    writeList(state, [] { CreateEventList(ListTargetFile); });
}

void BM_PersonalSheetsOfAllToFile(benchmark::State &state)
{
    writeList(state, [] {
        std::vector<TSheetEntry> entries;
        for (TPerson *person : wzhbench::ChainPersons())
            entries.push_back({person, true});
        CreatePersonalSheets(ListTargetFile, 15, entries);
    });
}

} // namespace

BENCHMARK(BM_EventListAllEventsToFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PersonalSheetsOfAllToFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_CheckListFill)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FamilyListToFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AncestorListToFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DescendantListToFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NameListToFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlaceListWithEventsToFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FamilyFactsToFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
