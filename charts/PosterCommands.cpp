// The poster kinds of the chart dialog, read from its page controls.
#include "charts/PosterCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include "charts/ChartDrawing.h"
#include "charts/ChartPreview.h"
#include "charts/PageAncestorChart.h"
#include "charts/Posters.h"
#include "charts/TafelDruckForm.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "reports/ListDispatch.h"
#include "reports/ListPreview.h"
#include "reports/ListWriterState.h"
#include "reports/PagePrinter.h"
#include "reports/PrinterCommands.h"

bool IsPosterKind(int kind)
{
    return kind == PosterKind::Ancestors || kind == PosterKind::Descendants ||
           kind == PosterKind::Hourglass || kind == PosterKind::Kinship;
}

int CreatePosterForPreview(TChartBuilder &builder, const TTafelDruckForm &d, int kind, TPerson *person,
                           bool firstCreation)
{
    TPosterOptions options;
    options.Kind = kind;
    options.FrameWidthMm = d.RahmenBreite->value();
    switch (kind) {
    case PosterKind::Ancestors:
        options.StartPos = d.StartPosAT->currentIndex();
        return CreateAncestorPoster(builder, person, options, false, firstCreation);
    case PosterKind::Hourglass:
        options.StartPos = d.StartPosSU->currentIndex();
        return CreateAncestorPoster(builder, person, options, true, firstCreation);
    case PosterKind::Descendants:
        options.StartPos = d.StartPosST->currentIndex();
        return CreateDescendantPoster(builder, person, options, firstCreation);
    case PosterKind::Kinship:
        return CreateKinshipPoster(builder, person, d.VarianteVWT->currentIndex(),
                                   d.StartPosVWT->currentIndex(), options.FrameWidthMm, firstCreation);
    default:
        return 0;
    }
}

void ShowAncestorPages(TMainForm &form, TTafelDruckForm &d, const TChartLook &look, TPerson *person)
{
    TListPreview *preview = ListPreviewOf(form);
    if (!preview || !person)
        return;
    // The preview keeps this to build the pages again (printer set-up, options), so it holds
    // copies, not references to this call's arguments. The pages are drawings: they print and
    // save as PDF from the preview's own pages, but no list file (text, RTF, ...) can be made
    // of them, and the user is told so instead of the save doing nothing.
    TPageChartOptions options;
    options.GenerationsPerPage = d.AnzGen->value();
    options.NotAllGenerations = d.NichtAlleGen->isChecked();
    options.MaxGenerations = d.MaxAnzGen->value();
    TTafelDruckForm *dialog = &d;
    const auto chartOptions = [] {
        if (TChartPreview *chart = MainChartPreview())
            chart->ShowPageChartOptions();
    };
    preview->ShowChartPages([dialog, look, person, options] {
        if (ListOutputTarget() != ListTargetPreview) {
            ShowAppMessage(GetLangText("PageChartNoListFile"));
            return false;
        }
        TPagePrinter &printer = PreviewPagePrinter();
        TChartDrawing drawing(dialog->State, look, printer.Reference().dpiY);
        return !CreateAncestorPages(printer, drawing, person, options).isEmpty();
    }, chartOptions);
}
