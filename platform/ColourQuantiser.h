// Reduces a picture of many colours to a palette of its own (median cut over the colours it
// holds, each entry the mean of the true colours it stands for) and maps every pixel to it,
// with Floyd-Steinberg error diffusion where asked, so gradients keep their mean colour instead
// of banding.
#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <vector>

/// A picture as palette indices, one byte a pixel, row by row.
struct TIndexedPicture {
    QList<QRgb> palette;
    std::vector<std::uint8_t> indices;
};

/// The picture (ARGB32) with at most `colours` (1 to 256) palette entries, its own colours
/// exactly when it has no more than that; pixels with alpha
/// below 128 are skipped: their index is `skippedIndex`, and they neither take a palette entry
/// nor pass on an error. Without `dither` each pixel takes its nearest entry (long runs of one
/// index, as run-length encoding wants them).
TIndexedPicture QuantiseColours(const QImage &argb, int colours, std::uint8_t skippedIndex,
                                bool dither = true);
