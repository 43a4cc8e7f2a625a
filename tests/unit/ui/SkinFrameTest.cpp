#include "ui/SkinFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using PointSet = std::set<std::pair<int, int>>;

PointSet ToSet(const std::vector<SkinPoint>& points)
{
    PointSet set;
    for (const SkinPoint& p : points)
        set.insert({p.x, p.y});
    return set;
}

// The standard dialog picture (30 x 51): its top corners lose 3, 2 and 1 pixels on the first rows.
bool DialogPictureKey(int x, int y)
{
    const int cut = 3 - y;
    return y < 3 && (x < cut || x >= 30 - cut);
}

}  // namespace

TEST(OutlineHoles, StandardDialogCutsTopCornersOnly)
{
    const PointSet holes = ToSet(OutlineHoles(30, 51, 300, 200, DialogPictureKey));
    const PointSet expected = {{0, 0}, {1, 0}, {2, 0},   {297, 0}, {298, 0}, {299, 0},
                               {0, 1}, {1, 1}, {298, 1}, {299, 1}, {0, 2},   {299, 2}};
    EXPECT_EQ(holes, expected);
}

TEST(OutlineHoles, OnlyTheCornerSquaresCountAndBottomOnesFollowTheWindowEdge)
{
    // Keyed pixels at the inner corner of each square, just outside them, and in the middle.
    const PointSet keyed = {{8, 8}, {9, 0}, {0, 9}, {20, 30}, {91, 0}, {0, 41}, {99, 49}, {90, 41}, {50, 0}};
    auto isKey = [&](int x, int y) { return keyed.count({x, y}) > 0; };
    const PointSet holes = ToSet(OutlineHoles(100, 50, 400, 300, isKey));
    // (91, 0) is column 8 from the right; (0, 41) the first row of the bottom squares of a 50-row
    // picture; (9, 0), (90, 41), (0, 9), (20, 30) and (50, 0) lie in no square.
    const PointSet expected = {{8, 8}, {391, 0}, {0, 291}, {399, 299}};
    EXPECT_EQ(holes, expected);
}

TEST(OutlineHoles, PictureSmallerThanTheSquaresScansOnlyItsPixels)
{
    bool outside = false;
    auto isKey = [&](int x, int y) {
        outside = outside || x < 0 || y < 0 || x >= 5 || y >= 4;
        return true;
    };
    const PointSet holes = ToSet(OutlineHoles(5, 4, 20, 10, isKey));
    EXPECT_FALSE(outside);
    PointSet expected;
    for (int x : {0, 1, 2, 3, 4, 15, 16, 17, 18, 19})
        for (int y : {0, 1, 2, 3, 6, 7, 8, 9})
            expected.insert({x, y});
    EXPECT_EQ(holes, expected);
}

TEST(SkinHitTest, ResizableWindowZones)
{
    struct Case {
        int x, y;
        SkinHit expected;
    } cases[] = {
        {0, 0, kHitTopLeft},    {3, 3, kHitTopLeft},     {0, 199, kHitBottomLeft},    {3, 196, kHitBottomLeft},
        {0, 100, kHitLeft},     {299, 0, kHitTopRight},  {296, 199, kHitBottomRight}, {299, 50, kHitRight},
        {100, 0, kHitTop},      {100, 2, kHitTop},       {100, 3, kHitCaption},  // the top zone is 3 rows, not 4
        {100, 29, kHitCaption}, {100, 30, kHitDefault},  {100, 196, kHitBottom},      {100, 195, kHitDefault},
        {4, 100, kHitDefault},  {295, 100, kHitDefault},
    };
    for (const Case& c : cases) {
        SkinHitInput in{c.x, c.y, 300, 200, 4, 30, false, true};
        EXPECT_EQ(SkinHitTest(in), c.expected) << c.x << "," << c.y;
    }
}

TEST(SkinHitTest, CaptionHeightBorderAndStateChangeTheZones)
{
    auto hit = [](int x, int y, int border, int caption, bool maximized, bool resizable) {
        return SkinHitTest({x, y, 300, 200, border, caption, maximized, resizable});
    };
    // Whole-window caption: the bottom border moves the window instead of sizing it.
    EXPECT_EQ(hit(100, 198, 4, kWholeCaption, false, true), kHitCaption);
    EXPECT_EQ(hit(100, 100, 4, kWholeCaption, false, true), kHitCaption);
    EXPECT_EQ(hit(100, 1, 4, kWholeCaption, false, true), kHitTop);
    EXPECT_EQ(hit(2, 198, 4, kWholeCaption, false, true), kHitBottomLeft);
    // Caption 0 gives a bottom zone.
    EXPECT_EQ(hit(100, 198, 4, 0, false, true), kHitBottom);
    // Border 0: no side zones, the top still has its 3 rows.
    EXPECT_EQ(hit(0, 0, 0, 30, false, true), kHitTop);
    EXPECT_EQ(hit(0, 10, 0, 30, false, true), kHitCaption);
    EXPECT_EQ(hit(299, 100, 0, 30, false, true), kHitDefault);
    // Not resizable: caption band only, or everywhere with a whole-window caption.
    EXPECT_EQ(hit(0, 0, 4, 30, false, false), kHitCaption);
    EXPECT_EQ(hit(299, 199, 4, 30, false, false), kHitDefault);
    EXPECT_EQ(hit(150, 30, 4, 30, false, false), kHitDefault);
    EXPECT_EQ(hit(299, 199, 4, kWholeCaption, false, false), kHitCaption);
    // Maximised: neither dragging nor sizing.
    EXPECT_EQ(hit(0, 0, 4, 30, true, true), kHitDefault);
    EXPECT_EQ(hit(100, 10, 4, 30, true, false), kHitDefault);
    EXPECT_EQ(hit(100, 10, 4, kWholeCaption, true, false), kHitDefault);
}

