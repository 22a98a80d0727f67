/*
 * Draws pictures, text and chart markers through a caller's QPainter, and answers questions about
 * text size, printer resolution and printer name. The measuring functions share one metrics source
 * bound to the painter's own device, and rotated text, shortening and the marker's number all
 * build on them, so what is measured matches what is drawn on that device. Functions that change
 * pen, brush, font or transform bracket the change with save and restore. Printer questions go to
 * the reference device and the program printer, not to the painter.
 */
#include "foundation/ui/CanvasUtils.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPolygon>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ReferenceDevice.h"
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "foundation/PictureGeometry.h"
#include "localisation/LangTexts.h"

namespace
{

QRect RectOf(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// Metrics made without a device use screen resolution, which would misplace text on a printer;
// that is only the fallback for a painter with no device.
QFontMetrics MetricsOf(const QPainter &canvas)
{
    if (canvas.device())
        return QFontMetrics(canvas.font(), canvas.device());
    return QFontMetrics(canvas.font());
}

} // namespace

void DrawPictureEx(QPainter &canvas, int left, int top, int right, int bottom, const QImage &graphic,
                   bool keepAspect, bool drawFrame, bool cropToFill)
{
    if (graphic.isNull())
        return;
    QRect target = RectOf(left, top, right, bottom);
    if (keepAspect && cropToFill) {
        // Fill mode keeps the target whole and cuts the source instead, then returns before the
        // frame code.
        canvas.drawImage(target, graphic, CropPictureSourceRect(target, graphic.size()));
        return;
    }
    if (keepAspect)
        target = FitPictureRect(target, graphic.size());
    canvas.drawImage(target, graphic);
    if (drawFrame) {
        canvas.save();
        canvas.setBrush(Qt::NoBrush);
        // The corners lie at left + width and top + height because QRect's right() and bottom()
        // are one less. A target at 10 that is 50 wide gets its right frame line at 60, just past
        // the picture's last column, 59.
        const QPoint corners[] = {target.topLeft(), QPoint(target.left() + target.width(), target.top()),
                                  QPoint(target.left() + target.width(), target.top() + target.height()),
                                  QPoint(target.left(), target.top() + target.height()), target.topLeft()};
        canvas.drawPolyline(corners, 5);
        canvas.restore();
    }
}

void DrawPicture(QPainter &canvas, int left, int top, int right, int bottom, const QImage &graphic,
                 bool keepAspect, bool drawFrame)
{
    DrawPictureEx(canvas, left, top, right, bottom, graphic, keepAspect, drawFrame, false);
}

// QPainter takes the baseline for a point, so the ascent is added to make y the top of the line.
void DrawCanvasText(QPainter &canvas, int x, int y, const QString &text)
{
    const QFontMetrics metrics = MetricsOf(canvas);
    canvas.drawText(QPoint(x, y + metrics.ascent()), text);
}

// Without the single-line flag, line breaks in the text count and the heights of the lines add up.
// Tab stops are in pixels: an average character of 7 puts them 56 apart.
int GetCanvasTextHeight(const QPainter &canvas, const QString &text)
{
    const QFontMetrics metrics = MetricsOf(canvas);
    return metrics.size(Qt::TextExpandTabs, text, metrics.averageCharWidth() * 8).height();
}

int GetCanvasTextWidth(const QPainter &canvas, const QString &text)
{
    const QFontMetrics metrics = MetricsOf(canvas);
    return metrics.size(Qt::TextExpandTabs, text, metrics.averageCharWidth() * 8).width();
}

void TextOutRotated(QPainter &canvas, int x, int y, double angle, int height, const QString &text)
{
    canvas.save();
    QFont font(QStringLiteral("Arial"));
    // QFont accepts only pixel sizes above zero, so a height of 0 or less becomes 1.
    font.setPixelSize(std::max(1, height));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferQuality);
    canvas.setFont(font);
    // Moving the origin before turning makes (x, y) the pivot. Qt turns clockwise for positive
    // angles, hence the minus sign.
    canvas.translate(x, y);
    canvas.rotate(-angle);
    DrawCanvasText(canvas, 0, 0, text);
    canvas.restore();
}

