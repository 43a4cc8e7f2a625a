// Starting further launcher processes: a new tab's child, and the process creation they share.
#pragma once

#include "framework/Handles.h"

#include <string>
#include <string_view>

// CreateProcessW the way launcher processes start: no application name, handles not inherited,
// IDLE_PRIORITY_CLASS, no environment or directory, shown with SW_SHOWNORMAL. The process handle
// (the thread's is closed at once); empty on failure.
COwnedHandle CreateLauncherProcess(std::wstring commandLine);

// Starts exePath as the child of a new tab of hMainWnd, which has nTabCount tabs. On success the
// previous pending child's handle is closed and pendingChild holds the new one; on failure nothing
// changes.
bool SpawnGameProcessFrom(std::wstring_view exePath, HWND hMainWnd, int nTabCount, COwnedHandle& pendingChild);

// The same with the launcher's own executable (ModulePath); false when its path cannot be read whole.
bool SpawnGameProcess(HWND hMainWnd, int nTabCount, COwnedHandle& pendingChild);
