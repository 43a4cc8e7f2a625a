/*
 * Feeds key events to CModifierTracker and checks the modifier mask it reports. Observe stores
 * whether a key went down or up, and Modifiers builds the mask from these records, asking its
 * callback about the sides for which no event has come. The three stub callbacks play the system's
 * answer, so a test can choose what was held before the tracker existed.
 */
#include "keys/ModifierRules.h"

#include "keys/HotkeyRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

bool NothingHeld(int)
{
    return false;
}
bool EverythingHeld(int)
{
    return true;
}
bool RightCtrlHeld(int vk)
{
    return vk == kVkRightControl;
}

struct Event {
    int vk;
    bool bDown;
};

// Left and right are recorded apart: after left down, right down, left up, the mask still holds
// kHotkeyCtrl. A side-less code is booked as the left side, which is why a left release clears it.
TEST(ModifierTracker, EventsSeenDecide)
{
    const struct {
        std::vector<Event> events;
        int nModifiers;
    } cases[] = {
        {{}, 0},
        {{{kVkLeftControl, true}}, kHotkeyCtrl},
        {{{kVkRightControl, true}}, kHotkeyCtrl},
        {{{kVkControl, true}}, kHotkeyCtrl},  // a side-less code from an injecting sender
        {{{kVkControl, true}, {kVkLeftControl, false}}, 0},
        {{{kVkLeftControl, true}, {kVkLeftControl, false}}, 0},
        {{{kVkLeftControl, true}, {kVkRightControl, true}, {kVkLeftControl, false}}, kHotkeyCtrl},
        {{{kVkLeftShift, true}, {kVkLeftControl, true}}, kHotkeyCtrl | kHotkeyShift},
        {{{kVkRightMenu, true}}, kHotkeyAlt},
        {{{kVkMenu, true}, {kVkShift, true}, {kVkControl, true}}, kHotkeyAlt | kHotkeyCtrl | kHotkeyShift},
        {{{'B', true}, {0x5B, true}, {0, true}, {-1, true}, {256, true}}, 0},  // not modifiers
    };
    for (const auto& c : cases) {
        CModifierTracker tracker;
        for (const Event& e : c.events)
            tracker.Observe(e.vk, e.bDown);
        EXPECT_EQ(tracker.Modifiers(NothingHeld), c.nModifiers) << c.events.size();
        // A null callback is allowed; sides without an event then count as up.
        EXPECT_EQ(tracker.Modifiers(nullptr), c.nModifiers) << c.events.size();
    }
}

TEST(ModifierTracker, SystemAnswersOnlyForSidesNotSeen)
{
    CModifierTracker tracker;
    // Right Ctrl was held before the hook came: only the system can tell.
    EXPECT_EQ(tracker.Modifiers(RightCtrlHeld), kHotkeyCtrl);
    EXPECT_EQ(tracker.Modifiers(EverythingHeld), kHotkeyCtrl | kHotkeyShift | kHotkeyAlt);
    // Its release is seen: from now on the event counts, whatever the system says.
    tracker.Observe(kVkRightControl, false);
    EXPECT_EQ(tracker.Modifiers(RightCtrlHeld), 0);
    EXPECT_EQ(tracker.Modifiers(EverythingHeld), kHotkeyCtrl | kHotkeyShift | kHotkeyAlt)
        << "left Ctrl, both Shifts and Alts are still asked";
    tracker.Observe(kVkLeftControl, false);
    tracker.Observe(kVkLeftShift, false);
    tracker.Observe(kVkRightShift, false);
    // Ctrl and Shift drop out because both of their sides have now been seen released. One side
    // left unseen would still be asked about and reported as held.
    EXPECT_EQ(tracker.Modifiers(EverythingHeld), kHotkeyAlt);
    tracker.Observe(kVkLeftMenu, false);
    tracker.Observe(kVkRightMenu, false);
    EXPECT_EQ(tracker.Modifiers(EverythingHeld), 0);
}

}  // namespace
