// Silencing the sound of a game window's process.
#pragma once

#include <windows.h>

// From Windows 6.0 on the wave-output and speaker mute controls of mixer 0 (the result is the
// speakers'); before it, the interceptions of the process's audio output (installed at the first
// call, removed at exit), which then zero what is played while muted. nMuted: 1 muted, 0 sound on.
bool ApplyMute(int nMuted);

// Sets the mute control of the mixer line of the given component type; true when set.
bool SetLineMute(DWORD dwComponentType, int nValue);
