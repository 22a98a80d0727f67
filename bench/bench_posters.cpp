// The posters built, laid out and drawn: an ancestor poster of a full ancestor tree (about
// 2,000 and 4,000 frames; target at most 10 s for 2,500), a descendant poster and an hourglass
// of about 7,600 frames (at most 60 s, goal 10 s), and the page-based ancestor chart of some 16,000
// ancestors on pages of four generations (at most 30 s for 10,000).
#include <benchmark/benchmark.h>

#include "BenchChart.h"
#include "charts/ChartDrawing.h"
#include "charts/LineCharts.h"
#include "charts/PageAncestorChart.h"
#include "charts/Posters.h"
#include "foundation/MessageBox.h"
#include "model/OpenFileState.h"
#include "reports/PagePrinter.h"
#include "mainwindow/ProgramFamily.h"

namespace
{
using benchchart::application;
using benchchart::newPerson;

/// The start person of a full ancestor tree of the given generations (itself the first).
TPerson *ancestorTree(TAllData &db, int generations)
{
    TPerson *start = newPerson(0, SexMale);
    std::vector<TPerson *> row{start};
    int n = 1;
    for (int g = 1; g < generations; ++g) {
        std::vector<TPerson *> next;
        for (TPerson *child : row) {
            TPerson *father = newPerson(n++, SexMale);
            TPerson *mother = newPerson(n++, SexFemale);
            db.SetParentsOfChild(father, mother, child);
            next.push_back(father);
            next.push_back(mother);
        }
        row.swap(next);
    }
    return start;
}

/// A root with 20 children, 20 grandchildren each and 18 great-grandchildren each.
TPerson *descendantTree(TAllData &db)
{
    int n = 0;
    TPerson *root = newPerson(n++, SexMale);
    const int counts[] = {20, 20, 18};
    std::vector<TPerson *> row{root};
    for (int k : counts) {
        std::vector<TPerson *> next;
        for (TPerson *p : row)
            for (int i = 0; i < k; ++i) {
                TPerson *c = newPerson(n++, SexMale);
                db.SetParentsOfChild(p, nullptr, c);
                next.push_back(c);
            }
        row.swap(next);
    }
    return root;
}

struct TPosterBench {
    TProgramDatabase db;
    TChartState state;
    TMetafile chart;
    TPosterBench()
    {
        application();
        SetReferenceDevice(TReferenceDevice::Fixed());
        AttachDatabase(CurrentFamily(), &db);
        Settings().Tafel.UseDefaultPic = false;
        Settings().Tafel.RahmenMitBilder = false;
        state.DataFieldCodes = {102, 101, 103, 113};
        CurrentFamily().DataChanged = false;
    }
    ~TPosterBench()
    {
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
    }
};

void BM_AncestorPoster(benchmark::State &state)
{
    TPosterBench f;
    TPerson *start = ancestorTree(f.db, int(state.range(0)));
    TScriptedMessageBoxes boxes;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            boxes.Answer(IDYES);
        TChartBuilder builder(f.state, f.chart, TChartLook{});
        TPosterOptions options;
        benchmark::DoNotOptimize(CreateAncestorPoster(builder, start, options, false, false));
        state.counters["frames"] = builder.Status.FrameCount;
    }
}
BENCHMARK(BM_AncestorPoster)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

/// A poster of the 7,600-frame descendant tree: the descendant poster through the engine's
/// walk, the hourglass through its own descendant walk.
void runDescendantTreePoster(benchmark::State &state, int kind)
{
    TPosterBench f;
    TPerson *root = descendantTree(f.db);
    TScriptedMessageBoxes boxes;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i)
            boxes.Answer(IDYES);
        TChartBuilder builder(f.state, f.chart, TChartLook{});
        TPosterOptions options;
        options.Kind = kind;
        benchmark::DoNotOptimize(kind == PosterKind::Hourglass
                                     ? CreateAncestorPoster(builder, root, options, true, false)
                                     : CreateDescendantPoster(builder, root, options, false));
        state.counters["frames"] = builder.Status.FrameCount;
    }
}

void BM_DescendantPoster7600Frames(benchmark::State &state)
{
    runDescendantTreePoster(state, PosterKind::Descendants);
}
BENCHMARK(BM_DescendantPoster7600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HourglassPoster7600Frames(benchmark::State &state)
{
    runDescendantTreePoster(state, PosterKind::Hourglass);
}
BENCHMARK(BM_HourglassPoster7600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PageAncestorChart16000(benchmark::State &state)
{
    TPosterBench f;
    TPerson *start = ancestorTree(f.db, 14);
    TPagePrinter printer;
    for (auto _ : state) {
        TChartDrawing drawing(f.state, TChartLook{}, 600);
        const auto pages = CreateAncestorPages(printer, drawing, start, TPageChartOptions{});
        state.counters["pages"] = double(pages.size());
    }
}
BENCHMARK(BM_PageAncestorChart16000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
