/*
 * Builds a child window filled by the browser control, in the order class, window, control; a
 * failure at any step makes Create() return false. Afterwards the control follows the view's size
 * and is destroyed with it.
 */
#include "webhost/HtmlView.h"

#include "webhost/BrowserSite.h"

namespace {
const wchar_t kViewClass[] = L"KavrinHtmlView";
}

CHtmlView::CHtmlView() noexcept : m_browser(*this) {}

CHtmlView::~CHtmlView()
{
    // Needed before the base destructor runs, when this class's WindowProc override no longer
    // applies.
    m_browser.Destroy();
    DestroyWindow();
}

bool CHtmlView::Create(HWND hParent, const RECT& rc, UINT nId, DWORD dwExStyle)
{
    if (!RegisterClass(kViewClass, 0, nullptr, nullptr, nullptr))
        return false;
    if (!CreateEx(dwExStyle, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rc, hParent,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId))))
        return false;
    // rc is in the parent's coordinates, the control's in the view's own: a borderless view at
    // (10,20)-(310,220) gives (0,0)-(300,200).
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    if (!m_browser.Create(m_hWnd, rcClient, CreateControlSite())) {
        // Without its control the view is useless, so the window goes too.
        DestroyWindow();
        return false;
    }
    return true;
}

CComPtr<CBrowserSite> CHtmlView::CreateControlSite()
{
    return CComPtr<CBrowserSite>(new CBrowserSite(this, kViewHostFlags));
}

BOOL CHtmlView::PreTranslateMessage(MSG* pMsg)
{
    if (m_browser.TranslateAccelerator(pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CHtmlView::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            m_browser.FitToClient(m_hWnd);
        break;
    case WM_ERASEBKGND:
        return 1;  // the control covers the whole view
    case WM_DESTROY:
        m_browser.Destroy();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}
