/*
 * Checks what PlanSwap orders after two file moves: the running executable aside, then the new
 * file into its place.
 */
#include "update/UpdateSwapRules.h"

#include <gtest/gtest.h>

TEST(UpdateSwap, EachMoveFailing)
{
    // The second move depends on the first, so aside false with in true is no case. If only the
    // second fails, the old file must go back, or its place would stay empty.
    const struct {
        const char* name;
        bool aside, in;
        bool swapped, moveBack, deleteOld, deleteNew;
    } cases[] = {
        {"both moves succeed", true, true, true, false, true, false},
        {"running executable cannot be moved aside", false, false, false, false, false, true},
        {"new file cannot take the launcher's place", true, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        const CSwapPlan plan = PlanSwap(c.aside, c.in);
        EXPECT_EQ(plan.bSwapped, c.swapped) << c.name;
        EXPECT_EQ(plan.bMoveOldBack, c.moveBack) << c.name;
        EXPECT_EQ(plan.bDeleteOldAtReboot, c.deleteOld) << c.name;
        EXPECT_EQ(plan.bDeleteNewAtReboot, c.deleteNew) << c.name;
        // Never both gone: the old one stays wherever the new one did not arrive.
        EXPECT_TRUE(plan.bSwapped || !plan.bDeleteOldAtReboot) << c.name;
    }
}
