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
