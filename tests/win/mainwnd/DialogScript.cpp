/*
 * Drives a modal dialog from a timer that ticks inside the dialog's own message loop.
 * RunDialogScript publishes the script in g_pScript, starts the timer and calls run(), which
 * blocks while the dialog is open; meanwhile Tick looks for the dialog and runs the next step.
 * Only one script can run at a time, since Tick reaches it through that global. Clicks and keys
 * are posted, so they are handled after the step has returned.
 */
#include "DialogScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CScript {
    std::function<HWND()> find;
    std::vector<DialogStep> steps;
    size_t nNext = 0;
    int nTicks = 0;
};
CScript* g_pScript = nullptr;
bool g_bRetry = false;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    CScript& s = *g_pScript;
    HWND hDlg = s.find();
    // Ticks count from the timer's start, with or without a dialog: 400 at 40 ms are about 16
    // seconds. Past that, each tick that still finds the dialog tries again to close it.
    if (++s.nTicks > 400 && hDlg) {
        ADD_FAILURE() << "the dialog did not end";
        // A box left open over the dialog would keep it from ending.
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM lParam) -> BOOL {
                if (hWnd != reinterpret_cast<HWND>(lParam) && ::IsWindowVisible(hWnd) &&
                    ::GetWindow(hWnd, GW_OWNER) == reinterpret_cast<HWND>(lParam))
                    ::DestroyWindow(hWnd);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(hDlg));
        ::EnableWindow(hDlg, TRUE);
        ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (hDlg && ::IsWindowVisible(hDlg) && s.nNext < s.steps.size()) {
        // Cleared before the step, so a retry request holds for this one run. nNext moves on only
        // once the step has returned.
        g_bRetry = false;
        s.steps[s.nNext](hDlg);
        if (!g_bRetry)
            ++s.nNext;
    }
}

}  // namespace

INT_PTR RunDialogScript(const std::function<INT_PTR()>& run, const std::function<HWND()>& findDialog,
                        std::vector<DialogStep> steps)
{
    CScript script{findDialog, std::move(steps)};
    g_pScript = &script;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 40, Tick);
    const INT_PTR nResult = run();
    ::KillTimer(nullptr, timer);
    // The timer is stopped first, because Tick uses g_pScript without a null check.
    g_pScript = nullptr;
    EXPECT_EQ(script.nNext, script.steps.size()) << "steps left undone";
    return nResult;
}

void RetryStepNextTick()
{
    g_bRetry = true;
}

void HoldKeys(std::initializer_list<int> keys)
{
    // The array starts as zeros, so keys not listed count as up; 0x80 is the bit GetKeyState
    // reports as down.
    BYTE state[256]{};
    for (int vk : keys)
        state[vk] = 0x80;
    ::SetKeyboardState(state);
}

void PostKeyDown(HWND hWnd, UINT vk, std::initializer_list<int> held, bool bSystem)
{
    // The state is set at once but the key is handled later, so another HoldKeys in between would
    // change what the handler sees.
    HoldKeys(held);
    ::PostMessageW(hWnd, bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, 1);
}

void ClickButton(HWND hDialog, int nId)
{
    HWND hButton = ::GetDlgItem(hDialog, nId);
    ASSERT_TRUE(hButton) << nId;
    ::PostMessageW(hButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(hButton, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

std::wstring WindowText(HWND hWnd)
{
    // Texts are cut at 255 characters; a window without text gives an empty string.
    wchar_t text[256]{};
    const int n = ::GetWindowTextW(hWnd, text, 256);
    return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}
