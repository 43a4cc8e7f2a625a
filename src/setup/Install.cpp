#include "setup/Install.h"

#include "setup/InstallFolderAcl.h"
#include "setup/Shortcut.h"
#include "store/StorePathsRules.h"
#include "store/StorePaths.h"
#include "protocol/StartProgram.h"
#include "framework/ComOwners.h"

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

// The copy goes into a file made anew. A name planted before the folder was closed, as a second
// link to a user's own file or with access of its own, would otherwise receive the copy and leave
// that user able to change the program the shortcuts run elevated. A name that cannot be freed
// (an installed copy still running) keeps its file, as a failed copy over it would.
void CopyIntoFreshFile(const wchar_t* pszFrom, const wchar_t* pszTo)
{
    if (::DeleteFileW(pszTo) || ::GetLastError() == ERROR_FILE_NOT_FOUND)
        ::CopyFileW(pszFrom, pszTo, TRUE);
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
        CopyIntoFreshFile(running, installed);
    CreateDesktopShortcut(installed);
    CreateStartMenuShortcut(LauncherName, installed, L"/KavrinD");
    CreateStartMenuShortcut(UninstallShortcutName, installed, L"/uninst");
    StartProgram(installed);
    return true;
}
