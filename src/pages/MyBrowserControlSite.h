// The site of the launcher's page dialogs: the host's site, with the browser's message boxes and
// help requests handed to the dialog when it is one of ours.
#pragma once

#include "webhost/BrowserSite.h"

class CDHtmlDialog;

class CMyBrowserControlSite final : public CBrowserSite {
public:
    explicit CMyBrowserControlSite(CDHtmlDialog* pOwner);

    HRESULT OnShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType, LPOLESTR pszHelpFile,
                          DWORD dwHelpContext, LRESULT* pResult) noexcept override;
    HRESULT OnShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                       IDispatch* pDispatchObjectHit) noexcept override;

private:
    ~CMyBrowserControlSite() override = default;
};
