// Raising a window above the others from a process that may not hold the foreground.
#pragma once

#include <windows.h>

enum class ForwardActivation {
    Activate,  // the window also becomes the foreground window
    None,      // only its place in the z-order changes
};

// Puts hWnd at the top of the non-topmost windows through a topmost round trip. A thread outside the
// foreground window's input is kept from taking the foreground, so the input of nInputThread is
// joined to the foreground window's thread for the moment of the steps (unless it is that thread).
void BringWindowForward(HWND hWnd, DWORD nInputThread, ForwardActivation activation);
