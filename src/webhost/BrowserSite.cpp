/*
 * Answers the browser control's questions to its container, as one COM object made of six small
 * interface parts. The control asks QueryInterface for an interface and gets the matching part,
 * whose counting and queries lead back to the site. Answers come from shared state: the window and
 * rectangle set by Attach, and the client, which is asked about menus, host flags, message boxes
 * and help. Attach has to run before the control is activated; after Detach the control may still
 * hold the site, but gets refusals or defaults.
 */
#include "webhost/BrowserSite.h"

#include "webhost/BrowserClient.h"

#include <mshtmhst.h>
#include <mshtmdid.h>
#include <ole2.h>
#include <olectl.h>

namespace {

// The ambient property the control asks before it runs pages: a site in user mode, not design.
const DISPID kAmbientUserMode = DISPID_AMBIENT_USERMODE;

}  // namespace

// Each part answers IUnknown through the site, so the control sees one object.
struct CBrowserSite::CParts {
    // Like the other parts, this one lives inside the site and has no count of its own. Its back
    // pointer is plain, since a counted one would make the site keep itself alive.
    struct CClientSitePart : IOleClientSite {
        CBrowserSite* m_pSite;
        explicit CClientSitePart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
        // The out pointer is cleared even on failure, as COM asks, so the caller doesn't release a
        // stray value.
        STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override
        {
            if (ppmk)
                *ppmk = nullptr;
            return E_NOTIMPL;
        }
        STDMETHODIMP GetContainer(IOleContainer** ppContainer) override
        {
            if (ppContainer)
                *ppContainer = nullptr;
            return E_NOINTERFACE;
        }
        STDMETHODIMP ShowObject() override { return S_OK; }
        STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
        STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
    };

