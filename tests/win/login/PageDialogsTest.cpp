// The launcher's page dialogs in this process, on the real control: the page dialog base's host
// answers and navigation screening, the login background's layout and key filters, the QQ
// sign-in window, the login text decoding and the favourite's file.
#include "../framework/LocalHttpServer.h"  // winsock2.h before windows.h

#include "base/AppConstants.h"
#include "webhost/BrowserHostTestAccess.h"
#include "pages/DHtmDlgEx.h"
#include "gamewnd/FavDlg.h"
#include "pages/HtmlPageIds.h"
#include "login/LoginBkDlg.h"
#include "login/LoginBkDlgTestAccess.h"
#include "login/LoginRules.h"
#include "login/LoginText.h"
#include "login/QQHtml.h"
#include "login/QQLogin.h"
#include "login/QQLoginTestAccess.h"
#include "framework/ComOwners.h"
#include "framework/Handles.h"

#include <mshtmhst.h>
#include <shlobj.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Opens the launcher's windows for real in the test process and checks them by their handles, the
// messages they filter and the requests that reach a local server. The windows run on the test's
// own thread, so their posted messages and browser events wait until the test pumps: a test acts,
// calls PumpFor with a time limit and often a condition, then asserts. CRecordingPageDlg notes
// what its base class decided about each navigation, and the window tests on the PageDialogs
// fixture share its COM setup. Text decoding and favourites are tested without that fixture.
void PumpFor(DWORD dwMs, const std::function<bool()>& done = nullptr)
{
    DWORD start = ::GetTickCount();
    // Unsigned subtraction keeps the wait right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    while (::GetTickCount() - start < dwMs) {
        MSG msg;
        // Drains the whole queue before the clock is looked at again, so a slow handler can
        // stretch the wait beyond dwMs.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Asked after the dispatch, so it sees what the messages just did. An early return and a
        // timeout look the same to the caller, which must assert the condition itself.
        if (done && done())
            return;
        ::Sleep(5);
    }
}

class PageDialogs : public ::testing::Test {
protected:
    // As a fixture member it is built before the test body and destroyed after it, so the dialogs
    // and COM pointers local to a body go first.
    COleScope m_ole;
};

// Overrides the two navigation events to log them, leaving the decision to CDHtmDlgEx, so the
// tests see the real screening.
class CRecordingPageDlg : public CDHtmDlgEx {
public:
    CRecordingPageDlg() : CDHtmDlgEx(IDD_HTML_PAGE, 0, nullptr) {}
    // Holds a copy of the address, so an entry stays valid after the event's pointer is gone.
    struct Seen {
        std::wstring url;
        bool bCancel;
    };
    std::vector<Seen> m_before;
    std::vector<Seen> m_errors;
    // Gives the answer for the first navigation to this exact address. An address never seen also
    // gives false, so a test that expects false must check Saw as well.
    bool Cancelled(const std::wstring& url) const
    {
        for (const Seen& s : m_before)
            if (s.url == url)
                return s.bCancel;
        return false;
    }
    bool Saw(const std::wstring& url) const
    {
        for (const Seen& s : m_before)
            if (s.url == url)
                return true;
        return false;
    }

protected:
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override
    {
        // The base runs first because bCancel is in and out: recorded before this call, it would
        // show the browser's value and not the dialog's decision.
        CDHtmDlgEx::OnBeforeNavigate2(pszUrl, bCancel);
        m_before.push_back({pszUrl, bCancel});
    }
    void OnNavigateError(const wchar_t* pszUrl, long nStatus, bool& bCancel) override
    {
        CDHtmDlgEx::OnNavigateError(pszUrl, nStatus, bCancel);
        // Keeps the address and the decision; the status code is not recorded.
        m_errors.push_back({pszUrl, bCancel});
    }
};

