#include "sound/MuteRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(MuteState, FirstMessageAppliesThenOnlyChanges)
{
    for (int first : {0, 1}) {
        CMuteState state;
        EXPECT_TRUE(state.Take(first)) << "the first state is applied, whatever it is";
        EXPECT_FALSE(state.Take(first));
        EXPECT_TRUE(state.Take(1 - first));
        EXPECT_FALSE(state.Take(1 - first));
        EXPECT_TRUE(state.Take(first));
    }
    CMuteState state;
    EXPECT_TRUE(state.Take(7));  // any non-zero value is muted
    EXPECT_FALSE(state.Take(1));
}

TEST(MuteState, MixerFromSixOn)
{
    EXPECT_FALSE(UsesMixerMute(5));
    EXPECT_TRUE(UsesMixerMute(6));
    EXPECT_TRUE(UsesMixerMute(10));
}

}  // namespace