    // The host window itself plays the frame. It lends no border space and merges no menus, and
    // notices about the active object and status text are accepted and dropped.
    struct CFramePart : IOleInPlaceFrame {
        CBrowserSite* m_pSite;
        explicit CFramePart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP GetWindow(HWND* phwnd) override
        {
            if (!phwnd)
                return E_POINTER;
            *phwnd = m_pSite->m_hHost;
            // Without a window, before Attach or after Detach, the control gets null and a
            // failure.
            return m_pSite->m_hHost ? S_OK : E_FAIL;
        }
        STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
        STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
        STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
        // Not remembered: the host asks the browser for its active object when a key arrives.
        STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
        STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
        STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
        STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
        STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
        STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
        STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }
    };

    // Places the control in the host window and tells it the area it may use. Activation notices
    // need no action and get S_OK; scrolling and undo aren't offered.
    struct CInPlaceSitePart : IOleInPlaceSite {
        CBrowserSite* m_pSite;
        explicit CInPlaceSitePart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP GetWindow(HWND* phwnd) override
        {
            if (!phwnd)
                return E_POINTER;
            *phwnd = m_pSite->m_hHost;
            return m_pSite->m_hHost ? S_OK : E_FAIL;
        }
        STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        // S_FALSE refuses activation, so the control isn't activated without a parent window.
        STDMETHODIMP CanInPlaceActivate() override { return m_pSite->m_hHost ? S_OK : S_FALSE; }
        STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
        STDMETHODIMP OnUIActivate() override { return S_OK; }
        // The control gets the frame part with a reference it has to release. Position and clip
        // are the same rectangle: with m_rcControl at 0,0,640,480 both report just that, so
        // nothing is clipped. The null document window says that frame and document window are
        // one.
        STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT prcPos,
                                      LPRECT prcClip, LPOLEINPLACEFRAMEINFO pFrameInfo) override
        {
            // All five pointers are checked before the first write, so a failure leaves nothing
            // half filled and no reference given away.
            if (!ppFrame || !ppDoc || !prcPos || !prcClip || !pFrameInfo)
                return E_POINTER;
            *ppDoc = nullptr;
            *ppFrame = &m_pSite->m_pParts->m_frame;
            (*ppFrame)->AddRef();
            *prcPos = m_pSite->m_rcControl;
            *prcClip = m_pSite->m_rcControl;
            // cb is the caller's: never write past the size it says it has.
            if (pFrameInfo->cb >= sizeof(OLEINPLACEFRAMEINFO)) {
                pFrameInfo->fMDIApp = FALSE;
                pFrameInfo->hwndFrame = m_pSite->m_hHost;
                pFrameInfo->haccel = nullptr;
                pFrameInfo->cAccelEntries = 0;
            }
            return S_OK;
        }
        STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
        STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
        STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
        STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
        STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
        STDMETHODIMP OnPosRectChange(LPCRECT prcPos) override
        {
            // Keeps the stored rectangle in step, so a later GetWindowContext reports the position
            // the control last announced.
            if (prcPos)
                m_pSite->m_rcControl = *prcPos;
            return S_OK;
        }
    };

    // The browser finds this interface by querying its client site. Only the context menu and the
    // host flags are put to the client; the other replies are fixed.
    struct CUIHandlerPart : IDocHostUIHandler {
        CBrowserSite* m_pSite;
        explicit CUIHandlerPart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override
        {
            // S_OK: the host showed (here: refused) the menu; S_FALSE: the browser shows its own.
            try {
                // Null after Detach, and then the browser's own menu appears. A throwing client
                // has the same effect, as no exception may reach the control.
                CBrowserClient* pClient = m_pSite->m_pClient;
                return pClient && pClient->RefuseContextMenu() ? S_OK : S_FALSE;
            } catch (...) {
                return S_FALSE;
            }
        }
        STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* pInfo) override
        {
            if (!pInfo)
                return E_POINTER;
            // cbSize is the caller's claim; a smaller structure would be written past its end.
            if (pInfo->cbSize < sizeof(DOCHOSTUIINFO))
                return E_INVALIDARG;
            // Ties the constant to the two SDK flags, so changing its value alone stops the build.
            static_assert(kDialogHostFlags == (DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO));
            // The defaults are the starting point: the client gets them and may return them
            // changed, and they stand when there is no client or it throws.
            DWORD dwFlags = m_pSite->m_dwDefaultHostFlags;
            try {
                if (CBrowserClient* pClient = m_pSite->m_pClient)
                    dwFlags = pClient->GetHostFlags(dwFlags);
            } catch (...) {
            }
            pInfo->dwFlags = dwFlags;
            pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
            return S_OK;
        }
        STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                            IOleInPlaceUIWindow*) override
        {
            // Says that the host shows no menus or toolbars of its own, so the browser goes on
            // with its own.
            return S_FALSE;
        }
        STDMETHODIMP HideUI() override { return S_OK; }
        STDMETHODIMP UpdateUI() override { return S_OK; }
        STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
        STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
        STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
        STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
        STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
        STDMETHODIMP GetOptionKeyPath(LPOLESTR* pchKey, DWORD) override
        {
            // With no key path given the browser reads its usual settings.
            if (pchKey)
                *pchKey = nullptr;
            return S_FALSE;
        }
        STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget) override
        {
            if (ppDropTarget)
                *ppDropTarget = nullptr;
            return E_NOTIMPL;
        }
        STDMETHODIMP GetExternal(IDispatch** ppDispatch) override
        {
            // The page gets no object of ours.
            if (ppDispatch)
                *ppDispatch = nullptr;
            return S_FALSE;
        }
        STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut) override
        {
            // A null result with S_FALSE means the address is used unchanged.
            if (ppchURLOut)
                *ppchURLOut = nullptr;
            return S_FALSE;
        }
        STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** ppDORet) override
        {
            if (ppDORet)
                *ppDORet = nullptr;
            return S_FALSE;
        }
    };

    // Only forwards; the site's own methods deal with a missing client and with exceptions.
    struct CShowUIPart : IDocHostShowUI {
        CBrowserSite* m_pSite;
        explicit CShowUIPart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP ShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType, LPOLESTR pszHelpFile,
                                 DWORD dwHelpContext, LRESULT* pResult) override
        {
            return m_pSite->OnShowMessage(hWnd, pszText, pszCaption, dwType, pszHelpFile, dwHelpContext, pResult);
        }
        STDMETHODIMP ShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                              IDispatch* pDispatchObjectHit) override
        {
            return m_pSite->OnShowHelp(hWnd, pszHelpFile, uCommand, dwData, ptMouse, pDispatchObjectHit);
        }
    };

    // Ambient properties only; the browser's events have their own sink.
    struct CAmbientPart : IDispatch {
        CBrowserSite* m_pSite;
        explicit CAmbientPart(CBrowserSite* pSite) : m_pSite(pSite) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override { return m_pSite->QueryInterface(riid, ppv); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_pSite->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_pSite->Release(); }
        STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
        {
            if (!pctinfo)
                return E_POINTER;
            *pctinfo = 0;
            return S_OK;
        }
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override
        {
            if (ppTInfo)
                *ppTInfo = nullptr;
            return E_NOTIMPL;
        }
        STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
        STDMETHODIMP Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pVarResult,
                            EXCEPINFO*, UINT*) override
        {
            // A bit test and not an equality, because callers may combine flags: DISPATCH_METHOD |
            // DISPATCH_PROPERTYGET is 3 and still passes, a property put alone doesn't.
            if (!(wFlags & DISPATCH_PROPERTYGET) || !pVarResult)
                return DISP_E_MEMBERNOTFOUND;
            if (dispIdMember == kAmbientUserMode) {
                ::VariantInit(pVarResult);
                V_VT(pVarResult) = VT_BOOL;
                V_BOOL(pVarResult) = VARIANT_TRUE;
                return S_OK;
            }
            // Every other ambient property keeps the control's default.
            return DISP_E_MEMBERNOTFOUND;
        }
    };

    explicit CParts(CBrowserSite* pSite)
            : m_clientSite(pSite), m_frame(pSite), m_inPlaceSite(pSite), m_uiHandler(pSite), m_showUI(pSite),
              m_ambient(pSite)
    {
    }

    CClientSitePart m_clientSite;
    CFramePart m_frame;
    CInPlaceSitePart m_inPlaceSite;
    CUIHandlerPart m_uiHandler;
    CShowUIPart m_showUI;
    CAmbientPart m_ambient;
};

