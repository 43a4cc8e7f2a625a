#include "KeyInput.h"

#include <thread>

std::vector<KeyStroke> Chord(std::vector<WORD> modifiers, WORD vk)
{
    std::vector<KeyStroke> strokes;
    for (WORD m : modifiers)
        strokes.push_back({m, false});
    strokes.push_back({vk, false});
    strokes.push_back({vk, true});
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        strokes.push_back({*it, true});
    return strokes;
}

void PumpFor(DWORD dwMs)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < dwMs) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void SendAndPump(const std::vector<KeyStroke>& strokes)
{
    HANDLE hDone = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread sender([&] {
        for (const KeyStroke& s : strokes) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wVk = s.vk;
            in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(s.vk, MAPVK_VK_TO_VSC));
            in.ki.dwFlags = s.bUp ? KEYEVENTF_KEYUP : 0;
            ::SendInput(1, &in, sizeof(in));
            ::Sleep(30);
        }
        ::SetEvent(hDone);
    });
    while (::MsgWaitForMultipleObjects(1, &hDone, FALSE, 5000, QS_ALLINPUT) != WAIT_OBJECT_0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    sender.join();
    ::CloseHandle(hDone);
    PumpFor(150);
}

CKeyRecorder::CKeyRecorder()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KavrinKeyRecorder";
    ::RegisterClassW(&wc);
    m_hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"key recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                               nullptr, nullptr, wc.hInstance, this);
    ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CKeyRecorder::~CKeyRecorder()
{
    ::DestroyWindow(m_hWnd);
}

bool CKeyRecorder::TakeFocus()
{
    for (int i = 0; i < 50 && ::GetFocus() != m_hWnd; ++i) {
        ::SetForegroundWindow(m_hWnd);
        ::SetFocus(m_hWnd);
        PumpFor(20);
    }
    return ::GetFocus() == m_hWnd;
}

LRESULT CALLBACK CKeyRecorder::Proc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pSelf = reinterpret_cast<CKeyRecorder*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pSelf && (uMsg == WM_KEYDOWN || uMsg == WM_SYSKEYDOWN)) {
        pSelf->m_keyDowns.push_back(wParam);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}
