/*
 * Puts the browser control into a window, drives it and passes its events to the client.
 * CBrowserHost checks its calls and forwards them to CImpl, which holds the site, the control and
 * two sinks with their connections. Creation attaches the site to the window, gives it to the
 * control, activates the control and connects the browser's events last. Events come back from the
 * sinks into CImpl, which tells the page from its frames before the client hears of a completed
 * navigation. Destroy undoes all this and leaves the object ready for another Create.
 */
#include "webhost/BrowserHost.h"

#include "webhost/BrowserHostTestAccess.h"
#include "webhost/BrowserClient.h"
#include "webhost/BrowserSinks.h"
#include "webhost/BrowserSite.h"
#include "framework/ComOwners.h"
#include "webhost/HtmlElement.h"

#include <exdisp.h>
#include <mshtml.h>
#include <ocidl.h>

namespace {

// One advised connection: the point and its cookie, unadvised on Reset.
class CConnection {
public:
    CConnection() noexcept = default;
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection() { Reset(); }

    // Finds the source's connection point for the given events and advises the sink there. The
    // members are set only once every step has succeeded, so a failed call leaves the object
    // unconnected.
    bool Advise(IUnknown* pSource, REFIID riidEvents, IUnknown* pSink) noexcept
    {
        Reset();
        if (!pSource || !pSink)
            return false;
        CComPtr<IConnectionPointContainer> container;
        if (FAILED(pSource->QueryInterface(__uuidof(IConnectionPointContainer), container.PutVoid())) || !container)
            return false;
        CComPtr<IConnectionPoint> point;
        if (FAILED(container->FindConnectionPoint(riidEvents, point.Put())) || !point)
            return false;
        DWORD dwCookie = 0;
        if (FAILED(point->Advise(pSink, &dwCookie)))
            return false;
        m_point = std::move(point);
        m_dwCookie = dwCookie;
        return true;
    }
    void Reset() noexcept
    {
        // A zero cookie counts as no connection, so a repeated Reset makes no call.
        if (m_point && m_dwCookie)
            m_point->Unadvise(m_dwCookie);
        m_dwCookie = 0;
        m_point.Reset();
    }

private:
    CComPtr<IConnectionPoint> m_point;
    DWORD m_dwCookie = 0;
};

// COM promises one fixed IUnknown pointer per object, while pointers to its other interfaces may
// differ, so both sides are asked for IUnknown before they are compared. Null on either side is no
// match.
bool SameObject(IUnknown* pA, IUnknown* pB) noexcept
{
    if (!pA || !pB)
        return false;
    CComPtr<IUnknown> a, b;
    if (FAILED(pA->QueryInterface(__uuidof(IUnknown), a.PutVoid())) ||
        FAILED(pB->QueryInterface(__uuidof(IUnknown), b.PutVoid())))
        return false;
    return a.Get() == b.Get();
}

}  // namespace

// The target of both sinks and the owner of what Create builds. The sinks hold a plain pointer to
// it, so it has to clear that pointer before it goes.
class CBrowserHost::CImpl final : public CBrowserEventTarget {
public:
    explicit CImpl(CBrowserClient& client) noexcept : m_client(client) {}
    ~CImpl() override { Destroy(); }

    bool Create(HWND hHost, const RECT& rc, CComPtr<CBrowserSite> site);
    void Destroy() noexcept;

    void AdvisePageEvents() noexcept;

    // CBrowserEventTarget
    void OnBeforeNavigate2(IDispatch* pBrowser, const wchar_t* pszUrl, bool& bCancel) override;
    void OnNavigateComplete2(IDispatch* pBrowser, const wchar_t* pszUrl) override;
    void OnDocumentComplete(IDispatch* pBrowser, const wchar_t* pszUrl) override;
    void OnNavigateError(IDispatch* pBrowser, const wchar_t* pszUrl, long nStatusCode, bool& bCancel) override;
    void OnTitleChange(const wchar_t* pszTitle) override;
    bool OnPageEvent(DISPID nDispId, IHTMLEventObj* pEvent) override;

    CBrowserClient& m_client;
    CComPtr<CBrowserSite> m_site;
    CComPtr<IOleObject> m_oleObject;
    CComPtr<IOleInPlaceObject> m_inPlaceObject;
    CComPtr<IWebBrowser2> m_browser;
    CComPtr<CWebBrowserEventSink> m_eventSink;
    CConnection m_browserEvents;
    CComPtr<CPageEventSink> m_pageSink;
    CConnection m_pageEvents;
    // IUnknown of the document that m_pageEvents is connected to, null when there is none. The
    // reference keeps its address from being reused, so a new document can't be mistaken for this
    // one.
    CComPtr<IUnknown> m_pageDocument;
};

