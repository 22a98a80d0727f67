// A canvas over a QPainter with the habits pages and charts are written with: text placed by
// its top-left corner over a clear or solid brush, a font's pixel height is its em size, point
// sizes count at the reference device's resolution, and pen width 0 is the thinnest line.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

class TPageCanvas
{
public:
    /// A canvas on the painter whose point sizes count at dpiY pixels per inch.
    TPageCanvas(QPainter &painter, int dpiY);

    QPainter &Painter() { return m_painter; }
    /// The font by name, size in points and style; its em size becomes round(points x dpi / 72).
    void SetFont(const QString &family, double points, bool bold = false, bool italic = false);
    /// The font's em size in pixels (what a negative Windows font height asks for).
    void SetFontPixelHeight(int pixels);
    int FontPixelHeight() const { return m_font.pixelSize(); }
    const QFont &Font() const { return m_font; }
    /// Text behind which nothing is painted.
    void SetBrushClear();
    /// Text (and filled shapes) over a solid colour.
    void SetBrushColor(const QColor &colour);
    /// The pen for lines and text; width 0 is the thinnest line the device draws.
    void SetPen(const QColor &colour, int width = 0);
    /// Writes the text with its top-left corner at (x, y).
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    /// Ascent plus descent of the font in pixels.
    int TextHeight() const;

private:
    QPainter &m_painter;
    int m_dpiY;
    QFont m_font;
    bool m_clear = true;
    QColor m_brush = Qt::white;
};
