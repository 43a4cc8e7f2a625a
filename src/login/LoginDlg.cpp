#include "login/LoginDlg.h"

#include "base/AppConstants.h"
#include "login/GameAddress.h"
#include "pages/HtmlPageIds.h"
#include "login/LoginRules.h"
#include "login/LoginText.h"
#include "protocol/CopyData.h"
#include "store/ServerSettings.h"
#include "ui/SkinMessageBox.h"

namespace {

const COLORREF kPageKeyColour = RGB(254, 254, 254);
// The page's scroll bar strip at the right edge: a press there is no drag.
constexpr int kNoDragStrip = 20;

}  // namespace

CLoginDlg::CLoginDlg(const CLoginPeer& peer, CDialog* pEndTarget)
        : CDHtmDlgEx(IDD_HTML_PAGE, 0, nullptr), m_peer(peer), m_pEndTarget(pEndTarget)
{
    const CServerSettings settings = LoadServerSettings();
    m_sStartAddress = settings.Text(ServerSetting::LoginPageAddress);
    m_sQQSignInPrefix = settings.Text(ServerSetting::QQSignInPagePrefix);
    m_allowedDomains = settings.AllowedDomains();
}

CLoginDlg::~CLoginDlg()
{
    m_pQQWindow.reset();
}

BOOL CLoginDlg::OnInitDialog()
{
    CDHtmDlgEx::OnInitDialog();
    Browser().SetSilent(true);
    LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, kPageKeyColour, 0, LWA_COLORKEY);
    exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
    Navigate(m_sStartAddress.c_str());
    return FALSE;
}

BOOL CLoginDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_F5))
        return TRUE;
    // The loop offers messages to parents only; the window that owns this page filters its keys
    // too (the login background drops Enter).
    if (CWnd* pOwner = CWnd::FromHandle(::GetWindow(m_hWnd, GW_OWNER))) {
        if (pOwner->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return CDHtmDlgEx::PreTranslateMessage(pMsg);
}

void CLoginDlg::OnNavigateComplete(const wchar_t* pszUrl, bool bTopLevel)
{
    CDHtmDlgEx::OnNavigateComplete(pszUrl, bTopLevel);
    ::ShowWindow(m_hWnd, SW_SHOW);
    if (HWND hBrowser = ::FindWindowExW(m_hWnd, nullptr, nullptr, nullptr)) {
        RECT rc{};
        ::GetClientRect(m_hWnd, &rc);
        ::MoveWindow(hBrowser, 0, 0, rc.right, rc.bottom, TRUE);
    }
}

std::span<const PageEventRow> CLoginDlg::PageEventRows() const
{
    return LoginPageEventRows();
}

void CLoginDlg::OnPageDrag(PageAction action)
{
    POINT pt{};
    ::GetCursorPos(&pt);
    POINT client = pt;
    ::ScreenToClient(m_hWnd, &client);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (client.x >= rc.right - kNoDragStrip && client.x < rc.right && client.y >= 0 && client.y < rc.bottom)
        return;
    UINT uMsg = action == PageAction::DragStart ? WM_NCLBUTTONDOWN
                : action == PageAction::DragEnd ? WM_NCLBUTTONUP
                                                : WM_NCMOUSEMOVE;
    // The non-client messages take screen coordinates: the window moves from where the cursor is.
    ::SendMessageW(::GetParent(m_hWnd), uMsg, HTCAPTION, MAKELPARAM(pt.x, pt.y));
}

void CLoginDlg::OnBeforeNavigate2(const wchar_t* pszUrl, bool& bCancel)
{
    const LoginNavigation navigation = ClassifyLoginNavigation(pszUrl, m_sQQSignInPrefix);
    // While the refusal is on screen this login is over: the page's script still runs, and a
    // second login would be accepted for a process about to end.
    if (m_bRefusing && navigation != LoginNavigation::PassOn) {
        bCancel = true;
        return;
    }
    switch (navigation) {
    case LoginNavigation::PassOn:
        return;
    case LoginNavigation::OpenQQSignIn:
        bCancel = true;
        OpenQQWindow(pszUrl);
        return;
    case LoginNavigation::LoadGame:
        bCancel = true;
        LoadGame(pszUrl);
        return;
    case LoginNavigation::ExitGame:
        bCancel = true;
        EndParent(IDCANCEL);
        return;
    case LoginNavigation::Minimize:
        bCancel = true;
        Minimize();
        return;
    case LoginNavigation::UnknownCommand:
        bCancel = true;
        return;
    }
}

void CLoginDlg::LoadGame(const wchar_t* pszUrl)
{
    LoadGameAddress parts = SplitLoadGame(pszUrl);
    // Any other address is ignored, and the login stays.
    if (!IsAllowedGameAddress(parts.sGameAddress, m_allowedDomains))
        return;
    std::wstring loginText = parts.sLoginText;
    if (IsPercentEncoded(loginText))
        loginText = DecodeLoginText(loginText);
    const TabTitle title = BuildTabTitle(loginText);
    if (SendCopyDataText(m_peer.hPeerWindow, title.sTitle, m_hWnd) != 0) {
        g_GameAddress = parts.sGameAddress;
        EndParent(IDOK);
        return;
    }
    // Owned by the page, so the page takes no input while the box is up.
    m_bRefusing = true;
    SkinMessageBox(m_hWnd, RefusalText(title.sAccount, title.sServer).c_str(), AppCaption, MB_OK);
    EndParent(IDCANCEL);
}

void CLoginDlg::Minimize()
{
    switch (ChooseMinimizeAction(m_peer.nPeerTabCount, IsUacEnabled())) {
    case MinimizeAction::AbandonLogin:
        EndParent(IDCANCEL);
        break;
    case MinimizeAction::MinimizeLoginWindow:
        ::ShowWindow(::GetParent(m_hWnd), SW_MINIMIZE);
        break;
    case MinimizeAction::MinimizeMainWindow:
        // The login window, owned by it, goes with it.
        ::ShowWindow(m_peer.hPeerWindow, SW_MINIMIZE);
        break;
    }
}

void CLoginDlg::EndParent(INT_PTR nResult)
{
    CDialog* pTarget = m_pEndTarget ? m_pEndTarget : dynamic_cast<CDialog*>(CWnd::FromHandle(::GetParent(m_hWnd)));
    if (pTarget)
        pTarget->EndDialog(nResult);
}

void CLoginDlg::OpenQQWindow(const wchar_t* pszUrl)
{
    m_pQQWindow.reset();
    auto pWindow = std::make_unique<CQQLogin>();
    pWindow->SetSignInAddress(pszUrl);
    if (!pWindow->Create(m_hWnd))
        return;
    pWindow->SetTitle(L"QQ账号安全登录");
    HWND hWnd = pWindow->GetSafeHwnd();
    ::ShowWindow(hWnd, SW_SHOW);
    // Centred on the desktop window.
    RECT rcDesk{}, rc{};
    ::GetWindowRect(::GetDesktopWindow(), &rcDesk);
    ::GetWindowRect(hWnd, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    ::SetWindowPos(hWnd, nullptr, rcDesk.left + (rcDesk.right - rcDesk.left - cx) / 2,
                   rcDesk.top + (rcDesk.bottom - rcDesk.top - cy) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pQQWindow = std::move(pWindow);
}
