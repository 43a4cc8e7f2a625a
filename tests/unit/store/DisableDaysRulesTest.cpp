#include "store/DisableDaysRules.h"

#include <gtest/gtest.h>

TEST(DisableDays, SumsWrapInUnsigned32BitArithmetic)
{
    // 41 + 7 - 500 wraps to 2^32 - 452, a multiple of 7; a signed remainder would give 6.
    const DisableDaysValue value = ComputeDisableDays(500, 41, 18467);
    EXPECT_EQ(value[1], 0);
    EXPECT_EQ(value[0], (18467u + 7u - 500u) % 7u);
    EXPECT_EQ(value[2], 500 % 7);
    EXPECT_EQ(value[3], 0);
}

TEST(DisableDays, CorrectionsMoveCollidingDays)
{
    // ms 0, r1 0: A = 0 and C = 0, so C becomes 6; r2 7 gives B = A, so B becomes 1.
    EXPECT_EQ(ComputeDisableDays(0, 0, 7), (DisableDaysValue{1, 0, 6, 0}));
    // A = 6 = B: B wraps to 0.
    EXPECT_EQ(ComputeDisableDays(1, 0, 0), (DisableDaysValue{0, 6, 1, 0}));
}

TEST(DisableDays, BAndCAlwaysDifferFromAAndAreWeekdays)
{
    const int randValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 41, 6334, 18467, 26500, 32766, 32767};
    for (unsigned ms = 0; ms < 1000; ++ms) {
        for (int r1 : randValues) {
            for (int r2 : randValues) {
                const DisableDaysValue v = ComputeDisableDays(ms, r1, r2);
                ASSERT_NE(v[0], v[1]) << ms << " " << r1 << " " << r2;
                ASSERT_NE(v[2], v[1]) << ms << " " << r1 << " " << r2;
                ASSERT_LT(v[0], 7);
                ASSERT_LT(v[1], 7);
                ASSERT_LT(v[2], 7);
                ASSERT_EQ(v[3], 0);
            }
        }
    }
}
