/*
 * Opens, deletes and creates files by handle, and uses a handle only after its final path has been
 * compared with the path that was asked for. FullExtendedPath supplies the form that
 * OpenEntryItself holds against FinalPathOf, and deletion then goes through that same handle, not
 * through the name again. The inner functions report errors in dwError; DeleteFileItself and
 * CreateFileAnew put them in the thread's last error.
 */
#include "framework/FileEntry.h"

#include "base/PathForms.h"

#include <vector>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool SamePath(const std::wstring& a, const std::wstring& b) noexcept
{
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

std::wstring FinalPathOf(HANDLE hFile)
{
    std::vector<wchar_t> buffer(512);
    // A result below the buffer size is the length without the terminator; a larger one is the
    // size needed. For a name of 600 characters the first call returns 601, the buffer grows to
    // 602 and the second call returns 600. It loops because the file can be renamed in between.
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(hFile, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            return {};
        if (n < buffer.size())
            return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

std::wstring FullExtendedPath(const wchar_t* pszPath)
{
    if (!pszPath || !*pszPath)
        return {};
    const DWORD n = ::GetFullPathNameW(pszPath, 0, nullptr, nullptr);
    if (n == 0)
        return {};
    std::vector<wchar_t> full(n + 1);
    const DWORD nFull = ::GetFullPathNameW(pszPath, static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A relative path depends on the current directory, which may change between the two calls, so
    // the second length is checked again.
    if (nFull == 0 || nFull >= full.size())
        return {};
    return ExtendedLengthPath(std::wstring_view(full.data(), nFull));
}

COwnedFile OpenEntryItself(const std::wstring& extendedPath, DWORD dwAccess, DWORD& dwError)
{
    COwnedFile file(::CreateFileW(extendedPath.c_str(), dwAccess, kShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        dwError = ::GetLastError();
        return {};
    }
    // The comparison ignores case. An empty final path, when the system cannot tell it, differs
    // from the path too, so the entry is refused.
    if (!SamePath(FinalPathOf(file.Get()), extendedPath)) {
        dwError = ERROR_CANT_ACCESS_FILE;
        return {};
    }
    return file;
}

bool MarkForDeletion(HANDLE hEntry, DWORD& dwError)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    if (!::SetFileInformationByHandle(hEntry, FileDispositionInfo, &disposition, sizeof(disposition))) {
        dwError = ::GetLastError();
        return false;
    }
    return true;
}

bool DeleteFileItself(const wchar_t* pszPath)
{
    const std::wstring path = FullExtendedPath(pszPath);
    if (path.empty()) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    DWORD dwError = 0;
    COwnedFile entry = OpenEntryItself(path, DELETE | FILE_READ_ATTRIBUTES, dwError);
    if (!entry) {
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND)
            return true;
        ::SetLastError(dwError);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(entry.Get(), &info))
        return false;
    // A folder under a file's name is no file of ours to remove.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        ::SetLastError(ERROR_DIRECTORY);
        return false;
    }
    if (!MarkForDeletion(entry.Get(), dwError)) {
        ::SetLastError(dwError);
        return false;
    }
    // Closing entry on return lets the deletion take effect, which CreateFileAnew needs before its
    // CREATE_NEW.
    return true;
}

COwnedFile CreateFileAnew(const wchar_t* pszPath, DWORD dwAccess, DWORD dwShare, SECURITY_ATTRIBUTES* pSecurity)
{
    if (!DeleteFileItself(pszPath))
        return {};
    const std::wstring path = FullExtendedPath(pszPath);
    // With the link flag a name that stands (a link planted meanwhile among them) fails the
    // creation instead of creating the link's target.
    COwnedFile file(::CreateFileW(path.c_str(), dwAccess | DELETE, dwShare, pSecurity, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file)
        return {};
    if (!SamePath(FinalPathOf(file.Get()), path)) {
        // Made through a folder that leads elsewhere: taken back.
        DWORD dwError = 0;
        // Works only because DELETE was added to dwAccess at the creation.
        MarkForDeletion(file.Get(), dwError);
        ::SetLastError(ERROR_CANT_ACCESS_FILE);
        return {};
    }
    return file;
}
