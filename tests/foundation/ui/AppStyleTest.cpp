// The program's look as its application object sets it up: a scroll bar's thumb reads as the
// thumb, darker than the track it runs in.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "foundation/ui/WurzelhainApplication.h"

namespace
{

class TOpenScrollBar : public QScrollBar
{
public:
    using QScrollBar::QScrollBar;

    QRect PartRect(QStyle::SubControl part) const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    }
};

/// The grey of the middle pixel of a rectangle of the picture.
int GreyAt(const QImage &picture, const QRect &rect)
{
    return qGray(picture.pixel(rect.center()));
}

} // namespace

TEST(AppStyle, AScrollBarsThumbIsClearlyDarkerThanItsTrack)
{
    ASSERT_NE(qobject_cast<TWurzelhainApplication *>(qApp), nullptr);
    for (Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        SCOPED_TRACE(orientation == Qt::Vertical ? "vertical" : "horizontal");
        TOpenScrollBar bar(orientation);
        bar.setRange(0, 1000);
        bar.setPageStep(100);
        bar.setValue(0);
        const int thickness = orientation == Qt::Vertical ? bar.sizeHint().width() : bar.sizeHint().height();
        bar.resize(orientation == Qt::Vertical ? QSize(thickness, 300) : QSize(300, thickness));
        const QImage picture = bar.grab().toImage();

        const QRect thumb = bar.PartRect(QStyle::SC_ScrollBarSlider);
        const QRect track = bar.PartRect(QStyle::SC_ScrollBarAddPage); // the track behind the thumb
        ASSERT_TRUE(thumb.isValid());
        ASSERT_TRUE(track.isValid());
        ASSERT_FALSE(thumb.intersects(track));
        // At value 0 the thumb stands at the start, the track after it.
        EXPECT_LT(orientation == Qt::Vertical ? thumb.top() : thumb.left(),
                  orientation == Qt::Vertical ? track.top() : track.left());
        EXPECT_LE(GreyAt(picture, thumb) + 40, GreyAt(picture, track))
            << "thumb " << GreyAt(picture, thumb) << ", track " << GreyAt(picture, track);
    }
}
