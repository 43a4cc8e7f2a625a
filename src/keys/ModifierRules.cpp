/*
 * Keeps the last known state of six modifier sides in one slot each: key events write the slots,
 * and a query folds them, two by two, into hotkey bits. The caller's function is asked only about
 * slots that no event has written yet.
 */
#include "keys/ModifierRules.h"

#include "keys/HotkeyRules.h"

namespace {

// Slots: left and right Shift, Ctrl, Alt, in the order of their codes from 0xA0.
int SlotOf(int nVirtKey) noexcept
{
    switch (nVirtKey) {
    case kVkShift:
        return 0;
    case kVkControl:
        return 2;
    case kVkMenu:
        return 4;
    default:
        // Right Ctrl, 0xA3, gives slot 3; a code outside the range gives -1, which Observe drops
        // before it indexes the array.
        return nVirtKey >= kVkLeftShift && nVirtKey <= kVkRightMenu ? nVirtKey - kVkLeftShift : -1;
    }
}

}  // namespace

void CModifierTracker::Observe(int nVirtKey, bool bKeyDown) noexcept
{
    const int nSlot = SlotOf(nVirtKey);
    if (nSlot >= 0)
        m_sides[nSlot] = bKeyDown ? Side::Down : Side::Up;
}

int CModifierTracker::Modifiers(HeldNowFn pfnHeldNow) const noexcept
{
    auto held = [&](int nSlot) {
        if (m_sides[nSlot] == Side::Unknown)
            return pfnHeldNow != nullptr && pfnHeldNow(kVkLeftShift + nSlot);
        return m_sides[nSlot] == Side::Down;
    };
    const struct {
        int nFirstSlot;
        int nBit;
    } kModifiers[] = {{0, kHotkeyShift}, {2, kHotkeyCtrl}, {4, kHotkeyAlt}};
    int nModifiers = 0;
    for (const auto& m : kModifiers)
        nModifiers |= held(m.nFirstSlot) || held(m.nFirstSlot + 1) ? m.nBit : 0;
    return nModifiers;
}
