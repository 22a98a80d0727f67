/*
 * Prints a picture on one page: the picture's shape picks the orientation, and the page size that
 * results gives the scaled, centred rectangle to draw into.
 */
#include "mainwindow/NavigatorPrint.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QPageLayout::Orientation NavigatorPrintOrientation(const QSize &picture)
{
    return picture.width() < picture.height() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

QRect NavigatorPrintRect(const QSize &picture, const QSize &page)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    const double factor =
        std::min(double(page.width()) / picture.width(), double(page.height()) / picture.height());
    // The small addition keeps a product just under a whole number from losing a pixel. 400x200 on
    // 1000x800 gives factor 2.5, so 1000x500 at (0, 150).
    const int w = int(picture.width() * factor + 1e-9);
    const int h = int(picture.height() * factor + 1e-9);
    return QRect((page.width() - w) / 2, (page.height() - h) / 2, w, h);
}

bool PrintNavigatorPicture(QPrinter &printer, const QImage &picture)
{
    if (picture.isNull())
        return false;
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    // Set before painting begins, as the paint rectangle read below depends on it.
    printer.setPageOrientation(NavigatorPrintOrientation(picture.size()));
    QPainter painter;
    bool ok = painter.begin(&printer);
    if (ok) {
        const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
        painter.drawImage(NavigatorPrintRect(picture.size(), page.size()), picture);
        ok = painter.end();
    }
    printer.setPageOrientation(before);
    return ok;
}
