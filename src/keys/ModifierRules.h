// The modifier keys held, as a low-level keyboard hook learns them from the key events it sees. The
// hook runs before the system updates any key state, so neither the hook thread's queue state (stale
// while another program has the focus) nor the asynchronous state (one event behind when keys arrive
// together) can tell it; only a modifier that was already held before the hook saw any event of it
// is asked of the system.
#pragma once

// Virtual-key codes of the modifiers, both sides and the side-less code.
inline constexpr int kVkShift = 0x10;
inline constexpr int kVkControl = 0x11;
inline constexpr int kVkMenu = 0x12;
inline constexpr int kVkLeftShift = 0xA0;
inline constexpr int kVkRightShift = 0xA1;
inline constexpr int kVkLeftControl = 0xA2;
inline constexpr int kVkRightControl = 0xA3;
inline constexpr int kVkLeftMenu = 0xA4;
inline constexpr int kVkRightMenu = 0xA5;

class CModifierTracker {
public:
    // Asks whether a modifier key (one of the six side codes) is held now.
    using HeldNowFn = bool (*)(int nVirtKey);

    // A key event the hook saw. A side-less code (what some senders inject) counts as the left key.
    void Observe(int nVirtKey, bool bKeyDown) noexcept;
    // Ctrl 2, Shift 4, Alt 1 as the events seen tell them; a side no event has told yet comes from
    // pfnHeldNow (none: not held).
    int Modifiers(HeldNowFn pfnHeldNow) const noexcept;

private:
    enum class Side : unsigned char { Unknown, Up, Down };
    static constexpr int kSides = 6;
    Side m_sides[kSides] = {};
};
