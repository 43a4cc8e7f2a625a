// The page of the QQ sign-in window: a plain page dialog (the browser's own context menu, borders
// and script dialogs stay) that loads the intercepted sign-in address and watches for the
// game-room server's callback page with the login cookie.
#pragma once

#include "webhost/HtmlDialog.h"

#include <string>

class CDialog;

class CQQHtml : public CDHtmlDialog {
public:
    // pSignInWindow: the window that ends (hides) when the sign-in is done.
    explicit CQQHtml(CDialog* pSignInWindow) noexcept;

    std::wstring m_sSignInAddress;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel) override;
    void OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel) override;
    // Closing hides the page; it stays for the next show.
    void OnCancel() override;
    LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CDialog* m_pSignInWindow;
    std::wstring m_sCallbackAddress;
    std::wstring m_sAuthorizeAddress;
};
