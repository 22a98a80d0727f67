// The chart preview with a male-line chart of about 8,000 frames (800 generations of ten
// children each): making the chart, and repainting the visible part of the preview at 100 %
// (the target is at most 50 ms per repaint).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollBar>

#include "BenchChart.h"

namespace
{
using benchchart::fixture;
using benchchart::TChartFixture;

void BM_MakeLineChart8000Frames(benchmark::State &state)
{
    TChartFixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.make());
    state.counters["records"] = double(f.chart.records.size());
}
BENCHMARK(BM_MakeLineChart8000Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RepaintVisiblePartAt100Percent(benchmark::State &state)
{
    TChartFixture &f = fixture();
    if (f.chart.isEmpty())
        f.make();
    TChartPreviewView view;
    view.resize(1280, 900);
    view.Zoom = 100;
    const TReferenceDevice device = GetReferenceDevice();
    view.SetChart(&f.chart, f.state.MetafileWidth * 300 / device.dpiX,
                  f.state.MetafileHeight * 300 / device.dpiY);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view.viewport()->render(&image);
    state.counters["records"] = double(f.chart.records.size());
}
BENCHMARK(BM_RepaintVisiblePartAt100Percent)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace
