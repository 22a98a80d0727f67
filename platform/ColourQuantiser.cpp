#include "platform/ColourQuantiser.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <climits>

namespace
{

// Colours are counted in cells of five bits a channel; each cell keeps the sums of the true
// colours that fall into it, so an entry made of one cell is exact (white stays 255).
constexpr int kSide = 32;
constexpr int kCells = kSide * kSide * kSide;

int cellOf(int r, int g, int b)
{
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

struct THistogram {
    std::vector<quint32> count = std::vector<quint32>(kCells, 0);
    std::vector<std::array<quint64, 3>> sum = std::vector<std::array<quint64, 3>>(kCells, {0, 0, 0});
};

struct TBox {
    std::array<int, 3> lo{0, 0, 0}, hi{kSide - 1, kSide - 1, kSide - 1};
    quint64 pixels = 0;
    int longestAxis() const
    {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (hi[a] - lo[a] > hi[axis] - lo[axis])
                axis = a;
        return axis;
    }
    int side() const { return hi[longestAxis()] - lo[longestAxis()]; }
};

template <typename F> void forCells(const TBox &box, F f)
{
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                f((r << 10) | (g << 5) | b, std::array<int, 3>{r, g, b});
}

// Narrows the box to the cells that hold colours and counts its pixels.
void shrink(TBox &box, const THistogram &h)
{
    std::array<int, 3> lo{kSide, kSide, kSide}, hi{-1, -1, -1};
    quint64 pixels = 0;
    forCells(box, [&](int cell, const std::array<int, 3> &at) {
        if (!h.count[cell])
            return;
        pixels += h.count[cell];
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], at[a]);
            hi[a] = std::max(hi[a], at[a]);
        }
    });
    box.pixels = pixels;
    if (pixels) {
        box.lo = lo;
        box.hi = hi;
    }
}

// Cuts the box across its longest side where half of its pixels lie on either side.
TBox split(TBox &box, const THistogram &h)
{
    const int axis = box.longestAxis();
    std::array<quint64, kSide> slice{};
    forCells(box, [&](int cell, const std::array<int, 3> &at) { slice[at[axis]] += h.count[cell]; });
    quint64 below = 0;
    int cut = box.lo[axis];
    for (; cut < box.hi[axis] - 1; ++cut) {
        below += slice[cut];
        if (below * 2 >= box.pixels)
            break;
    }
    TBox upper = box;
    box.hi[axis] = cut;
    upper.lo[axis] = cut + 1;
    shrink(box, h);
    shrink(upper, h);
    return upper;
}

QList<QRgb> medianCut(const THistogram &h, int colours)
{
    std::vector<TBox> boxes(1);
    shrink(boxes[0], h);
    while (int(boxes.size()) < colours) {
        // The box with most pixels times its longest side is cut next.
        auto best = boxes.end();
        quint64 bestWeight = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            const quint64 weight = it->pixels * quint64(it->side());
            if (it->side() > 0 && weight > bestWeight) {
                bestWeight = weight;
                best = it;
            }
        }
        if (best == boxes.end())
            break;
        TBox upper = split(*best, h);
        boxes.push_back(upper);
    }
    QList<QRgb> palette;
    for (const TBox &box : boxes) {
        std::array<quint64, 3> sum{0, 0, 0};
        forCells(box, [&](int cell, const std::array<int, 3> &) {
            for (int a = 0; a < 3; ++a)
                sum[a] += h.sum[cell][a];
        });
        if (box.pixels)
            palette.append(qRgb(int((sum[0] + box.pixels / 2) / box.pixels),
                                int((sum[1] + box.pixels / 2) / box.pixels),
                                int((sum[2] + box.pixels / 2) / box.pixels)));
    }
    if (palette.isEmpty())
        palette.append(qRgb(0, 0, 0));
    return palette;
}

// The nearest palette entry of each colour, found once for every cell of six bits a channel.
class TNearest
{
public:
    explicit TNearest(const QList<QRgb> &palette) : m_palette(palette), m_index(1 << 18, -1) {}
    int operator()(int r, int g, int b)
    {
        short &index = m_index[size_t(((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2))];
        if (index < 0) {
            const int cr = (r & ~3) | 2, cg = (g & ~3) | 2, cb = (b & ~3) | 2;
            int best = 0, bestDistance = INT_MAX;
            for (int i = 0; i < m_palette.size(); ++i) {
                const int dr = qRed(m_palette[i]) - cr, dg = qGreen(m_palette[i]) - cg,
                          db = qBlue(m_palette[i]) - cb;
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            index = short(best);
        }
        return index;
    }

private:
    const QList<QRgb> &m_palette;
    std::vector<short> m_index;
};

// A picture of no more colours than asked keeps each of them exactly.
bool exactColours(const QImage &argb, int colours, TIndexedPicture &result)
{
    QHash<QRgb, int> index;
    const int w = argb.width();
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) < 128)
                continue;
            const QRgb c = row[x] | 0xFF000000u;
            auto it = index.find(c);
            if (it == index.end()) {
                if (index.size() >= colours)
                    return false;
                it = index.insert(c, int(index.size()));
                result.palette.append(c);
            }
            result.indices[size_t(y) * size_t(w) + size_t(x)] = std::uint8_t(*it);
        }
    }
    return true;
}

} // namespace

TIndexedPicture QuantiseColours(const QImage &argb, int colours, std::uint8_t skippedIndex, bool dither)
{
    const int w = argb.width(), h = argb.height();
    TIndexedPicture result;
    result.indices.assign(size_t(w) * size_t(h), skippedIndex);
    if (exactColours(argb, std::clamp(colours, 1, 256), result))
        return result;
    result.palette.clear();
    THistogram histogram;
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) < 128)
                continue;
            const int cell = cellOf(qRed(row[x]), qGreen(row[x]), qBlue(row[x]));
            ++histogram.count[cell];
            histogram.sum[cell][0] += quint64(qRed(row[x]));
            histogram.sum[cell][1] += quint64(qGreen(row[x]));
            histogram.sum[cell][2] += quint64(qBlue(row[x]));
        }
    }
    result.palette = medianCut(histogram, std::clamp(colours, 1, 256));
    TNearest nearest(result.palette);
    // Errors of this row and the next, in sixteenths, with a spare column on either side.
    std::vector<int> here(size_t(w + 2) * 3, 0), next(size_t(w + 2) * 3, 0);
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) < 128)
                continue;
            const int at = (x + 1) * 3;
            const int wanted[3] = {std::clamp(qRed(row[x]) + here[at] / 16, 0, 255),
                                   std::clamp(qGreen(row[x]) + here[at + 1] / 16, 0, 255),
                                   std::clamp(qBlue(row[x]) + here[at + 2] / 16, 0, 255)};
            const int index = nearest(wanted[0], wanted[1], wanted[2]);
            result.indices[size_t(y) * size_t(w) + size_t(x)] = std::uint8_t(index);
            const QRgb got = result.palette[index];
            const int error[3] = {wanted[0] - qRed(got), wanted[1] - qGreen(got), wanted[2] - qBlue(got)};
            for (int c = 0; c < 3 && dither; ++c) {
                here[at + 3 + c] += error[c] * 7;
                next[at - 3 + c] += error[c] * 3;
                next[at + c] += error[c] * 5;
                next[at + 3 + c] += error[c];
            }
        }
        std::swap(here, next);
    }
    return result;
}
