#include "keys/Hotkeys.h"

#include "protocol/Messages.h"
#include "store/StorePaths.h"

#include "KeyInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring TempIni()
{
    wchar_t dir[MAX_PATH];
    ::GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"kavrin-hotkeys-test.ini";
}

TEST(ReadHotkey, StoredValuesAndDefaults)
{
    const std::wstring ini = TempIni();
    ::DeleteFileW(ini.c_str());
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::ShortKey), (HotkeyDef{121, 0}));
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::AltWndKey), (HotkeyDef{9, 2}));
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::SndKey), (HotkeyDef{81, 2}));

    ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"6,65", ini.c_str());
    ::WritePrivateProfileStringW(L"Kavrin", L"AltWndKey", L"4", ini.c_str());
    // Longer than the 32-character read buffer: cut there, still read as numbers.
    ::WritePrivateProfileStringW(L"Kavrin", L"SndKey", L"2,116                                        9", ini.c_str());
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::ShortKey), (HotkeyDef{65, 6}));
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::AltWndKey), (HotkeyDef{0, 4}));
    EXPECT_EQ(ReadHotkey(ini.c_str(), ProfileKey::SndKey), (HotkeyDef{116, 2}));
    ::DeleteFileW(ini.c_str());
}

// Records the UM_RELOADHOTKEYS it gets, in order across several windows.
std::vector<HWND> g_reloads;

LRESULT CALLBACK ReloadProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == UM_RELOADHOTKEYS)
        g_reloads.push_back(hWnd);
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

TEST(LoadMainWindowHotkeys, ReadsTheFileBesideTheExecutableAndTellsTabsAndSidePage)
{
    PathText ini;
    ASSERT_TRUE(LocalStatisticIniPath(ini));
    ::WritePrivateProfileStringW(L"Kavrin", L"ShortKey", L"0,116", ini);
    ::WritePrivateProfileStringW(L"Kavrin", L"AltWndKey", L"1,9", ini);
    ::WritePrivateProfileStringW(L"Kavrin", L"SndKey", L"0,0", ini);

    WNDCLASSW wc{};
    wc.lpfnWndProc = ReloadProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinReloadRecorder";
    ::RegisterClassW(&wc);
    HWND windows[3];
    for (HWND& h : windows)
        h = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);

    g_reloads.clear();
    LoadMainWindowHotkeys(windows, 2, windows[2]);
    PumpFor(50);
    EXPECT_EQ(BossKey, (HotkeyDef{116, 0}));
    EXPECT_EQ(SwitchKey, (HotkeyDef{9, 1}));
    EXPECT_EQ(SoundKey, (HotkeyDef{0, 0}));
    EXPECT_EQ(g_reloads, (std::vector<HWND>{windows[0], windows[1], windows[2]}));

    g_reloads.clear();
    LoadMainWindowHotkeys(nullptr, 0, nullptr);
    PumpFor(50);
    EXPECT_TRUE(g_reloads.empty());

    HotkeyDef boss, sw, sound;
    LoadHotkeys(boss, sw, sound);
    EXPECT_EQ(boss, (HotkeyDef{116, 0}));
    EXPECT_EQ(sw, (HotkeyDef{9, 1}));
    EXPECT_EQ(sound, (HotkeyDef{0, 0}));

    for (HWND h : windows)
        ::DestroyWindow(h);
    ::DeleteFileW(ini);
}

void SetHeld(std::initializer_list<int> keys)
{
    BYTE state[256]{};
    for (int vk : keys)
        state[vk] = 0x80;
    ::SetKeyboardState(state);
}

TEST(SwitchKeyMessage, NeedsTheKeyItsModifiersAndNoMarker)
{
    const HotkeyDef sw{VK_TAB, kHotkeyCtrl};
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_TAB;
    msg.lParam = 0x000F0001;
    SetHeld({VK_CONTROL});
    EXPECT_EQ(CurrentModifiers(), kHotkeyCtrl);
    EXPECT_TRUE(IsSwitchKeyMessage(msg, sw));
    msg.message = WM_SYSKEYDOWN;
    EXPECT_TRUE(IsSwitchKeyMessage(msg, sw));
    msg.lParam = 7316;
    EXPECT_FALSE(IsSwitchKeyMessage(msg, sw));
    msg.lParam = 0x000F0001;
    msg.message = WM_KEYUP;
    EXPECT_FALSE(IsSwitchKeyMessage(msg, sw));
    msg.message = WM_KEYDOWN;
    SetHeld({VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(CurrentModifiers(), kHotkeyCtrl | kHotkeyShift);
    EXPECT_FALSE(IsSwitchKeyMessage(msg, sw));
    SetHeld({VK_MENU});
    EXPECT_EQ(CurrentModifiers(), kHotkeyAlt);
    SetHeld({});
    EXPECT_EQ(CurrentModifiers(), 0);
    EXPECT_FALSE(IsSwitchKeyMessage(msg, sw));
}

}  // namespace
