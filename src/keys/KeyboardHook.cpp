#include "keys/KeyboardHook.h"

#include "framework/Handles.h"
#include "keys/Hotkeys.h"
#include "keys/ModifierRules.h"

namespace {

// The hook handle, the window it acts on and the modifiers its events told: one per process, like
// the hook itself.
struct CHookState {
    COwnedHook hHook;
    IHotkeyTarget* pTarget = nullptr;
    CModifierTracker modifiers;
};
CHookState g_hookState;

bool IsHeldNow(int nVirtKey)
{
    return (::GetAsyncKeyState(nVirtKey) & 0x8000) != 0;
}

}  // namespace

bool InstallKeyboardHook(IHotkeyTarget* pTarget)
{
    if (g_hookState.hHook || !pTarget)
        return false;
    g_hookState.pTarget = pTarget;
    g_hookState.modifiers = CModifierTracker();
    g_hookState.hHook.Reset(::SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, ::GetModuleHandleW(nullptr), 0));
    if (!g_hookState.hHook)
        g_hookState.pTarget = nullptr;
    return static_cast<bool>(g_hookState.hHook);
}

void RemoveKeyboardHook() noexcept
{
    g_hookState.hHook.Reset();
    g_hookState.pTarget = nullptr;
}

bool IsKeyboardHookInstalled() noexcept
{
    return static_cast<bool>(g_hookState.hHook);
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    IHotkeyTarget* pTarget = g_hookState.pTarget;
    if (nCode == HC_ACTION && pTarget && lParam) {
        const auto* pKey = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool bKeyDown = wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN;
        const int nVirtKey = static_cast<int>(pKey->vkCode);
        try {
            // The modifiers before this event: a modifier's own key-down is matched without itself.
            const int nModifiers = bKeyDown ? g_hookState.modifiers.Modifiers(IsHeldNow) : 0;
            g_hookState.modifiers.Observe(nVirtKey, bKeyDown);
            const HookAction action =
                HookActionFor(bKeyDown && pTarget->HasTabs(), bKeyDown, nVirtKey, nModifiers, BossKey, SoundKey);
            if (action == HookAction::ToggleHideRestore)
                pTarget->ToggleHideRestore();
            else if (action == HookAction::ToggleMute)
                pTarget->ToggleMute();
        } catch (...) {
            // Nothing may unwind into the system; the keystroke goes on regardless.
        }
    }
    return ::CallNextHookEx(g_hookState.hHook.Get(), nCode, wParam, lParam);
}
