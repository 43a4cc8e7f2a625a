#include "gamewnd/HallDownloadRules.h"

bool IsPlainHallName(std::wstring_view name) noexcept
{
    if (name.empty() || name.size() > kHallNameMaxChars)
        return false;
    for (wchar_t c : name) {
        const bool bPlain =
            (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-';
        if (!bPlain)
            return false;
    }
    return true;
}

std::wstring HallConfigAddress(std::wstring_view updateHost, std::wstring_view name)
{
    // The name replaces "Kavrin" in the launcher's own configuration path only: a host that
    // happened to contain that word must stay the same host.
    std::wstring address = L"http://";
    address += updateHost;
    address += L"/update/Config";
    address += name;
    address += L".htm";
    return address;
}

std::wstring HallConfigFileName(std::wstring_view name)
{
    std::wstring file(name);
    file += L".ini";
    return file;
}

std::wstring HallDownloadPath(std::wstring_view tempFolder, std::wstring_view name)
{
    std::wstring path(tempFolder);
    path += name;
    path += L".exe";
    return path;
}
