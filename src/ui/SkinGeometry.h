// SkinRect to and from the Win32 RECT, for the code that hands the rules' rectangles to Windows.
#pragma once

#include "ui/SkinGeometryRules.h"

#include <windows.h>

inline SkinRect ToSkinRect(const RECT& rc) noexcept
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

inline RECT ToRect(const SkinRect& rc) noexcept
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}
