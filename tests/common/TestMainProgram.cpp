// Test main for the tests that drive the program's windows (the main window's folder and the
// folders above it): as the main of window tests, and after every test the program's state
// goes back to what the first test found, so that the tests pass in any order.
#include "common/ProgramStateKeeper.h"
#include "common/WindowTestListeners.h"

int main(int argc, char **argv)
{
    return wzhtest::RunWindowTests(argc, argv, []() -> ::testing::TestEventListener * {
        return new wzhtest::TProgramStateKeeper;
    });
}
