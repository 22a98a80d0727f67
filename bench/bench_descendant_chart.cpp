// Saving and printing a large descendant chart: the descendant poster of the bench family's
// founder (its persons in frames; the poster stops above 8,000 frames, so 2,000 and 7,500
// persons) made once per size into the chart window's recording, then saved as an SVG file
// and as a PDF file of the chart's size, and printed through the print command to the
// built-in PDF-file printer with the print dialog and the file dialog answered.
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"

#include "charts/ChartExport.h"
#include "charts/LineCharts.h"
#include "charts/PosterPrinting.h"
#include "charts/Posters.h"
#include "charts/SvgCanvas.h"
#include "charts/TafelDruckForm.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "platform/ReferenceDevice.h"
#include "reports/PrintDialogForm.h"
#include "reports/PrinterSelectForm.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace
{

// The printer choice stays out of the user's settings.
wzhbench::TPrivateHome privateHome;

/// The chart window holding the descendant poster of the founder of the family of n; made
/// once per size. Null when the poster was not made.
TTafelDruckForm *chartOf(int n)
{
    static int made = 0;
    TTafelDruckForm &chart = ChartDialog();
    if (made == n)
        return &chart;
    wzhbench::BenchFamily(n);
    TPerson *founder = nullptr;
    for (TPerson *person : wzhbench::ChainPersons())
        if (!founder && !person->GetFather() && !person->GetMother() && person->GetChildCount() > 0)
            founder = person;
    Settings().Tafel.UseDefaultPic = false;
    Settings().Tafel.RahmenMitBilder = false;
    chart.State.DataFieldCodes = {102, 101, 103, 113};
    TScriptedMessageBoxes boxes;
    for (int i = 0; i < 4; ++i)
        boxes.Answer(IDYES); // the question above 2,500 frames
    TChartBuilder builder(chart.State, chart.ChartMetafile, TChartLook{});
    TPosterOptions options;
    options.Kind = PosterKind::Descendants;
    if (CreateDescendantPoster(builder, founder, options, true) != 1)
        return nullptr;
    made = n;
    return &chart;
}

double megabytes(const QString &path)
{
    return double(QFile(path).size()) / (1024.0 * 1024.0);
}

/// Saves the chart as often as asked with `save` into `fileName` of a fresh folder.
template <typename Save> void saveChart(benchmark::State &state, const char *fileName, Save save)
{
    wzhbench::BenchApplication("bench_descendant_chart");
    TTafelDruckForm *chart = chartOf(int(state.range(0)));
    if (!chart)
        return state.SkipWithError("the poster was not made");
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(fileName));
    for (auto _ : state)
        if (!save(*chart, path))
            return state.SkipWithError("not written");
    state.counters["records"] = double(chart->ChartMetafile.records.size());
    state.counters["MB_out"] = megabytes(path);
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void BM_SaveDescendantChartSvg(benchmark::State &state)
{
    saveChart(state, "chart.svg", [](const TTafelDruckForm &chart, const QString &path) {
        const TChartState &s = chart.State;
        return WriteChartSvg(chart.ChartMetafile, s.MetafileWidth, s.MetafileHeight, path, s.ChartTitle, true);
    });
}

void BM_SaveDescendantChartPdf(benchmark::State &state)
{
    saveChart(state, "chart.pdf", [](const TTafelDruckForm &chart, const QString &path) {
        const TChartState &s = chart.State;
        return WriteChartPdf(chart.ChartMetafile, QSizeF(s.GetChartWidthMmExact(), s.GetChartHeightMmExact()),
                             path, s.ChartTitle);
    });
}

/// The whole poster through the chart window's print command: the built-in PDF-file printer
/// chosen, every page, its file named in the file dialog.
void BM_PrintDescendantChartToPdfPrinter(benchmark::State &state)
{
    wzhbench::BenchApplication("bench_descendant_chart");
    TTafelDruckForm *chart = chartOf(int(state.range(0)));
    if (!chart)
        return state.SkipWithError("the poster was not made");
    StorePrinterChoice(BuiltInPdfPrinterName());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.pdf"));
    for (auto _ : state) {
        QFile::remove(path);
        bool dialogShown = false;
        QTimer::singleShot(0, [&dialogShown] {
            TPrintDialogForm &dialog = PrintDialogForm();
            dialogShown = dialog.isVisible();
            dialog.PrintAll->setChecked(true);
            dialog.OK->click();
        });
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs files{path};
        PrintChartPoster();
        if (!dialogShown || boxes.Count() != 0 || !QFile::exists(path))
            return state.SkipWithError("the poster was not printed");
    }
    state.counters["MB_out"] = megabytes(path);
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_SaveDescendantChartSvg)->Arg(2000)->Arg(7500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveDescendantChartPdf)->Arg(2000)->Arg(7500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintDescendantChartToPdfPrinter)->Arg(2000)->Arg(7500)->Unit(benchmark::kMillisecond);
