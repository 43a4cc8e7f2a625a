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
