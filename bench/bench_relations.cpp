// Walks over whole connected families and the data sort at scale: a generated file
// of generations of couples, each family with a son and a daughter who marry into
// the neighbouring families of the next generation, so everybody is related.
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "model/AllData.h"
#include "model/DataSort.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDelete.h"
#include "model/PersonMarkers.h"
#include "model/PersonRelations.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

// Also the width of every full generation: 1,000 couples have 1,000 sons and 1,000 daughters, who
// form the next 1,000 couples.
constexpr int CouplesPerGeneration = 1000;

const QStringList Surnames = {QStringLiteral("Müller"), QStringLiteral("Schmidt"), QStringLiteral("Weber"),
                              QStringLiteral("Wagner"), QStringLiteral("Becker"),  QStringLiteral("Klein")};
const QStringList GivenNames = {QStringLiteral("Anna"),  QStringLiteral("Hans"), QStringLiteral("Karl"),
                                QStringLiteral("Clara"), QStringLiteral("Otto"), QStringLiteral("Emil")};

// Persons lists the persons in the order they were made, whatever the chain's order is later. The
// back is therefore the son of the last family, and the middle element belongs to a middle
// generation. The pointers are plain ones and do not keep the persons alive.
struct TRelFile {
    std::unique_ptr<TAllData> Db;
    std::vector<TPerson *> Persons;
    int Families = 0;
};

// Adds to the chain and to file.Persons together. The number comes from the size of the list, so
// the first person is @I1@, and the list must be empty when a new file is begun.
TPerson *newPerson(TRelFile &file, std::mt19937 &random, bool male)
{
    auto *p = new TPerson(QByteArray("@I") + QByteArray::number(qlonglong(file.Persons.size()) + 1) + '@', CurrentFamily().Database);
    TMyData *indi = p->GetIndiNode();
    TMyData *name = indi->AddChild("NAME");
    name->AddChild("GIVN", GivenNames[int(random() % GivenNames.size())]);
    name->AddChild("SURN", Surnames[int(random() % Surnames.size())]);
    indi->AddChild("SEX", male ? QStringLiteral("M") : QStringLiteral("F"));
    // Three persons in four get a birth date. Days stop at 28 so that each date exists in every
    // month. The years 1500 to 1999 are drawn without regard to the generation, so a child may be
    // dated before its parents.
    if (random() % 4 != 0)
        indi->AddChild("BIRT")->AddChild("DATE", QStringLiteral("%1.%2.%3")
                                                     .arg(1 + random() % 28)
                                                     .arg(1 + random() % 12)
                                                     .arg(1500 + random() % 500));
    AppendPersonToChain(CurrentFamily(), p);
    file.Persons.push_back(p);
    return p;
}

// Builds generation by generation until the wanted number of families is reached. The result has
// 2,000 founders and two children per family: 10,000 families make ten generations and 22,000
// persons.
void buildRelFile(TRelFile &file, int families)
{
    file.Db = std::make_unique<TProgramDatabase>();
    // The database must be attached and the chain emptied before the first person is made, because
    // newPerson takes both from CurrentFamily().
    AttachDatabase(CurrentFamily(), file.Db.get());
    CurrentFamily().PersonChainHead = nullptr;
    // The fixed seed gives the same names and dates for the same size in each run, so that times
    // can be compared.
    std::mt19937 random(4711);
    std::vector<std::pair<TPerson *, TPerson *>> couples;
    for (int i = 0; i < CouplesPerGeneration; ++i)
        couples.emplace_back(newPerson(file, random, true), newPerson(file, random, false));
    int made = 0;
    while (made < families) {
        std::vector<TPerson *> sons;
        std::vector<TPerson *> daughters;
        for (auto &[husband, wife] : couples) {
            // The last generation may be cut short here: with 1,500 families the second one has
            // only 500, and its other couples stay childless.
            if (made == families)
                break;
            const QByteArray xref = QByteArray("@F") + QByteArray::number(++made) + '@';
            TMyData *family = file.Db->CreateRecord("FAM", xref);
            // Each link is written on both sides, HUSB and WIFE against FAMS here and CHIL against
            // FAMC below, so walks can go from person to family and back.
            family->AddChild("HUSB", QString::fromLatin1(husband->GetXref()));
            family->AddChild("WIFE", QString::fromLatin1(wife->GetXref()));
            husband->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
            wife->GetIndiNode()->AddChild("FAMS", QString::fromLatin1(xref));
            // The daughter first, so that the children sort has work.
            for (bool male : {false, true}) {
                TPerson *child = newPerson(file, random, male);
                family->AddChild("CHIL", QString::fromLatin1(child->GetXref()));
                child->GetIndiNode()->AddChild("FAMC", QString::fromLatin1(xref));
                (male ? sons : daughters).push_back(child);
            }
        }
        couples.clear();
        // The shift by one keeps brother and sister apart: the son of family 0 marries the
        // daughter of family 1, and the last son takes daughter 0. The list of daughters is not
        // empty here, since a round starts only while a family is still to be made.
        for (std::size_t i = 0; i < sons.size(); ++i)
            couples.emplace_back(sons[i], daughters[(i + 1) % daughters.size()]);
    }
    file.Families = made;
}

