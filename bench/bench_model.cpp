// The family data model at the size of large real files: building a database
// of N persons and 0.35 N families (about 25 nodes per person), looking up
// every xref in mixed case, shortening 25-character xrefs with all their
// links, and freeing everything.
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodePool.h"


#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Call it while the database is still filled, since the footprint and the node count are taken at
// that moment. The peak counts from the last reset, and the node count is that of the pool, not of
// db alone.
void reportMemory(benchmark::State &state, const TAllData &db)
{
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
    state.counters["model_MB"] = double(db.MemoryFootprint()) / (1024.0 * 1024.0);
    state.counters["nodes"] = double(NodePool::LiveCount());
}

// The name tables have 12 entries each, and buildSynthetic() moves to the next surname after every
// 12 persons, so a full name comes back after 144 persons. The lengths are written out in the
// remainders there and must change with the tables.
const char *const Given[] = {"Johann",     "Maria",    "Anna",      "Friedrich", "Elisabeth", "Karl",
                             "Margaretha", "Heinrich", "Katharina", "Wilhelm",   "Sophie",    "Georg"};
const char *const Surnames[] = {"Müller", "Schmidt", "Schneider", "Fischer",  "Weber",   "Meyer",
                                "Wagner", "Becker",  "Schulz",    "Hoffmann", "Schäfer", "Koch"};
const char *const Places[] = {"Berlin, Brandenburg, Preußen",
                              "Hamburg",
                              "München, Bayern",
                              "Köln, Rheinprovinz",
                              "Frankfurt am Main, Hessen",
                              "Stuttgart, Württemberg",
                              "Düsseldorf",
                              "Leipzig, Sachsen"};
const char *const Months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A record and the links to it must be built with the same longForm, or the links lead nowhere.
// Number 7 gives "@I7@" or the same with 21 zeros before the 7.
QByteArray xrefOf(char letter, qint64 n, bool longForm)
{
    if (!longForm)
        return '@' + QByteArray(1, letter) + QByteArray::number(n) + '@';
    // 25 characters: "@", the letter, 22 digits, "@".
    return '@' + QByteArray(1, letter) + QByteArray::number(n).rightJustified(22, '0') + '@';
}

// The day stays within 1 to 28 and so exists in every month. Seed 35 gives "8 DEC 1735": 1 + 35 %
// 28, Months[11], 1700 + 35. After 300 seeds the years start again at 1700.
QString date(int seed)
{
    return QString::number(1 + seed % 28) + QLatin1Char(' ') + QLatin1String(Months[seed % 12]) +
           QLatin1Char(' ') + QString::number(1700 + seed % 300);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds N persons and 0.35 N families. Persons below 0.7 N are partners
// (FAMS), the rest children (FAMC).
void buildSynthetic(TAllData &db, int persons, bool longXrefs)
{
    // The product is taken in 64 bits, as persons * 35 would leave the int range above about 61
    // million. 100,000 persons give 35,000 families and 70,000 partners, so the other 30,000 are
    // children, one each in the first 30,000 families. There must be at least 3 persons: with
    // fewer, families is 0 and the children's remainder divides by it.
    const int families = int(qint64(persons) * 35 / 100);
    const int firstChild = int(qint64(persons) * 7 / 10);
    const QString uidBase = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    for (int i = 0; i < persons; ++i) {
        const QByteArray xref = xrefOf('I', i + 1, longXrefs);
        TMyData *indi = db.CreateRecord("INDI", xref);
        const QString given = text(Given[i % 12]);
        const QString surname = text(Surnames[(i / 12) % 12]);
        TMyData *name = indi->AddChild("NAME", given + QLatin1String(" /") + surname + QLatin1Char('/'));
        name->AddChild("GIVN", given);
        name->AddChild("SURN", surname);
        indi->AddChild("SEX", i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        TMyData *birt = indi->AddChild("BIRT");
        birt->AddChild("DATE", date(i));
        birt->AddChild("PLAC", text(Places[i % 8]));
        // The source ids stay short even with longXrefs, so only the persons and families give the
        // shortening work to do.
        TMyData *sour = birt->AddChild("SOUR", QString::fromLatin1(xrefOf('S', 1 + i % 100, false)));
        sour->AddChild("PAGE", QStringLiteral("S. ") + QString::number(i % 400));
        TMyData *deat = indi->AddChild("DEAT");
        deat->AddChild("DATE", date(i + 17));
        deat->AddChild("PLAC", text(Places[(i + 3) % 8]));
        TMyData *buri = indi->AddChild("BURI");
        buri->AddChild("DATE", date(i + 19));
        buri->AddChild("PLAC", text(Places[(i + 3) % 8]));
        indi->AddChild("OCCU", i % 3 ? QStringLiteral("Bauer") : QStringLiteral("Schneidermeister"));
        if (i < firstChild) {
            // Rounding can leave one partner too many: 5 persons make 1 family but 3 partners, and
            // the third gets no FAMS link.
            if (i / 2 < families)
                indi->AddChild("FAMS", QString::fromLatin1(xrefOf('F', i / 2 + 1, longXrefs)));
        } else {
            indi->AddChild("FAMC",
                           QString::fromLatin1(xrefOf('F', (i - firstChild) % families + 1, longXrefs)));
        }
        indi->AddChild("NOTE",
                       QStringLiteral("Angaben aus dem Kirchenbuch, Band ") + QString::number(i % 50));
        TMyData *chan = indi->AddChild("CHAN");
        chan->AddChild("DATE", date(i + 5))->AddChild("TIME", QStringLiteral("12:34:56"));
        // The number appended always has four digits, so each value is 36 characters long; the
        // values repeat after 9,000 persons.
        indi->AddChild("_UID", uidBase + QString::number(1000 + i % 9000));
        indi->AddChild("RIN", QStringLiteral("WH:I") + QString::number(i + 1));
    }
    for (int f = 0; f < families; ++f) {
        TMyData *fam = db.CreateRecord("FAM", xrefOf('F', f + 1, longXrefs));
        fam->AddChild("HUSB", QString::fromLatin1(xrefOf('I', 2 * f + 1, longXrefs)));
        fam->AddChild("WIFE", QString::fromLatin1(xrefOf('I', 2 * f + 2, longXrefs)));
        // The children of family f are found by stepping through the persons in strides of
        // families, the reverse of the remainder used for FAMC above, so both directions of the
        // link agree.
        for (qint64 c = firstChild + f; c < persons; c += families)
            fam->AddChild("CHIL", QString::fromLatin1(xrefOf('I', c + 1, longXrefs)));
        TMyData *marr = fam->AddChild("MARR");
        marr->AddChild("DATE", date(f + 7));
        marr->AddChild("PLAC", text(Places[f % 8]));
        fam->AddChild("CHAN")->AddChild("DATE", date(f + 9));
    }
    for (int s = 1; s <= 100; ++s)
        db.CreateRecord("SOUR", xrefOf('S', s, false))
            ->AddChild("TITL", QStringLiteral("Kirchenbuch ") + QString::number(s));
}

// Only the building is timed. The counters are read before the records are freed, and the freeing
// is done while the clock stands.
void BM_BuildDatabase(benchmark::State &state)
{
    const int persons = int(state.range(0));
    for (auto _ : state) {
        wzhbench::resetPeakMemory();
        TProgramDatabase db;
        buildSynthetic(db, persons, false);
        state.PauseTiming();
        reportMemory(state, db);
        db.FreeUpMemory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * persons);
}

void BM_LookupEveryXrefMixedCase(benchmark::State &state)
{
    const int persons = int(state.range(0));
    // Must give the same number as in buildSynthetic(), or keys are asked for that no family has.
    const int families = persons * 35 / 100;
    TProgramDatabase db;
    buildSynthetic(db, persons, false);
    // All keys in one block, every other one in lower case: "@i1@", "@I2@", "@f1@", "@F2@".
    QByteArray keys;
    // Key k lies between offsets[k] and offsets[k + 1], so there is one offset more than keys:
    // "@i1@@I2@" has the offsets 0, 4 and 8.
    std::vector<int> offsets{0};
    for (int i = 1; i <= persons; ++i) {
        keys += (i % 2 ? "@i" : "@I") + QByteArray::number(i) + '@';
        offsets.push_back(int(keys.size()));
    }
    // Taken before the family keys are added, it marks where the persons end and so which lookup a
    // key needs.
    const std::size_t personKeys = offsets.size() - 1;
    for (int f = 1; f <= families; ++f) {
        keys += (f % 2 ? "@f" : "@F") + QByteArray::number(f) + '@';
        offsets.push_back(int(keys.size()));
    }
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
            // A view into the block copies nothing, so the loop times the lookups and not the
            // making of keys.
            const QByteArrayView key(keys.constData() + offsets[k], offsets[k + 1] - offsets[k]);
            // The families are asked for under the link tag FAMS although they were created as
            // FAM, and the check below demands that each one is still found.
            found += (k < personKeys ? db.FindPersonNode(key) : db.FindRecord("FAMS", key)) != nullptr;
        }
        if (found != offsets.size() - 1)
            state.SkipWithError("an xref was not found");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * qint64(offsets.size() - 1));
    reportMemory(state, db);
}

