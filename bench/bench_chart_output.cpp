// Saving and printing the male-line chart of about 8,000 frames: the whole chart as an SVG file
// (target at most 10 s), and one poster page against the whole chart played on a page (the
// page visits only its records through the chart's index, so one page costs a small share),
// and making that index.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchChart.h"
#include "charts/PosterPrinting.h"
#include "charts/SvgCanvas.h"
#include "platform/MetafileIndex.h"
#include "platform/MetafilePlayer.h"

namespace
{
using benchchart::fixture;
using benchchart::TChartFixture;

TChartFixture &madeChart()
{
    TChartFixture &f = fixture();
    if (f.chart.isEmpty())
        f.make();
    return f;
}

void BM_SaveSvg8000Frames(benchmark::State &state)
{
    TChartFixture &f = madeChart();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            WriteChartSvg(f.chart, f.state.MetafileWidth, f.state.MetafileHeight, path, {}));
    state.counters["records"] = double(f.chart.records.size());
}
BENCHMARK(BM_SaveSvg8000Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

/// A page of the poster grid drawn at a tenth of the printer's resolution.
void drawPage(TChartFixture &f, bool whole)
{
    const TReferenceDevice device = GetReferenceDevice();
    const QSize page = device.printableSize();
    const TPosterGrid grid = TPosterGrid::For(f.state.MetafileWidth, f.state.MetafileHeight, page.width(),
                                              page.height(), device.dpiX);
    QImage image(page / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(0.1, 0.1);
    const TPosterSheet sheet{grid.down / 2 * grid.across + 1, 1, grid.down / 2 + 1};
    // The chart's index is made once, as the poster print makes it once for all its pages.
    static const TMetafileIndex index(f.chart);
    if (whole)
        PlayMetafileAt(painter, f.chart, grid.ChartOrigin(sheet.column, sheet.row));
    else
        DrawPosterPage(painter, f.chart, grid, sheet, QString(), &index);
}

void BM_PrintOnePosterPage(benchmark::State &state)
{
    TChartFixture &f = madeChart();
    for (auto _ : state)
        drawPage(f, false);
}
BENCHMARK(BM_PrintOnePosterPage)->Unit(benchmark::kMillisecond);

void BM_PlayWholeChartOnOnePage(benchmark::State &state)
{
    TChartFixture &f = madeChart();
    for (auto _ : state)
        drawPage(f, true);
}
BENCHMARK(BM_PlayWholeChartOnOnePage)->Unit(benchmark::kMillisecond);

// What the poster print pays once for all its pages.
void BM_MakeChartIndex(benchmark::State &state)
{
    TChartFixture &f = madeChart();
    for (auto _ : state)
        benchmark::DoNotOptimize(TMetafileIndex(f.chart).RecordCount());
}
BENCHMARK(BM_MakeChartIndex)->Unit(benchmark::kMillisecond);
} // namespace
