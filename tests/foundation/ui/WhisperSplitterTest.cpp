/*
 * Checks a splitter whose bars light up under the mouse and are painted as a gradient with grip
 * dots. The colours, the dot count and the signals belong to the splitter, while its handles do
 * the painting and receive the mouse events. The fixture therefore sets properties on the splitter
 * and reads the result from the handle. Enter and leave events are sent directly, so the lighting
 * does not depend on the real mouse pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "foundation/ui/WhisperSplitter.h"

namespace
{

// Two labels give one usable bar. Both colours are fixed and neither is black, so black pixels can
// be counted as grip dots.
struct WhisperSplitterTestFixture {
    TWhisperSplitter splitter{Qt::Horizontal};
    WhisperSplitterTestFixture()
    {
        splitter.addWidget(new QLabel(QStringLiteral("Fakten")));
        splitter.addWidget(new QLabel(QStringLiteral("Bilder")));
        splitter.resize(300, 200);
        splitter.SetMyColor(QColor(200, 200, 200));
        splitter.SetMyHighlightColor(QColor(255, 255, 0));
        splitter.show();
    }
    // Qt numbers the handle before the second widget 1; handle 0 exists but is always hidden. The
    // cast gives null if the splitter made a plain handle, which the first test asserts against.
    TWhisperSplitterHandle *Bar() { return qobject_cast<TWhisperSplitterHandle *>(splitter.handle(1)); }
    void Enter()
    {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(Bar(), &enter);
    }
    void Leave()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Bar(), &leave);
    }
    // Counts exactly black, opaque pixels, so a blended or nearly black one does not count.
    int BlackPixels()
    {
        const QImage image = Bar()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == qRgb(0, 0, 0);
        return count;
    }
};

} // namespace

TEST(WhisperSplitter, BarsAreEightWideWithTheSizingCursor)
{
    WhisperSplitterTestFixture f;
    ASSERT_NE(f.Bar(), nullptr);
    EXPECT_EQ(f.splitter.handleWidth(), 8);
    EXPECT_EQ(f.Bar()->cursor().shape(), Qt::SizeHorCursor);
    // A vertical splitter stacks its widgets, so its bar is dragged up and down and needs the
    // other cursor.
    TWhisperSplitter lying(Qt::Vertical);
    lying.addWidget(new QLabel);
    lying.addWidget(new QLabel);
    EXPECT_EQ(lying.handle(1)->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(f.splitter.GetBitmapInterations(), 10);
}

TEST(WhisperSplitter, LightsUpUnderTheMouseAndKeepsTheLightWhenTheColourChanges)
{
    WhisperSplitterTestFixture f;
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(200, 200, 200));
    f.Enter();
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(255, 255, 0));
    // While the bar is lit, a new base colour is stored but not shown; it appears after the mouse
    // has left.
    f.splitter.SetMyColor(QColor(100, 150, 200));
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(255, 255, 0));
    f.splitter.SetMyHighlightColor(QColor(255, 0, 0)); // lit: follows the new highlight
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(255, 0, 0));
    f.Leave();
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(100, 150, 200));
    f.splitter.SetMyColor(QColor(10, 20, 30)); // not lit: follows at once
    EXPECT_EQ(f.Bar()->CurrentColor(), QColor(10, 20, 30));
}

TEST(WhisperSplitter, PaintsAGradientAndTheGripDots)
{
    WhisperSplitterTestFixture f;
    QSignalSpy paints(&f.splitter, &TWhisperSplitter::OnPaint);
    const QImage image = f.Bar()->grab().toImage();
    EXPECT_GE(paints.count(), 1);
    // The sample row lies 30 pixels under the centre so that the black dots do not disturb the
    // gradient.
    const int middle = image.height() / 2 + 30; // below the dots
    // From the bar's colour on the left to the shadow colour on the right.
    const int shadow = f.Bar()->palette().color(QPalette::Dark).red();
    // The shadow comes from the palette of the running style. Unless it is clearly darker than
    // 200, the comparison of left and right would prove nothing.
    ASSERT_LT(shadow, 190);
    // The gradient spans eight columns, so the outermost one may differ from the end colour by one
    // column's share, plus 1 for rounding.
    EXPECT_NEAR(image.pixelColor(0, middle).red(), 200, (200 - shadow) / 8 + 1);
    EXPECT_NEAR(image.pixelColor(image.width() - 1, middle).red(), shadow, (200 - shadow) / 8 + 1);
    // Each dot has three black pixels.
    EXPECT_EQ(f.BlackPixels(), 30);
    // The setting is the number of dots, and the black pixels follow it: 10 give 30, 0 give none,
    // 3 give 9.
    f.splitter.SetBitmapInterations(0);
    EXPECT_EQ(f.BlackPixels(), 0);
    f.splitter.SetBitmapInterations(3);
    EXPECT_EQ(f.BlackPixels(), 9);
}

TEST(WhisperSplitter, NarrowBarStillPaintsWithDotsClipped)
{
    WhisperSplitterTestFixture f;
    f.splitter.setHandleWidth(2);
    const QImage image = f.Bar()->grab().toImage();
    EXPECT_EQ(image.width(), 2);
    const int shadow = f.Bar()->palette().color(QPalette::Dark).red();
    // With two columns left, neither reaches an end colour. It is enough that the left one lies on
    // the bar's side of the halfway value and the right one on the shadow's side.
    EXPECT_GT(image.pixelColor(0, 5).red(), (200 + shadow) / 2);
    EXPECT_LT(image.pixelColor(1, 5).red(), (200 + shadow) / 2);
}

TEST(WhisperSplitter, DoubleClickAndMoveAreReported)
{
    WhisperSplitterTestFixture f;
    QSignalSpy doubleClicks(&f.splitter, &TWhisperSplitter::OnDblClick);
    QSignalSpy moves(&f.splitter, &TWhisperSplitter::OnMoved);
    QTest::mouseDClick(f.Bar(), Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count(), 1);
    // The press, a drag of 36 pixels and the release form one move. The number of reports during a
    // drag is left open, so at least one is expected.
    QTest::mousePress(f.Bar(), Qt::LeftButton, {}, QPoint(4, 50));
    QTest::mouseMove(f.Bar(), QPoint(40, 50));
    QTest::mouseRelease(f.Bar(), Qt::LeftButton, {}, QPoint(40, 50));
    EXPECT_GE(moves.count(), 1);
}