TEST_F(PageDialogs, PageDialogHostAnswersAsASkinnedWindow)
{
    CRecordingPageDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    bool bSilent = false;
    ASSERT_TRUE(dlg.Browser().GetSilent(bSilent));
    EXPECT_TRUE(bSilent);

    CComPtr<IUnknown> site(CBrowserHostTestAccess::AddRefSite(dlg.Browser()));
    CComPtr<IDocHostUIHandler> ui;
    ASSERT_EQ(site.QueryInterface(ui), S_OK);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
    // Compared as a whole number, so one flag more or less in the host's answer fails the test.
    EXPECT_EQ(info.dwFlags, 0xDu);
    POINT pt{1, 1};
    // S_OK tells MSHTML that the host has dealt with the menu, so the browser's own context menu
    // stays away.
    EXPECT_EQ(ui->ShowContextMenu(0, &pt, nullptr, nullptr), S_OK);

    CComPtr<IDocHostShowUI> showUI;
    ASSERT_EQ(ui.QueryInterface(showUI), S_OK);
    CComPtr<IDocHostUIHandler> back;
    ASSERT_EQ(showUI.QueryInterface(back), S_OK);
    // Going to the other interface and back must end at the same pointer: both are served by one
    // site object.
    EXPECT_EQ(back.Get(), ui.Get());
    wchar_t text[] = L"x";
    LRESULT result = 0;
    // S_FALSE means the host showed nothing, which leaves the message box to MSHTML.
    EXPECT_EQ(showUI->ShowMessage(dlg, text, text, MB_OK, nullptr, 0, &result), S_FALSE);
    EXPECT_EQ(showUI->ShowHelp(dlg, text, 0, 0, pt, nullptr), S_FALSE);

    // Enter's OK command ends nothing.
    ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    // Lets a close that was posted and not sent directly take effect before the window is checked.
    PumpFor(50);
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_FALSE(dlg.IsEnding());
}

TEST_F(PageDialogs, AppAddressesAreCancelledAndOthersReachTheServer)
{
    CLocalHttpServer server;
    CRecordingPageDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // The app address carries a real server address in its last part, so a request for /game would
    // show that the address had been followed.
    const std::wstring app = L"app://loadgame|S1服-a-b|" + server.Url(L"/game");
    ASSERT_TRUE(dlg.Navigate(app.c_str()));
    PumpFor(1000, [&] { return dlg.Saw(app); });
    // Stops here if the event never came, since Cancelled could not tell that from a navigation
    // let through.
    ASSERT_TRUE(dlg.Saw(app));
    EXPECT_TRUE(dlg.Cancelled(app));

    const std::wstring page = server.Url(L"/page");
    ASSERT_TRUE(dlg.Navigate(page.c_str()));
    // Waits for the request at the server, which comes later than the event that Saw records.
    PumpFor(5000, [&] { return server.Saw("/page"); });
    EXPECT_TRUE(dlg.Saw(page));
    EXPECT_FALSE(dlg.Cancelled(page));
    EXPECT_TRUE(server.Saw("/page"));

    // The scheme test is case-sensitive: the host passes APP: on to the browser.
    ASSERT_TRUE(dlg.Navigate(L"APP://loadgame|x|y"));
    PumpFor(1000, [&] { return dlg.Saw(L"APP://loadgame|x|y"); });
    ASSERT_TRUE(dlg.Saw(L"APP://loadgame|x|y"));
    EXPECT_FALSE(dlg.Cancelled(L"APP://loadgame|x|y"));
    // A request that should not happen can only be ruled out after giving it time to arrive.
    PumpFor(300);
    EXPECT_FALSE(server.Saw("/game"));
}

TEST_F(PageDialogs, FailedNavigationIsCancelledSoNoErrorPageShows)
{
    int nPort = 0;
    {
        // Lives just long enough to learn a free port. Once the block ends nothing listens there,
        // so the connection below is refused.
        CLocalHttpServer probe;
        nPort = probe.Port();
    }
    CRecordingPageDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(nPort) + L"/gone";
    ASSERT_TRUE(dlg.Navigate(url.c_str()));
    // Generous: a loaded machine delays the refused connection's report by seconds.
    PumpFor(30000, [&] { return !dlg.m_errors.empty(); });
    // Must stop the test when the list is empty, because the next lines read its first entry.
    ASSERT_FALSE(dlg.m_errors.empty());
    EXPECT_EQ(dlg.m_errors[0].url, url);
    EXPECT_TRUE(dlg.m_errors[0].bCancel);
}

