#include "setup/UninstallFiles.h"

#include "framework/FileEntry.h"

#include <windows.h>

#include <string>

namespace {

struct FindTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::FindClose(h); }
};
using CFindHandle = CUniqueHandle<FindTraits>;

bool IsDotEntry(const wchar_t* pszName) noexcept
{
    return pszName[0] == L'.' && (pszName[1] == 0 || (pszName[1] == L'.' && pszName[2] == 0));
}

}  // namespace

long CountFiles(const wchar_t* pszFolder)
{
    if (!pszFolder || !*pszFolder)
        return 0;
    std::wstring folder(pszFolder);
    if (folder.back() != L'\\')
        folder += L'\\';
    WIN32_FIND_DATAW data;
    CFindHandle find(::FindFirstFileW((folder + L'*').c_str(), &data));
    if (!find)
        return 1;
    long nFiles = 0;
    do {
        if (IsDotEntry(data.cFileName))
            continue;
        const DWORD attributes = data.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            nFiles += CountFiles((folder + data.cFileName).c_str());
        else
            nFiles += 1;
    } while (::FindNextFileW(find.Get(), &data));
    return nFiles;
}

int WriteBatchFile(const wchar_t* pszPath, std::string_view text)
{
    // The script runs elevated: a file or link planted under its name beforehand must not lend it
    // lines of its own or send the text elsewhere, so the name is freed and made anew.
    COwnedFile file = CreateFileAnew(pszPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr);
    if (!file)
        return -1;
    DWORD cbWritten = 0;
    if (!::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &cbWritten, nullptr)) {
        const DWORD error = ::GetLastError();
        file.Reset();
        ::SetLastError(error);
        return -1;
    }
    return static_cast<int>(cbWritten);
}
