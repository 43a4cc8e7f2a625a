#include "keys/KeyboardHook.h"

#include "framework/Handles.h"
#include "keys/Hotkeys.h"

namespace {

// The hook handle and the window it acts on: one per process, like the hook itself.
COwnedHook g_hKeyboardHook;
IHotkeyTarget* g_pHotkeyTarget = nullptr;

}  // namespace

bool InstallKeyboardHook(IHotkeyTarget* pTarget)
{
    if (g_hKeyboardHook || !pTarget)
        return false;
    g_pHotkeyTarget = pTarget;
    g_hKeyboardHook.Reset(::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, ::GetModuleHandleW(nullptr), 0));
    if (!g_hKeyboardHook)
        g_pHotkeyTarget = nullptr;
    return static_cast<bool>(g_hKeyboardHook);
}

void RemoveKeyboardHook() noexcept
{
    g_hKeyboardHook.Reset();
    g_pHotkeyTarget = nullptr;
}

bool IsKeyboardHookInstalled() noexcept
{
    return static_cast<bool>(g_hKeyboardHook);
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && g_pHotkeyTarget && lParam) {
        const auto* pKey = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool bKeyDown = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        try {
            const HookAction action =
                HookActionFor(bKeyDown && g_pHotkeyTarget->HasTabs(), bKeyDown, static_cast<int>(pKey->vkCode),
                              bKeyDown ? CurrentModifiers() : 0, BossKey, SoundKey);
            if (action == HookAction::ToggleHideRestore)
                g_pHotkeyTarget->ToggleHideRestore();
            else if (action == HookAction::ToggleMute)
                g_pHotkeyTarget->ToggleMute();
        } catch (...) {
            // Nothing may unwind into the system; the keystroke goes on regardless.
        }
    }
    return ::CallNextHookEx(g_hKeyboardHook.Get(), nCode, wParam, lParam);
}
