// Test main for window tests: a QApplication on the offscreen platform and private user
// folders, whose settings files each test starts from as the first test found them; a dialog
// that nobody answers fails its test instead of hanging the run.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "common/WindowTestListeners.h"

int main(int argc, char **argv)
{
    wzhtest::isolateUserFolders();
    wzhtest::pinLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Layouts that depend on font sizes stay the same on every screen.
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new wzhtest::TSettingsFolderKeeper);
    listeners.Append(new wzhtest::TModalWatchdog);
    return RUN_ALL_TESTS();
}
