// Test main for window tests: a QApplication on the offscreen platform and private user
// folders, whose settings files each test starts from as the first test found them; a dialog
// that nobody answers fails its test instead of hanging the run.
#include "common/WindowTestListeners.h"

int main(int argc, char **argv)
{
    return wzhtest::RunWindowTests(argc, argv);
}
