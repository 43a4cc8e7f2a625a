// The hosting layer on the real WebBrowser control of this machine: the site's interfaces, the
// navigations a test makes (which raise the control's own BeforeNavigate2), the error event, the
// event sink's argument checks and the teardown.
#include "LocalHttpServer.h"  // winsock2.h before windows.h

#include "webhost/BrowserClient.h"
#include "webhost/BrowserHost.h"
#include "webhost/BrowserHostTestAccess.h"
#include "webhost/BrowserSite.h"
#include "framework/ComOwners.h"
#include "webhost/HtmlDialog.h"
#include "webhost/HtmlView.h"
#include "framework/Wnd.h"

#include "TestDialogs.h"

#include <exdispid.h>
#include <mshtmhst.h>
#include <mshtmdid.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs this thread's message loop for at most dwMs, since the control's navigation and events
// advance through window messages. Running out of time is not reported, so callers check their
// condition again afterwards.
void PumpFor(DWORD dwMs, const std::function<bool()>& done = nullptr)
{
    DWORD start = ::GetTickCount();
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 gives 0x20,
    // or 32 ms.
    while (::GetTickCount() - start < dwMs) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Tested only once the queue is empty, so every message already waiting is handled before
        // the early return.
        if (done && done())
            return;
        ::Sleep(5);
    }
}

// Counts the references others hold: adds one, drops two (its own and the one handed over).
ULONG ReleaseLast(IUnknown* p)
{
    // Release returns the count that remains, so 0 means the caller held the last reference. Null
    // gives 0 as well, which is why the destroy test asserts its pointers before relying on this.
    return p ? p->Release() : 0;
}

// Stands in for the application side of the host: it stores what the host reports and answers from
// public fields, which a test may change between calls.
class CRecordingClient : public CBrowserClient {
public:
    std::vector<std::wstring> m_arrBefore;
    std::vector<std::wstring> m_arrErrors;
    std::vector<long> m_arrStatus;
    // Matched as a substring anywhere in the address, so "/blocked?x=1" is cancelled too.
    std::wstring m_sCancelContaining = L"/blocked";
    bool m_bCancelErrors = true;
    // Returned whatever default the host offers, so GetHostInfo has to report exactly this value.
    DWORD m_dwFlags = 0xD;
    bool m_bRefuseMenu = true;
    int m_nShowMessages = 0;

    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override
    {
        m_arrBefore.emplace_back(pszUrl);
        // The flag is only ever raised here; for other addresses it keeps the value the host
        // passed in.
        if (std::wstring(pszUrl).find(m_sCancelContaining) != std::wstring::npos)
            bCancel = true;
    }
    void OnNavigateError(const wchar_t* pszUrl, long nStatus, bool& bCancel) override
    {
        m_arrErrors.emplace_back(pszUrl);
        m_arrStatus.push_back(nStatus);
        // Unlike the navigation handler, this overwrites the flag in both directions.
        bCancel = m_bCancelErrors;
    }
    DWORD GetHostFlags(DWORD) override { return m_dwFlags; }
    bool RefuseContextMenu() override { return m_bRefuseMenu; }
    HRESULT ShowMessage(HWND, LPOLESTR, LPOLESTR, DWORD, LPOLESTR, DWORD, LRESULT*) override
    {
        ++m_nShowMessages;
        // S_FALSE says the host showed nothing and leaves the message to the caller.
        return S_FALSE;
    }
    bool SawBefore(const std::wstring& url) const
    {
        for (const auto& u : m_arrBefore)
            if (u == url)
                return true;
        return false;
    }
};

// Created without WS_VISIBLE, so the tests run with no window on screen. Each test makes its own,
// so the same class name is registered repeatedly and the result is not looked at.
class CHostWnd : public CWnd {
public:
    CHostWnd()
    {
        CWnd::RegisterClass(L"KavrinTestBrowserHost", 0, nullptr, nullptr, nullptr);
        RECT rc{0, 0, 400, 300};
        CreateEx(0, L"KavrinTestBrowserHost", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rc, nullptr, nullptr);
    }
};

