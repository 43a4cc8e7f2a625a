// The baseline of the start benchmark: a bare 1 x 1 dialog that starts a bare 818 x 600 dialog in a
// second process (this program again, with "child"), and nothing else.
#include "framework/Handles.h"

#include <windows.h>

#include <string>

namespace {

std::wstring SelfPath()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

COwnedProcessInfo Start(std::wstring cmd)
{
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return {};
    return COwnedProcessInfo(pi);
}

// A dialog from a template of no controls, as small as a template gets.
INT_PTR CALLBACK BareDialogProc(HWND hDlg, UINT uMsg, WPARAM, LPARAM)
{
    if (uMsg == WM_CLOSE) {
        ::DestroyWindow(hDlg);
        return TRUE;
    }
    if (uMsg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

int RunBareDialog(int cx, int cy)
{
    struct alignas(4) {
        DLGTEMPLATE dlg;
        WORD menu, cls, title;
    } tmpl{{WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 1, 1}, 0, 0, 0};
    HWND hDlg = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), &tmpl.dlg, nullptr, BareDialogProc, 0);
    if (!hDlg)
        return 1;
    ::SetWindowPos(hDlg, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_SHOWWINDOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!::IsDialogMessageW(hDlg, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return 0;
}

int RunBare()
{
    // The child first: the floor lets the two processes start side by side.
    COwnedProcessInfo child = Start(L"\"" + SelfPath() + L"\" child");
    return RunBareDialog(1, 1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR pszCmdLine, int)
{
    return std::wstring(pszCmdLine) == L"child" ? RunBareDialog(818, 600) : RunBare();
}
