// Test main for the core libraries: a QCoreApplication and private user folders.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "common/TestSupport.h"

int main(int argc, char **argv)
{
    wzhtest::isolateUserFolders();
    wzhtest::pinLocale();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
