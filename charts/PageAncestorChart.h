// The page-based ancestor chart: the start person's ancestors on numbered pages of the page
// printer, a fixed number of generations per page, each generation centred on the page. The
// last generation of a page refers to the page where its ancestry goes on ("- Page 5 -"); a
// person reached twice refers to the page of the first occurrence instead of repeating it.
//
// Person work fields while it runs: Mark is the person's ancestor number on its page,
// WorkNumber counts how often the walk reached the person (1 once, 2 more often), Group
// counts its frames drawn. Page geometry is computed in 64-bit integers and doubles: 32
// generations per page mean 2^31 places in a page's last generation.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>

class TChartDrawing;
class TPagePrinter;
class TPerson;

struct TPageChartOptions {
    int GenerationsPerPage = 4; ///< 2 to 32
    bool NotAllGenerations = false;
    int MaxGenerations = 8;
};

/// What one page shows, for callers that check the pages.
struct TPageChartPage {
    QString Heading;
    QList<int> References; ///< page numbers referred to, in drawing order
};

/// Draws the pages into the printer (BeginDoc to EndDoc); the pages, first to last.
QList<TPageChartPage> CreateAncestorPages(TPagePrinter &printer, TChartDrawing &drawing, TPerson *start,
                                          const TPageChartOptions &options);

/// Counts in each ancestor's WorkNumber how often the walk reaches it within generations
/// (negative: no limit): 1 once, 2 twice or more; the ancestry of a person is walked once.
void CountAncestorVisits(TPerson *person, int generations);
/// Sets Mark to 1 on the person and its ancestors within generations (0: none, negative: all),
/// not going on past persons already marked.
void MarkAncestorsWithin(TPerson *person, int generations);

/// Frame positions on a page: left edge of ancestor number n (page-local), and top edge.
struct TPageFrameGeometry {
    int Generations = 4;
    double PageWidth = 0; ///< physical page width (pixels)
    double GutterLeft = 0;
    double Top = 0; ///< top margin less the top gutter (pixels)
    double PrintableHeight = 0;
    double FrameWidth = 0; ///< frame picture width and height (picture units)
    double FrameHeight = 0;
    double GapX = 0, GapY = 0;
    double Scale = 1;

    int Left(std::int64_t n) const;
    int TopOf(std::int64_t n) const;
};
