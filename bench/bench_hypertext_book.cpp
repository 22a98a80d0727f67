// The hypertext book at scale: a generated family written as one HTML page (kind 4) and as a
// web site with a page per person (kind 6) into a temporary folder.
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "reports/HypertextBook.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

// The progress window needs an application object.
void application()
{
    static int argc = 1;
    static char name[] = "bench_hypertext_book";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

void BM_HypertextBook(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    application();
    wzhbench::BenchFamily(n);
    GetLangText("Sources"); // the language texts are loaded before the timing starts
    Settings().Allgemein.HTMLPics = false;
    int result = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        result = WriteHypertextBook(kind, dir.filePath(QStringLiteral("book.htm")), QStringLiteral("Bench"),
                                    QString());
    }
    if (result != 1)
        state.SkipWithError("the book was not written");
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_MB"] = static_cast<double>(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_HypertextBook)
    ->ArgsProduct({{BookKindPage, BookKindSite}, {25000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
