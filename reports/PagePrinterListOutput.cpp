/*
 * Forwards each request of the list writer to a page printer, which holds all the state; this
 * class stores only the function that supplies the printer. That function is called again on each
 * request, so no reference is kept between calls. Most methods pass straight through, while the
 * rest translate between the two sides: inches to the printer's unit, font properties to a whole
 * font, and drawing positions to canvas positions.
 */
#include "reports/PagePrinterListOutput.h"

#include "reports/PagePrinter.h"

#include <QPainter>

void TPagePrinterListOutput::BeginDoc()
{
    P().BeginDoc();
}

void TPagePrinterListOutput::EndDoc()
{
    P().EndDoc();
}

void TPagePrinterListOutput::SetPageOffset(int offset)
{
    P().SetPageOffset(offset);
}

void TPagePrinterListOutput::NewPage()
{
    P().NewPage();
}

int TPagePrinterListOutput::GetPageCount() const
{
    return P().GetPageCount();
}

void TPagePrinterListOutput::SetFont(const QString &family, int pointSize)
{
    // The current font is copied, changed and set again, so bold and underline survive a change of
    // family or size.
    QFont font = P().Font();
    font.setFamily(family);
    // A size of zero or less falls back to 10 points.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    P().SetFont(font);
}

void TPagePrinterListOutput::SetMargins(double leftInch, double rightInch, double topInch, double bottomInch)
{
    // Margins arrive in inches but are stored in the printer's unit, so 0.5 inch becomes 12.7 when
    // that unit is millimetres.
    const double factor = P().GetMeasureUnit() == muMillimeters ? 25.4 : 1;
    P().SetMarginLeft(leftInch * factor);
    P().SetMarginRight(rightInch * factor);
    P().SetMarginTop(topInch * factor);
    P().SetMarginBottom(bottomInch * factor);
}

double TPagePrinterListOutput::GetPrintableWidth() const
{
    return P().GetPrintableWidth();
}

void TPagePrinterListOutput::SetHeader(const QString &format, const QString &text)
{
    P().SetHeaderFormat(format.toLatin1());
    P().SetHeader(text);
}

void TPagePrinterListOutput::SetFooter(const QString &format, const QString &text)
{
    P().SetFooterFormat(format.toLatin1());
    P().SetFooter(text);
}

void TPagePrinterListOutput::SetTopBottomBorders(bool on)
{
    // Only the top and bottom bits are replaced; left and right borders stay as they were.
    const quint8 others = P().GetPageBorders() & ~quint8(pbTop | pbBottom);
    P().SetPageBorders(on ? quint8(others | pbTop | pbBottom) : others);
}

bool TPagePrinterListOutput::HasTopBottomBorders() const
{
    // Both bits must be set: a page with only a top border gives false.
    return (P().GetPageBorders() & (pbTop | pbBottom)) == (pbTop | pbBottom);
}

void TPagePrinterListOutput::WideWrite(const QString &text)
{
    P().WideWrite(text);
}

void TPagePrinterListOutput::NewLine()
{
    P().NewLine();
}

void TPagePrinterListOutput::SetBold(bool on)
{
    QFont font = P().Font();
    font.setBold(on);
    P().SetFont(font);
}

void TPagePrinterListOutput::SetUnderline(bool on)
{
    QFont font = P().Font();
    font.setUnderline(on);
    P().SetFont(font);
}

bool TPagePrinterListOutput::IsBold() const
{
    return P().Font().bold();
}

bool TPagePrinterListOutput::IsUnderline() const
{
    return P().Font().underline();
}

int TPagePrinterListOutput::TextWidth(const QString &text) const
{
    return P().WideTextWidth(text);
}

int TPagePrinterListOutput::CurrentX() const
{
    return P().CurrentX;
}

int TPagePrinterListOutput::CurrentY() const
{
    return P().CurrentY;
}

void TPagePrinterListOutput::SetCurrentX(int x)
{
    P().CurrentX = x;
}

int TPagePrinterListOutput::GetIndent() const
{
    return P().GetIndent();
}

void TPagePrinterListOutput::SetIndent(int pixels)
{
    P().SetIndent(pixels);
}

void TPagePrinterListOutput::SetLineSpacing(int spacing)
{
    // The clamp comes before the cast, so an out-of-range number becomes the nearest spacing and
    // not an invalid enum value.
    P().SetLineSpacing(TLineSpacing(std::clamp(spacing, int(lsHalfSpace), int(lsDoubleSpace))));
}

int TPagePrinterListOutput::GetLineSpacing() const
{
    return int(P().GetLineSpacing());
}

int TPagePrinterListOutput::FontHeight() const
{
    return P().GetFontPixels();
}

void TPagePrinterListOutput::FillRect(const QRect &rect, const QColor &colour)
{
    // Callers count from the starting corner of the print area, whereas the canvas needs that
    // corner added.
    const QPoint origin(P().StartingLeft(), P().StartingTop());
    P().GetCanvas().fillRect(rect.translated(origin), colour);
}

void TPagePrinterListOutput::DrawLine(QPoint from, QPoint to)
{
    const QPoint origin(P().StartingLeft(), P().StartingTop());
    P().GetCanvas().drawLine(from + origin, to + origin);
}
