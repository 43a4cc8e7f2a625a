// The login windows in this process, on the real control: the login background's layout and key
// filters, the QQ sign-in window and its page, and the login text decoding.
#include "../framework/LocalHttpServer.h"  // winsock2.h before windows.h

#include "../pages/PageDialogsFixture.h"

#include "base/AppConstants.h"
#include "pages/HtmlPageIds.h"
#include "login/LoginBkDlg.h"
#include "login/LoginBkDlgTestAccess.h"
#include "login/LoginRules.h"
#include "login/LoginText.h"
#include "login/QQHtml.h"
#include "login/QQLogin.h"
#include "login/QQLoginTestAccess.h"
#include "framework/Handles.h"

#include <wininet.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST_F(PageDialogs, LoginBackgroundCarriesThePageAtItsOffset)
{
    CLoginBkDlg bk(nullptr, CLoginPeer{});
    ASSERT_TRUE(bk.Create(nullptr));
    EXPECT_EQ(CLoginBkDlgTestAccess::PictureWidth(bk), 818);
    EXPECT_EQ(CLoginBkDlgTestAccess::PictureHeight(bk), 600);
    RECT rcBk{};
    ::GetWindowRect(bk, &rcBk);
    EXPECT_EQ(rcBk.right - rcBk.left, 818);
    EXPECT_EQ(rcBk.bottom - rcBk.top, 600);
    wchar_t title[64] = {};
    ::GetWindowTextW(bk, title, 64);
    EXPECT_STREQ(title, AppCaption);
    EXPECT_TRUE(::GetWindowLongW(bk, GWL_STYLE) & WS_MINIMIZEBOX);
    EXPECT_TRUE(::GetWindowLongW(bk, GWL_EXSTYLE) & WS_EX_LAYERED);

    HWND hLogin = CLoginBkDlgTestAccess::LoginDialog(bk);
    ASSERT_TRUE(::IsWindow(hLogin));
    EXPECT_EQ(::GetParent(hLogin), bk.GetSafeHwnd());  // owned by the background
    LONG exStyle = ::GetWindowLongW(hLogin, GWL_EXSTYLE);
    EXPECT_TRUE(exStyle & WS_EX_LAYERED);
    EXPECT_TRUE(exStyle & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(exStyle & WS_EX_APPWINDOW);
    COLORREF key = 0;
    DWORD dwFlags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(hLogin, &key, nullptr, &dwFlags));
    EXPECT_EQ(key, RGB(254, 254, 254));
    EXPECT_TRUE(dwFlags & LWA_COLORKEY);
    // Hidden until its first navigation completes, which never happens without an HTML engine.
    EXPECT_FALSE(::IsWindowVisible(hLogin));

    ::SetWindowPos(bk, nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rcLogin{};
    ::GetWindowRect(hLogin, &rcLogin);
    EXPECT_EQ(rcLogin.left, 156);
    EXPECT_EQ(rcLogin.top, 278);
    EXPECT_EQ(rcLogin.right - rcLogin.left, 609);
    EXPECT_EQ(rcLogin.bottom - rcLogin.top, 301);

    // On screen: the picture's opaque pixels as they are, its transparent ones show what lies below.
    CWindowDC screen(nullptr);
    const COLORREF below = ::GetPixel(screen.Get(), 50 + 5, 40 + 5);
    ::ShowWindow(bk, SW_SHOWNOACTIVATE);
    PumpFor(300);
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 400, 40 + 100), RGB(123, 26, 32));
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 100, 40 + 500), RGB(209, 157, 58));
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 5, 40 + 5), below);

    // Enter is dropped for the background and every window it owns; Esc and F5 on the page.
    MSG enter{hLogin, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_TRUE(bk.PreTranslateMessage(&enter));
    EXPECT_TRUE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&enter));
    for (WPARAM key2 : {WPARAM(VK_ESCAPE), WPARAM(VK_F5)}) {
        MSG msg{hLogin, WM_KEYDOWN, key2, 0, 0, {}};
        EXPECT_TRUE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&msg));
    }
    MSG other{hLogin, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&other));
}

