/*
 * Walks the desktop's top-level windows, lets CBroadcastTargets pick the launcher main windows by
 * class and caption, and posts the hotkey message to those it kept. The list is complete before
 * the first post, so posting does not depend on the window order staying still.
 */
#include "protocol/HotkeyBroadcast.h"

#include "protocol/HotkeyBroadcastRules.h"
#include "protocol/Messages.h"

#include <string_view>

namespace {

// Ends the walk should the window list keep changing under it.
constexpr int kMaxWindowsWalked = 65536;

// A count of 0, from a failure or an empty text, gives an empty view, so the unfilled buffer is
// not read.
std::wstring_view ReadInto(wchar_t* buffer, int nRead, int nChars)
{
    return std::wstring_view(buffer, nRead > 0 && nRead < nChars ? static_cast<size_t>(nRead) : 0);
}

}  // namespace

std::vector<HWND> FindLauncherMainWindows()
{
    CBroadcastTargets targets;
    HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD);
    for (int n = 0; hWnd && n < kMaxWindowsWalked; ++n, hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        wchar_t className[BROADCAST_CLASS_CHARS];
        wchar_t text[BROADCAST_TEXT_CHARS];
        const int nClass = ::GetClassNameW(hWnd, className, static_cast<int>(BROADCAST_CLASS_CHARS));
        const int nText = ::GetWindowTextW(hWnd, text, static_cast<int>(BROADCAST_TEXT_CHARS));
        // Turns false on the offer that stores the tenth match, which ends the walk without
        // visiting the windows below.
        const bool wantsMore = targets.Offer(reinterpret_cast<std::uintptr_t>(hWnd),
                                             ReadInto(className, nClass, static_cast<int>(BROADCAST_CLASS_CHARS)),
                                             ReadInto(text, nText, static_cast<int>(BROADCAST_TEXT_CHARS)));
        if (!wantsMore)
            break;
    }
    std::vector<HWND> windows;
    for (std::uintptr_t window : targets.Windows())
        windows.push_back(reinterpret_cast<HWND>(window));
    return windows;
}

std::vector<HWND> BroadcastHotkeysChanged()
{
    std::vector<HWND> windows = FindLauncherMainWindows();
    // A window gone since the walk just misses the message; nothing of this protocol is retried.
    for (HWND hWnd : windows)
        ::PostMessageW(hWnd, UM_HOTKEYSCHANGED, 0, 0);
    return windows;
}
