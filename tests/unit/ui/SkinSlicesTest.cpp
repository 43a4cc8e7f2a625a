#include "ui/SkinSlices.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace {

SkinPiece Copy(SkinBox dst, SkinBox src)
{
    return {dst, src, false};
}
SkinPiece Stretch(SkinBox dst, SkinBox src)
{
    return {dst, src, true};
}

}  // namespace

void PrintTo(const SkinPiece& p, std::ostream* os)
{
    *os << (p.bStretch ? "stretch " : "copy ") << "dst(" << p.dst.x << "," << p.dst.y << "," << p.dst.cx << ","
        << p.dst.cy << ") src(" << p.src.x << "," << p.src.y << "," << p.src.cx << "," << p.src.cy << ")";
}

TEST(BackgroundPieces, StandardDialogKeepsCaptionRowsAndStretchesBody)
{
    // The 30 x 51 dialog picture, caption 30, border 4, on a 300 x 200 window.
    const std::vector<SkinPiece> expected = {
        Copy({0, 0, 4, 30}, {0, 0, 4, 30}),          Stretch({4, 0, 292, 30}, {4, 0, 22, 30}),
        Copy({296, 0, 4, 30}, {26, 0, 4, 30}),       Stretch({0, 30, 4, 166}, {0, 30, 4, 17}),
        Stretch({296, 30, 4, 166}, {26, 30, 4, 17}), Stretch({4, 30, 292, 166}, {4, 30, 22, 17}),
        Copy({0, 196, 4, 4}, {0, 47, 4, 4}),         Stretch({4, 196, 292, 4}, {4, 47, 22, 4}),
        Copy({296, 196, 4, 4}, {26, 47, 4, 4}),
    };
    EXPECT_EQ(BackgroundPieces(kBackStretched, 4, 30, 300, 200, 30, 51), expected);
}

TEST(BackgroundPieces, WholeCaptionStretchesANineGrid)
{
    const std::vector<SkinPiece> expected = {
        Copy({0, 0, 3, 3}, {0, 0, 3, 3}),       Stretch({3, 0, 94, 3}, {3, 0, 14, 3}),
        Copy({97, 0, 3, 3}, {17, 0, 3, 3}),     Stretch({0, 3, 3, 74}, {0, 3, 3, 4}),
        Stretch({97, 3, 3, 74}, {17, 3, 3, 4}), Stretch({3, 3, 94, 74}, {3, 3, 14, 4}),
        Copy({0, 77, 3, 3}, {0, 7, 3, 3}),      Stretch({3, 77, 94, 3}, {3, 7, 14, 3}),
        Copy({97, 77, 3, 3}, {17, 7, 3, 3}),
    };
    EXPECT_EQ(BackgroundPieces(kBackStretched, 3, kWholeCaption, 100, 80, 20, 10), expected);
}

TEST(BackgroundPieces, FixedCopiesThePictureAndStretchesRightAndBottomFrame)
{
    // Add-account chooser: caption 30, border 3, window sized to its 284 x 150 picture.
    const std::vector<SkinPiece> sized = {
        Copy({0, 0, 284, 150}, {0, 0, 284, 150}),      Copy({281, 0, 3, 30}, {281, 0, 3, 30}),
        Stretch({281, 30, 3, 117}, {281, 30, 3, 117}), Copy({0, 147, 3, 3}, {0, 147, 3, 3}),
        Stretch({3, 147, 278, 3}, {3, 147, 278, 3}),   Copy({281, 147, 3, 3}, {281, 147, 3, 3}),
    };
    EXPECT_EQ(BackgroundPieces(kBackFixed, 3, 30, 284, 150, 284, 150), sized);

    // Whole caption on a window larger than its picture.
    const std::vector<SkinPiece> larger = {
        Copy({0, 0, 100, 50}, {0, 0, 100, 50}),   Copy({117, 0, 3, 3}, {97, 0, 3, 3}),
        Stretch({117, 3, 3, 84}, {97, 3, 3, 44}), Copy({0, 87, 3, 3}, {0, 47, 3, 3}),
        Stretch({3, 87, 114, 3}, {3, 47, 94, 3}), Copy({117, 87, 3, 3}, {97, 47, 3, 3}),
    };
    EXPECT_EQ(BackgroundPieces(kBackFixed, 3, kWholeCaption, 120, 90, 100, 50), larger);
}

