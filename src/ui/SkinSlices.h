// How a skinned window's background is assembled from its picture, and where the caption's icon
// and title go. Coordinates are window pixels; all divisions truncate toward zero.
#pragma once

#include "ui/SkinGeometryRules.h"

#include <vector>

struct SkinBox {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool operator==(const SkinBox&) const = default;
};

struct SkinPiece {
    SkinBox dst;
    SkinBox src;
    bool bStretch = false;  // scaled transfer; otherwise a 1:1 copy
    bool operator==(const SkinPiece&) const = default;
};

enum SkinBackMode {
    kBackFixed = 0,      // picture at natural size, right and bottom frame stretched
    kBackStretched = 1,  // nine slices around the caption band
};

// The former names, until the dialogs written against them have moved to the ones above.
[[deprecated("use kBackFixed")]] inline constexpr SkinBackMode SKIN_BACK_FIXED = kBackFixed;
[[deprecated("use kBackStretched")]] inline constexpr SkinBackMode SKIN_BACK_STRETCHED = kBackStretched;

// A caption height of -1 makes the whole window caption.
inline constexpr int kWholeCaption = -1;

// The pieces of the background in painting order, for a window of W x H and a picture of w x h,
// frame size nBorder and caption height nCaption. Pieces with no area on either side are left
// out (a window briefly smaller than its frame).
std::vector<SkinPiece> BackgroundPieces(int nBackMode, int nBorder, int nCaption, int W, int H, int w, int h);

// Top of the 16 x 16 caption icon; its left is the border.
int CaptionIconTop(int nCaption) noexcept;
SkinRect CaptionIconBox(int nBorder, int nCaption) noexcept;

// Where the title text starts, for a title font of nFontHeight (LOGFONT height, either sign).
SkinPoint TitleOrigin(int nBorder, int nCaption, int nFontHeight, bool bHasIcon) noexcept;

// Everywhere the title's glyphs can reach, for a font of nCellHeight: a cell's height left of and
// above its origin, two below, and on to the window's right edge. A part of the window outside it
// can be composed without drawing the title.
SkinRect TitleInkBounds(SkinPoint origin, int nCellHeight, int nWindowWidth) noexcept;
