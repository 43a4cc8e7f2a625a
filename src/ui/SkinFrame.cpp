/*
 * Pure geometry for a skinned window: which outline pixels to cut away, which frame part a point
 * hits, where the caption buttons go, and the maximised and restored rectangles. The functions
 * share no state and touch no window; callers pass sizes in and apply the results.
 */
#include "ui/SkinFrame.h"

#include <algorithm>

namespace {
constexpr int kCornerSquare = 9;
constexpr int kTopZone = 3;
}  // namespace

std::vector<SkinPoint> OutlineHoles(int w, int h, int W, int H, const std::function<bool(int, int)>& isKey)
{
    std::vector<SkinPoint> holes;
    const int cols = std::min(w, kCornerSquare);
    // Reads a picture row from both ends inwards and moves right-hand hits to the window's right
    // edge, so the corners keep their shape at any window width.
    auto scanRow = [&](int r, int windowRow) {
        for (int j = 0; j < cols; ++j) {
            if (isKey(j, r))
                holes.push_back({j, windowRow});
            if (isKey(w - 1 - j, r))
                holes.push_back({W - 1 - j, windowRow});
        }
    };
    for (int r = 0; r < std::min(h, kCornerSquare); ++r)
        scanRow(r, r);
    // Bottom rows keep their distance from the lower edge: with a picture 40 high and a window 300
    // high, row 31 maps to 291 and row 39 to 299.
    for (int r = std::max(h - kCornerSquare, 0); r < h; ++r)
        scanRow(r, H - h + r);
    return holes;
}

SkinHit SkinHitTest(const SkinHitInput& in) noexcept
{
    const int x = in.x, y = in.y, W = in.W, H = in.H, B = in.nBorder, C = in.nCaption;
    if (in.bMaximized)
        return kHitDefault;
    if (!in.bResizable)
        return (C == kWholeCaption || (y >= 0 && y < C)) ? kHitCaption : kHitDefault;
    const bool bTop = y >= 0 && y < B;
    const bool bBottom = y >= H - B && y < H;
    // The sides are tested before the top strip and the caption, so corners win over both.
    if (x >= 0 && x < B)
        return bTop ? kHitTopLeft : bBottom ? kHitBottomLeft : kHitLeft;
    if (x >= W - B && x < W)
        return bTop ? kHitTopRight : bBottom ? kHitBottomRight : kHitRight;
    // Between the sides the top sizing strip is kTopZone high whatever the border width.
    if (y >= 0 && y < kTopZone)
        return kHitTop;
    if (y >= kTopZone && y < C)
        return kHitCaption;
    if (C == kWholeCaption)
        return kHitCaption;
    if (bBottom)
        return kHitBottom;
    return kHitDefault;
}

int SizeEdgeForHit(int nHit) noexcept
{
    // HTLEFT..HTBOTTOMRIGHT run in the same order as the edge codes 1..8.
    if (nHit >= kHitLeft && nHit <= kHitBottomRight)
        return nHit - kHitLeft + 1;
    return 0;
}

CaptionButtonEdges PlaceCaptionButtons(int nLayoutRight, int nBtnRight, int nGap, int nCloseWidth, bool bPlaceMax,
                                       int nMaxWidth)
{
    CaptionButtonEdges edges;
    int x = nLayoutRight - nBtnRight;
    edges.nClose = x;
    if (bPlaceMax) {
        x -= nCloseWidth + nGap;
        edges.nMax = x;
    }
    // With layout right 400, margin 5, gap 0, close 30 wide and maximise 28 wide, the edges are
    // 395, 365 and 337.
    x -= (nMaxWidth > 0 ? nMaxWidth : nCloseWidth) + nGap;
    edges.nMin = x;
    return edges;
}

std::vector<int> RepackCaptionButtons(int nClientWidth, int nBtnRight, const std::vector<int>& widths)
{
    std::vector<int> lefts;
    // Walks leftwards from the right margin, so the first width belongs to the rightmost button.
    int x = nClientWidth - nBtnRight;
    for (int width : widths) {
        x -= width;
        lefts.push_back(x);
    }
    return lefts;
}

SkinRect MaximizedRect(const SkinRect& work, int nMaxWidth, int nMaxHeight) noexcept
{
    SkinRect r = work;
    if (r.Width() > nMaxWidth) {
        // Width 1920 against a limit of 1440 takes 240 off each side, which keeps the window
        // centred.
        const int inset = (r.Width() - nMaxWidth) / 2;
        r.left += inset;
        r.right -= inset;
    }
    if (r.Height() > nMaxHeight) {
        const int inset = (r.Height() - nMaxHeight) / 2;
        r.top += inset;
        r.bottom -= inset;
    }
    return r;
}

SkinRect InitialRestoreRect(const SkinRect& work) noexcept
{
    const int dx = work.Width() / 8;
    const int dy = work.Height() / 8;
    return {dx, dy, work.right - dx, work.bottom - dy};
}
