// The launcher's paths on this machine, built afresh from the shell's folders at every call.
// Each fills a 260-character buffer and returns false, leaving it empty, when a folder cannot be
// had or the path would not fit.
#pragma once

#include "base/AppConstants.h"

// The running executable's full path; false when it does not fit (never a cut path).
bool ModulePath(PathText& out);

// "<common app data>\Morvane\GameLogin".
bool InstallFolder(PathText& out);
// "<common app data>\Morvane\GameLogin\Statistic.ini": the counters' file.
bool StatisticIniPath(PathText& out);
// The executable's folder followed by name, or the executable's path when name is null.
bool ExeFolderPath(const wchar_t* name, PathText& out);
// Statistic.ini beside the running executable: hotkeys and notice state.
bool LocalStatisticIniPath(PathText& out);
// "<install folder>\<running executable's file name>".
bool InstalledExePath(PathText& out);

bool DesktopShortcutPath(PathText& out);
bool FormerDesktopShortcutPath(PathText& out);
bool StartMenuFolder(PathText& out);
// "<start-menu folder>\<name>.lnk", name being LauncherName or UninstallShortcutName.
bool StartMenuShortcutPath(const wchar_t* name, PathText& out);
