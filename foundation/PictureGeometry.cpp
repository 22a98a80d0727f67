/*
 * Works out rectangles, angles and gradient lines as plain values, without drawing or keeping
 * state. The two rectangle functions are counterparts: one scales by the smaller ratio and leaves
 * margins in the target, the other scales by the larger and cuts margins off the picture.
 */
#include "foundation/PictureGeometry.h"

#include <cmath>

namespace
{

// Rounds half up as the drawing code does: add 0.5 and cut off.
int RoundHalfUp(float value)
{
    return int(value + 0.5f);
}

} // namespace

QRect FitPictureRect(const QRect &target, const QSize &picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return target;
    const int w = target.width(), h = target.height();
    const float scale = std::min(float(w) / float(picture.width()), float(h) / float(picture.height()));
    const int dx = RoundHalfUp((float(w) - float(picture.width()) * scale) / 2.0f);
    const int dy = RoundHalfUp((float(h) - float(picture.height()) * scale) / 2.0f);
    // Taking the margin off twice keeps both sides equal after rounding. A 50x50 picture in a
    // 200x100 target at 0,0 has scale 2, dx 50 and dy 0, which gives 100x100 at 50,0.
    return QRect(target.left() + dx, target.top() + dy, w - 2 * dx, h - 2 * dy);
}

QRect CropPictureSourceRect(const QRect &target, const QSize &picture)
{
    const QRect whole(QPoint(0, 0), picture);
    if (picture.isEmpty() || target.isEmpty())
        return whole;
    const float scale = std::max(float(target.width()) / float(picture.width()),
                                 float(target.height()) / float(picture.height()));
    const int cw = RoundHalfUp(float(target.width()) / scale);
    const int ch = RoundHalfUp(float(target.height()) / scale);
    const int ox = RoundHalfUp(float(picture.width() - cw) / 2.0f);
    const int oy = RoundHalfUp(float(picture.height() - ch) / 2.0f);
    // QRect takes its second point as inclusive, hence the - 1. An odd remainder costs one more
    // pixel: height 300 with ch 149 gives oy 76 and the rows 76 to 223, 148 in all.
    return QRect(QPoint(ox, oy), QPoint(picture.width() - ox - 1, picture.height() - oy - 1));
}

int GetLineAngleDegrees(int x1, int y1, int x2, int y2)
{
    const double pi = double(3.1415927f);
    const double dx = x2 - x1, dy = y2 - y1;
    // The angle is kept in single precision, which makes 44.9999988 the whole 45.
    float a;
    if (dx > 0) {
        a = float(std::atan(dy / dx) * 180.0 / pi);
    } else if (dx < 0) {
        // atan cannot tell opposite directions apart, so a line to the left is turned by half a
        // circle: dx -10 and dy -10 give 45 - 180 = -135, which becomes 225 below.
        a = float(std::atan(dy / dx) * 180.0 / pi + (dy < 0 ? -180.0 : 180.0));
    } else {
        if (dy < 0)
            return 270;
        return dy > 0 ? 90 : -1;
    }
    if (a < 0)
        a += 360.0f;
    return int(a);
}

int DecipointsToPixels(int decipoints, int dpi)
{
    // An inch has 720 tenths of a point: 120 of them at 96 dpi make 16 pixels.
    return int(std::lround(double(decipoints) * dpi / 720.0));
}

QList<TGradientLine> GradientLines(int length, const QList<QColor> &colors)
{
    QList<TGradientLine> lines;
    const int k = int(colors.size());
    if (k < 2 || length <= 0)
        return lines;
    const int segment = int(std::nearbyint(double(length) / (k - 1)));
    for (int j = 0; j + 1 < k; ++j) {
        // The last segment takes up what rounding left over: length 100 with 3 colours gives the
        // offsets 0 to 50, then 50 to 99.
        const int steps = j == k - 2 ? length - j * segment - 1 : segment;
        const QColor &from = colors.at(j);
        const QColor &to = colors.at(j + 1);
        auto channel = [steps](int a, int b, int q) {
            return steps == 0 ? a : int(double(b - a) * q / steps + a);
        };
        for (int q = 0; q <= steps; ++q) {
            lines.append({j * segment + q,
                          QColor(channel(from.red(), to.red(), q), channel(from.green(), to.green(), q),
                                 channel(from.blue(), to.blue(), q))});
        }
    }
    return lines;
}
