// Painting of the main window: the skin and the tab strip through one off-screen bitmap, and the
// icon while minimised.
#include "mainwnd/QuillonDlg.h"

#include "framework/DoubleBuffer.h"

LRESULT CQuillonDlg::OnEraseBkgnd(HDC hDC)
{
    if (!hDC)
        return 0;
    RECT rcClip{};
    const int nClip = ::GetClipBox(hDC, &rcClip);
    // A child's repaint far from the strip keeps the base's composition of only its own part.
    if (!HasTabs() || (nClip != ERROR && !m_strip.Touches(rcClip)))
        return CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    CDoubleBuffer buffer(hDC, rc.right, rc.bottom);
    if (!buffer)
        return CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    CDlgEx::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0);
    m_strip.Paint(buffer.DC());
    buffer.Present();
    return TRUE;
}

bool CQuillonDlg::PaintIconic()
{
    if (!::IsIconic(m_hWnd))
        return false;
    CPaintDC dc(m_hWnd);
    ::SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.Get()), 0);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    const int cx = ::GetSystemMetrics(SM_CXICON);
    const int cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc.Get(), (rc.right - cx + 1) / 2, (rc.bottom - cy + 1) / 2, m_hIcon);
    return true;
}
