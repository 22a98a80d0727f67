// The hypertext book at scale: a generated family written as one HTML page (kind 4) and as a
// web site with a page per person (kind 6) into a temporary folder. peak_MB is the process's
// peak while the book is written, family_MB what the family held before it.
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/NodePool.h"
#include "platform/HugePageHeap.h"
#include "reports/HypertextBook.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

void BM_HypertextBook(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    wzhbench::BenchApplication("bench_hypertext_book"); // the progress window needs it
    wzhbench::BenchFamily(n);
    // As after opening a file: what the making needed in passing goes back to the system.
    BlockPool::HandBackUnused();
    HandBackFreeHeap();
    GetLangText("Sources"); // the language texts are loaded before the timing starts
    Settings().Allgemein.HTMLPics = false;
    // The family's resident memory is counted apart from what the book takes on top of it.
    wzhbench::resetPeakMemory();
    const long long family = wzhbench::peakMemoryBytes();
    int result = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        result = WriteHypertextBook(kind, dir.filePath(QStringLiteral("book.htm")), QStringLiteral("Bench"),
                                    QString());
        state.PauseTiming(); // removing a million pages is not the book's time
        dir.remove();
        state.ResumeTiming();
    }
    if (result != 1)
        state.SkipWithError("the book was not written");
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    const double mb = 1024.0 * 1024.0;
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / mb;
    state.counters["family_MB"] = static_cast<double>(family) / mb;
}

} // namespace

BENCHMARK(BM_HypertextBook)
    ->ArgsProduct({{BookKindPage, BookKindSite}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);
