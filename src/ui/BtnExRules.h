// Which of the four frames of an image button's strip shows.
#pragma once

enum EButtonFrame : int {
    kFrameNormal = 0,
    kFrameHover = 1,
    kFramePressed = 2,
    kFrameDisabled = 3,
    kButtonFrameCount = 4,
};

// Disabled wins over pressed (the state or the latch), pressed over hover, hover over normal.
constexpr EButtonFrame SelectButtonFrame(bool bDisabled, bool bSelected, bool bLatched, bool bHover) noexcept
{
    if (bDisabled)
        return kFrameDisabled;
    if (bSelected || bLatched)
        return kFramePressed;
    return bHover ? kFrameHover : kFrameNormal;
}
