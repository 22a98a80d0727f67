// Whole-file work of the search, the replace and the record merge on a family
// file of N persons (with families and shared sources): searching every person
// for a term (plain and phonetic), one replace run over every person, and
// merging a copy of every person's record back into it; and a family entered twice
// (a file added to itself) searched for duplicate persons and merged back.
#include "BenchFamily.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordMerge.h"
#include "model/SubtreeSearch.h"
#include "mainwindow/ProgramFamily.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// The remainders in build() repeat the lengths of these tables (6, 7 and 5) as plain numbers, so
// an added entry is not used until its remainder there is raised, and a removed one makes the
// index run past the end.
const char *const Given[] = {"Johann", "Maria", "Anna", "Friedrich", "Elisabeth", "Karl"};
const char *const Surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Schulz"};
const char *const Places[] = {"Berlin, Brandenburg", "Hamburg", "München, Bayern", "Köln",
                              "Leipzig, Sachsen"};

QByteArray xref(char letter, int n)
{
    return '@' + QByteArray(1, letter) + QByteArray::number(n) + '@';
}

// Every value follows from the index alone, so each run works on the same data. Person i = 13
// becomes "@I14@", Maria /Schneider/ (13 % 6 = 1, 13 / 6 % 7 = 2), born 1713 in Köln, with source
// "@S14@" and page 13.
void build(TAllData &db, int persons)
{
    // With 10,000 persons there are 3,333 families; the first 6,666 persons are their partners and
    // the last 3,334 get no family link.
    const int families = persons / 3;
    for (int i = 0; i < persons; ++i) {
        TMyData *indi = db.CreateRecord("INDI", xref('I', i + 1));
        const QString given = QString::fromUtf8(Given[i % 6]);
        const QString surname = QString::fromUtf8(Surnames[(i / 6) % 7]);
        TMyData *name = indi->AddChild("NAME", given + QLatin1String(" /") + surname + QLatin1Char('/'));
        name->AddChild("GIVN", given);
        name->AddChild("SURN", surname);
        TMyData *birt = indi->AddChild("BIRT");
        birt->AddChild("DATE", QString::number(1700 + i % 300));
        birt->AddChild("PLAC", QString::fromUtf8(Places[i % 5]));
        // AddChild returns the new child, so PAGE goes below the SOUR link and not below the
        // birth.
        birt->AddChild("SOUR", QString::fromLatin1(xref('S', 1 + i % 50)))
            ->AddChild("PAGE", QString::number(i));
        indi->AddChild("OCCU", i % 3 ? QStringLiteral("Bauer") : QStringLiteral("Schneidermeister"));
        indi->AddChild("NOTE", QStringLiteral("Kirchenbuch Band ") + QString::number(i % 40));
        if (i / 2 < families)
            indi->AddChild("FAMS", QString::fromLatin1(xref('F', i / 2 + 1)));
    }
    // The partner links must mirror the FAMS links set above: f = 6 names "@I13@" and "@I14@",
    // whose indexes 12 and 13 both halve to 6 and so point to "@F7@".
    for (int f = 0; f < families; ++f) {
        TMyData *fam = db.CreateRecord("FAM", xref('F', f + 1));
        fam->AddChild("HUSB", QString::fromLatin1(xref('I', 2 * f + 1)));
        fam->AddChild("WIFE", QString::fromLatin1(xref('I', 2 * f + 2)));
        TMyData *marr = fam->AddChild("MARR");
        marr->AddChild("DATE", QString::number(1720 + f % 280));
        marr->AddChild("PLAC", QString::fromUtf8(Places[f % 5]));
    }
    // The persons' links run from 1 + 0 to 1 + 49, so these 50 records answer each of them.
    for (int s = 1; s <= 50; ++s)
        db.CreateRecord("SOUR", xref('S', s))
            ->AddChild("TITL", QStringLiteral("Chronik ") + QString::number(s));
}

// The pointers stay owned by the database, so the list must not outlive it. Without any INDI list
// the result is empty.
std::vector<TMyData *> personsOf(const TAllData &db)
{
    std::vector<TMyData *> list;
    const TRecordList *indis = db.GetRecordList("INDI");
    for (int i = 0; indis && i < indis->Count(); ++i)
        list.push_back(indis->At(i));
    return list;
}

