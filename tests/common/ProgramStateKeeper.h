// The program's state that outlives a window test in one process, put back after every test
// as the first test found it: the settings in memory (with the do-not-ask-again answers), the
// language, the open family, the program's hooks and handlers, the registered window commands,
// the windows left open and the files of the user's data folder. Window tests then pass in any order (--gtest_shuffle). (The
// reference device stays: it follows the printer, which lives as long as the program.)
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wzhtest
{

class TProgramStateKeeper : public ::testing::EmptyTestEventListener
{
public:
    TProgramStateKeeper();
    ~TProgramStateKeeper() override;

    void OnTestStart(const ::testing::TestInfo &) override;
    void OnTestEnd(const ::testing::TestInfo &) override;

private:
    struct TState;
    std::unique_ptr<TState> m_first;
};

/// State of a folder above the main window that a test may leave behind: `putBack` runs after
/// every test, after the keeper's own. A test folder registers it once, from a static
/// initialiser of its fixture file. Returns true.
bool AlsoPutBack(std::function<void()> putBack);

} // namespace wzhtest
