/*
 * Turns a window size and a skin picture size into a list of source and destination boxes, and
 * works out where the caption's icon and title sit. BackgroundPieces picks one of two layouts, and
 * both finish with the same bottom row. The layouts do their arithmetic without checking for small
 * windows, because CPieceList drops whatever comes out empty or negative. The order of the list
 * matters, since later pieces may lie over earlier ones.
 */
#include "ui/SkinSlices.h"

#include <algorithm>
#include <cstdlib>

namespace {

class CPieceList {
public:
    void Copy(SkinBox dst, SkinBox src) { Add(dst, src, false); }
    void Stretch(SkinBox dst, SkinBox src) { Add(dst, src, true); }
    std::vector<SkinPiece> Take() { return std::move(m_pieces); }

private:
    void Add(SkinBox dst, SkinBox src, bool bStretch)
    {
        // A window narrower than its two borders gives a negative middle: W = 10 with B = 8 makes
        // W - 2 * B = -6, and that piece is dropped here.
        if (dst.cx > 0 && dst.cy > 0 && src.cx > 0 && src.cy > 0)
            m_pieces.push_back({dst, src, bStretch});
    }
    std::vector<SkinPiece> m_pieces;
};

void AddBottomRow(CPieceList& list, int B, int W, int H, int w, int h)
{
    list.Copy({0, H - B, B, B}, {0, h - B, B, B});
    list.Stretch({B, H - B, W - 2 * B, B}, {B, h - B, w - 2 * B, B});
    list.Copy({W - B, H - B, B, B}, {w - B, h - B, B, B});
}

void AddStretched(CPieceList& list, int B, int C, int W, int H, int w, int h)
{
    // kWholeCaption is -1 and cannot serve as a height, so the top row then takes the border's
    // height instead.
    if (C == kWholeCaption) {
        list.Copy({0, 0, B, B}, {0, 0, B, B});
        list.Stretch({B, 0, W - 2 * B, B}, {B, 0, w - 2 * B, B});
        list.Copy({W - B, 0, B, B}, {w - B, 0, B, B});
        list.Stretch({0, B, B, H - 2 * B}, {0, B, B, h - 2 * B});
        list.Stretch({W - B, B, B, H - 2 * B}, {w - B, B, B, h - 2 * B});
        list.Stretch({B, B, W - 2 * B, H - 2 * B}, {B, B, w - 2 * B, h - 2 * B});
    } else {
        list.Copy({0, 0, B, C}, {0, 0, B, C});
        list.Stretch({B, 0, W - 2 * B, C}, {B, 0, w - 2 * B, C});
        list.Copy({W - B, 0, B, C}, {w - B, 0, B, C});
        list.Stretch({0, C, B, H - C - B}, {0, C, B, h - C - B});
        list.Stretch({W - B, C, B, H - C - B}, {w - B, C, B, h - C - B});
        list.Stretch({B, C, W - 2 * B, H - C - B}, {B, C, w - 2 * B, h - C - B});
    }
    AddBottomRow(list, B, W, H, w, h);
}

void AddFixed(CPieceList& list, int B, int C, int W, int H, int w, int h)
{
    // The whole picture must come first: the right edge and bottom row below are painted over it.
    list.Copy({0, 0, w, h}, {0, 0, w, h});
    if (C == kWholeCaption) {
        list.Copy({W - B, 0, B, B}, {w - B, 0, B, B});
        list.Stretch({W - B, B, B, H - 2 * B}, {w - B, B, B, h - 2 * B});
    } else {
        list.Copy({W - B, 0, B, C}, {w - B, 0, B, C});
        list.Stretch({W - B, C, B, H - C - B}, {w - B, C, B, h - C - B});
    }
    AddBottomRow(list, B, W, H, w, h);
}

}  // namespace

std::vector<SkinPiece> BackgroundPieces(int nBackMode, int nBorder, int nCaption, int W, int H, int w, int h)
{
    CPieceList list;
    if (nBackMode == kBackStretched)
        AddStretched(list, nBorder, nCaption, W, H, w, h);
    else
        AddFixed(list, nBorder, nCaption, W, H, w, h);
    return list.Take();
}

int CaptionIconTop(int nCaption) noexcept
{
    // A caption of 31 puts the icon at (31 - 15) / 2 = 8.
    return nCaption == kWholeCaption ? 6 : (nCaption - 15) / 2;
}

SkinPoint TitleOrigin(int nBorder, int nCaption, int nFontHeight, bool bHasIcon) noexcept
{
    // Caption 30 with font height -12 gives (30 - 12 + 1) / 2 = 9, so the title starts at y = 7.
    // With kWholeCaption the same font gives -6, which the fallback turns into 6, and so y = 4.
    int v = (nCaption - std::abs(nFontHeight) + 1) / 2;
    if (v < 0)
        v = 6;
    return {nBorder + 5 + (bHasIcon ? 16 : 0), v - 2};
}

SkinRect CaptionIconBox(int nBorder, int nCaption) noexcept
{
    const int top = CaptionIconTop(nCaption);
    return {nBorder, top, nBorder + 16, top + 16};
}

SkinRect TitleInkBounds(SkinPoint origin, int nCellHeight, int nWindowWidth) noexcept
{
    const int cell = std::abs(nCellHeight);
    return {origin.x - cell, origin.y - cell, nWindowWidth, origin.y + 2 * cell};
}