TEST_F(PageDialogs, DestroyingAPageDialogReleasesItsSiteAndSink)
{
    // On the heap so that the test can destroy it midway and look at what is left.
    auto* pDlg = new CRecordingPageDlg();
    ASSERT_TRUE(pDlg->Create(nullptr));
    // Copied now, since the handle cannot be asked of the object after the delete.
    HWND hDlg = *pDlg;
    pDlg->Navigate(L"about:blank");
    PumpFor(100);
    // These counted references keep the site and the sink alive past the dialog, so their counts
    // can still be read.
    IUnknown* pSite = CBrowserHostTestAccess::AddRefSite(pDlg->Browser());
    IUnknown* pSink = CBrowserHostTestAccess::AddRefEventSink(pDlg->Browser());
    ASSERT_NE(pSite, nullptr);
    ASSERT_NE(pSink, nullptr);
    delete pDlg;
    EXPECT_FALSE(::IsWindow(hDlg));
    // Zero means the test held the last reference. A browser or dialog that had kept one would
    // leave the count at 1 or more.
    EXPECT_EQ(pSite->Release(), 0u);
    EXPECT_EQ(pSink->Release(), 0u);
}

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
    // Pixels of exactly this colour are not drawn in the page window, so the background picture
    // shows through them.
    EXPECT_EQ(key, RGB(254, 254, 254));
    EXPECT_TRUE(dwFlags & LWA_COLORKEY);
    // Hidden until its first navigation completes, which never happens without an HTML engine.
    EXPECT_FALSE(::IsWindowVisible(hLogin));

    ::SetWindowPos(bk, nullptr, 50, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT rcLogin{};
    ::GetWindowRect(hLogin, &rcLogin);
    // The page sits 106 right of and 238 below the background's corner: 50 + 106 = 156 and 40 +
    // 238 = 278. Nothing is pumped after the move, so the page has to follow within the
    // SetWindowPos call.
    EXPECT_EQ(rcLogin.left, 156);
    EXPECT_EQ(rcLogin.top, 278);
    EXPECT_EQ(rcLogin.right - rcLogin.left, 609);
    EXPECT_EQ(rcLogin.bottom - rcLogin.top, 301);

    // On screen: the picture's opaque pixels as they are, its transparent ones show what lies below.
    CWindowDC screen(nullptr);
    // Read before the background is shown; afterwards the same spot would already include the
    // window.
    const COLORREF below = ::GetPixel(screen.Get(), 50 + 5, 40 + 5);
    ::ShowWindow(bk, SW_SHOWNOACTIVATE);
    PumpFor(300);
    // Screen positions are the window's corner plus a point in the picture, here (400, 100) with
    // the corner at (50, 40).
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 400, 40 + 100), RGB(123, 26, 32));
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 100, 40 + 500), RGB(209, 157, 58));
    EXPECT_EQ(::GetPixel(screen.Get(), 50 + 5, 40 + 5), below);

    // Enter is dropped for the background and every window it owns; Esc and F5 on the page.
    MSG enter{hLogin, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    // The message is addressed to the page window but handed to the background, whose filter has
    // to cover the windows it owns too.
    EXPECT_TRUE(bk.PreTranslateMessage(&enter));
    EXPECT_TRUE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&enter));
    for (WPARAM key2 : {WPARAM(VK_ESCAPE), WPARAM(VK_F5)}) {
        MSG msg{hLogin, WM_KEYDOWN, key2, 0, 0, {}};
        EXPECT_TRUE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&msg));
    }
    MSG other{hLogin, WM_KEYDOWN, 'A', 0, 0, {}};
    // False lets the key go on to normal handling, so typing in the page still works.
    EXPECT_FALSE(CLoginBkDlgTestAccess::LoginDialog(bk).PreTranslateMessage(&other));
}

