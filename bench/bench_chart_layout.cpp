// Chart engine: a descendant board of a generated family built by the descendant walk and
// laid out (placing, line reach, compaction, centring), at 2,000, 4,000 and 8,000 persons.
#include "BenchFamily.h"
#include "charts/ChartBoard.h"
#include "charts/ChartLayout.h"
#include "charts/DescendantWalk.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int FramePicture = 100;

void BuildBoard(TArray &board, TPerson *root)
{
    ClearAllPersonMarks(CurrentFamily());
    LiveFrameCount = 0;
    AddDescendantFrames(&board, board.NewFrame(root), 1, -1);
    board.MoveLonePartners();
    board.ReverseRows();
    board.CountPersonFrames();
}

void BM_ChartBuildAndLayout(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    TPerson *root = wzhbench::ChainPersons().front();
    Settings().Stammposter.STPartner = true;
    Settings().Stammposter.ZuDruckendeNF = 2;
    int frames = 0;
    for (auto _ : state) {
        TArray board;
        BuildBoard(board, root);
        frames = board.FrameCount();
        const int width = WidestRowWidth(FramePicture, board.MaxRowLength());
        // Boards above the size limit ask first; without a message box the default Yes answers.
        benchmark::DoNotOptimize(LayoutBoard(&board, FramePicture, false, width, 0, 1.0));
    }
    state.counters["frames"] = frames;
}

} // namespace

BENCHMARK(BM_ChartBuildAndLayout)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
