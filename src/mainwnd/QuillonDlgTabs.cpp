// The main window's tabs: showing, selecting, closing and cycling them, and the mouse over the strip.
#include "mainwnd/QuillonDlg.h"

#include "base/AppConstants.h"
#include "ui/SkinMessageBox.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

bool IsNonClientMouse(UINT uMsg) noexcept
{
    return uMsg == WM_NCLBUTTONDOWN || uMsg == WM_NCLBUTTONUP || uMsg == WM_NCLBUTTONDBLCLK || uMsg == WM_NCMBUTTONUP ||
           uMsg == WM_NCMOUSEMOVE || uMsg == WM_NCHITTEST;
}

}  // namespace

RECT CQuillonDlg::TabWindowPlace() const
{
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    const TabRect place = TabWindowRect(rc.right, rc.bottom);
    return {place.left, place.top, place.right, place.bottom};
}

void CQuillonDlg::InvalidateTabRect(const TabRect& rc)
{
    const RECT r{rc.left, rc.top, rc.right, rc.bottom};
    ::InvalidateRect(m_hWnd, &r, TRUE);
}

bool CQuillonDlg::IsSidePageVisible() const
{
    return m_hSidePage && ::IsWindow(m_hSidePage) && ::IsWindowVisible(m_hSidePage);
}

void CQuillonDlg::HideSidePage()
{
    if (m_hSidePage && ::IsWindow(m_hSidePage))
        ::ShowWindow(m_hSidePage, SW_HIDE);
}

POINT CQuillonDlg::ClientPointOf(UINT uMsg, LPARAM lParam) const
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (IsNonClientMouse(uMsg))
        ::ScreenToClient(m_hWnd, &pt);
    return pt;
}

