/*
 * Works on path text alone, without asking the file system. One function rewrites a full path into
 * extended-length form, and the other compares two paths that must already share a form.
 */
#include "base/PathForms.h"

#include "base/AsciiCase.h"

std::wstring ExtendedLengthPath(std::wstring_view fullPath)
{
    if (fullPath.substr(0, 4) == L"\\\\?\\")
        return std::wstring(fullPath);
    if (fullPath.substr(0, 2) == L"\\\\") {
        if (fullPath.size() > 2 && (fullPath[2] == L'.' || fullPath[2] == L'?'))
            return {};  // device paths name no files of ours
        // Both leading backslashes are replaced: \\server\share becomes \\?\UNC\server\share.
        return L"\\\\?\\UNC\\" + std::wstring(fullPath.substr(2));
    }
    const bool bDrive = fullPath.size() >= 3 && FoldAsciiUpper(fullPath[0]) >= L'A' &&
                        FoldAsciiUpper(fullPath[0]) <= L'Z' && fullPath[1] == L':' && fullPath[2] == L'\\';
    if (!bDrive)
        return {};
    return L"\\\\?\\" + std::wstring(fullPath);
}

bool IsInsideFolder(std::wstring_view path, std::wstring_view folder) noexcept
{
    // Without this, a root such as "C:\" would put the separator test below one character too far.
    while (!folder.empty() && folder.back() == L'\\')
        folder.remove_suffix(1);
    // The backslash test keeps C:\Data2 from counting as inside C:\Data.
    if (folder.empty() || path.size() <= folder.size() + 1 || !StartsWithIgnoringAsciiCase(path, folder) ||
        path[folder.size()] != L'\\')
        return false;
    const std::wstring_view rest = path.substr(folder.size() + 1);
    for (size_t start = 0;;) {
        const size_t end = rest.find(L'\\', start);
        const std::wstring_view part = rest.substr(start, end == std::wstring_view::npos ? end : end - start);
        // A trailing or doubled backslash in path yields an empty part and so false.
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (end == std::wstring_view::npos)
            break;
        start = end + 1;
    }
    return true;
}
