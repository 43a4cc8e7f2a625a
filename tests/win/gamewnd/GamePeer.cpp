// The other process of the game-window tests.
//   peer <log>   a main window stand-in: a visible top-level window that writes "ready <handle>",
//                then one line per tab title it takes ("title <characters>"), per UM_ATTACHWND ("attach <frame>
//                <flag>") and per key message posted to it ("key <message> <wParam> <lParam>") to the file <log>
//   (nothing)    a sibling program: writes "<its own path>.ran" and ends
#include "protocol/Messages.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

std::wstring g_logPath;

void Log(const std::string& line)
{
    HANDLE h = ::CreateFileW(g_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
}

std::string Number(std::intptr_t n)
{
    return std::to_string(n);
}

LRESULT CALLBACK PeerWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_COPYDATA: {
        // Every tab title is taken, as by a main window without tabs.
        const auto* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const std::wstring title(static_cast<const wchar_t*>(pData->lpData), pData->cbData / sizeof(wchar_t));
        Log("title " + std::to_string(title.size()));
        return 1;
    }
    case UM_ATTACHWND:
        Log("attach " + Number(static_cast<std::intptr_t>(wParam)) + " " + Number(lParam));
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
}

int RunPeer()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = PeerWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"KavrinGamePeer";
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"peer", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                                  0, 808, 634, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hWnd)
        return 2;
    Log("ready " + Number(reinterpret_cast<std::intptr_t>(hWnd)));
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == hWnd && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN)) {
            Log("key " + Number(msg.message) + " " + Number(static_cast<std::intptr_t>(msg.wParam)) + " " +
                Number(msg.lParam));
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    return 0;
}

int RunSibling()
{
    wchar_t self[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 1;
    g_logPath = std::wstring(self) + L".ran";
    Log("ran");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring role = argc > 1 ? argv[1] : L"";
    if (role == L"peer" && argc > 2) {
        g_logPath = argv[2];
        return RunPeer();
    }
    if (argc == 1)
        return RunSibling();
    return 1;
}
