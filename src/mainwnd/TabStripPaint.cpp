// Painting of the main window: the skin and the tab strip through one off-screen bitmap, and the
// icon while minimised.
#include "mainwnd/QuillonDlg.h"

#include "framework/DoubleBuffer.h"

namespace {

bool Overlaps(const RECT& a, const TabRect& b) noexcept
{
    // Right and bottom edges are exclusive, so rectangles that only share an edge do not overlap:
    // a clip ending at y 3 misses a strip starting there.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

LRESULT CQuillonDlg::OnEraseBkgnd(HDC hDC)
{
    if (!hDC)
        return 0;
    RECT rcClip{};
    // When the clip box cannot be read (ERROR), the whole composition below runs instead of
    // trusting rcClip.
    const int nClip = ::GetClipBox(hDC, &rcClip);
    // A child's repaint far from the strip keeps the base's composition of only its own part.
    if (!HasTabs() || (nClip != ERROR && !Overlaps(rcClip, TabStripRectOf(TabCount(), false))))
        return CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    CDoubleBuffer buffer(hDC, rc.right, rc.bottom);
    if (!buffer)
        return CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    // The base draws the background into the buffer first, because the tabs are transparent images
    // and text laid over it. Presenting comes last, so the screen never shows the background
    // without its tabs.
    CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0);
    PaintTabs(buffer.DC());
    buffer.Present();
    return TRUE;
}

void CQuillonDlg::PaintTabs(HDC hDC)
{
    const int nSaved = ::SaveDC(hDC);
    auto hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont)
        ::SelectObject(hDC, hFont);
    ::SetBkMode(hDC, TRANSPARENT);
    for (int i = 0; i < TabCount(); ++i) {
        const TabRect tab = TabRectOf(i);
        // With tab 1 current and the mouse on tab 0, the frames are 1, 2, 0 for three tabs.
        const int nFrame = i == m_nCurTab ? 2 : (i == m_nHoverTab ? 1 : 0);
        if (m_ilTabBack)
            ::ImageList_Draw(m_ilTabBack.Get(), nFrame, hDC, tab.left, tab.top, ILD_TRANSPARENT);
        // The hover state doubles as the frame index; -1 means no close box is drawn.
        if (i == m_nHoverTab && m_nHoverClose >= 0 && m_nHoverClose <= 2 && m_ilTabClose) {
            const TabRect box = TabCloseRectOf(i);
            ::ImageList_Draw(m_ilTabClose.Get(), m_nHoverClose, hDC, box.left, box.top, ILD_TRANSPARENT);
        }
        const TabRect title = TabTitleRectOf(i);
        RECT rcText{title.left, title.top, title.right, title.bottom};
        const std::wstring text = TabTitle(i);
        ::DrawTextW(hDC, text.c_str(), static_cast<int>(text.size()), &rcText, DT_SINGLELINE | DT_NOPREFIX);
    }
    ::RestoreDC(hDC, nSaved);
}

bool CQuillonDlg::PaintIconic()
{
    // False leaves a window that is not minimised to the caller's normal painting.
    if (!::IsIconic(m_hWnd))
        return false;
    CPaintDC dc(m_hWnd);
    ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    // Centres the icon, rounding up: a 32 pixel icon in a client width of 37 starts at (37 - 32 +
    // 1) / 2 = 3.
    const int cx = ::GetSystemMetrics(SM_CXICON);
    const int cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc.Get(), (rc.right - cx + 1) / 2, (rc.bottom - cy + 1) / 2, m_hIcon);
    return true;
}
