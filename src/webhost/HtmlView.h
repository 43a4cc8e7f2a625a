// A child window whose whole client area is the WebBrowser control (the view of a frame).
#pragma once

#include "webhost/BrowserClient.h"
#include "webhost/BrowserHost.h"
#include "framework/Wnd.h"

class CBrowserSite;

class CHtmlView : public CWnd, public CBrowserClient {
public:
    CHtmlView() noexcept;
    ~CHtmlView() override;

    // The view and its control; dwExStyle as the frame wants it (without WS_EX_CLIENTEDGE: no border).
    bool Create(HWND hParent, const RECT& rc, UINT nId, DWORD dwExStyle = 0);

    bool Navigate(const wchar_t* pszUrl) noexcept { return m_browser.Navigate(pszUrl); }
    CBrowserHost& Browser() noexcept { return m_browser; }
    const CBrowserHost& Browser() const noexcept { return m_browser; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual CComPtr<CBrowserSite> CreateControlSite();
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CBrowserHost m_browser;
};
