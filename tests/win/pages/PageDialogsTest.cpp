// The page dialog base in this process, on the real control: its host answers, the screening of
// app: addresses, the cancelled failed navigation and the release of its site and sink.
#include "../framework/LocalHttpServer.h"  // winsock2.h before windows.h

#include "PageDialogsFixture.h"

#include "webhost/BrowserHostTestAccess.h"
#include "pages/DHtmDlgEx.h"
#include "pages/HtmlPageIds.h"
#include "framework/ComOwners.h"

#include <mshtmhst.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes each navigation and error after the base class has ruled on it, so a test can check both
// the address and the decision.
class CRecordingPageDlg : public CDHtmDlgEx {
public:
    CRecordingPageDlg() : CDHtmDlgEx(IDD_HTML_PAGE, 0, nullptr) {}
    struct Seen {
        std::wstring url;
        bool bCancel;
    };
    std::vector<Seen> m_before;
    std::vector<Seen> m_errors;
    // Reports the first navigation to that address. An address never seen also gives false, so a
    // false result means something only next to Saw.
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
        // The base runs first because bCancel is its answer; recorded earlier, the entry would
        // hold the incoming value.
        CDHtmDlgEx::OnBeforeNavigate2(pszUrl, bCancel);
        m_before.push_back({pszUrl, bCancel});
    }
    void OnNavigateError(const wchar_t* pszUrl, long nStatus, bool& bCancel) override
    {
        CDHtmDlgEx::OnNavigateError(pszUrl, nStatus, bCancel);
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
    EXPECT_EQ(info.dwFlags, 0xDu);
    POINT pt{1, 1};
    // S_OK tells the browser that the host has dealt with the menu, so none is shown.
    EXPECT_EQ(ui->ShowContextMenu(0, &pt, nullptr, nullptr), S_OK);

    CComPtr<IDocHostShowUI> showUI;
    ASSERT_EQ(ui.QueryInterface(showUI), S_OK);
    CComPtr<IDocHostUIHandler> back;
    ASSERT_EQ(showUI.QueryInterface(back), S_OK);
    EXPECT_EQ(back.Get(), ui.Get());
    wchar_t text[] = L"x";
    LRESULT result = 0;
    // S_FALSE is the opposite answer: the host did not handle the call, and the browser goes on
    // with its own message box or help.
    EXPECT_EQ(showUI->ShowMessage(dlg, text, text, MB_OK, nullptr, 0, &result), S_FALSE);
    EXPECT_EQ(showUI->ShowHelp(dlg, text, 0, 0, pt, nullptr), S_FALSE);

    // Enter's OK command ends nothing.
    ::SendMessageW(dlg, WM_COMMAND, IDOK, 0);
    PumpFor(50);
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_FALSE(dlg.IsEnding());
}

TEST_F(PageDialogs, AppAddressesAreCancelledAndOthersReachTheServer)
{
    CLocalHttpServer server;
    CRecordingPageDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    // The server's own address sits inside the app: one, so a request for /game would show that
    // the address got past the screening.
    const std::wstring app = L"app://loadgame|S1服-a-b|" + server.Url(L"/game");
    ASSERT_TRUE(dlg.Navigate(app.c_str()));
    PumpFor(1000, [&] { return dlg.Saw(app); });
    ASSERT_TRUE(dlg.Saw(app));
    EXPECT_TRUE(dlg.Cancelled(app));

    const std::wstring page = server.Url(L"/page");
    ASSERT_TRUE(dlg.Navigate(page.c_str()));
    PumpFor(5000, [&] { return server.Saw("/page"); });
    EXPECT_TRUE(dlg.Saw(page));
    EXPECT_FALSE(dlg.Cancelled(page));
    EXPECT_TRUE(server.Saw("/page"));

    // The scheme test is case-sensitive: the host passes APP: on to the browser.
    ASSERT_TRUE(dlg.Navigate(L"APP://loadgame|x|y"));
    PumpFor(1000, [&] { return dlg.Saw(L"APP://loadgame|x|y"); });
    ASSERT_TRUE(dlg.Saw(L"APP://loadgame|x|y"));
    EXPECT_FALSE(dlg.Cancelled(L"APP://loadgame|x|y"));
    // Waits the full 300 ms, with no early end, to give a stray request for /game time to arrive
    // before its absence is checked.
    PumpFor(300);
    EXPECT_FALSE(server.Saw("/game"));
}

TEST_F(PageDialogs, FailedNavigationIsCancelledSoNoErrorPageShows)
{
    // The probe server is gone before the navigation starts; it only supplies a port number that
    // was in its hands a moment ago, where the connection should now be refused.
    int nPort = 0;
    {
        CLocalHttpServer probe;
        nPort = probe.Port();
    }
    CRecordingPageDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(nPort) + L"/gone";
    ASSERT_TRUE(dlg.Navigate(url.c_str()));
    // Generous: a loaded machine delays the refused connection's report by seconds.
    PumpFor(30000, [&] { return !dlg.m_errors.empty(); });
    ASSERT_FALSE(dlg.m_errors.empty());
    EXPECT_EQ(dlg.m_errors[0].url, url);
    EXPECT_TRUE(dlg.m_errors[0].bCancel);
}

TEST_F(PageDialogs, DestroyingAPageDialogReleasesItsSiteAndSink)
{
    auto* pDlg = new CRecordingPageDlg();
    ASSERT_TRUE(pDlg->Create(nullptr));
    // Kept now because the dialog object, which supplies the handle, is deleted before IsWindow is
    // asked.
    HWND hDlg = *pDlg;
    pDlg->Navigate(L"about:blank");
    PumpFor(100);
    // These two references are the test's own. Release returns what is left, so 0 after the delete
    // means that the dialog and its browser kept none; one still held would give 1 or more.
    IUnknown* pSite = CBrowserHostTestAccess::AddRefSite(pDlg->Browser());
    IUnknown* pSink = CBrowserHostTestAccess::AddRefEventSink(pDlg->Browser());
    ASSERT_NE(pSite, nullptr);
    ASSERT_NE(pSink, nullptr);
    delete pDlg;
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(pSite->Release(), 0u);
    EXPECT_EQ(pSink->Release(), 0u);
}

}  // namespace