TEST_F(PageDialogs, QQSignInWindowLoadsTheAddressBelowItsCaption)
{
    // Declared before the window, so it is destroyed after it and can answer for as long as the
    // page lives.
    CLocalHttpServer server;
    CQQLogin qq;
    // Has to come before the first show, which is when the page is made and loads this address.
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
    // The frame adds up: 4 + 732 + 4 = 740 across and 30 + 446 + 4 = 480 down, the caption taking
    // the 30 at the top.
    EXPECT_EQ(rcPage.right - rcPage.left, 732);
    EXPECT_EQ(rcPage.bottom - rcPage.top, 446);
    PumpFor(5000, [&] { return server.Saw("/qq.aspx?from=tq"); });
    EXPECT_TRUE(server.Saw("/qq.aspx?from=tq"));

    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG msg{qq, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(qq.PreTranslateMessage(&msg));
        // Keys pressed in the page carry its own handle, so the page needs the same filter as the
        // window around it.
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
    // Each run of three escaped bytes is one UTF-8 character: %E6%9C%8D becomes 服 and %E3%80%8B
    // becomes 》.
    EXPECT_EQ(DecodeLoginText(L"S3%E6%9C%8D-X%E3%80%8Babcdef-alice"), L"S3服-X》abcdef-alice");
    // In this title the leading S goes, the part up to and including 》 goes, and abcdef is cut to
    // its first four letters.
    EXPECT_EQ(BuildTabTitle(DecodeLoginText(L"S3%E6%9C%8D-X%E3%80%8Babcdef-alice")).sTitle, L"3服-abcd-alice");
    // A percent sign with no two hex digits after it is ordinary text.
    EXPECT_EQ(DecodeLoginText(L"100%"), L"100%");
    // Too long for the fixed buffers: kept as it came, not cut.
    std::wstring longText = L"S1%E6%9C%8D-m-" + std::wstring(300, L'a');
    // The prefix has 14 characters, so this input is 314 long and comes back still encoded, while
    // the 254 of the next case are decoded.
    EXPECT_EQ(DecodeLoginText(longText), longText);
    std::wstring fits = L"S1%E6%9C%8D-m-" + std::wstring(240, L'a');
    EXPECT_EQ(DecodeLoginText(fits), L"S1服-m-" + std::wstring(240, L'a'));
}

// Binary mode keeps \r\n as two bytes, so line ends can be compared exactly. A file that cannot be
// opened reads as an empty string.
std::string ReadFileBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::wstring FreshFolder(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The temp path already ends in a backslash. The process id keeps test runs at the same time
    // out of each other's folder.
    std::wstring folder = std::wstring(temp) + name + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

TEST(Favorites, ShortcutFileIsTheSevenAnsiLinesInsideTheFolder)
{
    const std::wstring folder = FreshFolder(L"kavrin-fav-");
    // The backslash in the name becomes an underscore, giving .._evil.url, so the name cannot lead
    // out of the folder.
    ASSERT_TRUE(WriteFavorite(folder, L"..\\evil", L"http://s3.tessaly.example.com/play?a=1"));
    const std::wstring path = folder + L"\\.._evil.url";
    EXPECT_EQ(ReadFileBytes(path),
              "[DEFAULT]\r\nBASEURL=http://s3.tessaly.example.com/play?a=1\r\n"
              "[{000214A0-0000-0000-C000-000000000046}]\r\n=19,2\r\n[InternetShortcut]\r\n"
              "URL=http://s3.tessaly.example.com/play?a=1\r\nIDList=\r\n");
    // Written again, the file is replaced, not appended to.
    ASSERT_TRUE(WriteFavorite(folder, L"..\\evil", L"http://b/"));
    EXPECT_EQ(ReadFileBytes(path),
              "[DEFAULT]\r\nBASEURL=http://b/\r\n[{000214A0-0000-0000-C000-000000000046}]\r\n"
              "=19,2\r\n[InternetShortcut]\r\nURL=http://b/\r\nIDList=\r\n");
    ::DeleteFileW(path.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

TEST(Favorites, DialogProposesTheTitleAndWritesUnderTheNameTyped)
{
    wchar_t favorites[MAX_PATH] = {};
    // This is the user's real favourites folder, since the dialog is given no other. The flag
    // creates it if it is not there.
    ASSERT_TRUE(SUCCEEDED(
        ::SHGetFolderPathW(nullptr, CSIDL_FAVORITES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, favorites)));
    // The process id makes both names unlikely to match a favourite the user already has, which
    // the absence check and the final delete rely on.
    const std::wstring proposed = L"龙腾天下 3服 " + std::to_wstring(::GetCurrentProcessId());
    const std::wstring typed = L"my game " + std::to_wstring(::GetCurrentProcessId());
    {
        // The inner block destroys this dialog before the second one is made with the same title.
        CFavDlg dlg(proposed, L"http://s3.tessaly.example.com/x", nullptr);
        ASSERT_TRUE(dlg.Create(nullptr));
        wchar_t name[128] = {};
        ::GetDlgItemTextW(dlg, IDC_FAV_NAME, name, 128);
        EXPECT_EQ(proposed, name);
        // Cancel writes nothing.
        ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDCANCEL)));
        EXPECT_EQ(::GetFileAttributesW((std::wstring(favorites) + L"\\" + proposed + L".url").c_str()),
                  INVALID_FILE_ATTRIBUTES);
    }
    CFavDlg dlg(proposed, L"http://s3.tessaly.example.com/x", nullptr);
    ASSERT_TRUE(dlg.Create(nullptr));
    ::SetDlgItemTextW(dlg, IDC_FAV_NAME, typed.c_str());
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDOK)));
    const std::wstring path = std::wstring(favorites) + L"\\" + typed + L".url";
    const std::string bytes = ReadFileBytes(path);
    // The leading line break matters: without it the search would also match the end of the
    // BASEURL line.
    EXPECT_NE(bytes.find("\r\nURL=http://s3.tessaly.example.com/x\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("BASEURL=http://s3.tessaly.example.com/x\r\n"), std::string::npos);
    ::DeleteFileW(path.c_str());
}

}  // namespace