class BrowserHostTest : public ::testing::Test {
protected:
    // As a fixture member it is built before the test body and destroyed after the body's locals,
    // so COM stays initialised while hosts and interface pointers are released.
    COleScope m_ole;
};

// Counts direct children only; windows nested inside the control do not add to the number.
int CountChildren(HWND hParent)
{
    int n = 0;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        ++n;
    return n;
}

TEST_F(BrowserHostTest, ControlIsCreatedInPlaceInItsHostWindow)
{
    ASSERT_TRUE(m_ole.Initialized());
    CHostWnd host;
    CRecordingClient client;
    // Declared after the window and the client so that it is destroyed first, while both still
    // exist.
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    HWND hControl = browser.ControlWindow();
    ASSERT_NE(hControl, nullptr);
    EXPECT_EQ(::GetAncestor(hControl, GA_PARENT), host.GetSafeHwnd());

    EXPECT_TRUE(browser.SetSilent(true));
    bool bSilent = false;
    EXPECT_TRUE(browser.GetSilent(bSilent));
    EXPECT_TRUE(bSilent);

    RECT rcSmall{0, 0, 200, 100};
    EXPECT_TRUE(browser.SetControlRect(rcSmall));
    RECT rcNow{};
    ::GetWindowRect(hControl, &rcNow);
    // GetWindowRect gives screen coordinates, so sizes are compared as differences, not as right
    // and bottom.
    EXPECT_EQ(rcNow.right - rcNow.left, 200);
    EXPECT_EQ(rcNow.bottom - rcNow.top, 100);

    // Without a document there is no body to change.
    EXPECT_FALSE(browser.SetBodyScroll(L"auto"));

    // Only keyboard messages of the control's own windows go to its in-place object.
    MSG outside{host, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    EXPECT_FALSE(browser.TranslateAccelerator(&outside));
    MSG notKey{hControl, WM_MOUSEMOVE, 0, 0, 0, {}};
    EXPECT_FALSE(browser.TranslateAccelerator(&notKey));
    MSG key{hControl, WM_KEYDOWN, 'A', 0, 0, {}};
    browser.TranslateAccelerator(&key);  // the control's answer; it must not fail the host
    EXPECT_FALSE(browser.TranslateAccelerator(nullptr));
}

TEST_F(BrowserHostTest, SiteIsOneObjectAnsweringTheHostInterfaces)
{
    CHostWnd host;
    CRecordingClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    CComPtr<IUnknown> site(CBrowserHostTestAccess::AddRefSite(browser));
    ASSERT_TRUE(site);

    CComPtr<IDocHostUIHandler> ui;
    // Each interface is asked for through the one before it, so the chain breaks if any of them
    // cannot reach the next.
    ASSERT_EQ(site.QueryInterface(ui), S_OK);
    CComPtr<IDocHostShowUI> showUI;
    ASSERT_EQ(ui.QueryInterface(showUI), S_OK);
    CComPtr<IOleInPlaceSite> inPlace;
    ASSERT_EQ(showUI.QueryInterface(inPlace), S_OK);
    CComPtr<IOleInPlaceFrame> frame;
    ASSERT_EQ(inPlace.QueryInterface(frame), S_OK);
    CComPtr<IDispatch> ambient;
    ASSERT_EQ(frame.QueryInterface(ambient), S_OK);
    CComPtr<IUnknown> a, b;
    ASSERT_EQ(ambient.QueryInterface(a), S_OK);
    ASSERT_EQ(ui.QueryInterface(b), S_OK);
    // COM identity: asking any interface of one object for IUnknown must give the same pointer.
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a.Get(), site.Get());

    // Host flags are the client's; a caller's structure that is too small is refused.
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0xDu);
    DOCHOSTUIINFO small{};
    // Four bytes cover only cbSize itself, so writing dwFlags would go past the size the caller
    // declared.
    small.cbSize = 4;
    EXPECT_EQ(ui->GetHostInfo(&small), E_INVALIDARG);

    POINT pt{10, 10};
    // S_OK tells the control the menu has been dealt with, so none appears; S_FALSE would let it
    // show its own.
    EXPECT_EQ(ui->ShowContextMenu(0, &pt, nullptr, nullptr), S_OK);
    client.m_bRefuseMenu = false;
    EXPECT_EQ(ui->ShowContextMenu(0, &pt, nullptr, nullptr), S_FALSE);

    LRESULT result = 0;
    wchar_t text[] = L"hello";
    EXPECT_EQ(showUI->ShowMessage(host, text, text, MB_OK, nullptr, 0, &result), S_FALSE);
    EXPECT_EQ(client.m_nShowMessages, 1);

    // A non-null dummy, never dereferenced, proves that the call clears the output even when it
    // offers no object.
    IDispatch* pExternal = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(ui->GetExternal(&pExternal), S_FALSE);
    EXPECT_EQ(pExternal, nullptr);

    HWND hWnd = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&hWnd), S_OK);
    EXPECT_EQ(hWnd, host.GetSafeHwnd());

    // Ambient properties: user mode, nothing else.
    DISPPARAMS none{};
    COwnedVariant v;
    EXPECT_EQ(
        ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, v.Put(), nullptr, nullptr),
        S_OK);
    EXPECT_EQ(V_VT(&v.Get()), VT_BOOL);
    EXPECT_EQ(V_BOOL(&v.Get()), VARIANT_TRUE);
    EXPECT_EQ(
        ambient->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, v.Put(), nullptr, nullptr),
        DISP_E_MEMBERNOTFOUND);
}

