// GIF pictures written through giflib (Qt reads GIF but cannot write it): colours reduced to
// a palette of at most 256 by giflib's quantiser, one palette entry kept for transparency.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// The image as GIF bytes; pixels with alpha below 128 become the transparent colour. Empty when
/// the image is null or giflib fails.
QByteArray EncodeGif(const QImage &image);
/// Writes EncodeGif's bytes to the file; false when encoding or writing fails.
bool WriteGifFile(const QImage &image, const QString &path);
