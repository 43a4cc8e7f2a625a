/*
 * Reads the hotkeys from the profile file and reports the held modifiers in the bits that the
 * hotkey rules compare. A main window loads the process-wide copies and posts a reload message to
 * its game windows, while LoadHotkeys fills variables of its caller.
 */
#include "keys/Hotkeys.h"

#include "protocol/Messages.h"
#include "store/Profile.h"
#include "store/StorePaths.h"

HotkeyDef BossKey;
HotkeyDef SwitchKey;
HotkeyDef SoundKey;

HotkeyDef ReadHotkey(const wchar_t* pszIniPath, ProfileKey key)
{
    return ParseHotkeyText(ReadProfileValue(pszIniPath, key));
}

HotkeyDef ReadHotkey(ProfileKey key)
{
    PathText iniPath;
    // The default text goes through the same parser as a stored value, so "2,9" gives key 9 with
    // Ctrl.
    if (!LocalStatisticIniPath(iniPath))
        return ParseHotkeyText(ProfileValueOf(key).pszDefault);
    return ReadHotkey(iniPath, key);
}

int CurrentModifiers() noexcept
{
    // The high bit tells that the key is down; the mask drops the low toggle bit.
    auto down = [](int vk) { return (::GetKeyState(vk) & 0xFF00) != 0; };
    return (down(VK_CONTROL) ? kHotkeyCtrl : 0) + (down(VK_SHIFT) ? kHotkeyShift : 0) +
           (down(VK_MENU) ? kHotkeyAlt : 0);
}

// New values must be in the file before this call, since the posted message carries none.
void LoadMainWindowHotkeys(const HWND* phTabs, size_t nTabs, HWND hSidePage)
{
    BossKey = ReadHotkey(ProfileKey::ShortKey);
    SwitchKey = ReadHotkey(ProfileKey::AltWndKey);
    for (size_t i = 0; i < nTabs; ++i)
        ::PostMessageW(phTabs[i], UM_RELOADHOTKEYS, 0, 0);
    if (hSidePage)
        ::PostMessageW(hSidePage, UM_RELOADHOTKEYS, 0, 0);
    SoundKey = ReadHotkey(ProfileKey::SndKey);
}

void LoadHotkeys(HotkeyDef& boss, HotkeyDef& switchKey, HotkeyDef& sound)
{
    boss = ReadHotkey(ProfileKey::ShortKey);
    switchKey = ReadHotkey(ProfileKey::AltWndKey);
    sound = ReadHotkey(ProfileKey::SndKey);
}

bool IsSwitchKeyMessage(const MSG& msg, const HotkeyDef& switchKey) noexcept
{
    const bool bKeyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (!bKeyDown)
        return false;
    return IsSwitchKeyStroke(true, static_cast<long long>(msg.lParam), static_cast<int>(msg.wParam), CurrentModifiers(),
                             switchKey);
}