// Room for the dots is taken off first, even for text that would fit without them: with width 100
// and dots 9 wide, a text of 95 is shortened because it exceeds 91. One character plus the dots
// remains in the narrowest case, so the result can be wider than width.
QString EllipsizeToWidth(const QPainter &canvas, const QString &text, int width)
{
    const QString ellipsis = QStringLiteral("...");
    const int room = width - GetCanvasTextWidth(canvas, ellipsis);
    if (GetCanvasTextWidth(canvas, text) <= room)
        return text;
    QString shortened = text;
    while (shortened.size() > 1 && GetCanvasTextWidth(canvas, shortened) > room)
        shortened.chop(1);
    return shortened + ellipsis;
}

// Grabbing renders the control into a pixmap, so style and palette count; a null or zero-sized
// control gives black.
TWinColor GetControlPixelColor(QWidget *control)
{
    if (!control || control->width() <= 0 || control->height() <= 0)
        return clBlack;
    const QImage image = control->grab().toImage();
    return image.isNull() ? clBlack : QColorToWinColor(image.pixelColor(0, 0));
}

int GetPrinterOrScreenDpi()
{
    return GetReferenceDevice().dpiX;
}

int DecipointsToPixels(int decipoints)
{
    return DecipointsToPixels(decipoints, GetPrinterOrScreenDpi());
}

QString GetDefaultPrinterName()
{
    // The built-in PDF printer is asked about first, since it goes by its own name and not by the
    // printer object's.
    if (ProgramPrinterIsPdf())
        return BuiltInPdfPrinterName();
    const QString name = GetProgramPrinter().printerName();
    return name.isEmpty() ? GetLangText("NoPrinter") : name;
}

// A negative angle means a plain circle. Otherwise the point replaces a quarter of the outline:
// with centre (100, 100), radius 10 and angle 0, its base runs from (107, 92) to (107, 107) and
// its tip is (113, 100), as the coordinates are truncated.
void DrawNumberedArrowMarker(QPainter &canvas, int x, int y, int radius, double angle, int number,
                             int penWidth)
{
    canvas.save();
    QPen pen(Qt::black);
    pen.setWidth(std::max(0, penWidth));
    pen.setStyle(Qt::SolidLine);
    const QBrush brush(QColor(255, 255, 170));
    const QRectF circle(x - radius, y - radius, 2.0 * radius, 2.0 * radius);
    canvas.setBrush(brush);
    if (angle >= 0) {
        const double pi = 3.14159265;
        auto at = [&](double degrees, double distance) {
            const double radians = degrees * pi / 180.0;
            return QPoint(int(x + distance * std::cos(radians)), int(y + distance * std::sin(radians)));
        };
        const QPoint p1 = at(angle - 45.0, radius);
        const QPoint p2 = at(angle + 45.0, radius);
        const QPoint tip = at(angle, 1.3 * radius);
        canvas.setPen(Qt::NoPen);
        canvas.drawEllipse(circle);
        // The outline is the three quarters of the circle away from the point.
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        // Qt counts arc angles counter-clockwise in sixteenths of a degree, the reverse of the
        // marker's angle. For angle 90 (down) the arc starts at -45 and spans 270 degrees, leaving
        // open 225 to 315, which is centred on down.
        canvas.drawArc(circle, int(std::lround((45.0 - angle) * 16.0)), 270 * 16);
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(brush);
        const QPoint triangle[] = {p1, p2, tip};
        canvas.drawPolygon(triangle, 3);
        canvas.setPen(pen);
        // Only the two outer edges are stroked; a line along the base would cut the point off from
        // the disc.
        canvas.drawLine(p1, tip);
        canvas.drawLine(p2, tip);
    } else {
        canvas.setPen(pen);
        canvas.drawEllipse(circle);
    }
    const QString text = QString::number(number);
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.setPen(Qt::black);
    DrawCanvasText(canvas, x - GetCanvasTextWidth(canvas, text) / 2,
                   y - GetCanvasTextHeight(canvas, text) / 2, text);
    canvas.restore();
}
