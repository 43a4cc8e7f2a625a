/*
 * Turns a percent-encoded login text into readable Unicode through fixed buffers, and reads from
 * the registry whether UAC is on. A conversion step that fails hands back the input unchanged; a
 * registry step that fails counts as UAC being off.
 */
#include "login/LoginText.h"

#include "framework/Handles.h"

#include <windows.h>
#include <shlwapi.h>

namespace {
constexpr int kLoginTextBytes = 256;
}

std::wstring DecodeLoginText(const std::wstring& text)
{
    char ansi[kLoginTextBytes] = {};
    // The length -1 converts the terminating null as well, so a text that leaves no room for it
    // gives 0 here.
    if (::WideCharToMultiByte(CP_THREAD_ACP, 0, text.c_str(), -1, ansi, kLoginTextBytes, nullptr, nullptr) == 0)
        return text;
    char unescaped[kLoginTextBytes] = {};
    DWORD cchUnescaped = kLoginTextBytes;
    if (FAILED(::UrlUnescapeA(ansi, unescaped, &cchUnescaped, 0)))
        return text;
    // Unescaping never lengthens the text, and UTF-8 never gives more characters than bytes.
    wchar_t wide[kLoginTextBytes] = {};
    if (::MultiByteToWideChar(CP_UTF8, 0, unescaped, -1, wide, kLoginTextBytes) == 0)
        return text;
    return wide;
}

bool IsUacEnabled()
{
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!::GetVersionExW(&version) || version.dwMajorVersion <= 5)
        return false;
#pragma GCC diagnostic pop
    COwnedRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System\\", 0,
                        KEY_READ, key.Put()) != ERROR_SUCCESS)
        return false;
    DWORD dwValue = 0;
    DWORD cbValue = sizeof(dwValue);
    if (::RegQueryValueExW(key.Get(), L"EnableLUA", nullptr, nullptr, reinterpret_cast<BYTE*>(&dwValue), &cbValue) !=
        ERROR_SUCCESS)
        return false;
    // The value's type is not asked for; the size check keeps a shorter value from being taken for
    // a number.
    return cbValue == sizeof(dwValue) && dwValue == 1;
}