TEST_F(BrowserHostTest, CancelledNavigationNeverReachesTheServerAndAnOpenOneDoes)
{
    CLocalHttpServer server;
    CHostWnd host;
    CRecordingClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    browser.SetSilent(true);

    const std::wstring blocked = server.Url(L"/blocked?x=1");
    ASSERT_TRUE(browser.Navigate(blocked.c_str()));
    // Returns as soon as the event is recorded; 1500 ms is only the upper limit.
    PumpFor(1500, [&] { return client.SawBefore(blocked); });
    EXPECT_TRUE(client.SawBefore(blocked));

    const std::wstring open = server.Url(L"/open");
    ASSERT_TRUE(browser.Navigate(open.c_str()));
    // Waits for the request at the server, which comes after the client's event, so both checks
    // below can follow at once.
    PumpFor(5000, [&] { return server.Saw("/open"); });
    EXPECT_TRUE(client.SawBefore(open));
    EXPECT_TRUE(server.Saw("/open"));
    PumpFor(300);
    // Checked last, after a full later navigation and 300 ms more of pumping, so that a late
    // request for the blocked address would have had time to show up.
    EXPECT_FALSE(server.Saw("/blocked?x=1"));
}

TEST_F(BrowserHostTest, NavigateErrorReachesTheClientWithAddressAndStatus)
{
    // A port nobody listens on: bound and closed again.
    int nPort = 0;
    {
        CLocalHttpServer probe;
        // The number outlives the probe, whose listener goes away with this scope, so the
        // connection below finds nobody.
        nPort = probe.Port();
    }
    CHostWnd host;
    CRecordingClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    browser.SetSilent(true);
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(nPort) + L"/nothing";
    // Navigate succeeds because it only starts the work; the failure arrives later as an event.
    ASSERT_TRUE(browser.Navigate(url.c_str()));
    PumpFor(8000, [&] { return !client.m_arrErrors.empty(); });
    // Must stop the test here, since the next lines index the first element.
    ASSERT_FALSE(client.m_arrErrors.empty());
    EXPECT_EQ(client.m_arrErrors[0], url);
    // Failed HRESULTs have the top bit set and are negative as a long, whereas an HTTP status such
    // as 404 is positive.
    EXPECT_LT(client.m_arrStatus[0], 0);  // an HRESULT failure, not an HTTP status
}

