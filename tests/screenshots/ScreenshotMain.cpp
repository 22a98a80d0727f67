// The screenshot program: every scene shows windows with sample data and saves their pictures
// in German and English (scripts/screenshots.sh runs it). Its scenes are Google Test cases so
// that they share the window tests' fixtures and can be picked with --gtest_filter; it is no
// part of the test suite.
#include <QApplication>
#include <gtest/gtest.h>

#include "common/TestSupport.h"

int main(int argc, char **argv)
{
    wzhtest::isolateUserFolders();
    wzhtest::pinLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