bool CBrowserHost::CImpl::Create(HWND hHost, const RECT& rc, CComPtr<CBrowserSite> site)
{
    m_site = site ? std::move(site) : CComPtr<CBrowserSite>(new CBrowserSite(&m_client, kDialogHostFlags));
    // Has to come before activation: the site refuses to activate the control while it has no
    // window.
    m_site->Attach(hHost, rc);

    CComPtr<IOleClientSite> clientSite;
    if (FAILED(m_site->QueryInterface(__uuidof(IOleClientSite), clientSite.PutVoid())))
        return false;
    if (FAILED(::CoCreateInstance(__uuidof(WebBrowser), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IOleObject),
                                  m_oleObject.PutVoid())) ||
        !m_oleObject)
        return false;
    if (FAILED(m_oleObject->SetClientSite(clientSite.Get())))
        return false;
    RECT rcPos = rc;
    // During this verb the control asks the site for the window, the frame and the position, which
    // is why SetClientSite comes first.
    if (FAILED(m_oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite.Get(), 0, hHost, &rcPos)))
        return false;
    if (FAILED(m_oleObject.QueryInterface(m_browser)) || !m_browser)
        return false;
    if (FAILED(m_oleObject.QueryInterface(m_inPlaceObject)) || !m_inPlaceObject)
        return false;

    m_eventSink.Reset(new CWebBrowserEventSink());
    m_eventSink->SetTarget(this);
    // Advised on each document as it comes (AdvisePageEvents).
    m_pageSink.Reset(new CPageEventSink());
    m_pageSink->SetTarget(this);
    return m_browserEvents.Advise(m_browser.Get(), __uuidof(DWebBrowserEvents2), m_eventSink.Get());
}

// Teardown goes on whatever each step answers: a control that refuses one step still has to let
// go of the site in the last. The order matters: each sink is unadvised and cut off from this
// object before it is let go, since whoever still holds it may call it later; the control is
// deactivated and closed while its site still answers for the window, and the site is detached
// only then, so a reference the control keeps reaches neither the window nor the client.
void CBrowserHost::CImpl::Destroy() noexcept
{
    // Each step checks its pointer, so this also clears up a creation that stopped halfway, and a
    // second call does nothing.
    m_pageEvents.Reset();
    m_pageDocument.Reset();
    if (m_pageSink)
        m_pageSink->SetTarget(nullptr);
    m_pageSink.Reset();
    m_browserEvents.Reset();
    if (m_eventSink)
        m_eventSink->SetTarget(nullptr);
    m_eventSink.Reset();
    // Ends a load still under way; the sinks are disconnected by now, so the client hears nothing
    // of it.
    if (m_browser)
        m_browser->Stop();
    if (m_inPlaceObject)
        m_inPlaceObject->InPlaceDeactivate();
    m_inPlaceObject.Reset();
    m_browser.Reset();
    if (m_oleObject) {
        m_oleObject->Close(OLECLOSE_NOSAVE);
        m_oleObject->SetClientSite(nullptr);
        m_oleObject.Reset();
    }
    if (m_site)
        m_site->Detach();
    m_site.Reset();
}

// Runs on both navigation-complete and document-complete, so it has to cope with the same document
// twice: the second call finds the same identity and returns. For a new document the old
// connection is dropped before the sink is advised again.
void CBrowserHost::CImpl::AdvisePageEvents() noexcept
{
    if (!m_browser)
        return;
    CComPtr<IDispatch> document;
    if (FAILED(m_browser->get_Document(document.Put())) || !document) {
        m_pageEvents.Reset();
        m_pageDocument.Reset();
        return;
    }
    CComPtr<IUnknown> identity;
    if (FAILED(document.QueryInterface(identity)))
        return;
    if (identity.Get() == m_pageDocument.Get())
        return;  // already connected to this document
    m_pageEvents.Reset();
    m_pageDocument.Reset();
    // The identity is stored only on success, so after a failed Advise the next completed
    // navigation tries again.
    if (m_pageSink && m_pageEvents.Advise(document.Get(), __uuidof(HTMLDocumentEvents2), m_pageSink.Get()))
        m_pageDocument = std::move(identity);
}

void CBrowserHost::CImpl::OnBeforeNavigate2(IDispatch*, const wchar_t* pszUrl, bool& bCancel)
{
    m_client.OnBeforeNavigate2(pszUrl, bCancel);
}