// Shortening changes the ids for good, so every iteration needs a freshly built database with long
// xrefs; building, checking and freeing it are kept out of the time.
void BM_ShortenLongXrefs(benchmark::State &state)
{
    const int persons = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wzhbench::resetPeakMemory();
        TProgramDatabase db;
        buildSynthetic(db, persons, true);
        state.ResumeTiming();
        const int changed = db.ShortenLongXrefs();
        state.PauseTiming();
        state.counters["links"] = changed;
        // Fresh numbers count on from the record count: @I(N+1)@ to @I(2N)@.
        if (!db.FindPersonNode("@I" + QByteArray::number(2 * qint64(persons)) + '@'))
            state.SkipWithError("shortened xref missing");
        reportMemory(state, db);
        db.FreeUpMemory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * persons);
}

// The clock covers FreeUpMemory and the destruction of the emptied database at the end of the loop
// body. The nodes left are counted after the loop, when each database built here is gone.
void BM_FreeWholeFile(benchmark::State &state)
{
    const int persons = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TProgramDatabase db;
        buildSynthetic(db, persons, false);
        state.ResumeTiming();
        db.FreeUpMemory();
    }
    state.SetItemsProcessed(state.iterations() * persons);
    state.counters["nodes_left"] = double(NodePool::LiveCount());
}

// The first record added after any other change of the record lists: the new id must be named
// by no link, so the links that lead nowhere are walked once over the whole family.
void BM_FirstNewRecordAfterAChange(benchmark::State &state)
{
    TAllData &db = wzhbench::BenchFamily(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray other = db.MakeNewXref("NOTE", true); // another change: the walk is due
        db.RemoveRecord("NOTE", other);
        state.ResumeTiming();
        // The only timed call. The new record stays in the family, so each iteration leaves one
        // NOTE more behind.
        const TMyData *made = db.NewRecord("NOTE");
        state.PauseTiming();
        if (!made)
            state.SkipWithError("no record made");
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BuildDatabase)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
// The lookups leave the database as it is, so three iterations can share the one built before the
// loop.
BENCHMARK(BM_LookupEveryXrefMixedCase)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ShortenLongXrefs)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstNewRecordAfterAChange)
    ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FreeWholeFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
