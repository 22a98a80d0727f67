// Pixel work on pictures: sepia and grey versions, antialiased lines drawn into a pixel map,
// and a picture as an RTF picture group.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

/// Turns the picture into sepia in place (32 bits per pixel afterwards): with g the mean of
/// red, green and blue, blue = g, green = min(g + 34, 255), red = min(g + 68, 255).
void ConvertBitmapToSepia(QImage &bitmap);
/// Turns the picture into grey in place (32 bits per pixel afterwards): each part the mean.
void ConvertBitmapToGrayscale(QImage &bitmap);

/// A pixel map for antialiased drawing: a copy of the picture with 32 bits per pixel.
QImage CanvasToPixmap(const QImage &bitmap);
/// Copies a pixel map back over the picture at (0, 0).
void PixmapToCanvas(QImage &bitmap, const QImage &pixmap);

/// Draws an antialiased line (Xiaolin Wu) into a 32-bit pixel map, blending the colour into
/// the pixels by coverage; pixels outside the map are skipped. A pixel map of another format
/// is turned into 32 bits per pixel first.
void DrawAntialisedLineOnPixmap(QImage &pixmap, double x1, double y1, double x2, double y2,
                                const QColor &color);

/// The picture as an RTF picture group: " {\pict\dibitmap0 ", the device-independent bitmap
/// (information header, colour table, bottom-up rows padded to four bytes) as upper-case
/// hexadecimal pairs without line breaks, then " }". Pictures with a colour table of up to 256
/// entries are written with 1 or 8 bits per pixel and that table, all others with 24 bits.
QByteArray BitmapToRTF(const QImage &bitmap);
