// The program's state that outlives a window test in one process, put back after every test
// as the first test found it: the settings in memory (with the do-not-ask-again answers), the
// language, the open family, the program's hooks and handlers, the registered window commands
// and the windows left open. Window tests then pass in any order (--gtest_shuffle).
#pragma once

#include <gtest/gtest.h>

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

} // namespace wzhtest
