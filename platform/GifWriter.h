// GIF pictures written through giflib (Qt reads GIF but cannot write it): a picture of more
// than 256 colours gets a palette of its own colours and is dithered to it, one palette entry
// kept for transparency. GIF holds no resolution (only a pixel aspect ratio), so none is written.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

/// The image as GIF bytes; pixels with alpha below 128 become the transparent colour. Empty when
/// the image is null or giflib fails.
QByteArray EncodeGif(const QImage &image);
/// Writes EncodeGif's bytes to the file; false when encoding or writing fails.
bool WriteGifFile(const QImage &image, const QString &path);
