// The paint surface of the page printer's preview and the gradient it may paint behind the sheet.
#pragma once

#include "reports/PagePrinter.h"

#include <QWidget>

class TPreviewBox : public QWidget
{
    Q_OBJECT
public:
    explicit TPreviewBox(TPagePrinter &owner);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TPagePrinter &m_owner;
};

/// Fills the rectangle stripe by stripe from the begin to the end colour; with `visible` only the
/// stripes that cross it.
void FillGradient(QPainter &painter, const QRect &rect, const QColor &begin, const QColor &end,
                  TGradientOrientation orientation, const QRect &visible = QRect());
