/*
 * Carries out the removal once the user has agreed. RunUninstall works through its steps in a
 * fixed order and hands back the report's worker, which RunUninstallMode waits for before it
 * returns. The report starts before the final message, so the request can proceed while the box is
 * open.
 */
#include "setup/Uninstall.h"

#include "base/AppConstants.h"
#include "setup/InstallModes.h"
#include "setup/Shortcut.h"
#include "setup/Statistics.h"
#include "store/StorePathsRules.h"
#include "store/StorePaths.h"
#include "setup/UninstallFiles.h"
#include "setup/UninstallSelfDelete.h"
#include "ui/SkinMessageBox.h"
#include "framework/ComOwners.h"
#include "framework/FolderTree.h"
#include "base/FixedText.h"

#include <windows.h>
#include <shlwapi.h>

namespace {

constexpr wchar_t kUninstallQuestion[] = L"确定要移除 MorvaneTessaly极速登录器吗？";
constexpr wchar_t kFinalMessage[] = L"Morvane - Tessaly已成功移除，部分文件将在程序退出\r\n或计算机重启后自行删除";

void RemoveShortcuts()
{
    CComScope com;
    DeleteDesktopShortcut(LauncherName);
    DeleteStartMenuShortcut(LauncherName);
    DeleteStartMenuShortcut(UninstallShortcutName);
    PathText folder;
    // CountFiles gives 1 for a folder it cannot list, so a missing one is left alone. Empty
    // subfolders count as 0, but RemoveDirectoryW then refuses and the folder stays.
    if (StartMenuFolder(folder) && CountFiles(folder) == 0)
        ::RemoveDirectoryW(folder);
}

// The halls the launcher downloaded go with it; one still running stays. Before the script is
// written, so an install folder left with the executable alone is removed with it.
void RemoveHalls()
{
    PathText install;
    PathText halls;
    if (InstallFolder(install) && ComposeFitting(halls, kPathChars, {install, kHallsSubfolder}))
        DeleteFolderTree(halls);
}

}  // namespace

COwnedHandle RunUninstall(const CPingEvents& events)
{
    ::SHDeleteKeyW(HKEY_LOCAL_MACHINE, kLauncherKeyPath);
    RemoveShortcuts();
    RemoveHalls();
    PathText exePath;
    if (ModulePath(exePath))
        StartSelfDeleteScript(exePath);
    COwnedHandle worker = ReportStatisticsEvent(StatisticsEvent::Uninstall, events);
    SkinMessageBox(nullptr, kFinalMessage, AppCaption, MB_OK);
    return worker;
}

void RunUninstallMode(const CPingEvents& events)
{
    if (SkinMessageBox(nullptr, kUninstallQuestion, AppCaption, MB_YESNO) != IDYES)
        return;
    // An empty handle means no ping was started, and waiting would only run out the time limit.
    if (const COwnedHandle worker = RunUninstall(events))
        WaitForPing(events, worker.Get());
}
