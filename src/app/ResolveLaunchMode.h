// The launch mode of this process, from its real argument vector and executable path.
#pragma once

#include "protocol/LaunchMode.h"

#include <windows.h>

// The window of the process that started this one ("/newgm", "/gmhall"); null otherwise.
extern HWND g_PeerWindow;
// The starting main window's tab count ("/newgm" only).
extern int g_PeerTabCount;

// Sets g_PeerWindow (and g_PeerTabCount for "/newgm") in the two game-window modes. Calling it again
// gives the same mode: it reads the same arguments and path.
LaunchMode ResolveLaunchMode();
