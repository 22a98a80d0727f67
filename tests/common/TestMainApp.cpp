// Test main for the foundation's windows: the program's own application object (so its
// event delivery is tested as the program runs it) on the offscreen platform and private
// user folders.
#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "foundation/ui/WurzelhainApplication.h"

int main(int argc, char **argv)
{
    wzhtest::isolateUserFolders();
    wzhtest::pinLocale();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TWurzelhainApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
