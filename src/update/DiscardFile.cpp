/*
 * Deletes a file through an open handle, and falls back to deletion at reboot when the open or the
 * delete request fails.
 */
#include "update/DiscardFile.h"

#include "framework/Handles.h"

bool DeleteByHandle(HANDLE hFile) noexcept
{
    if (!hFile || hFile == INVALID_HANDLE_VALUE)
        return false;
    FILE_DISPOSITION_INFO info{};
    info.DeleteFile = TRUE;
    return ::SetFileInformationByHandle(hFile, FileDispositionInfo, &info, sizeof(info)) != FALSE;
}

void DiscardFile(const wchar_t* pszPath) noexcept
{
    if (!pszPath || pszPath[0] == L'\0')
        return;
    // The reparse flag opens a symbolic link itself, so the link goes and not its target. Full
    // sharing lets the open succeed beside handles that themselves share delete access.
    COwnedFile file(::CreateFileW(pszPath, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return;
    } else if (DeleteByHandle(file.Get())) {
        return;
    }
    ::MoveFileExW(pszPath, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