void CQuillonDlg::ShowTab(HWND hWnd)
{
    for (const CTabList::Tab& tab : m_tabs.Tabs()) {
        HWND w = reinterpret_cast<HWND>(tab.window);
        if (w == hWnd) {
            const RECT place = TabWindowPlace();
            ::MoveWindow(w, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
            ::ShowWindow(w, SW_SHOW);
            ::SetForegroundWindow(w);
            if (IsSidePageVisible())
                HideSidePage();
        } else {
            ::ShowWindow(w, SW_HIDE);
        }
    }
}

void CQuillonDlg::SelectTabAt(POINT pt)
{
    const int i = TabAtPoint({pt.x, pt.y});
    if (i < 0 || i >= TabCount())
        return;
    if (i != m_nCurTab) {
        const int nOld = m_nCurTab;
        m_nCurTab = i;
        ShowTab(TabWindow(i));
        InvalidateTabRect(TabRectOf(nOld));
        InvalidateTabRect(TabRectOf(i));
    } else if (IsSidePageVisible()) {
        ShowTab(TabWindow(i));
    }
    if (IsOnTabClose({pt.x, pt.y}, i)) {
        m_nHoverClose = 2;
        m_nHoverTab = i;
        InvalidateTabRect(TabCloseRectOf(i));
    }
}

void CQuillonDlg::CloseTab(int i)
{
    if (i < 0 || i >= TabCount())
        return;
    if (TabCount() < 2) {
        m_nHoverTab = -1;
        m_nHoverClose = -1;
        InvalidateTabRect(TabCloseRectOf(i));
        OnCancel();
        return;
    }
    const std::wstring question = L"确定要退出账号：" + TabTitle(i) + L" ?";
    // The box runs its own loop: the tab may be gone by the time it answers.
    HWND hClosing = TabWindow(i);
    const int nAnswer = SkinMessageBox(nullptr, question.c_str(), AppCaption, MB_YESNO);
    if (nAnswer != IDYES || i >= TabCount() || TabWindow(i) != hClosing) {
        InvalidateTabRect(TabRectOf(i));
        m_nHoverTab = -1;
        m_nHoverClose = -1;
        return;
    }
    const int nBefore = TabCount();
    m_tabs.RemoveTab(static_cast<size_t>(i));
    const int nNext = CurrentAfterClose(i, nBefore);
    ShowTab(TabWindow(nNext));
    m_nCurTab = nNext;
    ::SetParent(hClosing, nullptr);
    ::PostMessageW(hClosing, WM_SYSCOMMAND, SC_CLOSE, 0);
    InvalidateTabRect(TabStripRectOf(TabCount(), true));
    m_nHoverTab = -1;
    m_nHoverClose = -1;
}

void CQuillonDlg::NextTab()
{
    if (!HasTabs() || !::IsWindowVisible(m_hWnd) || ::IsIconic(m_hWnd))
        return;
    const int nNext = NextTabIndex(m_nCurTab, TabCount(), IsSidePageVisible());
    if (nNext != m_nCurTab) {
        InvalidateTabRect(TabRectOf(m_nCurTab));
        m_nCurTab = nNext;
        InvalidateTabRect(TabRectOf(m_nCurTab));
    }
    ShowTab(TabWindow(m_nCurTab));
}

void CQuillonDlg::SetTip(bool bActive)
{
    m_bTipActive = bActive;
    if (m_wndTip)
        ::SendMessageW(m_wndTip.Get(), TTM_ACTIVATE, bActive ? TRUE : FALSE, 0);
}

LRESULT CQuillonDlg::OnNcHitTest(LPARAM lParam)
{
    const LRESULT hit = CDlgEx::WindowProc(WM_NCHITTEST, 0, lParam);
    UpdateHover(ClientPointOf(WM_NCHITTEST, lParam), hit);
    return hit;
}

void CQuillonDlg::UpdateHover(POINT pt, LRESULT baseHit)
{
    const TabPoint at{pt.x, pt.y};
    if (!IsInTabStrip(at, TabCount())) {
        for (const TabRect& rc : LeaveRepaint(Hover()))
            InvalidateTabRect(rc);
        m_nHoverTab = -1;
        m_nHoverClose = -1;
        SetTip(false);
        return;
    }
    const int i = TabAtPoint(at);
    if (!m_bTipActive) {
        m_strTip = TabTitle(i);
        SetTip(true);
    } else if (i != m_nHoverTab) {
        SetTip(false);
    }
    const int s = CloseStateAt(at, i, (::GetKeyState(VK_LBUTTON) & 0x8000) != 0);
    if (s != 0)
        SetTip(false);
    const TabHover next{i, s};
    for (const TabRect& rc : HoverRepaint(Hover(), next))
        InvalidateTabRect(rc);
    m_nHoverTab = next.nTab;
    m_nHoverClose = next.nClose;
    if (!m_bTrackingLeave && baseHit != HTCAPTION) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
}

bool CQuillonDlg::OnStripMouse(UINT uMsg, POINT pt)
{
    const TabPoint at{pt.x, pt.y};
    if (!IsInTabStrip(at, TabCount()))
        return false;
    const int i = TabAtPoint(at);
    switch (uMsg) {
    case WM_LBUTTONDOWN:
        SelectTabAt(pt);
        return false;
    case WM_NCLBUTTONDOWN:
        // A press on a tab neither moves nor sizes the window.
        SelectTabAt(pt);
        return true;
    case WM_LBUTTONUP:
        if (IsOnTabClose(at, i))
            CloseTab(i);
        return false;
    case WM_NCLBUTTONUP:
        if (IsOnTabClose(at, i))
            CloseTab(i);
        return true;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        return true;
    case WM_MBUTTONUP:
        CloseTab(i);
        return false;
    case WM_NCMBUTTONUP:
        CloseTab(i);
        return true;
    default:
        return false;
    }
}

void CQuillonDlg::OnMouseLeave(bool bClient)
{
    if (m_nHoverTab != -1 || m_nHoverClose != -1) {
        if (m_nHoverTab != -1)
            InvalidateTabRect(TabRectOf(m_nHoverTab));
        m_nHoverTab = -1;
        m_nHoverClose = -1;
    }
    if (bClient)
        m_bTrackingLeave = false;
}
