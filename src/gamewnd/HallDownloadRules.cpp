#include "gamewnd/HallDownloadRules.h"

#include "base/AsciiCase.h"
#include "store/StorePathsRules.h"

namespace {

// Names of the launcher's own files beside it: a hall of that name would overwrite and then delete
// one of them (its configuration goes to "<name>.ini", the program to "<name>.exe").
constexpr std::wstring_view kOwnNames[] = {L"Kavrin",    L"NewKavrin", L"OldKavrin",
                                           L"Statistic", L"PopWnd",    L"ConfigKavrin"};
constexpr std::wstring_view kDeviceNames[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};

bool IsDigitOrSuperscript(wchar_t c) noexcept
{
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

}  // namespace

bool IsReservedFileName(std::wstring_view name) noexcept
{
    for (std::wstring_view device : kDeviceNames) {
        if (EqualsIgnoringAsciiCase(name, device))
            return true;
    }
    // COM and LPT with one digit, the superscript ones included, which Windows reserves as well.
    if (name.size() == 4 && IsDigitOrSuperscript(name[3]) &&
        (EqualsIgnoringAsciiCase(name.substr(0, 3), L"COM") || EqualsIgnoringAsciiCase(name.substr(0, 3), L"LPT")))
        return true;
    for (std::wstring_view own : kOwnNames) {
        if (EqualsIgnoringAsciiCase(name, own))
            return true;
    }
    return false;
}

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
    return !IsReservedFileName(name);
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

std::wstring HallFolderPath(std::wstring_view installFolder)
{
    std::wstring path(installFolder);
    path += kHallsSubfolder;
    return path;
}

std::wstring HallDownloadPath(std::wstring_view folder, std::wstring_view name)
{
    std::wstring path(folder);
    path += L'\\';
    path += name;
    path += L".exe";
    return path;
}