TRelFile &relFile(int families)
{
    // A map leaves its elements in place when others are inserted, so references handed out for
    // one size stay valid after another size is built.
    static std::map<int, TRelFile> files;
    auto it = files.find(families);
    if (it != files.end()) {
        AttachDatabase(CurrentFamily(), it->second.Db.get());
        CurrentFamily().PersonChainHead = it->second.Persons.front();
        return it->second;
    }
    // Every size stays built; switching makes its database the current one.
    TRelFile &file = files[families];
    buildRelFile(file, families);
    return file;
}

// N is the benchmark's argument and not the number of persons; these grow with it but include the
// 2,000 founders.
void report(benchmark::State &state, const TRelFile &file)
{
    state.counters["persons"] = double(file.Persons.size());
    state.counters["families"] = double(file.Families);
    state.SetComplexityN(state.range(0));
}

void BM_GroupWholeFile(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    for (auto _ : state) {
        // Reset in each pass, and within the timing, so that every pass starts from the same state
        // as the first.
        ResetPersonWorkFields(CurrentFamily());
        file.Persons[file.Persons.size() / 2]->MarkRelatedPersons(1);
        benchmark::DoNotOptimize(file.Persons.front()->Group);
    }
    report(state, file);
}

// Labels every connected group the way the islands and history commands do: the next
// unmarked person of the chain starts the next group.
void BM_LabelConnectedGroups(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    std::int32_t groups = 0;
    for (auto _ : state) {
        // Without clearing, the second pass would find everybody marked and start no group.
        ClearAllPersonMarks(CurrentFamily());
        groups = 0;
        // Only persons not reached from an earlier start begin a group. The number is raised
        // before use, so labels start at 1 and stay distinct from 0, the unmarked state.
        for (TPerson *p : file.Persons)
            if (p->Mark == 0)
                MarkConnectedPersons(p, ++groups, -1);
    }
    report(state, file);
    state.counters["groups"] = double(groups);
}

// Starts from the person in the middle of the list, who has generations both above and below.
void BM_MarkRelativesByDistance(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    for (auto _ : state) {
        ClearAllPersonMarks(CurrentFamily());
        MarkRelativesByDistance(file.Persons[file.Persons.size() / 2], -1);
    }
    report(state, file);
}

// The last person made belongs to the youngest generation, so the walk upwards has all the
// generations before it.
void BM_MarkAncestorsOfTheYoungest(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    for (auto _ : state) {
        ClearAllPersonMarks(CurrentFamily());
        benchmark::DoNotOptimize(file.Persons.back()->MarkAncestorDepth(1));
    }
    report(state, file);
    // Counted after the loop: marks are cleared only at the start of a pass, so those of the last
    // pass are still there.
    state.counters["reached"] = double(std::count_if(file.Persons.begin(), file.Persons.end(),
                                                     [](const TPerson *p) { return p->Mark != 0; }));
}

void BM_ColourCodingFromTheMiddle(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    TPerson *start = file.Persons[file.Persons.size() / 2];
    for (auto _ : state) {
        // Resetting every colour is part of the measured time. The start person gets colour and
        // level before the two walks, which both begin from it.
        for (TPerson *p : file.Persons)
            p->ColourCode = -1;
        start->ColourCode = 0;
        start->ColourLevel = 0;
        start->ColourAncestors();
        start->ColourDescendants();
    }
    report(state, file);
    state.counters["reached"] = double(std::count_if(file.Persons.begin(), file.Persons.end(),
                                                     [](const TPerson *p) { return p->ColourCode != -1; }));
}

// The list ends with the last family's daughter and son, so size() - 3 is the son of the family
// before. The two are thus not brother and sister, and the search has to climb beyond the parents.
void BM_CommonAncestorOfTwoYoungest(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            SearchNearestCommonAncestor(file.Persons.back(), file.Persons[file.Persons.size() - 3]).Ancestor);
    report(state, file);
    state.counters["reached"] = double(std::count_if(file.Persons.begin(), file.Persons.end(),
                                                     [](const TPerson *p) { return p->Mark != 0; }));
}