TEST_F(PageDialogs, QQSignInWindowLoadsTheAddressBelowItsCaption)
{
    CLocalHttpServer server;
    CQQLogin qq;
    qq.SetSignInAddress(server.Url(L"/qq.aspx?from=tq"));
    ASSERT_TRUE(qq.Create(nullptr));
    RECT rc{};
    ::GetWindowRect(qq, &rc);
    EXPECT_EQ(rc.right - rc.left, 740);
    EXPECT_EQ(rc.bottom - rc.top, 480);
    EXPECT_EQ(CQQLoginTestAccess::Page(qq).GetSafeHwnd(), nullptr);  // made on first show

    ::ShowWindow(qq, SW_SHOW);
    ASSERT_NE(CQQLoginTestAccess::Page(qq).GetSafeHwnd(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(CQQLoginTestAccess::Page(qq)));
    RECT rcPage{};
    ::GetWindowRect(qq, &rc);
    ::GetWindowRect(CQQLoginTestAccess::Page(qq), &rcPage);
    EXPECT_EQ(rcPage.left, rc.left + 4);
    EXPECT_EQ(rcPage.top, rc.top + 30);
    EXPECT_EQ(rcPage.right - rcPage.left, 732);
    EXPECT_EQ(rcPage.bottom - rcPage.top, 446);
    PumpFor(5000, [&] { return server.Saw("/qq.aspx?from=tq"); });
    EXPECT_TRUE(server.Saw("/qq.aspx?from=tq"));

    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG msg{qq, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(qq.PreTranslateMessage(&msg));
        MSG pageMsg{CQQLoginTestAccess::Page(qq), WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(CQQLoginTestAccess::Page(qq).PreTranslateMessage(&pageMsg));
    }

    // Closing by hand destroys both windows; the object stays.
    HWND hPage = CQQLoginTestAccess::Page(qq);
    ::SendMessageW(qq, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hPage));
    EXPECT_EQ(qq.GetSafeHwnd(), nullptr);
}

TEST(LoginText, PercentEncodedUtf8DecodesToThePlainText)
{
    EXPECT_EQ(DecodeLoginText(L"S3%E6%9C%8D-X%E3%80%8Babcdef-alice"), L"S3服-X》abcdef-alice");
    EXPECT_EQ(BuildTabTitle(DecodeLoginText(L"S3%E6%9C%8D-X%E3%80%8Babcdef-alice")).sTitle, L"3服-abcd-alice");
    EXPECT_EQ(DecodeLoginText(L"100%"), L"100%");
    // Too long for the fixed buffers: kept as it came, not cut.
    std::wstring longText = L"S1%E6%9C%8D-m-" + std::wstring(300, L'a');
    EXPECT_EQ(DecodeLoginText(longText), longText);
    std::wstring fits = L"S1%E6%9C%8D-m-" + std::wstring(240, L'a');
    EXPECT_EQ(DecodeLoginText(fits), L"S1服-m-" + std::wstring(240, L'a'));
}

class CTestQQHtml : public CQQHtml {
public:
    using CQQHtml::CQQHtml;
    using CQQHtml::OnBeforeNavigate2;
    using CQQHtml::OnNavigateComplete;
};

const wchar_t kCallback[] = L"http://room.tessaly.example.com/isLogin/tq/inpage/qqback.aspx";
const wchar_t kAuthorize[] = L"https://graph.qq.example.com/oauth2.0/authorize?client_id=1";

TEST_F(PageDialogs, QQPageStopsAtTheAuthorisationPageOnlyWhileHidden)
{
    CDialog signIn(IDD_HTML_PAGE);
    ASSERT_TRUE(signIn.Create(nullptr));
    CTestQQHtml page(&signIn);
    ASSERT_TRUE(page.Create(signIn));
    bool bCancel = false;
    page.OnBeforeNavigate2(kAuthorize, bCancel);
    EXPECT_TRUE(bCancel);  // hidden
    ::ShowWindow(page, SW_SHOWNOACTIVATE);
    bCancel = false;
    page.OnBeforeNavigate2(kAuthorize, bCancel);
    EXPECT_FALSE(bCancel);
    page.OnBeforeNavigate2(L"http://room.tessaly.example.com/qq.aspx?x", bCancel);
    EXPECT_FALSE(bCancel);
    ::ShowWindow(page, SW_HIDE);
    // Only at the start of the address.
    page.OnBeforeNavigate2(L"http://x.example.com/?next=https://graph.qq.example.com/oauth2.0/authorize", bCancel);
    EXPECT_FALSE(bCancel);
}

TEST_F(PageDialogs, CallbackPageWithTheLoginCookieHidesTheSignInAndSweepsItsBox)
{
    CDialog signIn(IDD_HTML_PAGE);
    ASSERT_TRUE(signIn.Create(nullptr));
    ::ShowWindow(signIn, SW_SHOWNOACTIVATE);
    CTestQQHtml page(&signIn);
    ASSERT_TRUE(page.Create(signIn));
    ::ShowWindow(page, SW_SHOWNOACTIVATE);

    // Without the cookie the window stays.
    const std::wstring callback = std::wstring(kCallback) + L"?code=1";
    page.OnNavigateComplete(callback.c_str(), true);
    PumpFor(100);
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_TRUE(::IsWindowVisible(signIn));

    ASSERT_TRUE(::InternetSetCookieW(kCallback, L"tq_login_key", L"k123"));
    // Another page with the cookie set changes nothing either.
    page.OnNavigateComplete(L"http://room.tessaly.example.com/other.aspx", true);
    PumpFor(100);
    EXPECT_TRUE(::IsWindowVisible(page));

    page.OnNavigateComplete(callback.c_str(), true);
    // A box the page raises after the sign-in goes with the sweep.
    HWND hBox = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_HTML_PAGE), page, nullptr, 0);
    ASSERT_NE(hBox, nullptr);
    PumpFor(500, [&] { return !::IsWindow(hBox); });
    EXPECT_FALSE(::IsWindow(hBox));
    EXPECT_FALSE(::IsWindowVisible(page));
    EXPECT_FALSE(::IsWindowVisible(signIn));
    EXPECT_TRUE(::IsWindow(page));  // hidden, not gone
    ::InternetSetCookieW(kCallback, L"tq_login_key", L"k123; expires=Sat, 01-Jan-2000 00:00:00 GMT");
}

}  // namespace
