// Whole-file walks over a family file of N persons with families and places:
// the rebuild of the place index and value lists, the null-link deletion, the
// repair after import and the xref trimming.
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PlaceIndex.h"
#include "mainwindow/ProgramFamily.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace
{

// Builds a record key between at signs: xref('F', 3) gives @F3@.
QByteArray xref(char letter, int n)
{
    return '@' + QByteArray(1, letter) + QByteArray::number(n) + '@';
}

// The two remainders run at different lengths, so the whole text repeats only after 60000 numbers:
// place(0) is "Ort 0, Kreis 0", but place(20000) is "Ort 0, Kreis 200".
QString place(int n)
{
    return QStringLiteral("Ort %1, Kreis %2").arg(n % 20000).arg(n % 300);
}

// Persons in couples; every person has a birth and death place out of 20000
// places, every family a marriage place; one place in a hundred carries
// coordinates, so the first rebuild makes place records for those.
TAllData &benchFile(int n)
{
    // Holds one size at a time: asking for another size drops the old file first, so the files of
    // 100000 and 1000000 persons are not in memory together.
    static std::map<int, std::unique_ptr<TAllData>> files;
    auto it = files.find(n);
    if (it != files.end()) {
        // A file that is reused comes back as the last benchmark left it. It is attached again
        // because the walks also work through CurrentFamily().
        AttachDatabase(CurrentFamily(), it->second.get());
        return *it->second;
    }
    for (auto &[size, db] : files) {
        AttachDatabase(CurrentFamily(), db.get());
        // The chain head is emptied before the database goes, so the family does not keep a head
        // from the file being dropped.
        CurrentFamily().PersonChainHead = nullptr;
        db.reset();
    }
    // The entries now hold null pointers. Left in the map, one would be found and dereferenced
    // when its size is asked for again.
    files.clear();
    auto &db = files[n];
    db = std::make_unique<TProgramDatabase>();
    AttachDatabase(CurrentFamily(), db.get());
    CurrentFamily().PersonChainHead = nullptr;
    CurrentFamily().PlaceIndexSuspended = true;
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson(xref('I', i + 1), CurrentFamily().Database);
        TMyData *indi = p->GetIndiNode();
        TMyData *name = indi->AddChild("NAME");
        name->AddChild("GIVN", QStringLiteral("Hans"));
        name->AddChild("SURN", QStringLiteral("Berg%1").arg(i % 5000));
        TMyData *birth = indi->AddChild("BIRT");
        birth->AddChild("DATE", QString::number(1700 + i % 300));
        TMyData *plac = birth->AddChild("PLAC", place(i));
        if (i % 100 == 0) {
            TMyData *map = plac->AddChild("MAP");
            map->AddChild("LATI", QStringLiteral("N50.%1").arg(i % 97));
            map->AddChild("LONG", QStringLiteral("E11.%1").arg(i % 89));
        }
        indi->AddChild("DEAT")->AddChild("PLAC", place(i * 7 + 3));
        indi->AddChild("OCCU", i % 3 ? QStringLiteral("Bauer") : QStringLiteral("Schneider"));
        indi->AddChild("SOUR", QString::fromLatin1(xref('S', 1 + i % 60))); // S51..S60 name nothing
        // Persons i and i + 1 of a couple share one family number: 0 and 1 get F1, 2 and 3 get F2.
        // With an odd n the last person has no partner and gets no FAMS line.
        if (i % 2 == 0 && i + 1 < n)
            indi->AddChild("FAMS", QString::fromLatin1(xref('F', i / 2 + 1)));
        else if (i % 2 == 1)
            indi->AddChild("FAMS", QString::fromLatin1(xref('F', i / 2 + 1)));
        AppendPersonToChain(CurrentFamily(), p);
    }
    // Must pair the persons just as the FAMS lines do: f = 1 makes F2 with I3 and I4, which are
    // the persons at i = 2 and 3.
    for (int f = 0; 2 * f + 1 < n; ++f) {
        TMyData *fam = db->CreateRecord("FAM", xref('F', f + 1));
        fam->AddChild("HUSB", QString::fromLatin1(xref('I', 2 * f + 1)));
        fam->AddChild("WIFE", QString::fromLatin1(xref('I', 2 * f + 2)));
        fam->AddChild("MARR")->AddChild("PLAC", place(f * 3));
    }
    // Persons point to S1 up to S60, but records exist up to S50, so ten in every sixty SOUR links
    // have no target.
    for (int s = 1; s <= 50; ++s)
        db->CreateRecord("SOUR", xref('S', s))->AddChild("TITL", QStringLiteral("Chronik %1").arg(s));
    InstallPlaceIndexServices();
    // Place records made once, so every measured rebuild does the same work.
    FillPlaceIndex(CurrentFamily(), true);
    return *db;
}

// The file is built before the loop and so is not timed. The walk reaches it through
// CurrentFamily(), which benchFile has attached.
void BM_FillPlaceIndex(benchmark::State &state)
{
    benchFile(int(state.range(0)));
    for (auto _ : state) {
        FillPlaceIndex(CurrentFamily(), true);
        benchmark::DoNotOptimize(CurrentFamily().PlaceNameIndex.size());
    }
    state.counters["places"] = double(CurrentFamily().PlaceNameIndex.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ListNullLinks(benchmark::State &state)
{
    TAllData &db = benchFile(int(state.range(0)));
    for (auto _ : state) {
        // A fresh list in each pass keeps the lines of one pass from piling up in the next.
        QStringList lines;
        db.ListNullLinks(&lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The passes share one file without a rebuild, so what the first pass changes is already changed
// for the later ones.
void BM_RepairAllRecords(benchmark::State &state)
{
    TAllData &db = benchFile(int(state.range(0)));
    for (auto _ : state) {
        QStringList log;
        benchmark::DoNotOptimize(db.RepairAllRecords(&log));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TrimXrefValues(benchmark::State &state)
{
    TAllData &db = benchFile(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(db.TrimXrefValues());
    // Items are persons, not records, so the rates of these benchmarks can be compared with each
    // other.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// The pass count is fixed at 3 instead of being chosen by the library. Run in this order,
// neighbouring runs differ in size, so each one builds its file anew; a filter that leaves one
// size makes them share it.
BENCHMARK(BM_FillPlaceIndex)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ListNullLinks)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepairAllRecords)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TrimXrefValues)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
