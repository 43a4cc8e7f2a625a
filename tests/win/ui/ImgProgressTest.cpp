#include "ui/ImgProgress.h"

#include "ControlFixture.h"

#include <commctrl.h>

namespace {

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

const COLORREF kTrack = RGB(128, 128, 128);

// Every fill column has its own colour, so the read-back tells which source column landed where.
constexpr COLORREF FillColumn(int x)
{
    return RGB(10, x & 0xFF, 200 + (x >> 8));
}

// Rounded-looking ends: the first and last column of the top and bottom rows are transparent.
bool IsCutCorner(int x, int y, int w, int h)
{
    return (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
}

class ImgProgress : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_parent.GetSafeHwnd()); }

    void Make(int tw, int th, int fw, int fh)
    {
        RECT rc{10, 50, 60, 60};
        ASSERT_TRUE(m_bar.Create(m_parent, rc, 30));
        HBITMAP track = MakePicture(tw, th, [=](int x, int y) { return IsCutCorner(x, y, tw, th) ? kKey : kTrack; });
        HBITMAP fill =
            MakePicture(fw, fh, [=](int x, int y) { return IsCutCorner(x, y, fw, fh) ? kKey : FillColumn(x); });
        m_bar.SetImages(track, fill);
    }

    CCapture At(int nPos)
    {
        ::SendMessageW(m_bar, PBM_SETPOS, nPos, 0);
        return CCapture(m_bar);
    }

    CPatternParent m_parent{450, 200};
    CImgProgress m_bar;
};

TEST_F(ImgProgress, TakesTheTrackSizeAndCentresTheFill)
{
    Make(400, 25, 390, 21);
    RECT rc{};
    ::GetWindowRect(m_bar, &rc);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, 25);
    EXPECT_TRUE(SameRect(m_bar.m_rcTrack, RECT{0, 0, 400, 25}));
    EXPECT_TRUE(SameRect(m_bar.m_rcFill, RECT{5, 2, 395, 23}));
    CCapture full = At(100);
    EXPECT_EQ(full.At(5, 2), kTrack);  // the fill's cut corner shows the track
    EXPECT_EQ(full.At(6, 2), FillColumn(1));
    EXPECT_EQ(full.At(4, 10), kTrack);
    EXPECT_EQ(full.At(394, 10), FillColumn(389));
}

TEST_F(ImgProgress, AtZeroOnlyTheTrackShowsOverTheSkin)
{
    Make(390, 21, 390, 21);
    CCapture cap = At(0);
    EXPECT_EQ(cap.At(0, 0), SkinAt(10, 50));
    EXPECT_EQ(cap.At(389, 20), SkinAt(10 + 389, 50 + 20));
    EXPECT_EQ(cap.At(0, 10), kTrack);
    EXPECT_EQ(cap.At(195, 10), kTrack);
    EXPECT_EQ(cap.Count(kTrack), 390 * 21 - 4);
}

TEST_F(ImgProgress, FillComesFromBothEndsOfThePicture)
{
    Make(390, 21, 390, 21);
    // 1 % of 390 pixels: 3 pixels, one from the left end and two from the right end.
    CCapture one = At(1);
    EXPECT_EQ(one.At(0, 10), FillColumn(0));
    EXPECT_EQ(one.At(1, 10), FillColumn(388));
    EXPECT_EQ(one.At(2, 10), FillColumn(389));
    EXPECT_EQ(one.At(3, 10), kTrack);
    EXPECT_EQ(one.At(2, 20), kTrack);  // the fill's right cut corner shows the track
    // 50 %: 195 pixels, the odd one on the right.
    CCapture half = At(50);
    EXPECT_EQ(half.At(96, 10), FillColumn(96));
    EXPECT_EQ(half.At(97, 10), FillColumn(292));
    EXPECT_EQ(half.At(194, 10), FillColumn(389));
    EXPECT_EQ(half.At(195, 10), kTrack);
    // 100 %: the whole picture.
    CCapture full = At(100);
    EXPECT_EQ(full.At(0, 0), SkinAt(10, 50));  // cut in both pictures: the skin
    for (int x : {1, 100, 194, 195, 300, 388})
        EXPECT_EQ(full.At(x, 10), FillColumn(x)) << x;
    EXPECT_EQ(full.Count(kTrack), 0);
}

TEST_F(ImgProgress, NewPositionRepaintsTheWholeBar)
{
    Make(390, 21, 390, 21);
    ::UpdateWindow(m_bar);
    ::SendMessageW(m_bar, PBM_SETPOS, 10, 0);
    RECT rcUpdate{};
    ASSERT_TRUE(::GetUpdateRect(m_bar, &rcUpdate, FALSE));
    EXPECT_TRUE(SameRect(rcUpdate, RECT{0, 0, 390, 21}));
}

TEST_F(ImgProgress, WithoutPicturesOnlyTheSkinShows)
{
    RECT rc{10, 50, 60, 70};
    ASSERT_TRUE(m_bar.Create(m_parent, rc, 30));
    m_bar.SetImages(nullptr, nullptr);
    CCapture cap = At(50);
    EXPECT_EQ(cap.Width(), 50);
    EXPECT_EQ(cap.At(25, 10), SkinAt(10 + 25, 50 + 10));
    EXPECT_TRUE(::IsRectEmpty(&m_bar.m_rcFill));
}

TEST_F(ImgProgress, WithoutATrackTheFillIsNotDrawnEither)
{
    RECT rc{10, 50, 60, 70};
    ASSERT_TRUE(m_bar.Create(m_parent, rc, 30));
    m_bar.SetImages(nullptr, MakePicture(40, 20, [](int x, int) { return FillColumn(x); }));
    EXPECT_TRUE(::IsRectEmpty(&m_bar.m_rcTrack));
    EXPECT_TRUE(::IsRectEmpty(&m_bar.m_rcFill));
    CCapture cap = At(100);
    EXPECT_EQ(cap.At(5, 10), SkinAt(10 + 5, 50 + 10));
}

}  // namespace
