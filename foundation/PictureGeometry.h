// Geometry of drawing: pictures fitted into or cropped to a rectangle, the direction of a
// line, typographic points to device pixels and the lines of a colour gradient.
#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>

/// Fit mode: the largest rectangle with the picture's proportions inside the target, centred
/// with equal margins (scale = the smaller ratio in single precision, margins rounded half up).
/// Small pictures are enlarged too. The target itself for an empty picture.
QRect FitPictureRect(const QRect &target, const QSize &picture);

/// Fill mode: the part of the picture that fills the target without distortion, cut equally on
/// both sides of the longer direction (scale = the larger ratio). The whole picture for an
/// empty target or picture.
QRect CropPictureSourceRect(const QRect &target, const QSize &picture);

/// The direction of the line from the first to the second point in whole degrees 0..359,
/// clockwise on screen from the positive x axis (90 points down); -1 for two equal points.
int GetLineAngleDegrees(int x1, int y1, int x2, int y2);

/// Tenths of a point in pixels of a device with the given dots per inch, rounded.
int DecipointsToPixels(int decipoints, int dpi);

/// One line of a gradient: its offset from the rectangle's start and its colour.
struct TGradientLine {
    int offset = 0;
    QColor color;
    bool operator==(const TGradientLine &) const = default;
};

/// The lines that draw a gradient of length pixels through the colours in order, evenly
/// divided into segments; the last segment ends at length - 1. A segment's last line and the
/// next one's first lie on the same offset in the same colour. Empty for fewer than two colours.
QList<TGradientLine> GradientLines(int length, const QList<QColor> &colors);
