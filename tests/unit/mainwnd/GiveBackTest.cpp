#include "mainwnd/GiveBackRules.h"

#include <gtest/gtest.h>

namespace {

TEST(GiveBack, OnlyAVisibleWindowOfALiveChildOwnedByTheMainWindowHoldsIt)
{
    struct Case {
        OwnedWindow window;
        bool expected;
    };
    const Case cases[] = {
        {{true, false, true, true}, true},
        // A hidden window, a tip, a window owned by another, or one of a process that is no tab.
        {{false, false, true, true}, false},
        {{true, true, true, true}, false},
        {{true, false, false, true}, false},
        {{true, false, true, false}, false},
        {{false, false, false, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HoldsMainWindow(c.window), c.expected)
            << c.window.bVisible << c.window.bToolWindow << c.window.bOwnedByMain << c.window.bOfLiveChild;
}

TEST(GiveBack, Table)
{
    struct Case {
        bool bEnabled;
        int nLogins, nBoxes;
        bool bOwnModal;
        GiveBack expected;
    };
    const Case cases[] = {
        {false, 0, 0, false, GiveBack::Enable},
        {false, 0, 0, true, GiveBack::HandToOwnModal},
        // Another tab's box that found the window disabled would leave it disabled for good.
        {false, 0, 1, false, GiveBack::WaitForBoxes},
        {false, 0, 2, true, GiveBack::WaitForBoxes},
        // A login's end or window brings the next look.
        {false, 1, 0, false, GiveBack::WaitForLogins},
        {false, 2, 1, true, GiveBack::WaitForLogins},
        // Enabled already: a box's own end gave it back, or nobody held it.
        {true, 0, 0, false, GiveBack::Nothing},
        {true, 1, 1, true, GiveBack::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecideGiveBack(c.bEnabled, c.nLogins, c.nBoxes, c.bOwnModal), c.expected)
            << c.bEnabled << " logins=" << c.nLogins << " boxes=" << c.nBoxes << " own=" << c.bOwnModal;
}

}  // namespace
