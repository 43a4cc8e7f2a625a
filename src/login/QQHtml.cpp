/*
 * Runs the sign-in page in a browser dialog and closes it once the sign-in has left its cookie.
 * Showing the window navigates to the sign-in address. When a navigation to the callback address
 * completes with the cookie present, the page posts itself WM_CLOSE, hides the sign-in window and
 * starts a timer that removes a leftover message box. Cancelling only hides the window.
 */
#include "login/QQHtml.h"

#include "pages/HtmlPageIds.h"
#include "store/ServerSettings.h"

#include <wininet.h>

#include <string_view>

namespace {

const UINT_PTR kDialogSweepTimer = 1;
constexpr UINT kDialogSweepMs = 10;
const wchar_t kLoginCookie[] = L"tq_login_key";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) noexcept
{
    // Without the empty test, an address missing from the settings would match every page.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

CQQHtml::CQQHtml(CDialog* pSignInWindow) noexcept : CDHtmlDialog(IDD_HTML_PAGE), m_pSignInWindow(pSignInWindow)
{
    // The constructor is noexcept, so an exception leaving it would end the process. An address
    // that could not be read stays empty, and its prefix test then never matches.
    try {
        const CServerSettings settings = LoadServerSettings();
        m_sCallbackAddress = settings.Text(ServerSetting::QQCallbackPageAddress);
        m_sAuthorizeAddress = settings.Text(ServerSetting::QQAuthorizeAddress);
    } catch (...) {
    }
}

BOOL CQQHtml::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDHtmlDialog::PreTranslateMessage(pMsg);
}

void CQQHtml::OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel)
{
    // Hidden after the sign-in, the page's reload stops short of QQ's authorisation page.
    if (StartsWith(pszUrl, m_sAuthorizeAddress) && !::IsWindowVisible(m_hWnd))
        bCancel = true;
}

void CQQHtml::OnNavigateComplete(const wchar_t* pszUrl, bool)
{
    if (!StartsWith(pszUrl, m_sCallbackAddress))
        return;
    // The cookie is looked up for the callback address just reached; one that exists but is empty
    // does not count as signed in.
    wchar_t cookie[256] = {};
    DWORD cchCookie = 256;
    // A value too long for the buffer is there all the same.
    const bool bSignedIn = ::InternetGetCookieW(pszUrl, kLoginCookie, cookie, &cchCookie)
                               ? cookie[0] != 0
                               : ::GetLastError() == ERROR_INSUFFICIENT_BUFFER;
    if (!bSignedIn)
        return;
    ::PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    if (m_pSignInWindow && m_pSignInWindow->GetSafeHwnd())
        ::ShowWindow(m_pSignInWindow->GetSafeHwnd(), SW_HIDE);
    ::SetTimer(m_hWnd, kDialogSweepTimer, kDialogSweepMs, nullptr);
}

void CQQHtml::OnCancel()
{
    ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CQQHtml::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SHOWWINDOW: {
        LRESULT result = CDHtmlDialog::WindowProc(uMsg, wParam, lParam);
        // This message comes for hiding as well as for showing, so hiding the page navigates
        // again; OnBeforeNavigate2 cancels that once it reaches the authorisation address.
        if (!m_sSignInAddress.empty())
            Navigate(m_sSignInAddress.c_str());
        return result;
    }
    case WM_TIMER:
        if (wParam == kDialogSweepTimer) {
            // A box the page raised after the sign-in, owned by this page, goes with it.
            HWND hBox = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr);
            // For a top-level popup GetParent gives the owner, so boxes of other windows are left
            // alone. The timer runs on until a box of this page is found.
            if (hBox && ::GetParent(hBox) == m_hWnd) {
                ::KillTimer(m_hWnd, kDialogSweepTimer);
                ::DestroyWindow(hBox);
            }
            return 0;
        }
        break;
    default:
        break;
    }
    return CDHtmlDialog::WindowProc(uMsg, wParam, lParam);
}
