// Telling every running launcher that the hotkeys changed.
#pragma once

#include <windows.h>

#include <vector>

// The launcher main windows of this desktop, this process's included: top-level windows in
// z-order from the top, at most BROADCAST_MAX_TARGETS.
std::vector<HWND> FindLauncherMainWindows();

// Posts UM_HOTKEYSCHANGED (0, 0) to each of them, in the order found; returns those windows.
std::vector<HWND> BroadcastHotkeysChanged();
