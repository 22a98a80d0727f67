/*
 * Draws and measures text on a borrowed QPainter, whose font, brush and pen change at once with
 * the setters here. Both ways of sizing a font end in SetFontPixelHeight, which keeps the font in
 * m_font as well as in the painter. The text methods measure with m_font, so a font set directly
 * on the painter goes unnoticed by them.
 */
#include "platform/PageCanvas.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TPageCanvas::TPageCanvas(QPainter &painter, int dpiY) : m_painter(painter), m_dpiY(dpiY > 0 ? dpiY : 96)
{
    m_font = painter.font();
    SetFont(m_font.family(), 10);
    SetPen(Qt::black, 0);
}

void TPageCanvas::SetFont(const QString &family, double points, bool bold, bool italic)
{
    m_font = QFont(family);
    m_font.setBold(bold);
    m_font.setItalic(italic);
    // Points become pixels at the canvas's own resolution, not the painter's: 10 points at 96 dpi
    // give 13.33, hence 13 pixels.
    SetFontPixelHeight(int(std::lround(points * m_dpiY / 72.0)));
}

void TPageCanvas::SetFontPixelHeight(int pixels)
{
    m_font.setPixelSize(std::max(1, pixels));
    m_painter.setFont(m_font);
}

void TPageCanvas::SetBrushClear()
{
    m_clear = true;
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

void TPageCanvas::SetBrushColor(const QColor &colour)
{
    m_clear = false;
    m_brush = colour;
    m_painter.setBrush(colour);
    m_painter.setBackground(colour);
    m_painter.setBackgroundMode(Qt::OpaqueMode);
}

void TPageCanvas::SetPen(const QColor &colour, int width)
{
    QPen pen(colour, width);
    pen.setCosmetic(width == 0);
    m_painter.setPen(pen);
}

void TPageCanvas::TextOut(int x, int y, const QString &text)
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    // drawText takes the baseline, so the ascent moves y down from the text's top edge.
    m_painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

int TPageCanvas::TextWidth(const QString &text) const
{
    return int(std::ceil(QFontMetricsF(m_font, m_painter.device()).horizontalAdvance(text)));
}

int TPageCanvas::TextHeight() const
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    return int(std::ceil(metrics.ascent() + metrics.descent()));
}
