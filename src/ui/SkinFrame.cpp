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
    for (int r = std::max(h - kCornerSquare, 0); r < h; ++r)
        scanRow(r, H - h + r);
    return holes;
}

SkinHit SkinHitTest(const SkinHitInput& in) noexcept
{
    const int x = in.x, y = in.y, W = in.W, H = in.H, B = in.nBorder, C = in.nCaption;
    if (in.bMaximized)
        return SKIN_HIT_DEFAULT;
    if (!in.bResizable)
        return (C == SKIN_WHOLE_CAPTION || (y >= 0 && y < C)) ? SKIN_HIT_CAPTION : SKIN_HIT_DEFAULT;
    const bool bTop = y >= 0 && y < B;
    const bool bBottom = y >= H - B && y < H;
    if (x >= 0 && x < B)
        return bTop ? SKIN_HIT_TOPLEFT : bBottom ? SKIN_HIT_BOTTOMLEFT : SKIN_HIT_LEFT;
    if (x >= W - B && x < W)
        return bTop ? SKIN_HIT_TOPRIGHT : bBottom ? SKIN_HIT_BOTTOMRIGHT : SKIN_HIT_RIGHT;
    if (y >= 0 && y < kTopZone)
        return SKIN_HIT_TOP;
    if (y >= kTopZone && y < C)
        return SKIN_HIT_CAPTION;
    if (C == SKIN_WHOLE_CAPTION)
        return SKIN_HIT_CAPTION;
    if (bBottom)
        return SKIN_HIT_BOTTOM;
    return SKIN_HIT_DEFAULT;
}

int SizeEdgeForHit(int nHit) noexcept
{
    // HTLEFT..HTBOTTOMRIGHT run in the same order as the edge codes 1..8.
    if (nHit >= SKIN_HIT_LEFT && nHit <= SKIN_HIT_BOTTOMRIGHT)
        return nHit - SKIN_HIT_LEFT + 1;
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
    x -= (nMaxWidth > 0 ? nMaxWidth : nCloseWidth) + nGap;
    edges.nMin = x;
    return edges;
}

std::vector<int> RepackCaptionButtons(int nClientWidth, int nBtnRight, const std::vector<int>& widths)
{
    std::vector<int> lefts;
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
