// The page printer: 4,000 pages of wrapped text with header, footer and border lines recorded
// on the fixed reference device, and one repaint of the preview at 1,600 % (which replays only
// the part of the page in view).
#include <benchmark/benchmark.h>

#include "reports/PagePrinter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace
{

// Measures how long the page printer takes to record long documents and to repaint a small,
// strongly magnified part of a page. Both benchmarks first create the one application object,
// since the printer is a widget, and then fill a printer through WritePages. The recording run
// makes a new printer in each iteration, while the preview run records three pages once and times
// the painting alone.
QApplication &application()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "bench_page_printer";
    static char *argv[] = {name, nullptr};
    // The platform is read when the application is constructed, so this must come first. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

const QString kParagraph =
    QStringLiteral("Johann Georg Müller, born 12 May 1850 in Oberndorf am Neckar, baptised two days later; "
                   "married Anna Maria Schneider on 3 June 1874 in Rottweil; died 1921 in Stuttgart. ");

void WritePages(TPagePrinter &printer, int pages)
{
    printer.SetReference(TReferenceDevice::Fixed());
    printer.SetMarginTop(0.75);
    printer.SetMarginBottom(0.75);
    printer.SetFriendlyHeader("&cAncestor list of Johann Georg Müller");
    printer.SetFriendlyFooter("&c- {$PAGE} -");
    printer.SetPageBorders(pbTop | pbBottom);
    printer.SetPageBorderOffset(0.1);
    printer.BeginDoc();
    // Pages fill up by wrapping, so the loop ends once the last page has been started; that page
    // holds no more body text than the final turn wrote.
    while (printer.GetPageCount() < pages) {
        printer.WideWrite(kParagraph);
        printer.NewLine();
    }
    printer.EndDoc();
}

void BM_Record4000Pages(benchmark::State &state)
{
    application();
    for (auto _ : state) {
        TPagePrinter printer;
        WritePages(printer, int(state.range(0)));
        benchmark::DoNotOptimize(printer.GetPageCount());
        qint64 records = 0;
        // Pages are numbered from 1. This count, like the printer's destruction, falls inside the
        // timed loop.
        for (int page = 1; page <= printer.GetPageCount(); ++page)
            records += printer.GetPages(page).records.size();
        state.counters["records"] = double(records);
    }
}
BENCHMARK(BM_Record4000Pages)->Arg(400)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreviewRepaintAt1600(benchmark::State &state)
{
    application();
    TPagePrinter printer;
    WritePages(printer, 3);
    printer.resize(1200, 900);
    printer.show();
    QApplication::processEvents();
    printer.SetZoomPercent(1600);
    // Events are processed after the zoom so that the scroll bars have their new ranges before
    // maximum() is read.
    QApplication::processEvents();
    printer.horizontalScrollBar()->setValue(printer.horizontalScrollBar()->maximum() / 3);
    printer.verticalScrollBar()->setValue(printer.verticalScrollBar()->maximum() / 3);
    const QRect visible(QPoint(printer.horizontalScrollBar()->value(), printer.verticalScrollBar()->value()),
                        printer.viewport()->size());
    QImage image(printer.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        // Moves the visible part to the image's origin: with scroll values 3000 and 5000, page
        // point (3000, 5000) lands on pixel (0, 0). The clip is set afterwards and so is given in
        // the same untranslated coordinates as visible.
        painter.translate(-visible.topLeft());
        painter.setClipRect(visible);
        printer.PaintPreview(painter, visible);
    }
}
BENCHMARK(BM_PreviewRepaintAt1600)->Unit(benchmark::kMillisecond);

} // namespace
