// Test main for the tests that drive the program's windows (the main window's folder and the
// folders above it): as the main of window tests, and after every test the program's state
// goes back to what the first test found, so that the tests pass in any order.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/ProgramStateKeeper.h"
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
    // Listeners hear a test's end in the reverse order: the program's state is put back (which
    // may close windows that store settings) before the settings files are.
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new wzhtest::TSettingsFolderKeeper);
    listeners.Append(new wzhtest::TProgramStateKeeper);
    listeners.Append(new wzhtest::TModalWatchdog);
    return RUN_ALL_TESTS();
}
