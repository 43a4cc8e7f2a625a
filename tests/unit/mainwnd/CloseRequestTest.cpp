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

TEST(NewGameRequest, TabLimitCountsLoginsOnTheirWayAndNewWindow)
{
    struct Case {
        unsigned long long wParam;
        int nTabs, nPending;
        NewGameRequest expected;
    };
    const Case cases[] = {
        {1, 0, 0, NewGameRequest::SpawnTab},
        {1, 2, 0, NewGameRequest::SpawnTab},
        {1, 0, 2, NewGameRequest::SpawnTab},
        {1, 3, 0, NewGameRequest::RefuseTabLimit},
        {1, 3, 1, NewGameRequest::RefuseTabLimit},
        // Every place left is taken by a login still on its way: nothing more starts.
        {1, 0, 3, NewGameRequest::Ignore},
        {1, 2, 1, NewGameRequest::Ignore},
        {1, 1, 5, NewGameRequest::Ignore},
        {0, 3, 0, NewGameRequest::NewMainWindow},
        {2, 0, 0, NewGameRequest::Ignore},
        {0x100000001ull, 0, 0, NewGameRequest::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideNewGame(c.wParam, c.nTabs, c.nPending), c.expected)
            << c.wParam << " tabs=" << c.nTabs << " pending=" << c.nPending;
}

TEST(ChildEndedRequest, ALoginOrTabThatEndsIsDroppedAndTheLastOneEndsTheLauncher)
{
    struct Case {
        EndedChild which;
        int nTabsLeft, nPendingLeft;
        bool bSidePageShown;
        ChildEnded expected;
    };
    const Case cases[] = {
        {EndedChild::Login, 0, 0, false, ChildEnded::DropLoginAndExit},
        {EndedChild::Login, 0, 1, false, ChildEnded::DropLogin},
        {EndedChild::Login, 1, 0, false, ChildEnded::DropLogin},
        {EndedChild::Login, 3, 0, false, ChildEnded::DropLogin},
        // A side page in front keeps the window as a tab does.
        {EndedChild::Login, 0, 0, true, ChildEnded::DropLogin},
        // A tab's process: its tab goes; the last one without a login to wait for ends the launcher.
        {EndedChild::Tab, 0, 0, false, ChildEnded::DropTabAndExit},
        {EndedChild::Tab, 0, 1, false, ChildEnded::DropTab},
        {EndedChild::Tab, 2, 0, false, ChildEnded::DropTab},
        {EndedChild::Tab, 0, 0, true, ChildEnded::DropTab},
        // The side page's process: it goes, and the window with it only when nothing else is left.
        {EndedChild::SidePage, 2, 0, false, ChildEnded::DropSidePage},
        {EndedChild::SidePage, 0, 1, false, ChildEnded::DropSidePage},
        {EndedChild::SidePage, 0, 0, false, ChildEnded::DropSidePageAndExit},
        // Never ours, a tab already closed or a side page replaced: nothing.
        {EndedChild::Other, 0, 0, false, ChildEnded::Ignore},
        {EndedChild::Other, 2, 1, true, ChildEnded::Ignore},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideChildEnded(c.which, c.nTabsLeft, c.nPendingLeft, c.bSidePageShown), c.expected)
            << static_cast<int>(c.which) << " tabs=" << c.nTabsLeft << " left=" << c.nPendingLeft
            << " side=" << c.bSidePageShown;
}

}  // namespace
