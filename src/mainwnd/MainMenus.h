// Showing the main window's popup menus and starting the updater.
#pragma once

#include "mainwnd/MenuRules.h"

#include <windows.h>

#include <string>

// Builds the menu, tracks it at pt with TPM_RETURNCMD | flags and destroys it; the chosen id, 0
// when it was dismissed.
int TrackMainMenu(MainMenuKind kind, const std::wstring& bossKeyText, HWND hOwner, POINT pt, UINT flags);

// "\"<own path>\" /update" as a new launcher process (mode Update); both handles closed at once.
bool SpawnUpdateProcess();

// The menu's "更新": checks first (throttle off; an unreachable server counts as no update) and
// explains in one box when nothing can be applied. True when the update process was started and
// the running launcher should end.
bool RunUpdateCommand();

// Posted by the cache-clearing worker to the window that started it; wParam its result.
inline constexpr UINT UM_CACHECLEARED = WM_APP + 2;

// The menu's "清除缓存": the worker on its own thread, reporting to hNotify with UM_CACHECLEARED;
// the box says at once when the worker could not start.
void StartCacheClearing(HWND hNotify);
// The box for the worker's result: done, or that folders outside the player's own were left.
void ShowCacheClearingResult(WPARAM result);
