// The frame rules of a skinned window: its outline, what each point of it does under the mouse,
// where its caption buttons stand and which rectangles it takes when maximised and restored.
#pragma once

#include "ui/SkinSlices.h"

#include <functional>
#include <vector>

// Window pixels to cut away for a window of W x H whose picture of w x h reports its key-coloured
// pixels through isKey(x, y). Only the four 9 x 9 corner squares of the picture count; the bottom
// ones are matched to the window's bottom edge.
std::vector<SkinPoint> OutlineHoles(int w, int h, int W, int H, const std::function<bool(int, int)>& isKey);

// Hit codes with the values of the Win32 HT* codes they stand for.
enum SkinHit {
    kHitDefault = -1000,  // leave it to the system
    kHitCaption = 2,
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

struct SkinHitInput {
    int x = 0;  // client point
    int y = 0;
    int W = 0;  // client size
    int H = 0;
    int nBorder = 0;
    int nCaption = kWholeCaption;
    bool bMaximized = false;
    bool bResizable = false;
};

SkinHit SkinHitTest(const SkinHitInput& in) noexcept;

// The edge code (1 left ... 8 bottom-right) the system's sizing command takes for a border hit,
// 0 for any other hit.
int SizeEdgeForHit(int nHit) noexcept;

// Right edges of the caption buttons when they are created, right to left: close, maximise,
// minimise. A width of 0 stands for a button that has no window.
struct CaptionButtonEdges {
    int nClose = 0;
    int nMax = 0;
    int nMin = 0;
};
CaptionButtonEdges PlaceCaptionButtons(int nLayoutRight, int nBtnRight, int nGap, int nCloseWidth, bool bPlaceMax,
                                       int nMaxWidth);

// Left edges after a resize, for the existing buttons in the order close, maximise, minimise,
// packed from the right margin without gaps.
std::vector<int> RepackCaptionButtons(int nClientWidth, int nBtnRight, const std::vector<int>& widths);

// The imitated maximise: the work area, centred down to the size limits when it is larger.
SkinRect MaximizedRect(const SkinRect& work, int nMaxWidth, int nMaxHeight) noexcept;

// The work area inset by an eighth of its size; left and top measured from the screen origin.
SkinRect InitialRestoreRect(const SkinRect& work) noexcept;
