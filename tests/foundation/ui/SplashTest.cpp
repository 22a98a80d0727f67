// The start screen: shows itself when asked, closes on a click, names the
// version in the language of the settings, and shows the portable sign only in
// the portable layout.
#include "foundation/ui/Splash.h"

#include "foundation/ProgramHelpers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

namespace
{

TEST(Splash, ShowsItselfAndClosesOnAClick)
{
    TSplashForm hidden(false);
    EXPECT_FALSE(hidden.isVisible());

    TSplashForm splash(true);
    ASSERT_TRUE(splash.isVisible()) << "shown from its own creation";
    EXPECT_EQ(splash._VersionLabel->text(), "Version " + ProgramVersion());
    EXPECT_TRUE(splash._Copyright->text().startsWith(QString::fromUtf8("© ")));
    EXPECT_FALSE(splash.USBImage->isVisible()) << "normal layout";
    QTest::mouseClick(splash.Image, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
}

TEST(Splash, PortableSignInThePortableLayout)
{
    wzhtest::FolderSandbox sandbox(QStringLiteral("wurzelhain-portable"));
    TSplashForm splash(true);
    EXPECT_TRUE(splash.USBImage->isVisible());
    const QPixmap picture = TSplashForm::StartPicture(true);
    EXPECT_EQ(splash.Image->pixmap().size(), picture.size());
}

} // namespace
