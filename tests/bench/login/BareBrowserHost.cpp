// The baseline of the login benchmark: a bare process that hosts the WebBrowser control in a popup
// of the login window's size and navigates it to the login page, and nothing else.
// Given a window handle (bench_bare_browser.exe <hwnd>), it also does a tab's login the way the
// page does it: once shown it navigates the control to an app: address, refuses that address in
// BeforeNavigate2 as the login window does, and posts each step to that window (BareBrowserPost.h);
// the second carries its own window, for the benchmark to close it.
#include "webhost/BrowserClient.h"
#include "webhost/BrowserHost.h"
#include "framework/ComOwners.h"
#include "store/ServerSettings.h"

#include "BareBrowserPost.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>

namespace {

constexpr wchar_t kLoginAddress[] = L"app://loadgame|S1-X|http://s1.tessaly.example.com/game.aspx";

LRESULT CALLBACK BareProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

class CBareClient : public CBrowserClient {
public:
    CBareClient(HWND hWnd, HWND hPeer) noexcept : m_hWnd(hWnd), m_hPeer(hPeer) {}
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override
    {
        if (std::wcsncmp(pszUrl, L"app:", 4) != 0)
            return;
        bCancel = true;
        if (m_hPeer)
            ::PostMessageW(m_hPeer, kBareBrowserLogin, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }

private:
    HWND m_hWnd;
    HWND m_hPeer;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE hInst, HINSTANCE, PWSTR pszCmdLine, int)
{
    const auto hPeer = reinterpret_cast<HWND>(static_cast<std::intptr_t>(std::wcstoll(pszCmdLine, nullptr, 10)));
    COleScope ole;
    WNDCLASSW wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = hInst;
    wc.lpszClassName = L"KavrinBareBrowser";
    ::RegisterClassW(&wc);
    HWND hWnd =
        ::CreateWindowExW(0, wc.lpszClassName, L"bare", WS_POPUP, 0, 0, 818, 600, nullptr, nullptr, hInst, nullptr);
    CBareClient client(hWnd, hPeer);
    CBrowserHost browser(client);
    RECT rc{0, 0, 609, 301};
    browser.Create(hWnd, rc);
    browser.SetSilent(true);
    browser.Navigate(LoadServerSettings().Text(ServerSetting::LoginPageAddress));
    ::ShowWindow(hWnd, SW_SHOW);
    if (hPeer) {
        ::PostMessageW(hPeer, kBareBrowserReady, 0, 0);
        browser.Navigate(kLoginAddress);
    }
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    browser.Destroy();
    return 0;
}
