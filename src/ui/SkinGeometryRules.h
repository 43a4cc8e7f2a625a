// The one portable rectangle and point of the toolkit's rules, in pixels, with RECT's layout
// (right and bottom exclusive). Win32 code converts at its edge (ui/SkinGeometry.h).
#pragma once

#include <algorithm>

struct SkinPoint {
    int x = 0;
    int y = 0;
    bool operator==(const SkinPoint&) const = default;
};

struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    bool IsEmpty() const noexcept { return right <= left || bottom <= top; }
    bool operator==(const SkinRect&) const = default;
};

// The overlap of two rectangles; an empty rectangle when they do not meet.
constexpr SkinRect IntersectRects(const SkinRect& a, const SkinRect& b) noexcept
{
    const SkinRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
    return r.right <= r.left || r.bottom <= r.top ? SkinRect{} : r;
}
