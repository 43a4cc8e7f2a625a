/*
 * Joins the tab list and the geometry rules to a real window: it holds the current tab, the hover
 * and the tooltip, and turns the rules' answers into drawing and invalidation. Changes to the list
 * or the hover do not draw; they invalidate rectangles of the owner, which calls Paint when it
 * repaints. The owner also feeds in its hit tests, leave messages and mouse messages, and carries
 * out the action that ActionFor returns. Create must run before the strip is used, since the owner
 * handle, the frames and the tooltip come from it.
 */
#include "mainwnd/TabStrip.h"

#include "ui/ChildBackground.h"

#include <commctrl.h>

namespace {

CTabList::Window ListWindow(HWND hWnd) noexcept
{
    return reinterpret_cast<CTabList::Window>(hWnd);
}

bool IsProcessAlive(CTabList::ProcessId pid)
{
    // SYNCHRONIZE is all a wait needs. A process handle is signalled once the process ends, so a
    // zero wait that times out means it still runs. A process that cannot be opened counts as
    // gone.
    COwnedHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && ::WaitForSingleObject(process.Get(), 0) == WAIT_TIMEOUT;
}

bool IsNonClientMouse(UINT uMsg) noexcept
{
    return uMsg == WM_NCLBUTTONDOWN || uMsg == WM_NCLBUTTONUP || uMsg == WM_NCLBUTTONDBLCLK || uMsg == WM_NCMBUTTONUP;
}

}  // namespace

void CTabStrip::Create(HWND hOwner, HBITMAP hTabFrames, HBITMAP hCloseFrames)
{
    m_hOwner = hOwner;
    m_ilBack = MakeKeyedImageList(hTabFrames, 3, 1);
    m_ilClose = MakeKeyedImageList(hCloseFrames, 3, 1);
    CreateTooltip();
}

void CTabStrip::CreateTooltip()
{
    m_wndTip.Reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hOwner, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    if (!m_wndTip)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // The tool is the whole owner window, not a rectangle per tab. Without TTF_SUBCLASS the
    // tooltip sees mouse messages only when RelayToTip passes them on.
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_hOwner;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hOwner);
    // The text is asked for by TTN_GETDISPINFOW each time, so OnNotify can answer with the title
    // of the tab hovered at that moment.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(m_wndTip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(m_wndTip.Get(), TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(500, 0));
    ::SendMessageW(m_wndTip.Get(), TTM_ACTIVATE, FALSE, 0);
}

void CTabStrip::Destroy() noexcept
{
    m_wndTip.Reset();
}

HWND CTabStrip::Window(int i) const
{
    // The range check lets callers pass -1 or a stale current index and get null; At would throw.
    return i >= 0 && i < Count() ? reinterpret_cast<HWND>(m_tabs.At(static_cast<size_t>(i)).window) : nullptr;
}

int CTabStrip::TabOfProcess(DWORD nFrom) const noexcept
{
    const auto i = m_tabs.TabOfProcess(nFrom);
    return i ? static_cast<int>(*i) : -1;
}

std::wstring CTabStrip::Title(int i) const
{
    if (i < 0 || i >= Count())
        return {};
    const std::u16string& title = m_tabs.At(static_cast<size_t>(i)).title;
    // Copied unit by unit: wchar_t is 16 bits on Windows, so surrogate pairs survive unchanged.
    return std::wstring(title.begin(), title.end());
}

std::vector<HWND> CTabStrip::Windows() const
{
    std::vector<HWND> windows;
    for (const CTabList::Tab& tab : m_tabs.Tabs())
        windows.push_back(reinterpret_cast<HWND>(tab.window));
    return windows;
}

bool CTabStrip::HasWindow(HWND hWnd) const noexcept
{
    return m_tabs.HasWindow(ListWindow(hWnd));
}

bool CTabStrip::AcceptTitle(const std::wstring& title, DWORD nFrom)
{
    return m_tabs.AcceptTitle(std::u16string(title.begin(), title.end()), nFrom, IsProcessAlive);
}

void CTabStrip::Attach(HWND hWnd, DWORD nFrom, bool bSidePage)
{
    m_tabs.AttachWindow(ListWindow(hWnd), nFrom, bSidePage);
    if (bSidePage)
        return;
    m_nCurrent = Count() - 1;
    InvalidateStrip();
}

HWND CTabStrip::Remove(int i)
{
    const int nBefore = Count();
    m_tabs.RemoveTab(static_cast<size_t>(i));
    // Needs the count from before the removal. The place of the closed tab becomes current even
    // when another tab was current before.
    m_nCurrent = CurrentAfterClose(i, nBefore);
    InvalidateStrip();
    return CurrentWindow();
}

void CTabStrip::Clear()
{
    // RemoveTab answers false on the empty list, which ends the loop. m_nCurrent keeps its value,
    // and CurrentWindow gives null until a tab attaches.
    while (m_tabs.RemoveTab(0)) {
    }
    InvalidateStrip();
}

bool CTabStrip::SetCurrent(int i)
{
    if (i == m_nCurrent)
        return false;
    const int nOld = m_nCurrent;
    m_nCurrent = i;
    Invalidate(TabRectOf(nOld));
    Invalidate(TabRectOf(i));
    return true;
}

void CTabStrip::PressClose(int i)
{
    // State 2 is the pressed frame, set here at once instead of waiting for the next hit test.
    m_hover = {i, 2};
    Invalidate(TabCloseRectOf(i));
}

void CTabStrip::Invalidate(const TabRect& rc) const
{
    const RECT r{rc.left, rc.top, rc.right, rc.bottom};
    ::InvalidateRect(m_hOwner, &r, TRUE);
}

