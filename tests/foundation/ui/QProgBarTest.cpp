/*
 * Checks the progress bar at two levels: the numbers it derives (drawn length, border, block
 * table, colours, caption position) and the pixels it paints. The numeric tests set a size first,
 * because the inner length, which is the size less a border on both sides, is the base for lengths
 * and block limits. The pixel tests render the bar into an image and sample single points.
 * Repainting and hiding depend on the event loop, so those tests process events before they look.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "foundation/ui/QProgBar.h"

namespace
{

// Counts the paints of a shown widget.
class TPaintCounter : public QObject
{
public:
    int paints = 0;
    // The comparison adds 0 or 1, and returning false lets the event travel on, so the watched bar
    // still paints itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The bar of the progress window.
void SetUpLikeTheProgressWindow(TQProgressBar &bar)
{
    // With a border of 2 on both sides the inner length is 291 - 4 = 287, the figure behind the
    // pixel values in the repaint test.
    bar.resize(291, 21);
    bar.SetBarKind(bkCylinder);
    bar.SetBarLook(blGlass);
    bar.SetBothColors(QColor(0, 255, 0));
    bar.SetBlockSize(10);
    bar.SetSpaceSize(2);
    bar.SetFullBlock(true);
    bar.SetMaxPos(1000);
}

// Coordinates are those of the whole widget, border included. Grabbing renders the bar anew, so
// paint counts should be read before calling this.
QColor PixelAt(TQProgressBar &bar, int x, int y)
{
    return bar.grab().toImage().pixelColor(x, y);
}

} // namespace

TEST(QProgBar, CreatedWithItsDefaults)
{
    TQProgressBar bar;
    EXPECT_EQ(bar.size(), QSize(64, 16));
    EXPECT_EQ(bar.GetMaximum(), 100);
    EXPECT_EQ(bar.BorderWidth(), 2);
    // 64 wide less a border of 2 on both sides gives 60.
    EXPECT_EQ(bar.InnerLength(), 60);
    EXPECT_EQ(bar.GetBarColor(), QColor(0, 255, 0));
    EXPECT_EQ(bar.GetShapeColor(), QColor(0, 60, 116));
    EXPECT_FALSE(bar.BlockMode());
}

TEST(QProgBar, PositionsGiveDrawnLengths)
{
    TQProgressBar bar;
    bar.resize(104, 16); // inner length 100
    bar.SetPosition(50);
    EXPECT_EQ(bar.DrawnLength(), 50);
    EXPECT_DOUBLE_EQ(bar.Percentage(), 50.0);
    bar.SetPosition(1); // a tiny position still shows the minimum
    EXPECT_EQ(bar.DrawnLength(), 5);
    bar.SetPosition(250); // beyond the maximum: the full bar
    EXPECT_EQ(bar.DrawnLength(), 100);
    EXPECT_EQ(bar.GetPosition(), 250);
    bar.SetPosition(0);
    EXPECT_EQ(bar.DrawnLength(), 0);
    // Position 0 empties the bar but does not recalculate the percentage, which still holds the
    // capped 100 from position 250.
    EXPECT_DOUBLE_EQ(bar.Percentage(), 100.0); // kept from before

    // With a maximum of 0 no percentage could be formed, so a new position is dropped and the old
    // one stays. Negative maximums are stored as 0.
    bar.SetMaxPos(0);
    bar.SetPosition(30); // ignored entirely
    EXPECT_EQ(bar.GetPosition(), 0);
    bar.SetMaxPos(-5);
    EXPECT_EQ(bar.GetMaximum(), 0);
}

TEST(QProgBar, LengthRoundsHalfToEvenAndFollowsResizing)
{
    TQProgressBar bar;
    bar.resize(9, 16); // inner length 5
    bar.SetMaxPos(10);
    bar.SetPosition(5); // 2.5 -> 2, below the minimum of 5
    EXPECT_EQ(bar.DrawnLength(), 5);
    bar.resize(24, 16); // inner length 20
    // Resizing alone changes the length: position 5 of 10 is half of the inner 20, with no new
    // SetPosition call.
    EXPECT_EQ(bar.DrawnLength(), 10);
    bar.resize(16, 8); // thin: border 1, inner 14
    EXPECT_EQ(bar.BorderWidth(), 1);
    EXPECT_EQ(bar.DrawnLength(), 7);
}

TEST(QProgBar, OversizedBlocksAndGapsAreRefused)
{
    TQProgressBar bar; // 64 wide: at most 60
    bar.SetBlockSize(10);
    // 61 exceeds the inner length of 60, so the call leaves the earlier 10 in place. The gap of 70
    // below is refused in the same way and stays 0.
    bar.SetBlockSize(61);
    EXPECT_EQ(bar.GetBlockSize(), 10);
    bar.SetSpaceSize(70);
    EXPECT_EQ(bar.GetSpaceSize(), 0);
    bar.SetSpaceSize(-3); // stored as its size
    EXPECT_EQ(bar.GetSpaceSize(), 3);
    EXPECT_TRUE(bar.BlockMode());
}

TEST(QProgBar, BlockTableHorizontalAndVertical)
{
    TQProgressBar bar;
    bar.resize(34, 16); // inner length 30
    bar.SetBlockSize(10);
    bar.SetSpaceSize(2);
    const auto &table = bar.BlockTable();
    // The table is indexed by pixel from 0 to the inner length, hence 30 + 1 entries. Blocks cover
    // 3 to 12, 15 to 24 and 27 to 30, with gaps of two between them; the last would reach 36 but
    // is cut at 30.
    ASSERT_EQ(table.size(), 31);
    EXPECT_FALSE(table[0].inBlock);
    EXPECT_FALSE(table[2].inBlock);
    EXPECT_TRUE(table[3].inBlock);
    EXPECT_EQ(table[3].edge, 12);
    EXPECT_EQ(table[12].edge, 12);
    EXPECT_FALSE(table[13].inBlock);
    EXPECT_EQ(table[13].edge, 24); // a gap takes the next block's end
    EXPECT_TRUE(table[15].inBlock);
    EXPECT_EQ(table[24].edge, 24);
    EXPECT_TRUE(table[27].inBlock); // the last block is cut at the end
    EXPECT_EQ(table[30].edge, 30);

    TQProgressBar vertical;
    vertical.resize(16, 34);
    vertical.SetOrientation(boVertical);
    vertical.SetBlockSize(12);
    vertical.SetSpaceSize(2);
    // A vertical bar counts its blocks from the bottom up. The first covers 27 down to 16, the gap
    // is 15 and 14, and the next runs from 13 down to 4, where it is cut short. The edge is
    // therefore the top of a block.
    const auto &column = vertical.BlockTable();
    EXPECT_FALSE(column[30].inBlock);
    EXPECT_FALSE(column[28].inBlock);
    EXPECT_TRUE(column[27].inBlock);
    EXPECT_EQ(column[27].edge, 16);
    EXPECT_TRUE(column[16].inBlock);
    EXPECT_FALSE(column[15].inBlock);
    EXPECT_EQ(column[15].edge, 4);  // a gap takes the next block's top
    EXPECT_TRUE(column[4].inBlock); // cut at twice the border
    EXPECT_EQ(column[13].edge, 4);
    EXPECT_FALSE(column[3].inBlock);
}

TEST(QProgBar, FullBlocksRepaintOnlyWhenABlockIsComplete)
{
    TQProgressBar bar;
    SetUpLikeTheProgressWindow(bar);
    bar.show();
    TPaintCounter counter;
    bar.installEventFilter(&counter);
    QCoreApplication::processEvents();
    // Showing the bar causes paints of its own. They are worked off first and the counter is then
    // cleared, so that what follows comes from SetPosition.
    counter.paints = 0;

    bar.SetPosition(20); // 5.74 -> 6 pixels: inside the first block
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);
    bar.SetPosition(42); // 12.05 -> 12 = one block and its gap
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    // Pixel 5 lies in the first block (3 to 12), pixel 20 in the second (15 to 24).
    EXPECT_EQ(PixelAt(bar, 5, 10).green() > 150, true); // the first block shows
    EXPECT_EQ(PixelAt(bar, 20, 10), QColor(Qt::white)); // the second not yet
}

TEST(QProgBar, PaintsTheGradientAndTheInactivePart)
{
    TQProgressBar bar;
    bar.resize(104, 16);
    bar.SetStartClr(QColor(255, 0, 0));
    bar.SetFinalClr(QColor(0, 0, 255));
    bar.SetInactPosClr(QColor(100, 100, 100));
    bar.SetInactivePos(true);
    bar.SetPosition(50);
    // The colour moves by 255 * 4 / 100 = 10.2, cut to 10: red falls to 245 and blue rises to 10.
    // At position 50 the step is 127.5, cut to 127, which gives red 128 and blue 127.
    EXPECT_EQ(PixelAt(bar, 4, 8), QColor(245, 0, 10)); // position 4 of 100
    EXPECT_EQ(PixelAt(bar, 50, 8), QColor(128, 0, 127));
    EXPECT_EQ(PixelAt(bar, 70, 8), QColor(100, 100, 100));
    EXPECT_EQ(PixelAt(bar, 102, 8), QColor(Qt::white)); // behind the inner length
    bar.SetInactivePos(false);
    EXPECT_EQ(PixelAt(bar, 70, 8), QColor(Qt::white));
}

TEST(QProgBar, VerticalBarGrowsFromTheBottom)
{
    TQProgressBar bar;
    bar.SetOrientation(boVertical); // 64 x 16 turns into 16 x 64
    EXPECT_EQ(bar.size(), QSize(16, 64));
    bar.SetPosition(50);
    // Half of the inner length of 60 is filled from below, so y = 55 is coloured and y = 20 is
    // still background.
    EXPECT_EQ(PixelAt(bar, 8, 55), QColor(0, 255, 0));
    EXPECT_EQ(PixelAt(bar, 8, 20), QColor(Qt::white));
}

TEST(QProgBar, CylinderShadesAcrossTheBar)
{
    TQProgressBar bar;
    bar.resize(291, 21);
    bar.SetBarKind(bkCylinder);
    bar.SetBarLook(blGlass);
    const TCLRArray column = bar.GetGradientAr2(WinRGB(0, 255, 0), 18);
    ASSERT_EQ(column.size(), 18);
    EXPECT_EQ(RGBtoHLS(column.first()).lightness, 165); // MakeCylinder(0) = 164.6
    EXPECT_NE(column.first(), column.at(9));
    // The cylinder shading varies along the array but must not shift the hue.
    for (TWinColor c : column)
        EXPECT_EQ(RGBtoHLS(c).hue, 80);
    for (double x = 0; x < 1; x += 0.05) {
        EXPECT_GE(TQProgressBar::MakeCylinder(x), 144);
        EXPECT_LE(TQProgressBar::MakeCylinder(x), 203.5);
    }
    bar.SetPosition(100);
    // Two rows of the same column differ, so the shading runs across the bar and not along it.
    EXPECT_NE(PixelAt(bar, 100, 3), PixelAt(bar, 100, 10));
}

TEST(QProgBar, ColourBetweenStartAndFinal)
{
    TQProgressBar bar;
    // While start and final colour of the bar are equal, the first colour is returned whatever the
    // position. Once they differ, the colours are mixed, and a position past the maximum, such as
    // 120 of 100, yields the final colour.
    EXPECT_EQ(bar.GetColorBetween(WinRGB(0, 0, 0), WinRGB(255, 255, 255), 100, 0, 50), WinRGB(0, 0, 0));
    bar.SetStartClr(Qt::black); // two colours now
    EXPECT_EQ(bar.GetColorBetween(WinRGB(0, 200, 100), WinRGB(255, 0, 100), 100, 0, 50),
              WinRGB(127, 100, 100));
    EXPECT_EQ(bar.GetColorBetween(WinRGB(0, 200, 100), WinRGB(255, 0, 100), 100, 0, 0), WinRGB(0, 200, 100));
    EXPECT_EQ(bar.GetColorBetween(WinRGB(0, 200, 100), WinRGB(255, 0, 100), 100, 0, 120),
              WinRGB(255, 0, 100));
}

TEST(QProgBar, CaptionAndHintShowThePositionOrPercentage)
{
    // The expected percentages use a decimal point, so the default locale is fixed first.
    QLocale::setDefault(QLocale::c());
    TQProgressBar bar;
    bar.resize(200, 20);
    bar.SetCaption(QStringLiteral("Laden"));
    const int textWidth = bar.fontMetrics().horizontalAdvance(QStringLiteral("Laden"));
    EXPECT_EQ(bar.CaptionPosition().x(), 0);
    bar.SetCapAlign(Qt::AlignRight);
    // Right alignment leaves one pixel free at the edge.
    EXPECT_EQ(bar.CaptionPosition().x(), 200 - textWidth - 1);
    bar.SetCapAlign(Qt::AlignHCenter);
    EXPECT_EQ(bar.CaptionPosition().x(), (200 - textWidth) / 2);

    bar.SetMaxPos(3);
    bar.SetAutoHint(true);
    bar.SetPosition(2);
    EXPECT_EQ(bar.toolTip(), QStringLiteral("2"));
    bar.SetShowPosAsPct(true);
    bar.SetPosition(1);
    EXPECT_EQ(bar.toolTip(), QStringLiteral("33.3333333333333 %"));
    bar.SetCaptionOvr(true);
    // The grab forces a paint, so the caption is read after the bar has drawn its percentage.
    // Unlike the hint, the caption has no space before the percent sign.
    bar.grab();
    EXPECT_EQ(bar.GetCaption(), QStringLiteral("33.3333333333333%"));
}

TEST(QProgBar, HidesAfterReachingTheEndWhenAsked)
{
    TQProgressBar bar;
    bar.SetHideOnTerminate(true);
    bar.show();
    bar.SetPosition(100);
    // Reaching the end does not hide the bar at once. The loop then waits in steps of 20 ms, for
    // about a second at most, and stops as soon as the bar is gone.
    EXPECT_TRUE(bar.isVisible());
    for (int i = 0; i < 50 && bar.isVisible(); ++i)
        QTest::qWait(20);
    EXPECT_FALSE(bar.isVisible());
}
