/*
 * Creates and deletes shell links. Both creation routes check that the target exists, work out the
 * link's path and end in CreateShortcut, which fills a shell link object in memory and has that
 * object write itself to disk. Both deletion routes rebuild the path from the link's name and
 * succeed only when something stood there and was deleted.
 */
#include "setup/Shortcut.h"

#include "store/StorePathsRules.h"
#include "store/StorePaths.h"
#include "framework/FileEntry.h"
#include "framework/Handles.h"
#include "framework/ComOwners.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

// A null or empty path counts as absent. Attributes can be read for a folder too, so a folder of
// that name counts as existing.
bool FileExists(const wchar_t* pszPath) noexcept
{
    return pszPath && *pszPath && ::GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

// Whether a file stood there and was removed itself (a link as the link, never its target).
bool DeleteShortcutFile(const wchar_t* pszPath)
{
    return FileExists(pszPath) && DeleteFileItself(pszPath);
}

bool CommonDesktopFolder(PathText& out) noexcept
{
    out[0] = L'\0';
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, out)))
        out[0] = L'\0';
    return out[0] != L'\0';
}

}  // namespace

bool CreateShortcut(const wchar_t* pszLinkPath, const wchar_t* pszTarget, const wchar_t* pszDescription,
                    const wchar_t* pszArguments)
{
    if (!pszLinkPath || !*pszLinkPath || !pszTarget)
        return false;
    CComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid())))
        return false;
    link->SetPath(pszTarget);
    link->SetIconLocation(pszTarget, 0);
    // A second interface of the same object, not a new one: what is set through link is what file
    // saves.
    CComPtr<IPersistFile> file;
    if (FAILED(link.QueryInterface(file)))
        return false;
    link->SetArguments(pszArguments ? pszArguments : L"");
    if (pszDescription && *pszDescription)
        link->SetDescription(pszDescription);
    return SUCCEEDED(file->Save(pszLinkPath, TRUE));
}

bool CreateDesktopShortcut(const wchar_t* pszTarget)
{
    if (!FileExists(pszTarget))
        return false;
    PathText linkPath;
    if (!DesktopShortcutPath(linkPath))
        return false;
    // A per-user link of the same name, left by an older installation, would show twice.
    PathText formerLink;
    // Whether a former link existed or could be deleted does not affect the result; the new link
    // is made either way.
    if (FormerDesktopShortcutPath(formerLink))
        DeleteFileItself(formerLink);
    return CreateShortcut(linkPath, pszTarget, LauncherName, L"/KavrinD");
}

bool CreateStartMenuShortcut(const wchar_t* pszName, const wchar_t* pszTarget, const wchar_t* pszArguments)
{
    if (!pszName || !*pszName || !FileExists(pszTarget))
        return false;
    PathText folder;
    PathText linkPath;
    // Both paths are worked out before the folder is made, so a name that yields no path leaves no
    // empty folder behind.
    if (!StartMenuFolder(folder) || !StartMenuShortcutPath(pszName, linkPath))
        return false;
    ::CreateDirectoryW(folder, nullptr);
    // Creating the folder also fails when it already exists, so that result is ignored and the
    // save decides.
    return CreateShortcut(linkPath, pszTarget, nullptr, pszArguments);
}

bool DeleteDesktopShortcut(const wchar_t* pszName)
{
    PathText desktop;
    PathText linkPath;
    if (!pszName || !*pszName || !CommonDesktopFolder(desktop) ||
        !MakeShortcutPath(desktop, pszName, linkPath, kPathChars))
        return false;
    return DeleteShortcutFile(linkPath);
}

bool DeleteStartMenuShortcut(const wchar_t* pszName)
{
    PathText linkPath;
    if (!pszName || !*pszName || !StartMenuShortcutPath(pszName, linkPath))
        return false;
    return DeleteShortcutFile(linkPath);
}
