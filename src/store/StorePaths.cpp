/*
 * Asks the shell and the loader for the folders and the module path, then hands them as views to
 * the Make... rules, which do the actual composing. The steps build on one another: the installed
 * executable's path needs both the install folder and the module path, and the start-menu shortcut
 * needs the start-menu folder. Intermediate paths live in local buffers, so calls share no state.
 * A failed lookup empties the output before false is returned.
 */
#include "store/StorePaths.h"

#include "base/FixedText.h"
#include "store/StorePathsRules.h"

#include <windows.h>
#include <shlobj.h>

namespace {

bool ShellFolder(int csidl, PathText& out)
{
    out[0] = L'\0';
    // SHGetFolderPathW is given no length and may write MAX_PATH characters, so PathText must not
    // become smaller than 260.
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, out))) {
        out[0] = L'\0';
        return false;
    }
    // FAILED lets S_FALSE through, which the shell returns for a folder that does not exist, so
    // the text itself decides.
    return out[0] != L'\0';
}

std::wstring_view View(const PathText& text)
{
    return TextOf(text, kPathChars);
}

}  // namespace

bool ModulePath(PathText& out)
{
    const DWORD n = ::GetModuleFileNameW(nullptr, out, kPathChars);
    // A path that does not fit is cut and reported as exactly kPathChars; a complete one gives at
    // most kPathChars - 1.
    if (n == 0 || n >= kPathChars) {
        out[0] = L'\0';
        return false;
    }
    return true;
}

bool InstallFolder(PathText& out)
{
    PathText appData;
    if (!ShellFolder(CSIDL_COMMON_APPDATA, appData)) {
        out[0] = L'\0';
        return false;
    }
    return MakeInstallFolder(View(appData), out, kPathChars);
}

bool StatisticIniPath(PathText& out)
{
    PathText appData;
    if (!ShellFolder(CSIDL_COMMON_APPDATA, appData)) {
        out[0] = L'\0';
        return false;
    }
    return MakeStatisticIniPath(View(appData), out, kPathChars);
}

bool ExeFolderPath(const wchar_t* name, PathText& out)
{
    PathText exe;
    if (!ModulePath(exe)) {
        out[0] = L'\0';
        return false;
    }
    return MakeExeFolderPath(View(exe), name, out, kPathChars);
}

bool LocalStatisticIniPath(PathText& out)
{
    return ExeFolderPath(kStatisticIniName, out);
}

bool InstalledExePath(PathText& out)
{
    PathText folder, exe;
    if (!InstallFolder(folder) || !ModulePath(exe)) {
        out[0] = L'\0';
        return false;
    }
    return MakeInstalledExePath(View(folder), View(exe), out, kPathChars);
}

bool DesktopShortcutPath(PathText& out)
{
    PathText desktop;
    if (!ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) {
        out[0] = L'\0';
        return false;
    }
    return MakeShortcutPath(View(desktop), LauncherName, out, kPathChars);
}

bool FormerDesktopShortcutPath(PathText& out)
{
    PathText documents, desktop;
    if (!ShellFolder(CSIDL_PERSONAL, documents) || !ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY, desktop)) {
        out[0] = L'\0';
        return false;
    }
    return MakeFormerDesktopShortcut(View(documents), View(desktop), out, kPathChars);
}

bool StartMenuFolder(PathText& out)
{
    PathText programs;
    if (!ShellFolder(CSIDL_COMMON_PROGRAMS, programs)) {
        out[0] = L'\0';
        return false;
    }
    return MakeStartMenuFolder(View(programs), out, kPathChars);
}

bool StartMenuShortcutPath(const wchar_t* name, PathText& out)
{
    PathText folder;
    // A null name must stop here, because converting it to a string_view below would read through
    // it.
    if (!name || !StartMenuFolder(folder)) {
        out[0] = L'\0';
        return false;
    }
    return MakeShortcutPath(View(folder), name, out, kPathChars);
}