// The parts get this before the constructor is done, which works because they only store it. The
// client pointer is plain, so Detach has to clear it before the client goes.
CBrowserSite::CBrowserSite(CBrowserClient* pClient, DWORD dwDefaultHostFlags)
        : m_pClient(pClient), m_dwDefaultHostFlags(dwDefaultHostFlags), m_pParts(std::make_unique<CParts>(this))
{
}

// Defined here, where CParts is complete, since unique_ptr has to know the type to delete it.
CBrowserSite::~CBrowserSite() = default;

ULONG CBrowserSite::AddRef() noexcept
{
    return static_cast<ULONG>(::InterlockedIncrement(&m_nRef));
}

ULONG CBrowserSite::Release() noexcept
{
    // One count covers the site and its parts, so the last release through whichever part deletes
    // them all.
    long n = ::InterlockedDecrement(&m_nRef);
    if (n == 0)
        delete this;
    return static_cast<ULONG>(n);
}

// IUnknown comes from the same part each time, as COM compares objects by that pointer. IOleWindow
// is a base of both the frame and the in-place site; the in-place site answers for it. IDispatch
// leads to the ambient properties, not to an event sink.
HRESULT CBrowserSite::QueryInterface(REFIID riid, void** ppv) noexcept
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    IUnknown* p = nullptr;
    if (riid == __uuidof(IUnknown) || riid == __uuidof(IOleClientSite))
        p = &m_pParts->m_clientSite;
    else if (riid == __uuidof(IOleWindow) || riid == __uuidof(IOleInPlaceSite))
        p = &m_pParts->m_inPlaceSite;
    else if (riid == __uuidof(IOleInPlaceUIWindow) || riid == __uuidof(IOleInPlaceFrame))
        p = &m_pParts->m_frame;
    else if (riid == __uuidof(IDocHostUIHandler))
        p = &m_pParts->m_uiHandler;
    else if (riid == __uuidof(IDocHostShowUI))
        p = &m_pParts->m_showUI;
    else if (riid == __uuidof(IDispatch))
        p = &m_pParts->m_ambient;
    if (!p)
        return E_NOINTERFACE;
    p->AddRef();
    *ppv = p;
    return S_OK;
}

IUnknown* CBrowserSite::Unknown() noexcept
{
    // The same pointer that a query for IUnknown gives, but with no reference added.
    return &m_pParts->m_clientSite;
}

void CBrowserSite::Attach(HWND hHost, const RECT& rcControl) noexcept
{
    m_hHost = hHost;
    m_rcControl = rcControl;
}

void CBrowserSite::Detach() noexcept
{
    // From here on GetWindow fails, activation is refused, GetHostInfo gives the defaults, and
    // menus, messages and help fall back to the browser. The count isn't touched, because the
    // control may still hold the site.
    m_pClient = nullptr;
    m_hHost = nullptr;
}

HRESULT CBrowserSite::OnShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType,
                                    LPOLESTR pszHelpFile, DWORD dwHelpContext, LRESULT* pResult) noexcept
{
    // The client's answer is returned as it is. S_FALSE covers both a detached site and a client
    // that threw.
    try {
        if (m_pClient)
            return m_pClient->ShowMessage(hWnd, pszText, pszCaption, dwType, pszHelpFile, dwHelpContext, pResult);
    } catch (...) {
    }
    return S_FALSE;
}

HRESULT CBrowserSite::OnShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                                 IDispatch* pDispatchObjectHit) noexcept
{
    // The same fallbacks as in OnShowMessage.
    try {
        if (m_pClient)
            return m_pClient->ShowHelp(hWnd, pszHelpFile, uCommand, dwData, ptMouse, pDispatchObjectHit);
    } catch (...) {
    }
    return S_FALSE;
}
