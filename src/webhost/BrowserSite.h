// The site through which the WebBrowser control reaches its window: one COM object (IOleClientSite,
// IOleInPlaceSite, IOleInPlaceFrame, IDocHostUIHandler, IDocHostShowUI and the ambient-property
// IDispatch), each interface a small part of it sharing its reference count. The browser's events
// come through separate sinks (BrowserSinks.h), so the ambient IDispatch answers ambient
// properties only. The site outlives its window if the control keeps a reference: Detach() then
// leaves it answering without a client.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <memory>

class CBrowserClient;

// The host flags (DOCHOSTUIFLAG_*) a client gets as the defaults to change: a dialog's, without
// border and scroll bars; a view's, the browser's own (none set).
inline constexpr DWORD kDialogHostFlags = 0x4 | 0x8;  // NO3DBORDER | SCROLL_NO
inline constexpr DWORD kViewHostFlags = 0;

class CBrowserSite {
public:
    // One reference, the caller's.
    CBrowserSite(CBrowserClient* pClient, DWORD dwDefaultHostFlags);
    CBrowserSite(const CBrowserSite&) = delete;
    CBrowserSite& operator=(const CBrowserSite&) = delete;

    ULONG AddRef() noexcept;
    ULONG Release() noexcept;
    HRESULT QueryInterface(REFIID riid, void** ppv) noexcept;
    // The site's identity (its IOleClientSite), without a reference added.
    IUnknown* Unknown() noexcept;

    void Attach(HWND hHost, const RECT& rcControl) noexcept;
    void SetControlRect(const RECT& rcControl) noexcept { m_rcControl = rcControl; }
    // From here on no call reaches the client or the window.
    void Detach() noexcept;

    CBrowserClient* Client() const noexcept { return m_pClient; }
    HWND HostWindow() const noexcept { return m_hHost; }
    const RECT& ControlRect() const noexcept { return m_rcControl; }

    // IDocHostShowUI, given to the client by default; a site of a particular window may answer
    // itself. Never throw.
    virtual HRESULT OnShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType, LPOLESTR pszHelpFile,
                                  DWORD dwHelpContext, LRESULT* pResult) noexcept;
    virtual HRESULT OnShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                               IDispatch* pDispatchObjectHit) noexcept;

protected:
    virtual ~CBrowserSite();

private:
    struct CParts;

    long m_nRef = 1;
    CBrowserClient* m_pClient;
    DWORD m_dwDefaultHostFlags;
    HWND m_hHost = nullptr;
    RECT m_rcControl{};
    std::unique_ptr<CParts> m_pParts;
};
