/*
 * Counts the boxes that child processes hold over the main window. CountChildBoxes first gathers
 * the process ids behind the child windows, then has CountBox examine each top-level window and
 * HoldsMainWindow judge it. The CSearch on the stack carries input and count through the lParam,
 * which works because EnumWindows returns only after its last callback.
 */
#include "mainwnd/ChildBoxes.h"

#include "mainwnd/GiveBackRules.h"

#include <algorithm>

namespace {

struct CSearch {
    HWND hMain;
    const std::vector<HWND>& childWindows;
    std::vector<DWORD> processes;
    int nBoxes = 0;
};

bool Contains(const std::vector<HWND>& windows, HWND hWnd) noexcept
{
    // A window without an owner must not match a null entry in the list.
    return hWnd && std::find(windows.begin(), windows.end(), hWnd) != windows.end();
}

BOOL CALLBACK CountBox(HWND hWnd, LPARAM lParam)
{
    auto& search = *reinterpret_cast<CSearch*>(lParam);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hWnd, &pid);
    // A box's owner is always a top-level window; a tab window is named too should a system
    // keep the child it was given.
    const HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    OwnedWindow window;
    window.bVisible = ::IsWindowVisible(hWnd) != FALSE;
    window.bToolWindow = (::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    window.bOwnedByMain = hOwner == search.hMain || Contains(search.childWindows, hOwner);
    // The id stays 0 when the window vanished during the enumeration.
    window.bOfLiveChild =
        pid != 0 && std::find(search.processes.begin(), search.processes.end(), pid) != search.processes.end();
    if (HoldsMainWindow(window))
        ++search.nBoxes;
    // FALSE would end the enumeration at this window.
    return TRUE;
}

}  // namespace

int CountChildBoxes(HWND hMain, const std::vector<HWND>& childWindows)
{
    CSearch search{hMain, childWindows, {}};
    const DWORD own = ::GetCurrentProcessId();
    for (HWND hChild : childWindows) {
        DWORD pid = 0;
        // A window already destroyed leaves pid at 0 and adds no process.
        if (::IsWindow(hChild))
            ::GetWindowThreadProcessId(hChild, &pid);
        // The window's own modals keep their own count.
        if (pid != 0 && pid != own)
            search.processes.push_back(pid);
    }
    if (search.processes.empty())
        return 0;
    ::EnumWindows(CountBox, reinterpret_cast<LPARAM>(&search));
    return search.nBoxes;
}
