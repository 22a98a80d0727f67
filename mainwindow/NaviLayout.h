// Geometry of the navigator: box sizes and font sizes from the panel size, the
// number of generation columns and the screen resolution, and the places of
// every box and connecting line. Pure functions, no widgets.
#pragma once

#include <QList>
#include <QRect>

#include <array>

/// Sizes shared by all boxes of one layout. "Inner" boxes are the child column,
/// partner, centre and the ancestor levels below P-3; "outer" boxes are levels
/// P-3 and up (they differ only with P = 7).
struct TNaviMetrics {
    int generations = 6;
    int innerWidth = 0;  ///< W' = panel width - 96
    int innerHeight = 0; ///< H' = panel height - 48
    int boxWidth = 0;    ///< B
    int boxHeight = 0;
    int outerBoxHeight = 0;
    int fontPx = 0;
    int outerFontPx = 0;
    int fontPt = 0; ///< name font, at most 18 pt
    int outerFontPt = 0;
    int lifePt = 0;      ///< life-span font, at most 14 pt
    int outerLifePt = 0; ///< with P = 7 at most 16 pt
    int columnStep = 0;  ///< s, distance of the middle ancestor columns
};

/// Pixels to points for the screen's vertical dpi: round(px x 96 / dpi).
int NaviPixelsToPoints(int px, double dpi);
TNaviMetrics ComputeNaviMetrics(int panelWidth, int panelHeight, int generations, double dpi);

/// Box height, name and life-span point sizes of a box of the given level
/// (0 child, 1 centre/partner, 2-6 ancestors).
int NaviBoxHeightForLevel(const TNaviMetrics &m, int level);
int NaviFontPtForLevel(const TNaviMetrics &m, int level);
int NaviLifePtForLevel(const TNaviMetrics &m, int level);
/// The life-span line (and with it the mini picture) shows from 8 pt.
inline bool NaviShowsLifeLine(int lifePt)
{
    return lifePt >= 8;
}

/// Top of the child column for n children on the page: level with the centre
/// unless the column would run below the panel.
int NaviChildColumnTop(const TNaviMetrics &m, int childCount);

/// One connecting line: a thin rectangle; dim lines lead to boxes that cannot
/// take a person.
struct TNaviLine {
    QRect rect;
    int slot = -1; ///< ancestor slot the line leads to, -1 for child lines
    bool dim = false;
};

/// Every box and line of the navigator for one panel size.
struct TNaviLayout {
    TNaviMetrics metrics;
    std::array<QRect, 64> slotBoxes{};  ///< empty rect: hidden
    std::array<QRect, 10> childBoxes{}; ///< empty rect: hidden
    QList<TNaviLine> lines;
    std::array<QRect, 32> ancestorMarkers{}; ///< beside the top generation; empty rect: hidden
    std::array<QRect, 10> descendantMarkers{};
    QRect trackBar;
};

/// Which boxes may be drawn and which lines are dim: inputs of the layout that
/// come from the navigator's state.
struct TNaviLayoutInput {
    int panelWidth = 0;
    int panelHeight = 0;
    int generations = 6;
    double dpi = 96;
    int childBoxCount = 1; ///< children on the current page (1-10 boxes)
    bool partnerVisible = false;
    std::array<bool, 64> addable{}; ///< lines of non-addable empty slots are dim
    std::array<bool, 64> filled{};  ///< slot holds a person
    int markerSize = 12;
};

TNaviLayout ComputeNaviLayout(const TNaviLayoutInput &in);