void BM_SortData(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    // Made once outside the loop, so each pass sorts another order, yet the sequence of orders is
    // the same in every run.
    std::mt19937 random(99);
    for (auto _ : state) {
        state.PauseTiming();
        // A shuffled chain, and every family's children back to daughter first.
        std::vector<TPerson *> order = file.Persons;
        std::shuffle(order.begin(), order.end(), random);
        CurrentFamily().PersonChainHead = nullptr;
        // All links are cleared in a loop of their own before the first append, so that no link of
        // the old chain survives into the new one.
        for (TPerson *p : order) {
            p->SetPrev(nullptr);
            p->SetNext(nullptr);
        }
        for (TPerson *p : order)
            AppendPersonToChain(CurrentFamily(), p);
        state.ResumeTiming();
        SortData(CurrentFamily(), false, false);
    }
    report(state, file);
}

// Deleting a thousand persons at once: one walk over the file for the whole set.
void BM_DeleteThousandPersons(benchmark::State &state)
{
    // Building the temporary file replaces the database and chain head of the current family. Both
    // are kept here and put back at the end, since the files held by relFile are used by other
    // benchmarks.
    TAllData *previous = CurrentFamily().Database;
    TPerson *previousHead = CurrentFamily().PersonChainHead;
    TRelFile file;
    for (auto _ : state) {
        state.PauseTiming();
        // Deletion consumes the file, so each pass builds a new one. The list still holds the
        // pointers of the pass before and must be emptied, also because the numbering starts from
        // its size.
        file.Persons.clear();
        buildRelFile(file, int(state.range(0)));
        QList<TPerson *> gone;
        // With 10,000 families there are 22,000 persons, so every 22nd is taken and exactly 1,000
        // are deleted. The step cannot become 0, as the founders alone are 2,000.
        for (std::size_t i = 0; i < file.Persons.size(); i += file.Persons.size() / 1000)
            gone.append(file.Persons[i]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeletePersons(CurrentFamily(), gone));
        state.PauseTiming();
        // The family data is closed while its database still exists; only then is the database
        // released.
        CloseFamilyData(CurrentFamily());
        file.Db.reset();
        state.ResumeTiming();
    }
    // The list was not shortened by the deletion, so the count reported is that before it. Only
    // its size may be used here, as the persons are gone.
    report(state, file);
    AttachDatabase(CurrentFamily(), previous);
    CurrentFamily().PersonChainHead = previousHead;
}

// Deleting a tenth of the persons at once; the argument is the number of persons.
void BM_DeleteTenthOfPersons(benchmark::State &state)
{
    TAllData *previous = CurrentFamily().Database;
    TPerson *previousHead = CurrentFamily().PersonChainHead;
    TRelFile file;
    // Two persons per family and the couples of the first generation.
    const int families = int(state.range(0) / 2) - CouplesPerGeneration;
    for (auto _ : state) {
        state.PauseTiming();
        file.Persons.clear();
        // For 100,000 persons this is 49,000 families: 98,000 children and 2,000 founders. Every
        // tenth person is then deleted, 10,000 in all.
        buildRelFile(file, families);
        QList<TPerson *> gone;
        for (std::size_t i = 0; i < file.Persons.size(); i += 10)
            gone.append(file.Persons[i]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeletePersons(CurrentFamily(), gone));
        state.PauseTiming();
        state.counters["deleted"] = double(gone.size());
        CloseFamilyData(CurrentFamily());
        file.Db.reset();
        state.ResumeTiming();
    }
    report(state, file);
    AttachDatabase(CurrentFamily(), previous);
    CurrentFamily().PersonChainHead = previousHead;
}

void BM_DefaultStartPerson(benchmark::State &state)
{
    TRelFile &file = relFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindDefaultStartPerson(file.Persons.front()));
    report(state, file);
}

} // namespace

// Complexity() without an argument lets the library choose the curve that fits the times best, so
// growth faster than linear shows up by itself.
BENCHMARK(BM_GroupWholeFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_LabelConnectedGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MarkRelativesByDistance)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MarkAncestorsOfTheYoungest)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ColourCodingFromTheMiddle)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CommonAncestorOfTwoYoungest)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_SortData)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DeleteThousandPersons)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// One pass is enough at these sizes, and each further one would build the whole file again outside
// the timing.
BENCHMARK(BM_DeleteTenthOfPersons)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();
BENCHMARK(BM_DefaultStartPerson)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
