// The game window's page-dependent decisions: whether it is the side page, the browser's host
// flags, and where it sits in its peer's client area.
#pragma once

#include <string_view>

// The web-game page attaches as the side page; the comparison is exact (case-sensitive).
constexpr bool IsSidePageAddress(std::wstring_view gameAddress, std::wstring_view webGamePageAddress) noexcept
{
    return gameAddress == webGamePageAddress;
}

// DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO
inline constexpr unsigned long kGameHostFlags = 0xC;

// A game page has no border and no scroll bars; the side page keeps the browser's own.
constexpr unsigned long GameHostFlags(unsigned long defaultFlags, bool bSidePage) noexcept
{
    return bSidePage ? defaultFlags : (defaultFlags | kGameHostFlags);
}

struct GameFrameRect {
    int x, y, cx, cy;
};

// The tab rectangle of the peer's client area: inset by 4 left, right and bottom and 30 at the
// top; an area too small for it gives an empty rectangle, never a negative size.
constexpr GameFrameRect GameFrameRectIn(int clientWidth, int clientHeight) noexcept
{
    const int cx = clientWidth - 8;
    const int cy = clientHeight - 34;
    return {4, 30, cx > 0 ? cx : 0, cy > 0 ? cy : 0};
}
