/*
 * Builds the settings in force by laying registry values over the compiled defaults.
 * LoadServerSettings walks the setting table, reads each value by its name and hands the text to
 * Override, which decides whether it replaces the default.
 */
#include "store/ServerSettings.h"

#include "store/StorePathsRules.h"
#include "framework/Handles.h"

#include <windows.h>

namespace {

// A REG_SZ value of at most kMaxSettingChars characters; longer ones are not taken at all.
bool ReadSettingText(HKEY hKey, const wchar_t* pszName, std::wstring& out)
{
    // Room for the longest setting, its stored terminator and one more zero that the read cannot
    // reach.
    wchar_t buffer[kMaxSettingChars + 2] = {};
    DWORD type = 0;
    DWORD cb = sizeof(buffer) - sizeof(wchar_t);  // keeps a terminator after whatever is read
    if (::RegQueryValueExW(hKey, pszName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &cb) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    size_t n = cb / sizeof(wchar_t);
    // Registry strings may be stored with or without terminators, so the length is taken after
    // dropping them.
    while (n > 0 && buffer[n - 1] == L'\0')
        --n;
    if (n > kMaxSettingChars)
        return false;
    out.assign(buffer, n);
    return true;
}

}  // namespace

CServerSettings LoadServerSettings()
{
    CServerSettings settings;
    COwnedRegKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kServersKeyPath, 0, KEY_READ, key.Put()) != ERROR_SUCCESS) {
        key.Release();
        return settings;
    }
    for (size_t i = 0; i < kServerSettingCount; ++i) {
        const ServerSettingDef& def = ServerSettingDefOf(static_cast<ServerSetting>(i));
        std::wstring text;
        // Override's result is not needed: a refused text leaves the default in place, just as a
        // missing value does.
        if (ReadSettingText(key.Get(), def.pszName, text))
            settings.Override(def.id, text);
    }
    return settings;
}
