/*
 * Checks how the filled length of a progress bar is split into a left and a right piece of the
 * fill image. Each row of the table at the end runs the one parameterised test, giving the input
 * and both expected widths.
 */
#include "ui/ImgProgressRules.h"

#include <gtest/gtest.h>

namespace {

struct FillCase {
    int nFillWidth, nLower, nUpper, nPos;
    int nLeft, nRight;
};

class ProgressFill : public testing::TestWithParam<FillCase> {};

TEST_P(ProgressFill, SplitsTheLengthBetweenBothEnds)
{
    const FillCase& c = GetParam();
    // The filled length is width * (pos - lower) / (upper - lower), cut to whole pixels, and the
    // left piece gets the smaller half. For 390 at 1 percent that is 3, split into 1 and 2, so the
    // right piece starts at source column 388.
    CFillParts parts = ComputeFillParts(c.nFillWidth, c.nLower, c.nUpper, c.nPos);
    EXPECT_EQ(parts.nLeftWidth, c.nLeft);
    EXPECT_EQ(parts.nRightWidth, c.nRight);
    // The right part is always the image's last columns.
    EXPECT_EQ(parts.nRightSourceX, c.nFillWidth > 0 ? c.nFillWidth - c.nRight : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressFill,
                         testing::Values(FillCase{390, 0, 100, 0, 0, 0},        // nothing at 0
                                         FillCase{390, 0, 100, 1, 1, 2},        // 3.9 truncates to 3
                                         FillCase{390, 0, 100, 50, 97, 98},     // odd: extra pixel right
                                         FillCase{390, 0, 100, 99, 193, 193},   // 386.1
                                         FillCase{390, 0, 100, 100, 195, 195},  // the whole image
                                         FillCase{100, 0, 100, 37, 18, 19},
                                         FillCase{390, 0, 100, 150, 195, 195},  // beyond the range
                                         FillCase{390, 0, 100, -5, 0, 0},
                                         FillCase{200, 10, 20, 15, 50, 50},  // measured from lower
                                         FillCase{200, 10, 20, 10, 0, 0}, FillCase{390, 5, 5, 5, 0, 0},  // empty range
                                         FillCase{390, 9, 3, 5, 0, 0}, FillCase{0, 0, 100, 50, 0, 0}));

}  // namespace
