// Printing a picture of the navigator on one page: the orientation that suits
// the picture and the place of the picture scaled to fit the page.
#pragma once

#include <QPageLayout>
#include <QRect>
#include <QSize>

class QImage;
class QPrinter;

/// Portrait for a picture narrower than high, landscape otherwise.
QPageLayout::Orientation NavigatorPrintOrientation(const QSize &picture);
/// The picture scaled by the largest factor that fits the page (a fraction, so
/// a picture bigger than the page shrinks), centred; empty for an empty size.
QRect NavigatorPrintRect(const QSize &picture, const QSize &page);
/// Prints the picture on one page of the printer in the orientation that suits
/// it; the printer's orientation is restored afterwards. False when printing
/// could not start.
bool PrintNavigatorPicture(QPrinter &printer, const QImage &picture);