TEST(BackgroundPieces, PiecesWithoutAreaAreLeftOut)
{
    // Notice pictures: caption 0 has no caption end to copy.
    const std::vector<SkinPiece> notice = BackgroundPieces(kBackFixed, 3, 0, 250, 191, 250, 191);
    ASSERT_EQ(notice.size(), 5u);
    EXPECT_EQ(notice[1], Stretch({247, 0, 3, 188}, {247, 0, 3, 188}));

    // Framed notice: no border at all leaves only the picture.
    EXPECT_EQ(BackgroundPieces(kBackFixed, 0, 0, 160, 212, 160, 212),
              (std::vector<SkinPiece>{Copy({0, 0, 160, 212}, {0, 0, 160, 212})}));

    // A window smaller than twice its border (the main window starts at 1 x 1) and a picture
    // smaller than its frame never give a mirrored or empty transfer.
    for (auto [W, H, w, h] : {std::tuple{1, 1, 30, 51}, std::tuple{300, 200, 6, 40}, std::tuple{7, 33, 30, 51}}) {
        for (int mode : {kBackFixed, kBackStretched}) {
            for (const SkinPiece& p : BackgroundPieces(mode, 4, 30, W, H, w, h)) {
                EXPECT_GT(p.dst.cx, 0);
                EXPECT_GT(p.dst.cy, 0);
                EXPECT_GT(p.src.cx, 0);
                EXPECT_GT(p.src.cy, 0);
            }
        }
    }
}

TEST(CaptionText, IconAndTitlePositions)
{
    EXPECT_EQ(CaptionIconTop(kWholeCaption), 6);
    EXPECT_EQ(CaptionIconTop(30), 7);
    EXPECT_EQ(CaptionIconTop(0), -7);  // truncates toward zero

    struct Case {
        int border, caption, fontHeight;
        bool icon;
        SkinPoint expected;
    } cases[] = {
        {4, 30, -12, true, {25, 7}},
        {4, 30, -12, false, {9, 7}},
        {4, 30, 12, false, {9, 7}},              // either sign of the font height
        {3, kWholeCaption, -12, false, {8, 4}},  // negative middle replaced by 6
        {3, 0, -12, false, {8, 4}},
        {0, 13, -12, false, {5, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleOrigin(c.border, c.caption, c.fontHeight, c.icon), c.expected)
            << c.border << " " << c.caption << " " << c.fontHeight << " " << c.icon;
}

TEST(CaptionText, IconBoxAndTitleReach)
{
    EXPECT_EQ(CaptionIconBox(4, 30), (SkinRect{4, 7, 20, 23}));
    EXPECT_EQ(CaptionIconBox(3, kWholeCaption), (SkinRect{3, 6, 19, 22}));

    const SkinRect reach = TitleInkBounds({25, 7}, 16, 1920);
    EXPECT_EQ(reach, (SkinRect{9, -9, 1920, 39}));
    EXPECT_EQ(TitleInkBounds({25, 7}, -16, 1920), reach);
    // A child right of the title still meets it; one below the caption does not.
    EXPECT_FALSE(IntersectRects(reach, {1800, 0, 1833, 28}).IsEmpty());
    EXPECT_TRUE(IntersectRects(reach, {9, 39, 200, 60}).IsEmpty());
    EXPECT_TRUE(IntersectRects(reach, {0, 0, 9, 30}).IsEmpty());
}
