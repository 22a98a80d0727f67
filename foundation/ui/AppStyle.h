// The program's look: the application's widget style with scroll bar thumbs that stand out
// from their track (Fusion draws a light thumb in a darker track, which reads the wrong way).
#pragma once

#include <QProxyStyle>

class TAppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

/// Puts TAppStyle over the application's style when that is Fusion (the style used where the
/// desktop names none); other styles draw their scroll bars well and stay as they are.
void InstallAppStyle();
