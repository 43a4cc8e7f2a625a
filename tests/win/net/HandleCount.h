// The number of handles this process holds, for tests that check a path releases what it took.
#pragma once

#include <windows.h>

// GetProcessHandleCount; where that reports 0 (Wine 8), the process's entries in the system's
// handle list.
DWORD CountProcessHandles();
