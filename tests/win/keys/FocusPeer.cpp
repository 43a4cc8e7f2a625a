// A window of another process that takes the focus and counts the key-downs it receives; Esc ends
// it with that count as its exit code. With the argument "send" it also types, once the test asks
// for it, Ctrl+B with its four events in one call (they arrive together) and Ctrl+Q one event at a
// time, so the keys come from a process other than the hook's. With "unfocused" as well its window
// stays hidden and the keys go to whatever window has the focus. A WM_APP sent to its window types
// the same chords before it answers, while the sender waits.
#include <windows.h>

#include <cwchar>
#include <initializer_list>

namespace {

int g_nKeyDowns = 0;

void TypeChords()
{
    auto event = [](WORD vk, bool bUp) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        return in;
    };
    INPUT together[] = {event(VK_CONTROL, false), event('B', false), event('B', true), event(VK_CONTROL, true)};
    ::SendInput(4, together, sizeof(INPUT));
    for (INPUT in : {event(VK_CONTROL, false), event('Q', false), event('Q', true), event(VK_CONTROL, true)}) {
        ::SendInput(1, &in, sizeof(INPUT));
        ::Sleep(30);
    }
}

LRESULT CALLBACK Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_APP) {
        TypeChords();
        return 1;
    }
    if (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN) {
        ++g_nKeyDowns;
        if (wParam == VK_ESCAPE)
            ::PostQuitMessage(g_nKeyDowns);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    bool bSend = false;
    bool bUnfocused = false;
    for (int i = 1; i < argc; ++i) {
        bSend = bSend || std::wcscmp(argv[i], L"send") == 0;
        bUnfocused = bUnfocused || std::wcscmp(argv[i], L"unfocused") == 0;
    }
    HANDLE hGo = bSend ? ::OpenEventW(SYNCHRONIZE | EVENT_MODIFY_STATE, FALSE, L"KavrinKeysFocusPeerGo") : nullptr;
    HANDLE hSent = bSend ? ::OpenEventW(EVENT_MODIFY_STATE, FALSE, L"KavrinKeysFocusPeerSent") : nullptr;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinFocusPeer";
    ::RegisterClassW(&wc);
    const DWORD dwStyle = WS_OVERLAPPEDWINDOW | (bUnfocused ? 0 : WS_VISIBLE);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"focus peer", dwStyle, 400, 50, 300, 200, nullptr, nullptr,
                                  wc.hInstance, nullptr);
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
        if (!bUnfocused && (::GetForegroundWindow() != hWnd || ::GetFocus() != hWnd)) {
            ::SetForegroundWindow(hWnd);
            ::SetFocus(hWnd);
        } else if (!bReady && hReady) {
            ::SetEvent(hReady);
            bReady = true;
        } else if (bReady && hGo && ::WaitForSingleObject(hGo, 0) == WAIT_OBJECT_0) {
            ::ResetEvent(hGo);
            TypeChords();
            if (hSent)
                ::SetEvent(hSent);
        }
        if (::GetTickCount() - start > 60000)
            return 1000;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
