#include "setup/Install.h"

#include "base/NumberText.h"

#include "base/AppConstants.h"
#include "setup/InstallFolderAcl.h"
#include "setup/Shortcut.h"
#include "store/StorePathsRules.h"
#include "store/StorePaths.h"
#include "protocol/StartProgram.h"
#include "ui/SkinMessageBox.h"
#include "framework/ComOwners.h"
#include "framework/FileEntry.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

namespace {

const wchar_t kFolderRefused[] =
    L"无法安装 "
    L"MorvaneTessaly极速登录器：文件夹\r\n%s\r\n不能设为仅系统和管理员可写，也无法移开。\r\n请删除该文件夹后重新安装。";
const wchar_t kCopyRefused[] =
    L"无法安装 MorvaneTessaly极速登录器：安装的文件无法更新。\r\n请先退出正在运行的登录器，然后重新安装。";

void ReportFailure(const wchar_t* pszFormat, const wchar_t* pszPath)
{
    std::wstring text(pszFormat);
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos)
        text.replace(at, 2, pszPath ? pszPath : L"");
    SkinMessageBox(nullptr, text.c_str(), AppCaption, MB_OK);
}

// "<common app data>\Morvane" and then "<...>\GameLogin", each closed to normal users. False, with
// the folder that failed, when either is not a folder of the administrators' afterwards.
bool CreateInstallFolders(const PathText& installFolder, PathText& failed)
{
    lstrcpynW(failed, installFolder, kPathChars);
    wchar_t* pLastSlash = wcsrchr(failed, L'\\');
    if (!pLastSlash)
        return false;
    *pLastSlash = L'\0';
    if (!CreateAdminOnlyFolder(failed))
        return false;
    lstrcpynW(failed, installFolder, kPathChars);
    return CreateAdminOnlyFolder(installFolder);
}

bool SamePathIgnoringCase(const wchar_t* a, const wchar_t* b) noexcept
{
    return ::CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// The copy goes into a file made anew. A name planted before the folder was closed, as a second
// link to a user's own file or with access of its own, would otherwise receive the copy and leave
// that user able to change the program the shortcuts run elevated. A name that cannot be freed
// (an installed copy still running) keeps its file, which the comparison below then judges.
void CopyIntoFreshFile(const wchar_t* pszFrom, const wchar_t* pszTo)
{
    if (DeleteFileItself(pszTo))
        ::CopyFileW(pszFrom, pszTo, TRUE);
}

bool SameContents(HANDLE hA, HANDLE hB)
{
    LARGE_INTEGER sizeA = {}, sizeB = {};
    if (!::GetFileSizeEx(hA, &sizeA) || !::GetFileSizeEx(hB, &sizeB) || sizeA.QuadPart != sizeB.QuadPart)
        return false;
    constexpr DWORD kBlock = 64 * 1024;
    std::vector<char> blockA(kBlock), blockB(kBlock);
    for (LONGLONG left = sizeA.QuadPart; left > 0;) {
        DWORD readA = 0, readB = 0;
        if (!::ReadFile(hA, blockA.data(), kBlock, &readA, nullptr) ||
            !::ReadFile(hB, blockB.data(), kBlock, &readB, nullptr) || readA == 0 || readA != readB ||
            memcmp(blockA.data(), blockB.data(), readA) != 0)
            return false;
        left -= readA;
    }
    return true;
}

// The installed file, held open so that it cannot be changed or replaced until it has been linked
// and started, when it is byte for byte the running executable; nothing otherwise.
COwnedFile OpenVerifiedCopy(const wchar_t* pszInstalled, const wchar_t* pszRunning)
{
    COwnedFile installed(::CreateFileW(pszInstalled, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    COwnedFile running(::CreateFileW(pszRunning, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!installed || !running || !::GetFileInformationByHandle(installed.Get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
        !SameContents(installed.Get(), running.Get()))
        return COwnedFile();
    return installed;
}

}  // namespace

bool Install()
{
    CComScope com;
    PathText running;
    PathText installFolder;
    PathText installed;
    if (!ModulePath(running) || !InstallFolder(installFolder))
        return false;
    PathText failed;
    if (!CreateInstallFolders(installFolder, failed)) {
        ReportFailure(kFolderRefused, failed);
        return false;
    }
    if (!InstalledExePath(installed))
        return false;
    if (!SamePathIgnoringCase(installed, running))
        CopyIntoFreshFile(running, installed);
    // Only the program just copied (or one identical to it) is linked and started elevated.
    const COwnedFile verified = OpenVerifiedCopy(installed, running);
    if (!verified) {
        ReportFailure(kCopyRefused, nullptr);
        return false;
    }
    CreateDesktopShortcut(installed);
    CreateStartMenuShortcut(LauncherName, installed, L"/KavrinD");
    CreateStartMenuShortcut(UninstallShortcutName, installed, L"/uninst");
    StartProgram(installed);
    return true;
}
