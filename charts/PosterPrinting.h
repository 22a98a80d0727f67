// Printing a chart as a poster: the recording cut into a grid of printer pages that overlap by
// one centimetre, each page with silver glue lines along the edges that lie under a neighbour
// and dashed cut lines along those that cover one, labelled with the page numbers; a range of
// pages, copies collated or not.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QPainter;
class TMetafile;
class TMetafileIndex;

/// The grid of a poster, all in printer pixels.
struct TPosterGrid {
    int pageWidth = 0;
    int pageHeight = 0;
    int overlap = 0; ///< one centimetre
    int width = 0;   ///< the chart recording's size
    int height = 0;
    int across = 1;
    int down = 1;

    /// The grid for a chart of width × height on pages of the size at the resolution.
    static TPosterGrid For(int width, int height, int pageWidth, int pageHeight, int dpiX);
    int PageCount() const { return across * down; }
    /// Where the chart's corner lies on the page of the column and row (from 1): centred on the
    /// area the grid covers.
    QPoint ChartOrigin(int column, int row) const;
};

/// One printed sheet: its page number, column and row.
struct TPosterSheet {
    int page = 0;
    int column = 0;
    int row = 0;
};

/// The sheets in printing order for the page range and copies.
QList<TPosterSheet> PosterSheets(const TPosterGrid &grid, int first, int last, int copies, bool collate);

/// Draws one page: the chart culled to the page, then its guide lines labelled with the page
/// numbers and the date text. With an index of the chart (made once for all pages), the page
/// visits only the records that touch it.
void DrawPosterPage(QPainter &painter, const TMetafile &chart, const TPosterGrid &grid,
                    const TPosterSheet &sheet, const QString &dateText, const TMetafileIndex *index = nullptr);

/// The chart preview's print command: printer, print dialog, then the poster.
void PrintChartPoster();
