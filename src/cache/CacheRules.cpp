#include "cache/CacheRules.h"

#include "base/AsciiCase.h"

namespace {

constexpr std::wstring_view kLoaderPattern = L"WMainLoader.swf?username=";

}  // namespace

bool IsLoaderCacheAddress(std::wstring_view address) noexcept
{
    // ASCII folding only: folding other letters could turn them into ones of the pattern.
    if (address.size() < kLoaderPattern.size())
        return false;
    for (size_t i = 0; i + kLoaderPattern.size() <= address.size(); ++i) {
        if (StartsWithIgnoringAsciiCase(address.substr(i), kLoaderPattern))
            return true;
    }
    return false;
}

std::wstring ExtendedLengthPath(std::wstring_view fullPath)
{
    if (fullPath.substr(0, 4) == L"\\\\?\\")
        return std::wstring(fullPath);
    if (fullPath.substr(0, 2) == L"\\\\") {
        if (fullPath.size() > 2 && (fullPath[2] == L'.' || fullPath[2] == L'?'))
            return {};  // device paths are no folders to clear
        return L"\\\\?\\UNC\\" + std::wstring(fullPath.substr(2));
    }
    const bool bDrive = fullPath.size() >= 3 && FoldAsciiUpper(fullPath[0]) >= L'A' &&
                        FoldAsciiUpper(fullPath[0]) <= L'Z' && fullPath[1] == L':' && fullPath[2] == L'\\';
    if (!bDrive)
        return {};
    return L"\\\\?\\" + std::wstring(fullPath);
}