TEST(SizeEdgeForHit, BordersMapToTheSystemEdgeCodes)
{
    EXPECT_EQ(SizeEdgeForHit(kHitLeft), 1);
    EXPECT_EQ(SizeEdgeForHit(kHitRight), 2);
    EXPECT_EQ(SizeEdgeForHit(kHitTop), 3);
    EXPECT_EQ(SizeEdgeForHit(kHitTopLeft), 4);
    EXPECT_EQ(SizeEdgeForHit(kHitTopRight), 5);
    EXPECT_EQ(SizeEdgeForHit(kHitBottom), 6);
    EXPECT_EQ(SizeEdgeForHit(kHitBottomLeft), 7);
    EXPECT_EQ(SizeEdgeForHit(kHitBottomRight), 8);
    for (int other : {static_cast<int>(kHitCaption), static_cast<int>(kHitDefault), 0, 1, 9, 18, 20})
        EXPECT_EQ(SizeEdgeForHit(other), 0) << other;
}

TEST(PlaceCaptionButtons, RightToLeftCloseMaximiseMinimise)
{
    // Main window strips: close 33 wide, the others 27; margins 0.
    const int W = 800;
    CaptionButtonEdges main = PlaceCaptionButtons(W, 0, 0, 33, true, 27);
    EXPECT_EQ(main.nClose - 33, W - 33);
    EXPECT_EQ(main.nMax - 27, W - 60);
    EXPECT_EQ(main.nMin - 27, W - 87);

    // Margin and gap.
    CaptionButtonEdges gapped = PlaceCaptionButtons(W, 3, 2, 33, true, 27);
    EXPECT_EQ(gapped.nClose, W - 3);
    EXPECT_EQ(gapped.nMax, W - 3 - 33 - 2);
    EXPECT_EQ(gapped.nMin, W - 3 - 33 - 2 - 27 - 2);

    // Minimise without maximise stands next to the close button.
    EXPECT_EQ(PlaceCaptionButtons(W, 0, 1, 33, false, 0).nMin, W - 34);
    // No close button: it measures 0 wide.
    EXPECT_EQ(PlaceCaptionButtons(W, 5, 0, 0, true, 27).nMax, W - 5);
    EXPECT_EQ(PlaceCaptionButtons(W, 5, 0, 0, false, 0).nMin, W - 5);
}

TEST(RepackCaptionButtons, PacksFromTheRightMarginWithoutGaps)
{
    EXPECT_EQ(RepackCaptionButtons(500, 0, {33, 27, 27}), (std::vector<int>{467, 440, 413}));
    EXPECT_EQ(RepackCaptionButtons(250, 3, {36}), (std::vector<int>{211}));
    EXPECT_TRUE(RepackCaptionButtons(250, 3, {}).empty());
}

TEST(MaximizedRect, FillsSmallWorkAreasAndCentresOnLargeOnes)
{
    struct Case {
        SkinRect work;
        int maxW, maxH;
        SkinRect expected;
    } cases[] = {
        {{0, 0, 1024, 738}, 1440, 900, {0, 0, 1024, 738}},     {{0, 0, 1440, 900}, 1440, 900, {0, 0, 1440, 900}},
        {{0, 0, 1920, 1050}, 1440, 900, {240, 75, 1680, 975}}, {{60, 0, 1980, 1080}, 1440, 900, {300, 90, 1740, 990}},
        {{0, 0, 1441, 903}, 1440, 900, {0, 1, 1441, 902}},  // odd excess: half rounds down
        {{0, 0, 1280, 1024}, 1440, 900, {0, 62, 1280, 962}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaximizedRect(c.work, c.maxW, c.maxH), c.expected) << c.work.right << "x" << c.work.bottom;
}

TEST(InitialRestoreRect, InsetByAnEighthFromTheScreenOrigin)
{
    EXPECT_EQ(InitialRestoreRect({0, 0, 1920, 1040}), (SkinRect{240, 130, 1680, 910}));
    // A work area not at the origin: left and top are still an eighth of the size.
    EXPECT_EQ(InitialRestoreRect({100, 0, 1380, 1024}), (SkinRect{160, 128, 1220, 896}));
    EXPECT_EQ(InitialRestoreRect({0, 0, 7, 15}), (SkinRect{0, 1, 7, 14}));
}

TEST(IntersectRects, OverlapOrEmpty)
{
    EXPECT_EQ(IntersectRects({0, 0, 100, 50}, {90, 40, 200, 60}), (SkinRect{90, 40, 100, 50}));
    EXPECT_TRUE(IntersectRects({0, 0, 10, 10}, {10, 0, 20, 10}).IsEmpty());
    EXPECT_TRUE(IntersectRects({0, 0, 10, 10}, {-5, -5, 0, 20}).IsEmpty());
}
