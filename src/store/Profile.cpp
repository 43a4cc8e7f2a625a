/*
 * Reads and writes single values of an ini file, taking name, default and buffer size from the
 * ProfileKey table. A counter goes through text both ways: read, advanced by NextCounterValue,
 * formatted and written back.
 */
#include "store/Profile.h"

#include "store/StorePaths.h"

#include <windows.h>

#include <vector>

std::wstring ReadProfileValue(const wchar_t* pszIniPath, ProfileKey key)
{
    const ProfileValueDef& def = ProfileValueOf(key);
    std::vector<wchar_t> buffer(def.nBufferChars, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(kProfileSection, def.pszName, def.pszDefault, buffer.data(),
                                               static_cast<DWORD>(buffer.size()), pszIniPath);
    // n leaves out the terminator, so a buffer of 8 yields at most 7 characters; the bound keeps
    // the length inside the buffer.
    return std::wstring(buffer.data(), n < buffer.size() ? n : buffer.size() - 1);
}

bool WriteProfileValue(const wchar_t* pszIniPath, ProfileKey key, const wchar_t* pszValue)
{
    return ::WritePrivateProfileStringW(kProfileSection, ProfileValueOf(key).pszName, pszValue, pszIniPath) != FALSE;
}

uint32_t IncrementCounter(const wchar_t* pszIniPath, ProfileKey key)
{
    const uint32_t next = NextCounterValue(ReadProfileValue(pszIniPath, key));
    // The write's result is not passed on: the caller gets the next value even when it could not
    // be stored.
    WriteProfileValue(pszIniPath, key, FormatCounter(next).c_str());
    return next;
}

uint32_t IncrementStatisticCounter(ProfileKey key)
{
    PathText iniPath;
    if (!StatisticIniPath(iniPath))
        return 0;
    return IncrementCounter(iniPath, key);
}
