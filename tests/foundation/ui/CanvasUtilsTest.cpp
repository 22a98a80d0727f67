/*
 * Paints with the drawing helpers into small white images in memory and reads pixels back, so each
 * drawing is judged by colour and position. Most drawing sits in an inner block, so that the
 * QPainter has ended before the image is read. Several helpers must also leave the painter's pen,
 * brush or font as they found it. The printer queries depend on the machine, so their exact values
 * are checked only where no printer is installed.
 */
#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>
#include <QWidget>

#include <stdexcept>

#include "foundation/ui/CanvasUtils.h"
#include "foundation/ui/DrawUtils.h"

namespace
{

// A new QImage holds undefined pixels; the white fill is what lets the tests tell untouched areas
// from painted ones.
QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// 200 x 100: red, green and blue thirds of 50, 100 and 50 columns.
QImage ThreeStripes()
{
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 50, 100, Qt::red);
    p.fillRect(50, 0, 100, 100, Qt::green);
    p.fillRect(150, 0, 50, 100, Qt::blue);
    return image;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops:
// QRect(0, 0, 100, 10) covers rows 0 to 9. The area must lie within the image. Any shade but pure
// white counts, faint smoothed edges too.
int CountNotWhite(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
}

} // namespace

TEST(CanvasUtils, PictureFitStretchAndFill)
{
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(Qt::red);

    QImage fit = Canvas(100, 100);
    {
        QPainter p(&fit);
        p.setPen(Qt::blue);
        const QPen penBefore = p.pen();
        DrawPictureEx(p, 0, 0, 100, 100, red, true, true, false);
        EXPECT_EQ(p.pen(), penBefore);
    }
    // The 200 x 100 picture is halved to 100 x 50 and centred, so it covers rows 25 to 74: rows 10
    // and 90 stay white, row 40 is red.
    EXPECT_EQ(fit.pixel(50, 10), qRgb(255, 255, 255));
    EXPECT_EQ(fit.pixel(50, 40), qRgb(255, 0, 0));
    EXPECT_EQ(fit.pixel(50, 90), qRgb(255, 255, 255));
    EXPECT_EQ(fit.pixel(50, 25), qRgb(0, 0, 255)); // the frame runs around the picture

    QImage stretched = Canvas(100, 100);
    {
        QPainter p(&stretched);
        DrawPicture(p, 0, 0, 100, 100, red, false, false);
    }
    // With both flags false the proportions are given up: all 10,000 pixels are covered and no
    // margin is left.
    EXPECT_EQ(CountNotWhite(stretched, stretched.rect()), 100 * 100);

    // Fill keeps the middle 100 x 100 of the stripes: all green, and no frame.
    QImage filled = Canvas(100, 100);
    {
        QPainter p(&filled);
        p.setPen(Qt::blue);
        DrawPictureEx(p, 0, 0, 100, 100, ThreeStripes(), true, true, true);
    }
    // The stripes already have the full height, so the scale is 1 and 50 columns are cut on either
    // side. Columns 50 to 149 remain, the green ones. A blue frame would show at these edge
    // pixels.
    EXPECT_EQ(filled.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(filled.pixel(99, 50), qRgb(0, 255, 0));
    EXPECT_EQ(filled.pixel(50, 99), qRgb(0, 255, 0));
}

TEST(CanvasUtils, TextMeasuresAndEllipsis)
{
    QImage image = Canvas(10, 10);
    QPainter p(&image);
    const int line = GetCanvasTextHeight(p, QStringLiteral("Ag"));
    EXPECT_GT(line, 0);
    // Two lines take twice the height of one, with a pixel of slack for rounding.
    EXPECT_GE(GetCanvasTextHeight(p, QStringLiteral("Ag\nAg")), 2 * line - 1);
    // The ampersand is measured as a visible character, not swallowed as a shortcut mark.
    EXPECT_GT(GetCanvasTextWidth(p, QStringLiteral("a&b")), GetCanvasTextWidth(p, QStringLiteral("ab")));
    // The widest line decides; the widths of the lines are not added up.
    EXPECT_EQ(GetCanvasTextWidth(p, QStringLiteral("long line\nx")),
              GetCanvasTextWidth(p, QStringLiteral("long line")));

    const QString text = QStringLiteral("Friedrichshafen");
    const int full = GetCanvasTextWidth(p, text);
    const int dots = GetCanvasTextWidth(p, QStringLiteral("..."));
    // The text stays whole when there is room for it and the ellipsis together; its own width
    // alone is not enough.
    EXPECT_EQ(EllipsizeToWidth(p, text, full + dots), text);
    // Fits the width, but not the width less the ellipsis: shortened.
    const QString cut = EllipsizeToWidth(p, text, full);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_LE(GetCanvasTextWidth(p, cut), full);
    EXPECT_TRUE(text.startsWith(cut.chopped(3)));
    // The first character is kept however narrow the space, so the result may be wider than the
    // width asked for.
    EXPECT_EQ(EllipsizeToWidth(p, QStringLiteral("W"), 1), QStringLiteral("W..."));
}

TEST(CanvasUtils, TextIsWrittenBelowItsTopLeftCornerAndRotated)
{
    QImage image = Canvas(100, 100);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        DrawCanvasText(p, 10, 10, QStringLiteral("Hg"));
    }
    // The given y is the top of the text, not its baseline: with y = 10, rows 0 to 9 must stay
    // blank.
    EXPECT_EQ(CountNotWhite(image, QRect(0, 0, 100, 10)), 0);
    EXPECT_GT(CountNotWhite(image, QRect(10, 10, 40, 30)), 0);

    QImage turned = Canvas(100, 100);
    {
        QPainter p(&turned);
        p.setPen(Qt::black);
        const QFont before = p.font();
        TextOutRotated(p, 50, 90, 90, 20, QStringLiteral("Wurzel"));
        EXPECT_EQ(p.font(), before);
    }
    // Turned counter-clockwise by 90 degrees the text runs upward, right of x = 50.
    EXPECT_GT(CountNotWhite(turned, QRect(50, 30, 25, 60)), 0);
    // Columns 48 and 49, and rows 90 and 91 in the next check, are left out as slack around the
    // starting point (50, 90).
    EXPECT_EQ(CountNotWhite(turned, QRect(0, 0, 48, 100)), 0);
    EXPECT_EQ(CountNotWhite(turned, QRect(0, 92, 100, 8)), 0);
}

