/*
 * Paints a progress control from two bitmaps through an off-screen buffer, so background, track
 * and fill reach the screen together. SetImages works out the track and fill rectangles that Paint
 * later reads, while range and position stay in the system control and are queried at each paint.
 * Messages that change them go to the control first and then invalidate the whole client area.
 */
#include "ui/ImgProgress.h"

#include "framework/DoubleBuffer.h"
#include "ui/ChildBackground.h"
#include "ui/ImgProgressRules.h"

#include <commctrl.h>

CImgProgress::~CImgProgress()
{
    // Destroyed here, while the bitmaps and this class's WindowProc still exist for messages sent
    // during destruction.
    if (m_hWnd)
        DestroyWindow();
}

bool CImgProgress::Create(HWND hParent, const RECT& rc, UINT nId)
{
    // The progress class has to be registered by the common controls library before a window of it
    // can be created.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    return CreateControlWindow(*this, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, rc, hParent, nId);
}

BOOL CImgProgress::SetImages(HBITMAP hTrack, HBITMAP hFill)
{
    m_hbmTrack.Reset(hTrack);
    m_hbmFill.Reset(hFill);
    SIZE track = GetBitmapSize(hTrack);
    if (hTrack && track.cx > 0 && track.cy > 0) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, track.cx, track.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_rcTrack = RECT{0, 0, track.cx, track.cy};
    }
    // Without a track there is nothing to centre the fill in: it stays undrawn.
    SIZE fill = GetBitmapSize(hFill);
    if (!::IsRectEmpty(&m_rcTrack) && fill.cx > 0 && fill.cy > 0) {
        // A 200x20 track with a 190x12 fill gives offsets 5 and 4, so the fill rectangle is (5, 4,
        // 195, 16).
        int dx = (track.cx - fill.cx) / 2;
        int dy = (track.cy - fill.cy) / 2;
        m_rcFill = RECT{dx, dy, dx + fill.cx, dy + fill.cy};
    }
    return TRUE;
}

void CImgProgress::Paint(HDC hDC)
{
    RECT rcBuffer = m_rcTrack;
    if (::IsRectEmpty(&rcBuffer))
        ::GetClientRect(m_hWnd, &rcBuffer);  // no track: the parent's skin alone
    int nWidth = rcBuffer.right - rcBuffer.left;
    int nHeight = rcBuffer.bottom - rcBuffer.top;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    CDoubleBuffer buffer(hDC, nWidth, nHeight);
    if (!buffer)
        return;
    HDC mem = buffer.DC();
    // Has to come first: pixels of SKIN_KEY_COLOR in either picture are skipped below, and the
    // parent's skin shows through there.
    PaintParentBackground(m_hWnd, mem);

    COwnedMemoryDC imageDC(::CreateCompatibleDC(hDC));
    if (m_hbmTrack && !::IsRectEmpty(&m_rcTrack)) {
        CSelectObject selTrack(imageDC.Get(), m_hbmTrack.Get());
        ::TransparentBlt(mem, 0, 0, m_rcTrack.right, m_rcTrack.bottom, imageDC.Get(), 0, 0, m_rcTrack.right,
                         m_rcTrack.bottom, SKIN_KEY_COLOR);
    }
    if (m_hbmFill && !::IsRectEmpty(&m_rcFill)) {
        PBRANGE range{};
        ::SendMessageW(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
        int nPos = static_cast<int>(::SendMessageW(m_hWnd, PBM_GETPOS, 0, 0));
        int nFillWidth = m_rcFill.right - m_rcFill.left;
        int nFillHeight = m_rcFill.bottom - m_rcFill.top;
        CFillParts parts = ComputeFillParts(nFillWidth, range.iLow, range.iHigh, nPos);
        CSelectObject selFill(imageDC.Get(), m_hbmFill.Get());
        if (parts.nLeftWidth > 0)
            ::TransparentBlt(mem, m_rcFill.left, m_rcFill.top, parts.nLeftWidth, nFillHeight, imageDC.Get(), 0, 0,
                             parts.nLeftWidth, nFillHeight, SKIN_KEY_COLOR);
        // Starts where the left part ended, so the two pieces meet without a gap and the fill
        // grows rightwards from its left edge.
        if (parts.nRightWidth > 0)
            ::TransparentBlt(mem, m_rcFill.left + parts.nLeftWidth, m_rcFill.top, parts.nRightWidth, nFillHeight,
                             imageDC.Get(), parts.nRightSourceX, 0, parts.nRightWidth, nFillHeight, SKIN_KEY_COLOR);
    }
    buffer.Present();
}

LRESULT CImgProgress::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        Paint(dc.Get());
        return 0;
    }
    // The sender supplies the DC in wParam, so no BeginPaint is involved.
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    // Reported as done without drawing: Paint lays down the background itself, and a separate
    // erase could flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case PBM_SETPOS:
    case PBM_DELTAPOS:
    case PBM_STEPIT:
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // The system control repaints only the stretch between the old and the new position; both
        // ends of this fill move, so all of it is repainted.
        LRESULT result = Default(uMsg, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return result;
    }
    default:
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}
