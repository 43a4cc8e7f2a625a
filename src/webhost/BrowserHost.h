// The WebBrowser control in a window of ours: created in place over a rectangle of the host
// window, reached through a site (BrowserSite.h), its events through a sink of their own and the
// page's events through a second sink advised on the document after each completed navigation.
// Destroy() unadvises both sinks, deactivates and closes the control and drops the site, and must
// run before the host window goes (the owners of this object call it on WM_DESTROY and in their
// destructors).
#pragma once

#include "framework/ComOwners.h"

#include <windows.h>

#include <memory>
#include <string>

class CBrowserClient;
class CBrowserSite;

class CBrowserHost {
public:
    explicit CBrowserHost(CBrowserClient& client) noexcept;
    CBrowserHost(const CBrowserHost&) = delete;
    CBrowserHost& operator=(const CBrowserHost&) = delete;
    ~CBrowserHost();

    // The control with the plain site, or with the site given (null: the plain site).
    bool Create(HWND hHost, const RECT& rcControl);
    bool Create(HWND hHost, const RECT& rcControl, CComPtr<CBrowserSite> site);
    void Destroy() noexcept;
    bool IsCreated() const noexcept;

    bool Navigate(const wchar_t* pszUrl) noexcept;
    bool Refresh() noexcept;
    bool Stop() noexcept;
    bool SetSilent(bool bSilent) noexcept;
    bool GetSilent(bool& bSilent) const noexcept;
    bool SetControlRect(const RECT& rcControl) noexcept;
    // The control fills hWnd's client area; the dialog and the view call it on WM_SIZE.
    bool FitToClient(HWND hWnd) noexcept;
    // The address and title the browser reports now; empty when it has none.
    std::wstring LocationUrl() const;
    std::wstring LocationName() const;
    // Sets an attribute of the current document's body (IHTMLBodyElement::scroll); false when the
    // page has no document or body.
    bool SetBodyScroll(const wchar_t* pszValue) noexcept;

    // The control's own window, or null.
    HWND ControlWindow() const noexcept;
    // Keyboard messages for the control's windows go through its in-place active object first
    // (Tab, arrows and the page's accelerators). True when the control took the message.
    bool TranslateAccelerator(MSG* pMsg) noexcept;

private:
    friend class CBrowserHostTestAccess;  // BrowserHostTestAccess.h
    class CImpl;
    std::unique_ptr<CImpl> m_pImpl;
};
