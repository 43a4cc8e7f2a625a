/*
 * Pins two mute rules: a new follower reports even 0 as news, so its starting state must differ
 * from both values, and the mixer is used from exactly 6 upwards.
 */
#include "sound/MuteRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MuteFollower, FirstMessageAppliesWhateverItsValueThenOnlyChanges)
{
    for (unsigned long long first : {0ull, 1ull}) {
        CMuteFollower f;
        EXPECT_TRUE(f.Take(first));
        EXPECT_FALSE(f.Take(first));
        EXPECT_TRUE(f.Take(1 - first));
        EXPECT_FALSE(f.Take(1 - first));
        EXPECT_TRUE(f.Take(first));
    }
}

TEST(MuteState, MixerFromSixOn)
{
    EXPECT_FALSE(UsesMixerMute(5));
    EXPECT_TRUE(UsesMixerMute(6));
    EXPECT_TRUE(UsesMixerMute(10));
}

}  // namespace
