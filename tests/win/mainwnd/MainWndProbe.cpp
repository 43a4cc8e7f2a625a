// The end-to-end scenarios' hands on a running launcher main window:
//   find                 waits (30 s) for the main window: a visible top-level "#32770"
//                        titled "Morvane - Tessaly" holding the "系统" button; prints
//                        "main hwnd=<n> x=<x> y=<y> w=<w> h=<h>" (exit 1 when none comes)
//   rect <hwnd>          prints the window's "x=.. y=.. w=.. h=.." now
//   close <hwnd>         posts WM_CLOSE to it
//   sysclose <hwnd>      posts WM_SYSCOMMAND / SC_CLOSE / 0, as its caption's close button does
//   peer /<hwnd>         a scripted game window attaching to it (script in KAVRIN_CHILD_SCRIPT,
//                        lines on standard output), as the main window's own children do
#include "ScriptedChild.h"

#include "mainwnd/MainWndIds.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

BOOL CALLBACK FindMain(HWND hWnd, LPARAM lParam)
{
    wchar_t cls[16] = {};
    wchar_t text[64] = {};
    ::GetClassNameW(hWnd, cls, 16);
    ::GetWindowTextW(hWnd, text, 64);
    if (::IsWindowVisible(hWnd) && std::wcscmp(cls, L"#32770") == 0 && std::wcscmp(text, L"Morvane - Tessaly") == 0 &&
        ::GetDlgItem(hWnd, IDC_MAIN_SYSTEM)) {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void PrintRect(HWND hWnd)
{
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    std::printf("x=%ld y=%ld w=%ld h=%ld\n", rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    std::fflush(stdout);
}

HWND HandleOf(const wchar_t* text)
{
    return reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(text, nullptr, 10)));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const std::wstring role = argc > 1 ? argv[1] : L"";
    if (role == L"find") {
        HWND hMain = nullptr;
        const ULONGLONG deadline = ::GetTickCount64() + 30000;
        while (!hMain && ::GetTickCount64() < deadline) {
            ::EnumWindows(FindMain, reinterpret_cast<LPARAM>(&hMain));
            if (!hMain)
                ::Sleep(50);
        }
        if (!hMain)
            return 1;
        std::printf("main hwnd=%lld ", static_cast<long long>(reinterpret_cast<std::intptr_t>(hMain)));
        PrintRect(hMain);
        return 0;
    }
    if (role == L"rect" && argc > 2) {
        HWND hWnd = HandleOf(argv[2]);
        if (!::IsWindow(hWnd))
            return 1;
        PrintRect(hWnd);
        return 0;
    }
    if (role == L"close" && argc > 2)
        return ::PostMessageW(HandleOf(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    if (role == L"sysclose" && argc > 2)
        return ::PostMessageW(HandleOf(argv[2]), WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    if (role == L"peer" && argc > 2)
        return RunScriptedChild(argv[2]);
    return 2;
}
