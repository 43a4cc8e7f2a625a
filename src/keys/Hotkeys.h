// The three hotkeys of this process, read from Statistic.ini beside the executable, and the
// modifier keys held right now.
#pragma once

#include "keys/HotkeyRules.h"
#include "store/ProfileRules.h"

#include <windows.h>

// This process's copies; -1 / -1 (matching nothing) until the first load.
extern HotkeyDef BossKey;
extern HotkeyDef SwitchKey;
extern HotkeyDef SoundKey;

// ShortKey, AltWndKey or SndKey of section "Kavrin" in the given file; a missing value gives its
// default ("0,121", "2,9", "2,81").
HotkeyDef ReadHotkey(const wchar_t* pszIniPath, ProfileKey key);
// The same from Statistic.ini beside the executable (the defaults when its path cannot be built).
HotkeyDef ReadHotkey(ProfileKey key);

// Ctrl 2, Shift 4, Alt 1 as GetKeyState reports them for this thread's input.
int CurrentModifiers() noexcept;

// A main window's load: BossKey, SwitchKey, then UM_RELOADHOTKEYS posted to each tab window in
// order and to the side page (when not null), then SoundKey.
void LoadMainWindowHotkeys(const HWND* phTabs, size_t nTabs, HWND hSidePage);
// A game window's load of its own copies: boss, window-switch, sound.
void LoadHotkeys(HotkeyDef& boss, HotkeyDef& switchKey, HotkeyDef& sound);

// A message of the loop that is the window-switch key: WM_KEYDOWN or WM_SYSKEYDOWN, not the
// launcher's marked request, with exactly the key's modifiers held.
bool IsSwitchKeyMessage(const MSG& msg, const HotkeyDef& switchKey) noexcept;
