/*
 * Opens the launcher's registry key and moves binary values in and out of it. The launcher-level
 * reader and writer each open their own key for one operation; when that fails, the reader relies
 * on the null check in ReadBinaryValue, while the writer tests the key itself.
 */
#include "store/LauncherKey.h"

#include "store/StorePathsRules.h"

#include <cstring>

COwnedRegKey OpenLauncherKey(REGSAM access)
{
    COwnedRegKey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLauncherKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                          key.Put(), nullptr) != ERROR_SUCCESS)
        key.Release();
    return key;
}

bool ReadBinaryValue(HKEY hKey, const wchar_t* pszName, void* data, DWORD cb)
{
    if (!hKey)
        return false;
    // Read into a copy: a failed or oversized read must not leave partial bytes in the caller's buffer.
    BYTE staged[64];
    if (cb > sizeof(staged))
        return false;
    DWORD type = 0;
    DWORD size = cb;
    if (::RegQueryValueExW(hKey, pszName, nullptr, &type, staged, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return false;
    // size now holds the stored length, so a shorter value still succeeds and fills only the front
    // of data: 2 stored bytes with cb 4 leave the last 2 as they were.
    std::memcpy(data, staged, size);
    return true;
}

bool ReadLauncherBinary(const wchar_t* pszName, void* data, DWORD cb)
{
    COwnedRegKey key = OpenLauncherKey(KEY_READ);
    return ReadBinaryValue(key.Get(), pszName, data, cb);
}

bool WriteLauncherBinary(const wchar_t* pszName, const void* data, DWORD cb)
{
    COwnedRegKey key = OpenLauncherKey(KEY_WRITE);
    if (!key)
        return false;
    return ::RegSetValueExW(key.Get(), pszName, 0, REG_BINARY, static_cast<const BYTE*>(data), cb) == ERROR_SUCCESS;
}
