/*
 * Decides whether a folder belongs to the current user by comparing real locations, not the paths
 * as written. The profile folder and the candidate are both opened and resolved by the same
 * helper, so their texts can be compared. Every failure on the way gives an empty string, which
 * callers must read as a refusal.
 */
#include "cache/UserFolders.h"

#include "base/PathForms.h"
#include "framework/FileEntry.h"

#include <userenv.h>

#include <vector>

namespace {

// Opened following links: it is where the folder really lies that counts.
std::wstring FinalFolderPath(const wchar_t* pszPath)
{
    // CreateFileW opens a directory only with FILE_FLAG_BACKUP_SEMANTICS; full sharing lets others
    // keep using it meanwhile.
    COwnedFile folder(::CreateFileW(pszPath, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder)
        return {};
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(folder.Get(), &info) || !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return FinalPathOf(folder.Get());
}

std::wstring ProfileFolder()
{
    COwnedHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.Put()))
        return {};
    // The call without a buffer only fetches the needed length in cch.
    DWORD cch = 0;
    ::GetUserProfileDirectoryW(token.Get(), nullptr, &cch);
    if (cch == 0 || cch > 32768)
        return {};
    std::vector<wchar_t> profile(cch + 1);
    if (!::GetUserProfileDirectoryW(token.Get(), profile.data(), &cch))
        return {};
    return FinalFolderPath(profile.data());
}

}  // namespace

std::wstring FinalPathInsideProfile(const wchar_t* pszPath)
{
    if (!pszPath || !*pszPath)
        return {};
    // The profile itself may be reached through a link, so it is resolved too.
    const std::wstring profile = ProfileFolder();
    const std::wstring folder = FinalFolderPath(pszPath);
    if (profile.empty() || folder.empty() || !IsInsideFolder(folder, profile))
        return {};
    return folder;
}