// The sink reads nothing it has not checked: wrong counts and types reach no client.
TEST_F(BrowserHostTest, EventSinkChecksArgumentCountAndTypes)
{
    CHostWnd host;
    CRecordingClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    // The test calls the sink directly, in the control's place, because a real control would not
    // send malformed arguments.
    CComPtr<IUnknown> sinkUnknown(CBrowserHostTestAccess::AddRefEventSink(browser));
    CComPtr<IDispatch> sink;
    ASSERT_EQ(sinkUnknown.QueryInterface(sink), S_OK);
    CComPtr<IUnknown> control(CBrowserHostTestAccess::AddRefBrowser(browser));
    CComPtr<IDispatch> controlDispatch;
    ASSERT_EQ(control.QueryInterface(controlDispatch), S_OK);

    COwnedBstr url(L"http://example.invalid/x");
    VARIANT urlValue;
    ::VariantInit(&urlValue);
    V_VT(&urlValue) = VT_BSTR;
    // Borrowed from url, just as args borrows the control's pointer below. None of these variants
    // is cleared, because the owners free what they hold.
    V_BSTR(&urlValue) = url.Get();
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT args[7];
    // Entries 1 to 4 stay VT_EMPTY, and the well-formed call must still reach the client.
    for (auto& a : args)
        ::VariantInit(&a);
    // Last argument first: Cancel, Headers, PostData, TargetFrameName, Flags, URL, pDisp.
    V_VT(&args[0]) = VT_BYREF | VT_BOOL;
    V_BOOLREF(&args[0]) = &cancel;
    V_VT(&args[5]) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&args[5]) = &urlValue;
    V_VT(&args[6]) = VT_DISPATCH;
    V_DISPATCH(&args[6]) = controlDispatch.Get();
    // Seven positional arguments and no named ones.
    DISPPARAMS params{args, nullptr, 7, 0};

    // Matches the address above, so the client asks to cancel and the sink has to write that
    // through the by-reference flag.
    client.m_sCancelContaining = L"/x";
    auto invoke = [&](DISPPARAMS* p) {
        return sink->Invoke(DISPID_BEFORENAVIGATE2, IID_NULL, 0, DISPATCH_METHOD, p, nullptr, nullptr, nullptr);
    };
    EXPECT_EQ(invoke(&params), S_OK);
    // This single entry is the baseline: the malformed calls below must leave the count at 1.
    ASSERT_EQ(client.m_arrBefore.size(), 1u);
    EXPECT_EQ(cancel, VARIANT_TRUE);

    // Same array with a count of 2, so the address at index 5 lies outside what the sink may read.
    // It still answers S_OK, as it does for the other bad calls.
    DISPPARAMS tooFew{args, nullptr, 2, 0};
    EXPECT_EQ(invoke(&tooFew), S_OK);
    EXPECT_EQ(invoke(nullptr), S_OK);
    // Only the type tag changes; the string pointer stays in the union, so a sink that skipped the
    // tag would still find text.
    V_VT(&urlValue) = VT_I4;  // an address that is no text
    EXPECT_EQ(invoke(&params), S_OK);
    // Restored so that the cancel flag is the only thing wrong in the next call.
    V_VT(&urlValue) = VT_BSTR;
    V_VT(&args[0]) = VT_BOOL;  // a cancel flag not passed by reference
    EXPECT_EQ(invoke(&params), S_OK);
    EXPECT_EQ(client.m_arrBefore.size(), 1u);
}

TEST_F(BrowserHostTest, DestroyReleasesEverySiteAndSinkReferenceAndItsWindow)
{
    CHostWnd host;
    CRecordingClient client;
    CBrowserHost browser(client);
    RECT rc{0, 0, 400, 300};
    ASSERT_TRUE(browser.Create(host, rc));
    ASSERT_TRUE(browser.Navigate(L"about:blank"));
    PumpFor(200);
    // Held as raw pointers because the test needs the number returned by the final Release. Each
    // takes one reference, which ReleaseLast gives back.
    IUnknown* pSite = CBrowserHostTestAccess::AddRefSite(browser);
    IUnknown* pSink = CBrowserHostTestAccess::AddRefEventSink(browser);
    ASSERT_NE(pSite, nullptr);
    ASSERT_NE(pSink, nullptr);
    ASSERT_GE(CountChildren(host), 1);

    browser.Destroy();
    // Gives releases and window messages still queued after the teardown a chance to run before
    // references are counted.
    PumpFor(100);
    EXPECT_FALSE(browser.IsCreated());
    EXPECT_EQ(CountChildren(host), 0);
    // Zero shows that neither the host nor the control kept a reference to the site.
    EXPECT_EQ(ReleaseLast(pSite), 0u);
    EXPECT_EQ(ReleaseLast(pSink), 0u);
    // A second teardown is harmless.
    browser.Destroy();
}

