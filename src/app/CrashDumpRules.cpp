#include "app/CrashDumpRules.h"

namespace {

constexpr std::wstring_view kDumpExtension = L".dmp";

}  // namespace

bool MakeCrashDumpPath(std::wstring_view exePath, wchar_t* out, size_t cap) noexcept
{
    if (cap == 0)
        return false;
    out[0] = L'\0';
    const size_t nameStart = exePath.find_last_of(L"\\/");
    const size_t dot = exePath.rfind(L'.');
    // A dot in a folder name would put the dump beside the folder, under that folder's name.
    if (dot == std::wstring_view::npos || (nameStart != std::wstring_view::npos && dot < nameStart))
        return false;
    if (dot + kDumpExtension.size() >= cap)
        return false;
    exePath.substr(0, dot).copy(out, dot);
    kDumpExtension.copy(out + dot, kDumpExtension.size());
    out[dot + kDumpExtension.size()] = L'\0';
    return true;
}