TEST(CanvasUtils, ArrowMarkerPointsAlongItsAngle)
{
    auto draw = [](double angle) {
        QImage image = Canvas(100, 100);
        QPainter p(&image);
        p.setPen(QPen(Qt::green, 3));
        p.setBrush(Qt::red);
        DrawNumberedArrowMarker(p, 50, 50, 20, angle, 7, 1);
        // A pen and brush the marker itself has no use for, so a helper that failed to restore
        // them would be noticed.
        EXPECT_EQ(p.pen(), QPen(Qt::green, 3));
        EXPECT_EQ(p.brush(), QBrush(Qt::red));
        return image;
    };
    const QRgb yellow = qRgb(255, 255, 170);
    // Angle 0 points right and 90 points down, so angles grow clockwise on the screen. The circle
    // reaches 20 pixels from the centre; a pixel 23 away is yellow only on the side of the point.
    const QImage right = draw(0);
    EXPECT_EQ(right.pixel(50 + 23, 50), yellow); // inside the point, beyond the circle
    EXPECT_EQ(right.pixel(50 - 23, 50), qRgb(255, 255, 255));
    EXPECT_EQ(right.pixel(50, 50 - 10), yellow);
    EXPECT_NE(right.pixel(50 - 20, 50), yellow); // the outline on the far side
    const QImage down = draw(90);
    EXPECT_EQ(down.pixel(50, 50 + 23), yellow);
    EXPECT_EQ(down.pixel(50 + 23, 50), qRgb(255, 255, 255));
    // Angle -1 gives the circle alone, so the pixel that was inside the point stays white.
    const QImage plain = draw(-1);
    EXPECT_EQ(plain.pixel(50 + 23, 50), qRgb(255, 255, 255));
    // The number is written in black in the middle.
    int dark = 0;
    // The yellow ground has a grey value of 241, so anything below 100 in this middle square is
    // ink of the number.
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x)
            dark += qGray(plain.pixel(x, y)) < 100;
    EXPECT_GT(dark, 3);
}

TEST(CanvasUtils, ControlPixelColourIsItsBackground)
{
    QWidget widget;
    widget.resize(20, 20);
    QPalette palette = widget.palette();
    // Three different channel values, so that swapped red and blue would fail the comparison.
    palette.setColor(QPalette::Window, QColor(12, 34, 56));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    EXPECT_EQ(GetControlPixelColor(&widget), WinRGB(12, 34, 56));
}

TEST(CanvasUtils, PrinterQueriesWorkWithAndWithoutPrinter)
{
    EXPECT_GT(GetPrinterOrScreenDpi(), 0);
    EXPECT_FALSE(GetDefaultPrinterName().isEmpty());
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // The built-in PDF-file printer stands in: A4 or Letter at 600 dpi.
        EXPECT_EQ(GetDefaultPrinterName(), QStringLiteral("PDF"));
        EXPECT_EQ(GetPrinterOrScreenDpi(), 600);
        // Both sizes are accepted because the default paper differs between countries.
        EXPECT_TRUE(GetPaperName().code == QPageSize(QPageSize::A4).windowsId() ||
                    GetPaperName().code == QPageSize(QPageSize::Letter).windowsId());
        EXPECT_FALSE(GetPaperNames().isEmpty());
    }
}

TEST(DrawUtils, GradientRunsThroughItsColoursAndRefusesOne)
{
    QImage image = Canvas(100, 10);
    {
        QPainter p(&image);
        DrawGradient(p, QRect(0, 0, 100, 10), true, QList<QColor>{Qt::red, Qt::blue});
        // One colour gives no gradient and is refused with an exception. The pixel checks below
        // also show that the refused call painted nothing over the first gradient.
        EXPECT_THROW(DrawGradient(p, QRect(0, 0, 100, 10), true, QList<QColor>{Qt::green}),
                     std::domain_error);
    }
    EXPECT_EQ(image.pixel(0, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(99, 5), qRgb(0, 0, 255));
    // Column 50 is about half way between the pure end colours in columns 0 and 99: red has fallen
    // to roughly 126, within the tolerance of 3.
    const QColor middle = image.pixelColor(50, 5);
    EXPECT_NEAR(middle.red(), 128, 3);
    EXPECT_NEAR(middle.blue(), 128, 3);

    QImage vertical = Canvas(10, 60);
    {
        QPainter p(&vertical);
        // The rectangle covers rows 10 to 49, and three colours put the white in the middle, near
        // row 30. Rows 5 and 55 lie outside and keep the canvas white.
        DrawGradient(p, QRect(0, 10, 10, 40), false, QList<TWinColor>{clBlack, clWhite, clBlack});
    }
    EXPECT_EQ(vertical.pixel(5, 5), qRgb(255, 255, 255)); // outside the rectangle
    EXPECT_EQ(vertical.pixel(5, 10), qRgb(0, 0, 0));
    EXPECT_EQ(vertical.pixel(5, 55), qRgb(255, 255, 255));
    EXPECT_GT(vertical.pixelColor(5, 30).red(), 240);
}
