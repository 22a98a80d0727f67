/*
 * Checks an image control that swaps to a second picture while disabled, and then gives neither
 * hint nor click. What it shows is judged by rendering the widget and reading its middle pixel,
 * with plain coloured squares as pictures. Disabling is tried on the control itself and through
 * its window.
 */
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "foundation/ui/ExtendedImage.h"

namespace
{

QPixmap Filled(QColor colour)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(colour);
    return pixmap;
}

// grab() paints the widget even when it is not on the screen, so the tests need no show() for
// this.
QColor ShownColour(TTntExtendedImage &image)
{
    return image.grab().toImage().pixelColor(12, 12);
}

// Sends the tool tip event itself instead of waiting for a resting mouse. Comparing the text makes
// sure the visible tip is this image's.
bool HintShown(TTntExtendedImage &image)
{
    // A tool tip fades out for a while after it was hidden.
    QToolTip::hideText();
    // Waits at most 100 times 20 ms, about two seconds, for an old tip to vanish.
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        QTest::qWait(20);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), image.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&image, &help);
    return QToolTip::isVisible() && QToolTip::text() == image.toolTip();
}

} // namespace

TEST(ExtendedImage, CreatedSmallAndEmpty)
{
    TTntExtendedImage image;
    EXPECT_EQ(image.size(), QSize(24, 24));
    // Forces a paint without any picture, which must leave the displayed one null.
    image.grab();
    EXPECT_TRUE(image.DisplayedPicture().isNull());
}

TEST(ExtendedImage, DisabledShowsTheDisabledPicture)
{
    TTntExtendedImage image;
    image.SetPicture(Filled(Qt::green));
    image.SetDisabledPicture(Filled(Qt::gray));
    EXPECT_EQ(ShownColour(image), QColor(Qt::green));
    image.SetEnabled(false);
    EXPECT_EQ(ShownColour(image), QColor(Qt::gray));
    EXPECT_FALSE(image.GetShowHint());

    // A new picture while disabled changes nothing that shows; enabling shows it.
    image.SetPicture(Filled(Qt::blue));
    EXPECT_EQ(ShownColour(image), QColor(Qt::gray));
    image.SetEnabled(true);
    EXPECT_EQ(ShownColour(image), QColor(Qt::blue));
}

TEST(ExtendedImage, DisablingWithoutDisabledPictureKeepsThePictureButDropsTheHint)
{
    QWidget window;
    auto *image = new TTntExtendedImage(&window);
    image->setToolTip(QStringLiteral("Adresse hinzufügen"));
    image->SetPicture(Filled(Qt::red));
    window.show();
    EXPECT_TRUE(HintShown(*image));
    window.setEnabled(false); // disabled through its window
    EXPECT_EQ(ShownColour(*image), QColor(Qt::red));
    EXPECT_FALSE(HintShown(*image));
    window.setEnabled(true);
    EXPECT_TRUE(HintShown(*image));
}

TEST(ExtendedImage, PicturesSetBeforeTheFirstPaintAreShown)
{
    TTntExtendedImage image;
    image.setEnabled(false);
    image.SetDisabledPicture(Filled(Qt::gray));
    EXPECT_EQ(ShownColour(image), QColor(Qt::gray));
}

TEST(ExtendedImage, ClickIsReportedOnlyWhileEnabled)
{
    TTntExtendedImage image;
    image.SetPicture(Filled(Qt::red));
    image.show();
    QSignalSpy clicks(&image, &TTntExtendedImage::OnClick);
    QTest::mouseClick(&image, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    image.SetEnabled(false);
    QTest::mouseClick(&image, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}
