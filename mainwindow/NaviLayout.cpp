/*
 * Turns a panel size, a generation count and a screen resolution into rectangles for the
 * navigator's boxes, lines and markers. ComputeNaviMetrics comes first and fixes the box and font
 * sizes; ComputeNaviLayout then places the boxes and derives the lines and markers from the
 * finished rectangles, so boxes must be set before anything that connects them. Rectangles that
 * are not set stay empty, which means hidden. Nothing is kept between calls.
 */
#include "mainwindow/NaviLayout.h"

#include "mainwindow/NaviModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// Products like 45 x 0.9 must not fall a hair below the whole number.
int truncPx(double v)
{
    return int(v + (v >= 0 ? 1e-9 : -1e-9));
}

// Halves go up for negative values too: -2.5 gives -2.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5 + 1e-9));
}

// The two ends may come in either order, because a parent's box can lie above or below its
// child's.
QRect vertical(int x, int y1, int y2)
{
    return QRect(x, std::min(y1, y2), 2, std::abs(y2 - y1));
}
} // namespace

int NaviPixelsToPoints(int px, double dpi)
{
    if (dpi <= 0)
        dpi = 96;
    return roundHalfUp(px * 96.0 / dpi);
}

TNaviMetrics ComputeNaviMetrics(int panelWidth, int panelHeight, int generations, double dpi)
{
    TNaviMetrics m;
    const int p = ClampNaviGenerations(generations);
    m.generations = p;
    m.innerWidth = panelWidth - 96;
    m.innerHeight = panelHeight - 48;
    const int w = m.innerWidth;
    const int h = m.innerHeight;
    m.boxWidth = p == 5 ? roundHalfUp(w * 0.2 * 1.15) : truncPx(w / 5.2);
    if (p == 5) {
        m.boxHeight = truncPx(h * 0.125 * 0.5);
        m.fontPx = std::max(7, truncPx(h * 0.125 * 0.18));
        m.outerBoxHeight = m.boxHeight;
        m.outerFontPx = m.fontPx;
    } else if (p == 6) {
        // h / 16 is an integer division, so sizes change in steps of 16 px: inner heights from 768
        // to 783 all give 48, hence a 43 px box and a 14 px name.
        m.boxHeight = truncPx((h / 16) * 0.9);
        m.fontPx = std::max(7, truncPx((h / 16) * 0.3));
        m.outerBoxHeight = m.boxHeight;
        m.outerFontPx = m.fontPx;
    } else {
        m.boxHeight = truncPx((h / 16) * 0.8);
        m.fontPx = std::max(7, truncPx((h / 16) * 0.28));
        // An inner height of 768 gives 24 here, so a 21 px box and a 7 px name. At 96 dpi its life
        // span gets 5 pt, too small for NaviShowsLifeLine.
        m.outerBoxHeight = truncPx((h / 32) * 0.9);
        m.outerFontPx = std::max(7, truncPx((h / 32) * 0.3));
    }
    m.fontPt = std::min(18, NaviPixelsToPoints(m.fontPx, dpi));
    m.outerFontPt = std::min(18, NaviPixelsToPoints(m.outerFontPx, dpi));
    m.lifePt = std::min(14, NaviPixelsToPoints(roundHalfUp(m.fontPx * 0.7), dpi));
    const int outerLife = NaviPixelsToPoints(roundHalfUp(m.outerFontPx * 0.7), dpi);
    m.outerLifePt = p == 7 ? std::min(16, outerLife) : std::min(14, outerLife);
    // Needs more than three generations, which rests on the clamp above. The result is truncated,
    // so ComputeNaviLayout places its columns from the undivided width instead and no rounding
    // error adds up from column to column.
    m.columnStep = (panelWidth - 3 * m.boxWidth - 96) / (p - 3);
    return m;
}

namespace
{
// With five or six generations this also holds for levels whose boxes look like the inner ones;
// that does no harm because the outer sizes are then copies of the inner.
bool isOuter(const TNaviMetrics &m, int level)
{
    return level >= m.generations - 3;
}
} // namespace

int NaviBoxHeightForLevel(const TNaviMetrics &m, int level)
{
    return isOuter(m, level) ? m.outerBoxHeight : m.boxHeight;
}

int NaviFontPtForLevel(const TNaviMetrics &m, int level)
{
    return isOuter(m, level) ? m.outerFontPt : m.fontPt;
}

int NaviLifePtForLevel(const TNaviMetrics &m, int level)
{
    if (m.generations == 7 && level >= 4)
        return m.outerLifePt;
    return isOuter(m, level) ? std::min(14, m.outerLifePt) : m.lifePt;
}

int NaviChildColumnTop(const TNaviMetrics &m, int childCount)
{
    const int n = std::clamp(childCount, 1, NaviChildPageSize);
    const int h = m.boxHeight;
    const double levelWithCentre = (m.innerHeight - h) / 2 + 12;
    // The highest top at which the last box still ends within innerHeight + 12. With an inner
    // height of 768, 43 px boxes and ten children it is 311.3, above the centre's 374, so the
    // column starts at 311.
    const double fitting = m.innerHeight - h + 12 - 1.1 * h * (n - 1);
    return truncPx(std::min(levelWithCentre, fitting));
}

