// Drawing helpers on a QPainter: pictures into rectangles, text output and measuring, the chart
// marker, a control's background colour and the current printer's resolution and name.
#pragma once

#include <QImage>
#include <QString>

#include "foundation/ColorUtils.h"

class QPainter;
class QWidget;

/// Draws the picture into the rectangle (left, top, right, bottom; right and bottom exclusive).
/// Without keepAspect it is stretched; with keepAspect it is fitted and centred (small
/// pictures enlarged), or with cropToFill it fills the rectangle and is cut equally on both
/// sides of the longer direction. drawFrame draws the painter's pen around the drawn picture
/// (not in fill mode). Pen and brush are left as they were.
void DrawPictureEx(QPainter &canvas, int left, int top, int right, int bottom, const QImage &graphic,
                   bool keepAspect, bool drawFrame, bool cropToFill);
void DrawPicture(QPainter &canvas, int left, int top, int right, int bottom, const QImage &graphic,
                 bool keepAspect, bool drawFrame);

/// Writes one line of text with its top-left corner at (x, y) in the painter's font and pen
/// colour (the background is filled when the painter's background mode is opaque).
void DrawCanvasText(QPainter &canvas, int x, int y, const QString &text);
/// Height of the text as laid out: lines stack, tab stops every 8 average characters.
int GetCanvasTextHeight(const QPainter &canvas, const QString &text);
/// Width of the widest line ("&" is an ordinary character).
int GetCanvasTextWidth(const QPainter &canvas, const QString &text);

/// Draws the text at (x, y) in an "Arial" font of the given character height in pixels, turned
/// counter-clockwise by the angle in degrees; the painter's font is restored afterwards.
void TextOutRotated(QPainter &canvas, int x, int y, double angle, int height, const QString &text);

/// The text unchanged when it is at most width minus the width of "..." wide; otherwise
/// shortened by its last character until it is (or one character is left), with "..." added.
QString EllipsizeToWidth(const QPainter &canvas, const QString &text, int width);

/// The colour of the top-left pixel of the control as it paints itself (its effective
/// background colour).
TWinColor GetControlPixelColor(QWidget *control);

/// Horizontal dots per inch of the current printer; of the screen when no printer is installed.
int GetPrinterOrScreenDpi();
/// Tenths of a point in pixels of the current printer (or the screen), rounded.
int DecipointsToPixels(int decipoints);
/// The name of the current printer; the language text "NoPrinter" when there is none.
QString GetDefaultPrinterName();

/// The numbered marker of the charts: a light yellow circle of the radius around (x, y) with a
/// black outline of penWidth pixels; with an angle of 0 or more (degrees, clockwise on screen)
/// it gets a point whose tip lies 1.3 radii from the centre in that direction. The number is
/// written centred. Pen, brush and background mode are restored.
void DrawNumberedArrowMarker(QPainter &canvas, int x, int y, int radius, double angle, int number,
                             int penWidth);
