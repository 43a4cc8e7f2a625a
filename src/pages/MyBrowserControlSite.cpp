/*
 * Hands the browser's message and help requests to the dialog when the client is a CDHtmDlgEx,
 * whose answer is passed back unchanged. For another client the answer is S_OK, which tells the
 * browser that the host has dealt with the request.
 */
#include "pages/MyBrowserControlSite.h"

#include "pages/DHtmDlgEx.h"

CMyBrowserControlSite::CMyBrowserControlSite(CDHtmlDialog* pOwner) : CBrowserSite(pOwner, kDialogHostFlags) {}

HRESULT CMyBrowserControlSite::OnShowMessage(HWND hWnd, LPOLESTR pszText, LPOLESTR pszCaption, DWORD dwType,
                                             LPOLESTR pszHelpFile, DWORD dwHelpContext, LRESULT* pResult) noexcept
{
    // The method is noexcept and called by the browser, so an escaping exception would end the
    // process.
    try {
        if (auto* pDlg = dynamic_cast<CDHtmDlgEx*>(Client()))
            return pDlg->ShowMessage(hWnd, pszText, pszCaption, dwType, pszHelpFile, dwHelpContext, pResult);
    } catch (...) {
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CMyBrowserControlSite::OnShowHelp(HWND hWnd, LPOLESTR pszHelpFile, UINT uCommand, DWORD dwData, POINT ptMouse,
                                          IDispatch* pDispatchObjectHit) noexcept
{
    try {
        if (auto* pDlg = dynamic_cast<CDHtmDlgEx*>(Client()))
            return pDlg->ShowHelp(hWnd, pszHelpFile, uCommand, dwData, ptMouse, pDispatchObjectHit);
    } catch (...) {
        // S_FALSE leaves the help request to the browser when the dialog's handler throws.
        return S_FALSE;
    }
    return S_OK;
}