TNaviLayout ComputeNaviLayout(const TNaviLayoutInput &in)
{
    TNaviLayout out;
    const TNaviMetrics m = ComputeNaviMetrics(in.panelWidth, in.panelHeight, in.generations, in.dpi);
    out.metrics = m;
    const int p = m.generations;
    const int b = m.boxWidth;
    const int pw = in.panelWidth;
    const int shown = GetNaviShownSlotCount(p);

    auto columnLeft = [&](int g) {
        // The top generation is fixed to the right edge, leaving 16 px for its markers. The column
        // before it ends 32 px to its left, which is the room the connecting lines share.
        if (g == p - 1)
            return pw - 16 - b;
        return b + 48 + truncPx(double(g - 1) * (pw - 3 * b - 96) / (p - 3));
    };
    auto slotTop = [&](int slot, int level, int height) {
        if (level == 1)
            return (m.innerHeight - height) / 2 + 12;
        // A level has as many slots as its first slot number, and each gets an equal band; the
        // box's top lies 12 px below the band's middle. Slot 5 with an inner height of 768: 768 x
        // 1.5 / 4 + 12 = 300.
        const double band = double(1 << (level - 1));
        return roundHalfUp(m.innerHeight * (slot - band + 0.5) / band + 12);
    };
    auto applyTop = [](int top) { return top > 0 ? top : 0; };

    // Ancestors, centre and partner.
    for (int slot = 1; slot < shown; ++slot) {
        const int g = GetNaviSlotGeneration(slot);
        const int height = NaviBoxHeightForLevel(m, g);
        out.slotBoxes[slot] = QRect(columnLeft(g), applyTop(slotTop(slot, g, height)), b, height);
    }
    const QRect centre = out.slotBoxes[1];
    if (in.partnerVisible)
        out.slotBoxes[0] =
            QRect(centre.left() + 32, applyTop(roundHalfUp(centre.top() + 1.2 * centre.height())), b,
                  centre.height());

    // Child column.
    const int n = std::clamp(in.childBoxCount, 1, NaviChildPageSize);
    const int columnTop = NaviChildColumnTop(m, n);
    const int ch = m.boxHeight;
    auto childTop = [&](int t) { return columnTop + roundHalfUp(1.1 * ch * t); };
    for (int t = 0; t < n; ++t) {
        out.childBoxes[t] = QRect(16, applyTop(childTop(t)), b, ch);
        const QRect &box = out.childBoxes[t];
        const int middle = box.top() + ch / 2;
        out.lines.append({QRect(box.left() + b, middle, 16, 2), -1, false});
        const int x = box.left() + b + 16 - 2;
        // Joins the stub of the child above to this one; the extra 2 px cover the thickness of the
        // lower stub and close the corner.
        if (t >= 1)
            out.lines.append({vertical(x, childTop(t - 1) + ch / 2, middle + 2), -1, false});
        else if (p == 5 && centre.top() != box.top())
            out.lines.append({QRect(x, middle, 2, centre.top() - box.top()), -1, false});
        out.descendantMarkers[t] = QRect((16 - in.markerSize) / 2, box.top() + ch / 2 - in.markerSize / 2,
                                         in.markerSize, in.markerSize);
    }

    // Lines of the centre and the ancestors.
    out.lines.append({QRect(centre.left() - 16, centre.top() + centre.height() / 2, 16, 2), 1, false});
    for (int slot = 2; slot < shown; ++slot) {
        const int g = GetNaviSlotGeneration(slot);
        const QRect &box = out.slotBoxes[slot];
        const QRect &child = out.slotBoxes[slot / 2];
        const int middle = box.top() + box.height() / 2;
        const bool dim = !in.addable[slot];
        if (g == p - 1) {
            // Half of the 32 px between the last two columns, so the stubs from parent and child
            // meet in the middle. The father's slot adds the child's stub, the mother's the
            // upright joining both parents, so each line is drawn once.
            const int gap = (box.left() - child.left() - child.width()) / 2;
            out.lines.append({QRect(box.left() - gap, middle, gap, 2), slot, dim});
            if (slot % 2 == 0) {
                out.lines.append(
                    {QRect(child.left() + child.width(), child.top() + child.height() / 2, gap, 2), slot,
                     dim});
            } else {
                const QRect &father = out.slotBoxes[slot - 1];
                out.lines.append(
                    {vertical(box.left() - 18, father.top() + father.height() / 2, middle + 2), slot, dim});
            }
        } else {
            out.lines.append({QRect(box.left() - 10, middle, 10, 2), slot, dim});
            // Ends at the child's top edge for both parents, since the middle columns can stand
            // closer than a box is wide: a 1136 px panel with six generations has 200 px boxes but
            // a step of 146.
            out.lines.append({vertical(box.left() - 10, middle, child.top()), slot, dim});
        }
    }

    // Markers beside the top generation.
    const int a = 1 << (p - 3);
    for (int k = 0; k < 2 * a && k < 32; ++k) {
        const QRect &box = out.slotBoxes[2 * a + k];
        const int s = in.markerSize;
        out.ancestorMarkers[k] =
            QRect(box.left() + box.width() + (16 - s) / 2, box.top() + box.height() / 2 - s / 2, s, s);
    }
    // Stays above the topmost box of the last column: with an inner height of 768 it is 21 px
    // high, while slot 32 of seven generations starts at 24.
    out.trackBar = QRect(pw - 16 - b, 0, b, truncPx((m.innerHeight / 32) * 0.9));
    return out;
}
