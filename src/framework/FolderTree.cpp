/*
 * Deletes a folder depth first: DeleteTree empties it, calling itself for subfolders, and then
 * removes the folder through DeleteEntry, which also takes files and links. A failed child does
 * not stop the walk, so its siblings still go. Error codes travel up as return values and
 * out-parameters, and only DeleteFolderTree turns the result into the thread's last error.
 */
#include "framework/FolderTree.h"

#include "framework/FileEntry.h"

#include <string>

namespace {

// Deeper trees stay: each level costs stack.
constexpr int kMaxDepth = 200;

// Marks the entry for deletion through its own handle; a directory must be empty.
bool DeleteEntry(const std::wstring& path, bool bClearReadOnly, DWORD& dwError)
{
    COwnedFile file = OpenEntryItself(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES, dwError);
    if (!file)
        return false;
    // A read-only file refuses to be marked for deletion, so the attribute goes first. A failure
    // here is not reported by itself; MarkForDeletion then gives the error.
    if (bClearReadOnly) {
        FILE_BASIC_INFO basic{};
        if (::GetFileInformationByHandleEx(file.Get(), FileBasicInfo, &basic, sizeof(basic)) &&
            (basic.FileAttributes & FILE_ATTRIBUTE_READONLY)) {
            basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
            // Zero would mean leaving the attributes unchanged: a file with READONLY alone comes
            // to 0 here and would stay read-only.
            if (basic.FileAttributes == 0)
                basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
            // Times of zero stay as they are.
            basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
            basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
            ::SetFileInformationByHandle(file.Get(), FileBasicInfo, &basic, sizeof(basic));
        }
    }
    return MarkForDeletion(file.Get(), dwError);
}

bool IsDots(const wchar_t* name) noexcept
{
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

// dir is in extended-length form. Returns the error to report, 0 when everything went.
DWORD DeleteTree(const std::wstring& dir, int nDepth)
{
    DWORD dwError = 0;
    {
        COwnedFile folder = OpenEntryItself(dir, FILE_READ_ATTRIBUTES, dwError);
        if (!folder)
            return dwError;
        BY_HANDLE_FILE_INFORMATION info{};
        if (!::GetFileInformationByHandle(folder.Get(), &info))
            return ::GetLastError();
        if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return ERROR_DIRECTORY;
        if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A junction or link given as the folder itself: removed, not descended into.
            folder.Reset();
            return DeleteEntry(dir, false, dwError) ? 0 : dwError;
        }
    }
    // The given folder is depth 0, so one at depth 200 is still emptied, while one at 201 stays,
    // along with its parents.
    if (nDepth > kMaxDepth)
        return ERROR_FILENAME_EXCED_RANGE;

    WIN32_FIND_DATAW fd{};
    const std::wstring pattern = dir + L"\\*";
    HANDLE hFind = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr, 0);
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (IsDots(fd.cFileName))
                continue;
            const std::wstring child = dir + L"\\" + fd.cFileName;
            DWORD dwChildError = 0;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    DeleteEntry(child, false, dwChildError);
                else
                    DeleteTree(child, nDepth + 1);
                // A folder left behind shows in this folder's own removal.
            } else if (!DeleteEntry(child, true, dwChildError)) {
                dwError = dwChildError;
            }
        } while (::FindNextFileW(hFind, &fd));
        ::FindClose(hFind);
    }
    DWORD dwRemoveError = 0;
    // An earlier file error wins over this one: with a file in use, the caller gets its sharing
    // violation, not the directory-not-empty that follows from it. For a failure inside a
    // subfolder, whose code was dropped above, directory-not-empty is what remains.
    if (!DeleteEntry(dir, false, dwRemoveError) && dwError == 0)
        dwError = dwRemoveError;
    return dwError;
}

}  // namespace

bool DeleteFolderTree(const wchar_t* pszPath)
{
    if (!pszPath || !*pszPath) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::wstring dir = FullExtendedPath(pszPath);
    while (dir.size() > 7 && dir.back() == L'\\')
        dir.pop_back();
    if (dir.empty()) {
        ::SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const DWORD dwError = DeleteTree(dir, 0);
    if (dwError != 0) {
        ::SetLastError(dwError);
        return false;
    }
    return true;
}