void CBrowserHost::CImpl::OnNavigateComplete2(IDispatch* pBrowser, const wchar_t* pszUrl)
{
    // A frame reports a browser object of its own, so comparing it with the control tells them
    // apart: the control itself gives true, a frame inside the page false.
    bool bTopLevel = SameObject(pBrowser, m_browser.Get());
    // Connecting already here, and not just on document-complete, lets the client get events while
    // the page is still loading.
    if (bTopLevel && m_client.WantsPageEvents())
        AdvisePageEvents();
    // Last: the client may end the host.
    m_client.OnNavigateComplete(pszUrl, bTopLevel);
}

void CBrowserHost::CImpl::OnDocumentComplete(IDispatch* pBrowser, const wchar_t* pszUrl)
{
    bool bTopLevel = SameObject(pBrowser, m_browser.Get());
    if (bTopLevel && m_client.WantsPageEvents())
        AdvisePageEvents();
    m_client.OnDocumentComplete(pszUrl, bTopLevel);
}

void CBrowserHost::CImpl::OnNavigateError(IDispatch*, const wchar_t* pszUrl, long nStatusCode, bool& bCancel)
{
    m_client.OnNavigateError(pszUrl, nStatusCode, bCancel);
}

void CBrowserHost::CImpl::OnTitleChange(const wchar_t* pszTitle)
{
    m_client.OnTitleChange(pszTitle);
}

bool CBrowserHost::CImpl::OnPageEvent(DISPID nDispId, IHTMLEventObj* pEvent)
{
    CComPtr<IHTMLElement> source;
    // Without a source element there is nothing to show the client, and false leaves the page's
    // default action alone.
    if (!pEvent || FAILED(pEvent->get_srcElement(source.Put())) || !source)
        return false;
    CHtmlElement element(source.Get());
    return m_client.OnPageEvent(nDispId, element);
}

// A constructor that may not throw can't report a failed allocation, so m_pImpl stays null and the
// other methods check for that.
CBrowserHost::CBrowserHost(CBrowserClient& client) noexcept : m_pImpl(nullptr)
{
    try {
        m_pImpl = std::make_unique<CImpl>(client);
    } catch (...) {
    }
}

CBrowserHost::~CBrowserHost()
{
    Destroy();
}

bool CBrowserHost::Create(HWND hHost, const RECT& rcControl)
{
    return Create(hHost, rcControl, CComPtr<CBrowserSite>());
}

bool CBrowserHost::Create(HWND hHost, const RECT& rcControl, CComPtr<CBrowserSite> site)
{
    if (!m_pImpl || IsCreated() || !::IsWindow(hHost))
        return false;
    bool bCreated = false;
    try {
        bCreated = m_pImpl->Create(hHost, rcControl, std::move(site));
    } catch (...) {
    }
    // A failed or throwing creation may have got as far as an active control, so everything built
    // is taken down again.
    if (!bCreated)
        m_pImpl->Destroy();
    return bCreated;
}

void CBrowserHost::Destroy() noexcept
{
    if (m_pImpl)
        m_pImpl->Destroy();
}

bool CBrowserHost::IsCreated() const noexcept
{
    // Creation obtains m_browser and then m_inPlaceObject, and a failure clears both, so a method
    // that sees true here may use either.
    return m_pImpl && m_pImpl->m_browser;
}

bool CBrowserHost::Navigate(const wchar_t* pszUrl) noexcept
{
    if (!IsCreated() || !pszUrl)
        return false;
    COwnedBstr url(pszUrl);
    if (!url.Get())
        return false;
    // Keep the control alive through the events the call raises, in case one ends the host.
    CComPtr<IWebBrowser2> browser = m_pImpl->m_browser.Copy();
    // Success means that the navigation was accepted; whether the page loads is known later, from
    // the events.
    return SUCCEEDED(browser->Navigate(url.Get(), nullptr, nullptr, nullptr, nullptr));
}

bool CBrowserHost::Refresh() noexcept
{
    if (!IsCreated())
        return false;
    CComPtr<IWebBrowser2> browser = m_pImpl->m_browser.Copy();
    return SUCCEEDED(browser->Refresh());
}

bool CBrowserHost::Stop() noexcept
{
    return IsCreated() && SUCCEEDED(m_pImpl->m_browser->Stop());
}

bool CBrowserHost::SetSilent(bool bSilent) noexcept
{
    // VARIANT_TRUE is -1 and not 1, so the bool is translated, not cast.
    return IsCreated() && SUCCEEDED(m_pImpl->m_browser->put_Silent(bSilent ? VARIANT_TRUE : VARIANT_FALSE));
}

bool CBrowserHost::GetSilent(bool& bSilent) const noexcept
{
    VARIANT_BOOL b = VARIANT_FALSE;
    if (!IsCreated() || FAILED(m_pImpl->m_browser->get_Silent(&b)))
        return false;
    bSilent = b != VARIANT_FALSE;
    return true;
}