// The second argument switches the phonetic search. The term "Schultz" is spelled as no generated
// name is; the nearest one is "Schulz", so the plain and the phonetic run can differ in their
// hits.
void BM_SearchEveryPerson(benchmark::State &state)
{
    TProgramDatabase db;
    build(db, int(state.range(0)));
    Settings().Search.Phonetic = state.range(1) != 0;
    db.SearchTerms = {{QStringLiteral("Schultz"), false}};
    const std::vector<TMyData *> persons = personsOf(db);
    for (auto _ : state) {
        int hits = 0;
        for (TMyData *p : persons)
            hits += NodeMatchesSearch(p, false);
        benchmark::DoNotOptimize(hits);
    }
    // The settings are shared by the whole process, so the switch is put back for the benchmarks
    // that run afterwards.
    Settings().Search.Phonetic = false;
    state.SetItemsProcessed(state.iterations() * qint64(persons.size()));
}

// "Chronik" stands only in the titles of the 50 sources, which a person reaches through the SOUR
// link of the birth. The second run turns "Annalen" back into "Chronik", so every iteration starts
// from the same texts.
void BM_ReplaceRunOverEveryPerson(benchmark::State &state)
{
    TProgramDatabase db;
    build(db, int(state.range(0)));
    const std::vector<TMyData *> persons = personsOf(db);
    for (auto _ : state) {
        int changed = 0;
        {
            TReplaceRunScope run;
            for (TMyData *p : persons)
                changed += ReplaceInNode(p, QStringLiteral("Chronik"), QStringLiteral("Annalen"));
        }
        {
            // The first scope object has ended at the brace above, so the way back is a replace
            // run of its own.
            TReplaceRunScope run;
            for (TMyData *p : persons)
                changed += ReplaceInNode(p, QStringLiteral("Annalen"), QStringLiteral("Chronik"));
        }
        benchmark::DoNotOptimize(changed);
    }
    state.SetItemsProcessed(state.iterations() * qint64(persons.size()) * 2);
}

// The copies are made while the clock stands, but they are destroyed at the end of the loop body
// after it has resumed, so their freeing is part of the measured time.
void BM_MergeCopyOfEveryPerson(benchmark::State &state)
{
    TProgramDatabase db;
    build(db, int(state.range(0)));
    const std::vector<TMyData *> persons = personsOf(db);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<TMyData>> copies;
        copies.reserve(persons.size());
        for (TMyData *p : persons) {
            copies.emplace_back(CloneNodeTree(p));
            // The built occupations are "Bauer" and "Schneidermeister", so each copy differs from
            // its original in exactly this value. FindChild needs no check because build() gives
            // every person an OCCU.
            copies.back()->FindChild("OCCU")->SetValue(QStringLiteral("Weber"));
        }
        state.ResumeTiming();
        int merged = 0;
        for (std::size_t i = 0; i < persons.size(); ++i)
            merged += MergeData(CurrentFamily(), persons[i], copies[i].get());
        benchmark::DoNotOptimize(merged);
    }
    state.SetItemsProcessed(state.iterations() * qint64(persons.size()));
}

/// The generated family of n persons entered twice, the chain sorted as after adding a
/// file to the open one. Its birth dates are whole days ("dd.MM.yyyy", the family's date
/// format), so two persons of one name and year are told apart as in a real family.
void buildTwice(int n)
{
    SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
    wzhbench::AppendGeneratedFamily(n);
    wzhbench::AppendGeneratedFamily(n);
    SortPersonChainNoProgress(CurrentFamily());
}

void BM_DuplicatePersonsOfAFileAddedToItself(benchmark::State &state)
{
    const int n = int(state.range(0));
    int left = 0;
    int found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TProgramDatabase>();
        AttachDatabase(CurrentFamily(), db.get());
        // The chain must be empty before the family is generated, or persons of an earlier run
        // would be linked in front of the new ones.
        CurrentFamily().PersonChainHead = nullptr;
        buildTwice(n);
        state.ResumeTiming();
        TDuplicatePairs pairs;
        FindDuplicatePairs(CurrentFamily(), pairs);
        found = pairs.Count();
        MergeCheckedPairs(CurrentFamily(), pairs);
        state.PauseTiming();
        left = CountPersonsInChain(CurrentFamily());
        // The family's pointers to persons are cleared while the database still exists, so that
        // none of them is left over for the next round.
        CurrentFamily().PersonChainHead = nullptr;
        CurrentFamily().CurrentPerson = nullptr;
        db.reset();
        AttachDatabase(CurrentFamily(), nullptr);
        state.ResumeTiming();
    }
    state.counters["persons_left"] = left;
    state.counters["pairs_found"] = found;
    state.SetItemsProcessed(state.iterations() * qint64(2 * n));
}

} // namespace

BENCHMARK(BM_DuplicatePersonsOfAFileAddedToItself)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SearchEveryPerson)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceRunOverEveryPerson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Merging changes the persons, so a second iteration would measure records that have already been
// merged once.
BENCHMARK(BM_MergeCopyOfEveryPerson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
