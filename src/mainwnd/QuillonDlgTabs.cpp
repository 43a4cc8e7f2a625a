// The main window's tabs: showing, selecting, closing and cycling them, and what the strip asks of
// the mouse.
#include "mainwnd/QuillonDlg.h"

#include "base/AppConstants.h"
#include "ui/SkinMessageBox.h"

#include <windowsx.h>

namespace {

bool IsNonClientMouse(UINT uMsg) noexcept
{
    // These messages carry screen coordinates in lParam, where the client mouse messages carry
    // client ones. ClientPointOf converts by this list, so a non-client message missing here would
    // be measured from the wrong origin.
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
    // The signed macros matter: on a monitor left of or above the primary one, screen coordinates
    // are negative.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (IsNonClientMouse(uMsg))
        ::ScreenToClient(m_hWnd, &pt);
    return pt;
}

void CQuillonDlg::ShowTab(HWND hWnd)
{
    // Windows other than hWnd are hidden, so a handle the strip does not hold leaves no tab
    // showing.
    for (HWND w : m_strip.Windows()) {
        if (w == hWnd) {
            const RECT place = TabWindowPlace();
            ::MoveWindow(w, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
            // A move without repainting leaves what the window covered until then unpainted.
            m_strip.InvalidateStrip();
            ::ShowWindow(w, SW_SHOW);
            ::SetForegroundWindow(w);
            if (IsSidePageVisible())
                HideSidePage();
        } else {
            ::ShowWindow(w, SW_HIDE);
        }
    }
}

void CQuillonDlg::SelectTab(int i)
{
    if (i < 0 || i >= m_strip.Count())
        return;
    // Even when SetCurrent returns false, a visible side page calls for ShowTab, since that is
    // what hides the page again.
    if (m_strip.SetCurrent(i) || IsSidePageVisible())
        ShowTab(m_strip.Window(i));
}

void CQuillonDlg::CloseTab(int i)
{
    if (i < 0 || i >= m_strip.Count())
        return;
    // The last tab, here always index 0, is not removed from the strip: the request goes to
    // OnCancel as a close of the whole window.
    if (m_strip.Count() < 2) {
        m_strip.ResetHover();
        m_strip.Invalidate(TabCloseRectOf(i));
        OnCancel();
        return;
    }
    const std::wstring question = L"确定要退出账号：" + m_strip.Title(i) + L" ?";
    // The box runs its own loop: the tab may be gone by the time it answers.
    HWND hClosing = m_strip.Window(i);
    const int nAnswer = SkinMessageBox(nullptr, question.c_str(), AppCaption, MB_YESNO);
    // The index alone is not enough. If tab 1 of 3 ends while the box is open, index 1 is still in
    // range but may stand for another window, which must not be closed on this answer.
    if (nAnswer != IDYES || i >= m_strip.Count() || m_strip.Window(i) != hClosing) {
        m_strip.Invalidate(TabRectOf(i));
        m_strip.ResetHover();
        return;
    }
    // Remove takes the window out of the strip and yields the one to show next. The closing window
    // is then detached from this one, and its close is posted, so this thread does not wait for
    // the game process.
    ShowTab(m_strip.Remove(i));
    ::SetParent(hClosing, nullptr);
    ::PostMessageW(hClosing, WM_SYSCOMMAND, SC_CLOSE, 0);
    m_strip.ResetHover();
}

void CQuillonDlg::NextTab()
{
    if (!HasTabs() || !::IsWindowVisible(m_hWnd) || ::IsIconic(m_hWnd))
        return;
    // SetCurrent's result is not needed: ShowTab must run even if the index stays the same, to
    // hide a visible side page.
    m_strip.SetCurrent(NextTabIndex(m_strip.Current(), m_strip.Count(), IsSidePageVisible()));
    ShowTab(m_strip.CurrentWindow());
}

LRESULT CQuillonDlg::OnNcHitTest(LPARAM lParam)
{
    const LRESULT hit = CDlgEx::WindowProc(WM_NCHITTEST, 0, lParam);
    // The strip hears the base's verdict along with the point, but the verdict itself is returned
    // unchanged.
    m_strip.OnHitTest(ClientPointOf(WM_NCHITTEST, lParam), hit);
    return hit;
}

bool CQuillonDlg::OnStripMouse(UINT uMsg, LPARAM lParam)
{
    const TabMouseAction action = m_strip.ActionFor(uMsg, ClientPointOf(uMsg, lParam));
    switch (action.command) {
    case TabCommand::Select:
        SelectTab(action.nTab);
        // A press on the close mark selects the tab first and is then noted as a press; the
        // closing itself comes as a separate Close command.
        if (action.bOnClose)
            m_strip.PressClose(action.nTab);
        break;
    case TabCommand::Close:
        CloseTab(action.nTab);
        break;
    case TabCommand::None:
        break;
    }
    return action.bConsumed;
}
