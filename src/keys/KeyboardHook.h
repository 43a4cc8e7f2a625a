// The main window's low-level keyboard hook: the boss and sound keys, wherever the focus is. The
// hook runs on the thread that installs it, between that thread's messages, and never swallows a
// keystroke.
#pragma once

#include "keys/HotkeyTarget.h"

#include <windows.h>

// Installs the process's hook for target (the main window), reading BossKey and SoundKey at each
// key event. False when the system refuses it (the two keys then do nothing) or one is installed.
bool InstallKeyboardHook(IHotkeyTarget* pTarget);
// Removes it; harmless when none is installed.
void RemoveKeyboardHook() noexcept;
bool IsKeyboardHookInstalled() noexcept;

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
