/*
 * Plays a scripted child process for the tests, reporting each step as a line that starts with the
 * script's label. The entry point takes the peer's handle from its argument and the script from
 * the environment, sends the title, and then either ends, waits or attaches a window. An attached
 * window runs a message loop whose window procedure turns incoming messages into reports. The peer
 * handle and label are globals and must be set before the first report, because the helpers and
 * the window procedure read them.
 */
#include "ScriptedChild.h"

#include "protocol/CopyData.h"
#include "protocol/Messages.h"
#include "ui/SkinMessageBox.h"

#include <windows.h>

// The header spells WM_APP as 0x8000 so that it needs no windows.h; these checks keep the two in
// step.
static_assert(kHoldPeerMessage == WM_APP + 0x2F0);
static_assert(kBoxPeerMessage == WM_APP + 0x2F1);

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kGameClass[] = L"KavrinScriptedGame";
constexpr UINT_PTR kWatchdog = 1;

HWND g_hPeer = nullptr;
std::wstring g_strLabel;
int g_nLastMute = -1;

// Unset, empty and too long all come back as an empty string. When the buffer is too small the
// call returns the needed size, so 1023 characters is the longest value accepted.
std::wstring Variable(const wchar_t* name)
{
    wchar_t value[1024] = {};
    const DWORD n = ::GetEnvironmentVariableW(name, value, 1024);
    return n && n < 1024 ? std::wstring(value, n) : std::wstring();
}

HWND HandleOf(const std::wstring& text)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(text.c_str(), nullptr, 10)));
}

// To the test's report window, or as a UTF-8 line on standard output when none is named.
void Report(const std::wstring& event)
{
    const std::wstring line = g_strLabel + L" " + event;
    const std::wstring window = Variable(kReportVariable);
    if (!window.empty()) {
        SendCopyDataText(HandleOf(window), line);
        return;
    }
    const std::wstring withEnd = line + L"\n";
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, withEnd.data(), static_cast<int>(withEnd.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, withEnd.data(), static_cast<int>(withEnd.size()), utf8.data(), n, nullptr,
                          nullptr);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    ::FlushFileBuffers(::GetStdHandle(STD_OUTPUT_HANDLE));
}

// Empty fields are kept: "A||wait" gives "A", "" and "wait", so the mode stays at index 2 when
// there is no title.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t sep)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(sep, start)) != std::wstring::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

LRESULT CALLBACK GameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case UM_SETMUTE:
        // The last value starts at -1, so a first mute state of 0 is still reported as "mute=0";
        // only a repeat gives "mute again".
        if (static_cast<int>(wParam) != g_nLastMute) {
            g_nLastMute = static_cast<int>(wParam);
            Report(L"mute=" + std::to_wstring(wParam));
        } else {
            Report(L"mute again");
        }
        return 0;
    case kHoldPeerMessage:
        ::EnableWindow(g_hPeer, FALSE);
        return 1;
    case kBoxPeerMessage:
        SkinMessageBox(g_hPeer, L"box", L"tab", MB_OK);
        Report(L"box ended");
        return 0;
    case UM_RELOADHOTKEYS:
        Report(L"reload");
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        Report(L"key=" + std::to_wstring(uMsg) + L"," + std::to_wstring(wParam) + L"," + std::to_wstring(lParam));
        return 0;
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked
        // off before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            // Read before the window is destroyed: 1 means it had already been detached and was
            // top-level again.
            Report(L"close parent=" + std::to_wstring(::GetAncestor(hWnd, GA_PARENT) == ::GetDesktopWindow()));
            ::DestroyWindow(hWnd);
            return 0;
        }
        break;
    case WM_TIMER:
        // Ends this process within about 200 ms of the peer's window going away, so no child
        // outlives a failed test.
        if (wParam == kWatchdog && !::IsWindow(g_hPeer))
            ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

int RunLoop()
{
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

// As the game window does: announce, become the peer's child, fill its tab place, show.
int AttachGame(bool bSidePage)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = GameProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kGameClass;
    ::RegisterClassW(&wc);
    HWND hWnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, kGameClass, L"game", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!hWnd)
        return 2;
    ::SetTimer(hWnd, kWatchdog, 200, nullptr);
    ::PostMessageW(g_hPeer, UM_ATTACHWND, reinterpret_cast<WPARAM>(hWnd), bSidePage ? 1 : 0);
    ::SetWindowLongW(hWnd, GWL_STYLE, WS_CHILD | WS_CLIPSIBLINGS);
    ::SetParent(hWnd, g_hPeer);
    // Leaves 4 pixels at the left, right and bottom and 30 at the top: a 1050 by 260 client area
    // gives a 1042 by 226 child.
    RECT rc{};
    ::GetClientRect(g_hPeer, &rc);
    ::MoveWindow(hWnd, 4, 30, rc.right - 8, rc.bottom - 34, FALSE);
    ::ShowWindow(hWnd, SW_SHOW);
    Report(L"attached=" + std::to_wstring(reinterpret_cast<std::intptr_t>(hWnd)));
    return RunLoop();
}

// A window of this process for the main window to know the sender of a title by.
HWND SenderWindow()
{
    return ::CreateWindowExW(0, L"STATIC", L"login", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

DWORD Delay(const std::vector<std::wstring>& script, size_t i)
{
    return i < script.size() ? static_cast<DWORD>(std::wcstoul(script[i].c_str(), nullptr, 10)) : 0;
}

}  // namespace

int RunScriptedChild(const std::wstring& peerArgument)
{
    g_hPeer = HandleOf(peerArgument.size() > 1 ? peerArgument.substr(1) : L"0");
    const std::vector<std::wstring> script = Split(Variable(kScriptVariable), L'|');
    // The two delays come together or not at all; a script with four fields ends with code 3.
    if (script.size() != 3 && script.size() != 5)
        return 3;
    g_strLabel = script[0];
    const std::wstring& title = script[1];
    const std::wstring& mode = script[2];
    Report(L"started");
    // As a login window running modally with the main window as its owner would.
    const bool bCrash = mode == L"crash";
    if (bCrash)
        ::EnableWindow(g_hPeer, FALSE);
    ::Sleep(Delay(script, 3));
    if (!title.empty()) {
        const LRESULT accepted = SendCopyDataText(g_hPeer, title, SenderWindow());
        Report(L"title=" + std::to_wstring(accepted));
        // A refused title cancels the login, except in crash mode, which goes on to exit code 9
        // whatever the answer.
        if (!accepted && !bCrash) {
            ::PostMessageW(g_hPeer, WM_SYSCOMMAND, SC_CLOSE, kSelfRequestLParam);
            return 0;
        }
    }
    if (bCrash)
        ::ExitProcess(9);
    if (mode == L"cancel") {
        ::PostMessageW(g_hPeer, WM_SYSCOMMAND, SC_CLOSE, kSelfRequestLParam);
        return 0;
    }
    if (mode == L"die")
        return 0;
    if (mode == L"wait") {
        while (::IsWindow(g_hPeer))
            ::Sleep(100);
        return 0;
    }
    ::Sleep(Delay(script, 4));
    // Any mode not handled above attaches as a tab.
    return AttachGame(mode == L"side");
}

int RunUpdaterChild()
{
    g_strLabel = L"updater";
    Report(L"started");
    return 0;
}