namespace {

// Makes the two event handlers callable from the tests, which pass in addresses directly and need
// no network.
class CTestQQHtml : public CQQHtml {
public:
    using CQQHtml::CQQHtml;
    using CQQHtml::OnBeforeNavigate2;
    using CQQHtml::OnNavigateComplete;
};

// Serves both as the page address and as the address the cookie is set for, so the cookie belongs
// to the callback page.
const wchar_t kCallback[] = L"http://room.tessaly.example.com/isLogin/tq/inpage/qqback.aspx";
const wchar_t kAuthorize[] = L"https://graph.qq.example.com/oauth2.0/authorize?client_id=1";

TEST_F(PageDialogs, QQPageStopsAtTheAuthorisationPageOnlyWhileHidden)
{
    CDialog signIn(IDD_HTML_PAGE);
    ASSERT_TRUE(signIn.Create(nullptr));
    // Declared after its parent, so it is destroyed first.
    CTestQQHtml page(&signIn);
    ASSERT_TRUE(page.Create(signIn));
    bool bCancel = false;
    page.OnBeforeNavigate2(kAuthorize, bCancel);
    EXPECT_TRUE(bCancel);  // hidden
    ::ShowWindow(page, SW_SHOWNOACTIVATE);
    // Reset because the hidden call left it true; a handler that merely leaves the flag alone
    // would otherwise seem to cancel.
    bCancel = false;
    page.OnBeforeNavigate2(kAuthorize, bCancel);
    EXPECT_FALSE(bCancel);
    page.OnBeforeNavigate2(L"http://room.tessaly.example.com/qq.aspx?x", bCancel);
    EXPECT_FALSE(bCancel);
    ::ShowWindow(page, SW_HIDE);
    // Only at the start of the address.
    page.OnBeforeNavigate2(L"http://x.example.com/?next=https://graph.qq.example.com/oauth2.0/authorize", bCancel);
    // The page is hidden again and the authorisation address is present, but only inside the
    // query, so the navigation goes on.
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
    // Gives a delayed hide time to happen, so that still being visible means something.
    PumpFor(100);
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_TRUE(::IsWindowVisible(signIn));

    // With no expiry date this is a session cookie held by the process. The last line of the test
    // expires it so that later tests start without it.
    ASSERT_TRUE(::InternetSetCookieW(kCallback, L"tq_login_key", L"k123"));
    // Another page with the cookie set changes nothing either.
    page.OnNavigateComplete(L"http://room.tessaly.example.com/other.aspx", true);
    PumpFor(100);
    EXPECT_TRUE(::IsWindowVisible(page));

    page.OnNavigateComplete(callback.c_str(), true);
    // A box the page raises after the sign-in goes with the sweep.
    HWND hBox = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_HTML_PAGE), page, nullptr, 0);
    ASSERT_NE(hBox, nullptr);
    // The box was made after the handler had returned, so the sweep must run later, from the
    // message loop pumped here.
    PumpFor(500, [&] { return !::IsWindow(hBox); });
    EXPECT_FALSE(::IsWindow(hBox));
    EXPECT_FALSE(::IsWindowVisible(page));
    EXPECT_FALSE(::IsWindowVisible(signIn));
    EXPECT_TRUE(::IsWindow(page));  // hidden, not gone
    ::InternetSetCookieW(kCallback, L"tq_login_key", L"k123; expires=Sat, 01-Jan-2000 00:00:00 GMT");
}

}  // namespace
