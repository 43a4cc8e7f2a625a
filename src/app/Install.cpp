#include "app/Install.h"

#include "app/InstallFolderAcl.h"
#include "app/Shortcut.h"
#include "app/StoreLayout.h"
#include "app/StorePaths.h"
#include "app/StartProgram.h"

#include <windows.h>

namespace {

// "<common app data>\Morvane" and then "<...>\GameLogin", each closed to normal users. False
// when the install folder is not a real folder of its own afterwards.
bool CreateInstallFolders(const PathText& installFolder)
{
    PathText parent;
    lstrcpynW(parent, installFolder, kPathChars);
    wchar_t* pLastSlash = wcsrchr(parent, L'\\');
    if (!pLastSlash)
        return false;
    *pLastSlash = L'\0';
    return CreateAdminOnlyFolder(parent) && CreateAdminOnlyFolder(installFolder);
}

bool SamePathIgnoringCase(const wchar_t* a, const wchar_t* b) noexcept
{
    return ::CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool Install()
{
    CComScope com;
    PathText running;
    PathText installFolder;
    PathText installed;
    if (!ModulePath(running) || !InstallFolder(installFolder))
        return true;
    // A folder that could not be closed to normal users is not one to run elevated from.
    if (!CreateInstallFolders(installFolder) || !InstalledExePath(installed))
        return true;
    if (!SamePathIgnoringCase(installed, running))
        ::CopyFileW(running, installed, FALSE);
    CreateDesktopShortcut(installed);
    CreateStartMenuShortcut(LauncherName, installed, L"/KavrinD");
    CreateStartMenuShortcut(UninstallShortcutName, installed, L"/uninst");
    StartProgram(installed);
    return true;
}
