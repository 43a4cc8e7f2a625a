/*
 * Checks which picture a button shows when several states hold at once: disabled wins, then
 * selected or latched, either of which is enough for the pressed frame, and hover counts only when
 * none of these is set.
 */
#include "ui/BtnExRules.h"

#include <gtest/gtest.h>

TEST(ButtonFrame, DisabledBeatsPressedBeatsHover)
{
    struct Row {
        bool bDisabled, bSelected, bLatched, bHover;
        EButtonFrame frame;
    };
    const Row rows[] = {
        {false, false, false, false, kFrameNormal}, {false, false, false, true, kFrameHover},
        {false, true, false, false, kFramePressed}, {false, false, true, true, kFramePressed},  // dragged off
        {true, true, true, true, kFrameDisabled},   {true, false, false, false, kFrameDisabled},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SelectButtonFrame(r.bDisabled, r.bSelected, r.bLatched, r.bHover), r.frame)
            << r.bDisabled << r.bSelected << r.bLatched << r.bHover;
}
