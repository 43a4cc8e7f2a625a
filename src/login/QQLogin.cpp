/*
 * Frames a separate page window in a skinned dialog. The page window is created when the frame is
 * first shown, and from then on PlacePage fits it below the caption after each move or resize.
 * Closing destroys both windows but leaves the object, so a later show creates the page again.
 */
#include "login/QQLogin.h"

#include "pages/HtmlPageIds.h"
#include "ui/SkinImage.h"

namespace {

constexpr int kWidth = 740;
constexpr int kHeight = 480;
// The page covers everything below the caption, inside the border.
constexpr int kPageLeft = 4;
constexpr int kPageTop = 30;

}  // namespace

CQQLogin::CQQLogin() noexcept : CDlgEx(IDD_HTML_PAGE, nullptr), m_page(this) {}

CQQLogin::~CQQLogin()
{
    // Destroyed in the destructor's body, while m_page is still alive for the messages that
    // WindowProc handles during the destruction.
    m_page.DestroyWindow();
    DestroyWindow();
}

BOOL CQQLogin::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    SetTitle(L"QQ账号安全登录");
    m_nCaptionHeight = 30;
    m_nBorder = 4;
    m_nBtnRight = 0;
    m_nBtnTop = 0;
    m_nBtnGap = 0;
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    COwnedBitmap close(LoadSkinImage(hInst, IDB_CLOSE_BUTTON));
    SetSkin(LoadSkinImage(hInst, IDB_MAIN_BACK), close.Get(), nullptr, nullptr, nullptr, FALSE, kBackStretched);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
    return TRUE;
}

void CQQLogin::OnCancel()
{
    m_page.DestroyWindow();
    DestroyWindow();
}

BOOL CQQLogin::PreTranslateMessage(MSG* pMsg)
{
    // Swallowed here, so that neither key reaches the dialog's default OK and cancel handling.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDlgEx::PreTranslateMessage(pMsg);
}

void CQQLogin::PlacePage()
{
    // OnInitDialog already resizes the frame before the page exists, and OnCancel destroys the
    // page before the frame.
    if (!m_page.GetSafeHwnd())
        return;
    // Screen coordinates throughout. A frame of 740 x 480 at (100, 100) puts the page at (104,
    // 130) with 732 x 446.
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    ::MoveWindow(m_page, rc.left + kPageLeft, rc.top + kPageTop, rc.right - rc.left - 2 * kPageLeft,
                 rc.bottom - rc.top - kPageTop - kPageLeft, TRUE);
}

LRESULT CQQLogin::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SHOWWINDOW: {
        LRESULT result = CDlgEx::WindowProc(uMsg, wParam, lParam);
        if (!m_page.GetSafeHwnd() && wParam) {
            m_page.Create(m_hWnd);
            PlacePage();
        }
        // Tested again because Create may have failed.
        if (m_page.GetSafeHwnd())
            ::ShowWindow(m_page, wParam ? SW_SHOW : SW_HIDE);
        return result;
    }
    case WM_WINDOWPOSCHANGED: {
        // The base class goes first, then the page follows the frame's new rectangle.
        LRESULT result = CDlgEx::WindowProc(uMsg, wParam, lParam);
        PlacePage();
        return result;
    }
    case WM_CLOSE:
        OnCancel();
        return 0;
    default:
        break;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}
