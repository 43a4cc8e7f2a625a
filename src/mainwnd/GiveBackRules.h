// Whether the main window, held disabled by a child that ended, may be enabled again, and which
// windows of its other children still hold it.
#pragma once

// A top-level window of the desktop as the main window sees it.
struct OwnedWindow {
    bool bVisible = false;
    bool bToolWindow = false;   // tips and drop-down lists, which never run a modal loop
    bool bOwnedByMain = false;  // its owner is the main window or one of its tab windows
    bool bOfLiveChild = false;  // its process is one of a tab or the side page, still attached
};

// A box of another of the window's children is up over it, whose modal loop keeps the window
// disabled across the processes; one with a box of its own over it (disabled) holds it too.
bool HoldsMainWindow(const OwnedWindow& window) noexcept;

enum class GiveBack {
    Nothing,         // the window is enabled: nobody holds it
    WaitForLogins,   // a login still running holds it as its own modal login does
    WaitForBoxes,    // a box of a live child holds it; look again soon
    HandToOwnModal,  // a modal of the window's own thread enables it when it ends
    Enable,          // nothing holds it any more
};

// nLogins children are still in their login, nBoxes boxes of live children are up over the window,
// bOwnModal says a modal of the window's own thread runs over it. A box of another process that
// found the window disabled never enables it, so the window waits for the boxes itself.
GiveBack DecideGiveBack(bool bEnabled, int nLogins, int nBoxes, bool bOwnModal) noexcept;
