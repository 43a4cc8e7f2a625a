/*
 * Ties the browser control's life to the dialog's. OnInitDialog creates it over the client area,
 * WM_SIZE refits it, and it is destroyed at WM_DESTROY or in the destructor, whichever comes
 * first.
 */
#include "webhost/HtmlDialog.h"

#include "webhost/BrowserSite.h"

CDHtmlDialog::CDHtmlDialog(UINT nTemplateId, HWND hOwner) noexcept : CDialog(nTemplateId, hOwner), m_browser(*this) {}

CDHtmlDialog::~CDHtmlDialog()
{
    m_browser.Destroy();
    DestroyWindow();
}

CComPtr<CBrowserSite> CDHtmlDialog::CreateControlSite()
{
    return CComPtr<CBrowserSite>(new CBrowserSite(this, kDialogHostFlags));
}

BOOL CDHtmlDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    m_browser.Create(m_hWnd, rc, CreateControlSite());
    return TRUE;
}

BOOL CDHtmlDialog::PreTranslateMessage(MSG* pMsg)
{
    // The control is asked first: a message it takes never reaches the dialog's own translation.
    if (m_browser.TranslateAccelerator(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDHtmlDialog::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            m_browser.FitToClient(m_hWnd);
        break;
    case WM_DESTROY:
        // The destructor calls Destroy() again, so it must tolerate repetition.
        m_browser.Destroy();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(uMsg, wParam, lParam);
}