bool CBrowserHost::SetControlRect(const RECT& rcControl) noexcept
{
    if (!IsCreated())
        return false;
    // The site is told first, so a control that asks for its position during the resize gets the
    // new one.
    if (m_pImpl->m_site)
        m_pImpl->m_site->SetControlRect(rcControl);
    return SUCCEEDED(m_pImpl->m_inPlaceObject->SetObjectRects(&rcControl, &rcControl));
}

bool CBrowserHost::FitToClient(HWND hWnd) noexcept
{
    RECT rc{};
    // A client rectangle starts at 0,0, so a client area of 640 by 480 gives right 640 and bottom
    // 480.
    return ::GetClientRect(hWnd, &rc) && SetControlRect(rc);
}

std::wstring CBrowserHost::LocationUrl() const
{
    COwnedBstr text;
    if (!IsCreated() || FAILED(m_pImpl->m_browser->get_LocationURL(text.Put())))
        return {};
    return std::wstring(text.Text(), text.Length());
}

std::wstring CBrowserHost::LocationName() const
{
    COwnedBstr text;
    if (!IsCreated() || FAILED(m_pImpl->m_browser->get_LocationName(text.Put())))
        return {};
    return std::wstring(text.Text(), text.Length());
}

// Walks from the browser to the document, its HTML interface, the body and the body's own
// interface. Any link can be absent, for instance when the document isn't HTML, and then nothing
// is changed. The setting belongs to the current document, so a navigation to another page loses
// it.
bool CBrowserHost::SetBodyScroll(const wchar_t* pszValue) noexcept
{
    if (!IsCreated() || !pszValue)
        return false;
    CComPtr<IDispatch> document;
    if (FAILED(m_pImpl->m_browser->get_Document(document.Put())) || !document)
        return false;
    CComPtr<IHTMLDocument2> html;
    if (FAILED(document.QueryInterface(html)) || !html)
        return false;
    CComPtr<IHTMLElement> body;
    if (FAILED(html->get_body(body.Put())) || !body)
        return false;
    CComPtr<IHTMLBodyElement> bodyElement;
    if (FAILED(body.QueryInterface(bodyElement)) || !bodyElement)
        return false;
    COwnedBstr value(pszValue);
    return value.Get() && SUCCEEDED(bodyElement->put_scroll(value.Get()));
}

HWND CBrowserHost::ControlWindow() const noexcept
{
    HWND hWnd = nullptr;
    if (!IsCreated() || FAILED(m_pImpl->m_inPlaceObject->GetWindow(&hWnd)))
        return nullptr;
    return hWnd;
}

bool CBrowserHost::TranslateAccelerator(MSG* pMsg) noexcept
{
    if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !IsCreated())
        return false;
    HWND hControl = ControlWindow();
    // The focus may be in a child window of the control, so descendants count too; keys for other
    // windows are left to the caller.
    if (!hControl || (pMsg->hwnd != hControl && !::IsChild(hControl, pMsg->hwnd)))
        return false;
    CComPtr<IOleInPlaceActiveObject> active;
    if (FAILED(m_pImpl->m_browser.QueryInterface(active)) || !active)
        return false;
    // S_FALSE is a success code too but means the key wasn't used, so SUCCEEDED would swallow keys
    // the host still has to handle.
    return active->TranslateAccelerator(pMsg) == S_OK;
}

// The caller owns the reference it gets and has to release it. Destroy clears the members, so a
// test has to take its reference before that.
IUnknown* CBrowserHostTestAccess::AddRefSite(const CBrowserHost& host) noexcept
{
    const auto& impl = host.m_pImpl;
    if (!impl || !impl->m_site)
        return nullptr;
    IUnknown* p = impl->m_site->Unknown();
    p->AddRef();
    return p;
}

IUnknown* CBrowserHostTestAccess::AddRefEventSink(const CBrowserHost& host) noexcept
{
    const auto& impl = host.m_pImpl;
    if (!impl || !impl->m_eventSink)
        return nullptr;
    impl->m_eventSink->AddRef();
    return impl->m_eventSink.Get();
}

IUnknown* CBrowserHostTestAccess::AddRefPageSink(const CBrowserHost& host) noexcept
{
    const auto& impl = host.m_pImpl;
    if (!impl || !impl->m_pageSink)
        return nullptr;
    impl->m_pageSink->AddRef();
    return impl->m_pageSink.Get();
}

IUnknown* CBrowserHostTestAccess::AddRefBrowser(const CBrowserHost& host) noexcept
{
    if (!host.IsCreated())
        return nullptr;
    host.m_pImpl->m_browser->AddRef();
    return host.m_pImpl->m_browser.Get();
}
