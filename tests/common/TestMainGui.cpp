// Test main for window tests: a QApplication on the offscreen platform and
// private user folders.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/TestSupport.h"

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
    return RUN_ALL_TESTS();
}