void CTabStrip::InvalidateStrip() const
{
    // Covers room for three tabs, x 120 to 687, whatever the count is now, so the place of a tab
    // just removed is repainted too.
    Invalidate(TabStripRectOf(kMaxTabs, false));
}

void CTabStrip::Paint(HDC hDC) const
{
    // The saved state brings back the caller's font and background mode at the end.
    const int nSaved = ::SaveDC(hDC);
    auto hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hOwner, WM_GETFONT, 0, 0));
    if (hFont)
        ::SelectObject(hDC, hFont);
    ::SetBkMode(hDC, TRANSPARENT);
    for (int i = 0; i < Count(); ++i) {
        const TabRect tab = TabRectOf(i);
        // Current wins over hover: the current tab keeps frame 2 while the mouse is on it.
        const int nFrame = i == m_nCurrent ? 2 : (i == m_hover.nTab ? 1 : 0);
        if (m_ilBack)
            ::ImageList_Draw(m_ilBack.Get(), nFrame, hDC, tab.left, tab.top, ILD_TRANSPARENT);
        if (i == m_hover.nTab && m_hover.nClose >= 0 && m_hover.nClose <= 2 && m_ilClose) {
            const TabRect box = TabCloseRectOf(i);
            ::ImageList_Draw(m_ilClose.Get(), m_hover.nClose, hDC, box.left, box.top, ILD_TRANSPARENT);
        }
        const TabRect title = TabTitleRectOf(i);
        RECT rcText{title.left, title.top, title.right, title.bottom};
        // Measures with the font selected into hDC above, so the fitted title matches what
        // DrawTextW writes.
        auto measure = [hDC](std::u16string_view text) {
            SIZE size{};
            ::GetTextExtentPoint32W(hDC, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()),
                                    &size);
            return static_cast<int>(size.cx);
        };
        const std::u16string shown =
            FitTabTitle(m_tabs.At(static_cast<size_t>(i)).title, rcText.right - rcText.left, measure);
        ::DrawTextW(hDC, reinterpret_cast<const wchar_t*>(shown.c_str()), static_cast<int>(shown.size()), &rcText,
                    DT_SINGLELINE | DT_NOPREFIX);
    }
    ::RestoreDC(hDC, nSaved);
}

bool CTabStrip::Touches(const RECT& rcClip) const noexcept
{
    return TouchesTabStrip({rcClip.left, rcClip.top, rcClip.right, rcClip.bottom}, Count());
}

void CTabStrip::OnHitTest(POINT pt, LRESULT hit)
{
    const bool bButton = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    // Works from the old hover, so m_hover may be replaced only after this step is computed.
    const TabHoverStep step = HoverStepAt({pt.x, pt.y}, Count(), m_hover, m_bTipActive, bButton);
    if (step.bShowTip) {
        // Set before the tip is activated, because the tooltip fetches this text by callback.
        // Showing comes before hiding: when a step asks for both, as on a close box, the tip must
        // end up hidden.
        m_strTip = Title(step.hover.nTab);
        SetTip(true);
    }
    if (step.bHideTip)
        SetTip(false);
    for (const TabRect& rc : step.repaint)
        Invalidate(rc);
    m_hover = step.hover;
    // TME_LEAVE watches the client area, so no request is made where the point is answered as
    // caption. One request lasts until its WM_MOUSELEAVE; the flag avoids repeating it on each hit
    // test.
    if (m_hover.nTab != -1 && !m_bTrackingLeave && hit != HTCAPTION) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hOwner, HOVER_DEFAULT};
        m_bTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
    }
}

void CTabStrip::OnMouseLeave(bool bClient)
{
    for (const TabRect& rc : LeaveRepaint(m_hover))
        Invalidate(rc);
    m_hover = {};
    // A non-client leave does not use up the client request, so the flag stays set for it.
    if (bClient)
        m_bTrackingLeave = false;
}

TabMouseAction CTabStrip::ActionFor(UINT uMsg, POINT pt) const noexcept
{
    TabMouse mouse = TabMouse::LeftDown;
    switch (uMsg) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        mouse = TabMouse::LeftDown;
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        mouse = TabMouse::LeftUp;
        break;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        mouse = TabMouse::LeftDoubleClick;
        break;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP:
        mouse = TabMouse::MiddleUp;
        break;
    default:
        // Other messages give an empty action: no command and not consumed.
        return {};
    }
    return TabMouseActionAt(mouse, IsNonClientMouse(uMsg), {pt.x, pt.y}, Count());
}

void CTabStrip::RelayToTip(MSG* pMsg) const
{
    if (m_wndTip)
        ::SendMessageW(m_wndTip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
}

bool CTabStrip::OnNotify(NMHDR* pHeader) const
{
    if (!pHeader || !m_wndTip || pHeader->hwndFrom != m_wndTip.Get() || pHeader->code != TTN_GETDISPINFOW)
        return false;
    // The tooltip gets a pointer into m_strTip, not a copy, so the string has to be a member that
    // outlives this call.
    reinterpret_cast<NMTTDISPINFOW*>(pHeader)->lpszText = const_cast<wchar_t*>(m_strTip.c_str());
    return true;
}

void CTabStrip::SetTip(bool bActive)
{
    // Recorded even without a tooltip window, since HoverStepAt decides from this flag whether to
    // show or hide.
    m_bTipActive = bActive;
    if (m_wndTip)
        ::SendMessageW(m_wndTip.Get(), TTM_ACTIVATE, bActive ? TRUE : FALSE, 0);
}
