#include "mainwnd/CloseRequestRules.h"

#include <gtest/gtest.h>

namespace {

TEST(CloseRequest, Table)
{
    struct Case {
        long lParam;
        int nTabs;
        bool bPending;
        CloseRequest expected;
    };
    const Case cases[] = {
        {7316, 0, false, CloseRequest::ExitLauncher},
        {7316, 0, true, CloseRequest::ExitLauncher},
        {7316, 2, true, CloseRequest::DropPendingChild},
        {7316, 1, false, CloseRequest::NotConsumed},
        {0, 0, true, CloseRequest::TerminatePendingAndExit},
        {0, 0, false, CloseRequest::TerminatePendingAndExit},
        {0, 1, true, CloseRequest::NotConsumed},
        {0, 3, false, CloseRequest::NotConsumed},
        {1, 0, true, CloseRequest::NotConsumed},
        {-7316, 0, false, CloseRequest::NotConsumed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideCloseRequest(c.lParam, c.nTabs, c.bPending), c.expected)
            << c.lParam << " tabs=" << c.nTabs << " pending=" << c.bPending;
}

TEST(NewGameRequest, TabLimitAndNewWindow)
{
    EXPECT_EQ(DecideNewGame(1, 0), NewGameRequest::SpawnTab);
    EXPECT_EQ(DecideNewGame(1, 2), NewGameRequest::SpawnTab);
    EXPECT_EQ(DecideNewGame(1, 3), NewGameRequest::RefuseTabLimit);
    EXPECT_EQ(DecideNewGame(0, 3), NewGameRequest::NewMainWindow);
    EXPECT_EQ(DecideNewGame(2, 0), NewGameRequest::Ignore);
    EXPECT_EQ(DecideNewGame(0x100000001ull, 0), NewGameRequest::Ignore);
}

}  // namespace
