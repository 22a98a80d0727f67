// The chart preview with a male-line chart of about 8,000 frames (800 generations of ten
// children each): making the chart, and repainting the visible part of the preview at 100 %
// (the target is at most 50 ms per repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "charts/ChartPreview.h"
#include "charts/ChartState.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/Metafile.h"
#include "platform/ReferenceDevice.h"

namespace
{
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_chart_repaint";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

TPerson *newPerson(int n, TSexCode sex)
{
    auto *p = new TPerson();
    p->SetGivenNames(QStringLiteral("Person %1").arg(n));
    p->SetSurname(QStringLiteral("Müller"));
    p->SetSex(sex);
    AppendPersonToChain(p);
    return p;
}

/// A line of the given generations, each line person with nine further children.
TPerson *lineFamily(TAllData &db, int generations)
{
    TPerson *child = newPerson(0, SexMale);
    int n = 1;
    for (int g = 0; g < generations; ++g) {
        TPerson *father = newPerson(n++, SexMale);
        db.SetParentsOfChild(father, nullptr, child);
        for (int k = 0; k < 9; ++k)
            db.SetParentsOfChild(father, nullptr, newPerson(n++, SexFemale));
        child = father;
    }
    return GetFirstPersonInChain(CurrentFamily().PersonChainHead);
}

struct TChartFixture {
    TAllData db;
    TPerson *start = nullptr;
    TChartState state;
    TMetafile chart;
    TChartFixture()
    {
        application();
        SetReferenceDevice(TReferenceDevice::Fixed());
        SetAllData(&db);
        Settings().Tafel.UseDefaultPic = false;
        Settings().Tafel.RahmenMitBilder = false;
        start = lineFamily(db, 800);
        state.DataFieldCodes = {102, 101, 103, 113};
    }
    int make()
    {
        TChartBuilder builder(state, chart, TChartLook{});
        TLineChartOptions options;
        options.AllSiblings = true;
        options.FrameWidthMm = 40;
        return builder.CreateMainLineChart(start, true, options, false);
    }
};

TChartFixture &fixture()
{
    static TChartFixture f;
    return f;
}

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