// Adds one bit to the default it receives. The 0xD expected below is 0x1 with 0x4 and 0x8, so
// those two must come from the default.
class CTestHtmlDialog : public CDHtmlDialog {
public:
    CTestHtmlDialog() : CDHtmlDialog(IDD_TEST_HTML) {}
    DWORD GetHostFlags(DWORD dwDefault) override { return dwDefault | 0x1; }
};

TEST_F(BrowserHostTest, HtmlDialogFillsItsClientAreaAndLetsGoOfEverythingWhenDeleted)
{
    // On the heap so that the test can delete it midway and then examine what is left.
    auto* pDlg = new CTestHtmlDialog();
    ASSERT_TRUE(pDlg->Create(nullptr));
    HWND hDlg = pDlg->GetSafeHwnd();
    HWND hControl = pDlg->Browser().ControlWindow();
    ASSERT_NE(hControl, nullptr);
    RECT rcClient{}, rcControl{};
    ::GetClientRect(hDlg, &rcClient);
    ::GetClientRect(hControl, &rcControl);
    // Client rectangles start at 0,0, so right and bottom are width and height and can be compared
    // directly.
    EXPECT_EQ(rcControl.right, rcClient.right);
    EXPECT_EQ(rcControl.bottom, rcClient.bottom);

    ::MoveWindow(hDlg, 0, 0, 250, 150, TRUE);
    ::GetClientRect(hControl, &rcControl);
    // Equal to the outer size passed to MoveWindow, so this holds only while the dialog template
    // has no border or caption.
    EXPECT_EQ(rcControl.right, 250);
    EXPECT_EQ(rcControl.bottom, 150);

    CComPtr<IUnknown> site(CBrowserHostTestAccess::AddRefSite(pDlg->Browser()));
    CComPtr<IDocHostUIHandler> ui;
    ASSERT_EQ(site.QueryInterface(ui), S_OK);
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_EQ(ui->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, 0xDu);
    // Every reference the test took has to go before the count is read, or the final Release could
    // not reach zero.
    ui.Reset();
    IUnknown* pSite = site.Get();
    // Taken before the smart pointer lets go, so the raw pointer owns a reference without a gap.
    pSite->AddRef();
    site.Reset();
    IUnknown* pSink = CBrowserHostTestAccess::AddRefEventSink(pDlg->Browser());

    delete pDlg;
    // Uses the handle saved earlier, as pDlg can no longer be asked for it.
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(ReleaseLast(pSite), 0u);
    EXPECT_EQ(ReleaseLast(pSink), 0u);
}

TEST_F(BrowserHostTest, HtmlViewGoesWithItsParentWindow)
{
    CHostWnd parent;
    CHtmlView view;
    RECT rc{0, 0, 300, 200};
    ASSERT_TRUE(view.Create(parent, rc, 0xE900));
    HWND hControl = view.Browser().ControlWindow();
    ASSERT_NE(hControl, nullptr);
    // The control's parent is the view, not the outer window, so it has to follow the view's size.
    EXPECT_EQ(::GetAncestor(hControl, GA_PARENT), view.GetSafeHwnd());
    ::MoveWindow(view, 0, 0, 120, 80, TRUE);
    RECT rcControl{};
    ::GetClientRect(hControl, &rcControl);
    EXPECT_EQ(rcControl.right, 120);
    EXPECT_EQ(rcControl.bottom, 80);

    IUnknown* pSite = CBrowserHostTestAccess::AddRefSite(view.Browser());
    IUnknown* pSink = CBrowserHostTestAccess::AddRefEventSink(view.Browser());
    // Windows destroys child windows along with their parent, and that alone must tear down the
    // browser. The view object is a local and outlives its window, so it can still be queried
    // below.
    parent.DestroyWindow();
    EXPECT_FALSE(view.Browser().IsCreated());
    EXPECT_EQ(ReleaseLast(pSite), 0u);
    EXPECT_EQ(ReleaseLast(pSink), 0u);
}

}  // namespace
