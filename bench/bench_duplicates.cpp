// The whole-file plausibility check and the duplicate search on the shared generator's file
// (realistic names, full and partial dates, some persons without birth), opened once per
// size: both find their namesakes through the index and should grow with the file.
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/GedcomImport.h"
#include "foundation/DateTriples.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/DuplicatePersons.h"
#include "model/OpenFileState.h"
#include "model/SameNameRuns.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/PlausiCheck.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace
{

/// The generator's file of n persons, opened as the family; false (and the reason in the
/// state) when it could not be made.
bool openGeneratedFile(benchmark::State &state, int n)
{
    static int open = 0;
    static std::unique_ptr<TAllData> db;
    if (open == n)
        return true;
    if (db) {
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
        db.reset();
    }
    open = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("generated.ged"));
    if (const QString problem = wzhbench::WriteGeneratedGedcom(path, n); !problem.isEmpty()) {
        state.SkipWithError(problem.toStdString().c_str());
        return false;
    }
    const TMessageBoxHandler previous = SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDYES; });
    db = std::make_unique<TProgramDatabase>();
    AttachDatabase(CurrentFamily(), db.get());
    const bool opened = ImportGedcomFile(CurrentFamily(), path, TGedcomImportMode::Open, true) == 1;
    SetMessageBoxHandler(previous);
    if (!opened) {
        state.SkipWithError("the generated file did not open");
        return false;
    }
    open = n;
    return true;
}

/// The share of birth dates that give a day or month, as the duplicate test decodes them.
double fullBirthDates()
{
    const TDateContext context = CurrentDateContext();
    int dated = 0, full = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        const QString text = p->GetBirthDate();
        if (text.isEmpty())
            continue;
        int day = 0, month = 0, year = 0;
        DecodeDateText(context, text, day, month, year);
        ++dated;
        full += day != 0 || month != 0;
    }
    return dated ? double(full) / dated : 0;
}

/// The pairs of namesakes the duplicate test compares, each pair once (laterOnly) or from both
/// sides, in the family as it stands (sorted by name).
double comparedPairs(bool laterOnly)
{
    const TSameNameRuns runs(CurrentFamily());
    std::size_t compared = 0;
    for (int m = 0; m < int(runs.Members().size()); ++m)
        compared += runs.CandidateMembers(m, laterOnly).size();
    return double(compared);
}

void BM_PlausiCheckGeneratedFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    if (!openGeneratedFile(state, n))
        return;
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    environment.DuplicatePersons = true;
    // What the family itself holds, and then the peak of the check on top of it.
    wzhbench::resetPeakMemory();
    const double family = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
    int findings = 0;
    for (auto _ : state) {
        SortPersonChainNoProgress(CurrentFamily());
        const TSameNameRuns namesakes(CurrentFamily());
        environment.SameNameRuns = &namesakes;
        findings = CollectChainFindings(CurrentFamily().PersonChainHead, environment, [](const TPlausiFinding &) {});
    }
    state.counters["compared"] = comparedPairs(false);
    state.counters["findings"] = findings;
    state.counters["family_MB"] = family;
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
    state.counters["full_births"] = fullBirthDates();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlausiCheckGeneratedFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DuplicateSearchGeneratedFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    if (!openGeneratedFile(state, n))
        return;
    int found = 0;
    for (auto _ : state) {
        TDuplicatePairs pairs;
        FindDuplicatePairs(CurrentFamily(), pairs);
        found = pairs.Count();
    }
    state.counters["compared"] = comparedPairs(true);
    state.counters["pairs"] = found;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DuplicateSearchGeneratedFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
