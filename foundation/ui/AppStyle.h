// The program's look: the application's widget style with scroll bar thumbs that stand out
// from their track (Fusion draws a light thumb in a darker track, which reads the wrong way), and
// list rows tall enough for the accents on capitals (Ä, Ü, É) that rise above the font's ascent,
// and a column's sort arrow that points the way its values grow (up: smallest first).
#pragma once

#include <QProxyStyle>

class TAppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

/// How many pixels the accents on capitals (the dots of Ü, the ring of Å) rise above `font`'s
/// ascent; 0 where the font keeps them inside its ascent.
int AccentRise(const QFont &font);

/// Puts TAppStyle over the application's style when that is Fusion (the style used where the
/// desktop names none); other styles draw their scroll bars well and stay as they are.
void InstallAppStyle();
