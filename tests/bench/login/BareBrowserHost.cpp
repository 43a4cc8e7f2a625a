// The baseline of the login benchmark: a bare process that hosts the WebBrowser control in a popup
// of the login window's size and navigates it to the login page, and nothing else.
#include "webhost/BrowserClient.h"
#include "webhost/BrowserHost.h"
#include "framework/ComOwners.h"
#include "store/ServerSettings.h"

#include <windows.h>

namespace {

LRESULT CALLBACK BareProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR, int)
{
    COleScope ole;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = hInst;
    wc.lpszClassName = L"KavrinBareBrowser";
    ::RegisterClassW(&wc);
    HWND hWnd =
        ::CreateWindowExW(0, wc.lpszClassName, L"bare", WS_POPUP, 0, 0, 818, 600, nullptr, nullptr, hInst, nullptr);
    CBrowserClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 609, 301};
    browser.Create(hWnd, rc);
    browser.SetSilent(true);
    browser.Navigate(LoadServerSettings().Text(ServerSetting::LoginPageAddress));
    ::ShowWindow(hWnd, SW_SHOW);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    browser.Destroy();
    return 0;
}
