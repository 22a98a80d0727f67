// The program's look as its application object sets it up: a scroll bar's thumb reads as the
// thumb, darker than the track it runs in; a column's sort arrow points the way its values grow.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTreeWidget>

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

// The sort arrow of a column points up when the smallest value comes first and down when the
// largest does (a change history with the newest change at the top).
TEST(AppStyle, TheSortArrowPointsTheWayTheValuesGrow)
{
    ASSERT_NE(qobject_cast<TWurzelhainApplication *>(qApp), nullptr);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order == Qt::AscendingOrder ? "smallest first" : "largest first");
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("Time")});
        list.resize(200, 100);
        list.setSortingEnabled(true);
        list.sortByColumn(0, order);
        list.show();
        QApplication::processEvents();
        QHeaderView *header = list.header();
        const QImage picture = header->grab().toImage();
        // The arrow: the dark pixels in the right third of the section, away from the text.
        const QColor text = header->palette().color(QPalette::ButtonText);
        int top = -1, bottom = -1, topWidth = 0, bottomWidth = 0;
        for (int y = 0; y < picture.height(); ++y) {
            int width = 0;
            for (int x = header->sectionSize(0) * 2 / 3; x < header->sectionSize(0) - 1; ++x)
                width += qGray(picture.pixel(x, y)) < (qGray(text.rgb()) + 255) / 2 ? 1 : 0;
            if (width == 0)
                continue;
            if (top < 0) {
                top = y;
                topWidth = width;
            }
            bottom = y;
            bottomWidth = width;
        }
        ASSERT_GT(bottom, top) << "an arrow is drawn";
        if (order == Qt::AscendingOrder)
            EXPECT_LT(topWidth, bottomWidth) << "a point on top: " << topWidth << " over " << bottomWidth;
        else
            EXPECT_GT(topWidth, bottomWidth) << "a point below: " << topWidth << " over " << bottomWidth;
    }
}
