// A dialog from a template whose whole client area is the WebBrowser control.
#pragma once

#include "webhost/BrowserClient.h"
#include "webhost/BrowserHost.h"
#include "framework/Dialog.h"

class CBrowserSite;

class CDHtmlDialog : public CDialog, public CBrowserClient {
public:
    explicit CDHtmlDialog(UINT nTemplateId, HWND hOwner = nullptr) noexcept;
    // The control goes before the window: the window's own destruction comes too late for the
    // parts of this object.
    ~CDHtmlDialog() override;

    bool Navigate(const wchar_t* pszUrl) noexcept { return m_browser.Navigate(pszUrl); }
    CBrowserHost& Browser() noexcept { return m_browser; }
    const CBrowserHost& Browser() const noexcept { return m_browser; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Creates the control over the client area; false when it could not be created.
    BOOL OnInitDialog() override;
    // The site the control gets; the plain site by default.
    virtual CComPtr<CBrowserSite> CreateControlSite();

    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CBrowserHost m_browser;
};
