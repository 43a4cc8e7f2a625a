// A window of another process that takes the focus and counts the key-downs it receives; Esc ends
// it with that count as its exit code.
#include <windows.h>

namespace {

int g_nKeyDowns = 0;

LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN) {
        ++g_nKeyDowns;
        if (wParam == VK_ESCAPE)
            ::PostQuitMessage(g_nKeyDowns);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace

int wmain()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinFocusPeer";
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"focus peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 50, 300,
                                  200, nullptr, nullptr, wc.hInstance, nullptr);
    HANDLE hReady = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, L"KavrinKeysFocusPeerReady");
    const DWORD start = ::GetTickCount();
    MSG msg;
    bool bReady = false;
    for (;;) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return static_cast<int>(msg.wParam);
            ::DispatchMessageW(&msg);
        }
        // Kept in front: the test's own window may still get an activation it asked for earlier.
        if (::GetForegroundWindow() != hWnd || ::GetFocus() != hWnd) {
            ::SetForegroundWindow(hWnd);
            ::SetFocus(hWnd);
        } else if (!bReady && hReady) {
            ::SetEvent(hReady);
            bReady = true;
        }
        if (::GetTickCount() - start > 60000)
            return 1000;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
