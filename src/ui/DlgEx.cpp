/*
 * Runs a dialog whose frame is a picture. OnInitDialog removes the system caption, SetSkin takes
 * the bitmaps and creates the caption buttons, and WindowProc then answers hit tests so that the
 * system still moves and sizes the window. The button offsets are read by SetSkin and must be set
 * before it. Maximising is done by moving the window, so Windows does not know of it: m_bMaximized
 * holds the state and m_rcRestore the place to return to.
 */
#include "ui/DlgEx.h"

#include "ui/ImageIds.h"
#include "ui/SkinFrame.h"
#include "ui/SkinImage.h"
#include "ui/SkinGeometry.h"

#include <windowsx.h>

// OnNcHitTest returns these codes to Windows unchanged, so they must equal the system's values.
static_assert(kHitCaption == HTCAPTION && kHitLeft == HTLEFT && kHitTop == HTTOP && kHitBottomRight == HTBOTTOMRIGHT);

namespace {

SkinRect WorkArea() noexcept
{
    RECT rc{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return ToSkinRect(rc);
}

int WindowWidth(const CWnd& wnd) noexcept
{
    RECT rc{};
    // A button without a window counts as 0 wide in the layout.
    if (!wnd.GetSafeHwnd() || !::GetWindowRect(wnd, &rc))
        return 0;
    return rc.right - rc.left;
}

// Caption-button strips hold four frames side by side.
int StripFrameWidth(HBITMAP hStrip) noexcept
{
    BITMAP bm{};
    if (!hStrip || !::GetObjectW(hStrip, sizeof(bm), &bm))
        return 0;
    // Rounded down exactly as MakeKeyedImageList does for four frames, so a caption button has the
    // size of its frame and is drawn without stretching.
    return bm.bmWidth / 4;
}

void MoveWindowTo(HWND hWnd, const RECT& rc) noexcept
{
    ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

}  // namespace

CDlgEx::CDlgEx(UINT nIDTemplate, HWND hParent) noexcept : CDialog(nIDTemplate, hParent) {}

CDlgEx::~CDlgEx()
{
    for (CBtnEx* pButton : {&m_btnClose, &m_btnMax, &m_btnMin})
        pButton->DestroyWindow();
}

BOOL CDlgEx::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The taskbar can minimise the window only with WS_MINIMIZEBOX. The frame is recomputed at the
    // next size change.
    LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    // WS_CAPTION includes WS_BORDER and WS_DLGFRAME, so clearing it removes the thin border along
    // with the title bar.
    style = (style & ~static_cast<LONG_PTR>(WS_CAPTION | DS_MODALFRAME)) | WS_MINIMIZEBOX;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style);
    LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle);

    const SkinRect work = WorkArea();
    m_nMaxWidth = work.Width();
    m_nMaxHeight = work.Height();
    // Gives the first restore a target in case the window is maximised before it has ever been
    // dragged or sized.
    m_rcRestore = ToRect(InitialRestoreRect(work));
    return TRUE;
}

// Ownership differs by bitmap: hBack, hMax and hRestore are taken over, while hClose and hMin are
// only copied into their buttons and stay the caller's. A null hBack drops the background held so
// far.
BOOL CDlgEx::SetSkin(HBITMAP hBack, HBITMAP hClose, HBITMAP hMin, HBITMAP hMax, HBITMAP hRestore, BOOL bSizeToBack,
                     int nBackMode)
{
    m_nBackMode = nBackMode;
    // The bitmap already held may be passed again; skipping Reset then keeps it from being
    // released while still in use.
    if (hBack != m_bmpBack.Get())
        m_bmpBack.Reset(hBack);

    BITMAP bm{};
    if (hBack)
        ::GetObjectW(hBack, sizeof(bm), &bm);
    RECT rcLayout{};
    if (bSizeToBack && hBack) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // If the size changed, SetWindowPos has already sent WM_SIZE, so OnSize has run with the
        // new background and the old buttons before the new ones are placed.
        rcLayout = {0, 0, bm.bmWidth, bm.bmHeight};
    } else {
        ::GetClientRect(m_hWnd, &rcLayout);
    }
    UpdateRegion();

    // Right to left: close, maximise, minimise. A strip not given keeps the window it had.
    const int nCloseWidth = hClose ? StripFrameWidth(hClose) : WindowWidth(m_btnClose);
    const int nMaxWidth = hMax ? StripFrameWidth(hMax) : WindowWidth(m_btnMax);
    const CaptionButtonEdges edges =
        PlaceCaptionButtons(rcLayout.right, m_nBtnRight, m_nBtnGap, nCloseWidth, hMax != nullptr, nMaxWidth);
    if (hClose)
        CreateCaptionButton(m_btnClose, hClose, edges.nClose, IDC_SKIN_CLOSE, L"关闭");
    if (hMax) {
        CreateCaptionButton(m_btnMax, hMax, edges.nMax, IDC_SKIN_MAX, L"最大化");
        // Unlike the other strips, this one is kept after the button has copied it, because
        // ShowMaxState rebuilds the frames from it at each restore.
        if (hMax != m_bmpMax.Get())
            m_bmpMax.Reset(hMax);
        if (hRestore != m_bmpRestore.Get())
            m_bmpRestore.Reset(hRestore);
    } else if (hRestore && hRestore != m_bmpRestore.Get()) {
        // Taken like the others, but without a maximise button it has no use.
        ::DeleteObject(hRestore);
    }
    if (hMin)
        CreateCaptionButton(m_btnMin, hMin, edges.nMin, IDC_SKIN_MIN, L"最小化");
    return TRUE;
}

void CDlgEx::CreateCaptionButton(CBtnEx& button, HBITMAP hStrip, int nRight, UINT nId, LPCWSTR lpTip)
{
    // CreateControlWindow refuses an object that still has a window. Destroying it also drops the
    // old tooltip, so SetTooltip below makes one for the new window.
    button.DestroyWindow();
    BITMAP bm{};
    ::GetObjectW(hStrip, sizeof(bm), &bm);
    // nRight is the button's right edge. A strip of 120x20 with nRight 400 and top 0 has frames 30
    // wide, giving a button from 370 to 400 and from 0 to 20.
    const RECT rc{nRight - StripFrameWidth(hStrip), m_nBtnTop, nRight, m_nBtnTop + bm.bmHeight};
    if (!button.Create(m_hWnd, rc, nId))
        return;
    // The window already has the size of a frame, so no resize is asked for, but the call is still
    // needed to record the drawing size.
    button.SetImage(hStrip, FALSE);
    button.SetTooltip(lpTip);
}

// Each button paints the dialog's background into itself, so a changed background appears behind
// the buttons only when they are redrawn too.
void CDlgEx::InvalidateCaptionButtons()
{
    for (CBtnEx* pButton : {&m_btnClose, &m_btnMax, &m_btnMin}) {
        if (pButton->GetSafeHwnd())
            ::InvalidateRect(*pButton, nullptr, TRUE);
    }
}

// Posted rather than sent: this runs inside the button's own click message, and closing at once
// could destroy the button before that message is finished.
void CDlgEx::OnCloseButton()
{
    ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void CDlgEx::OnMinButton()
{
    ::PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void CDlgEx::OnMaxButton()
{
    if (m_bMaximized) {
        MoveWindowTo(m_hWnd, m_rcRestore);
        ShowMaxState(FALSE);
    } else {
        // The work area is read afresh, so a taskbar moved since OnInitDialog is respected.
        MoveWindowTo(m_hWnd, ToRect(MaximizedRect(WorkArea(), m_nMaxWidth, m_nMaxHeight)));
        ShowMaxState(TRUE);
    }
    // The button stays under the pointer; it must be drawn normal again, and tracking restarts.
    m_btnMax.m_bHover = FALSE;
    m_btnMax.m_bTracking = FALSE;
    // Changed last, so the WM_SIZE that MoveWindow sends is still handled with the former state.
    m_bMaximized = !m_bMaximized;
}

void CDlgEx::ShowMaxState(BOOL bMaximized)
{
    if (!m_btnMax.GetSafeHwnd())
        return;
    // The button keeps its window size; a restore strip with frames of another size is stretched
    // when drawn.
    m_btnMax.SetImage(bMaximized ? m_bmpRestore.Get() : m_bmpMax.Get(), FALSE);
    m_btnMax.SetTooltip(bMaximized ? L"还原" : L"最大化");
}

LRESULT CDlgEx::OnNcHitTest(LPARAM lParam)
{
    // The macros keep the sign, which matters on a monitor left of or above the primary one: x =
    // -10 would read as 65526 through LOWORD.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ScreenToClient(m_hWnd, &pt);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    const SkinHit hit = SkinHitTest(
        {pt.x, pt.y, rc.right, rc.bottom, m_nBorder, m_nCaptionHeight, m_bMaximized != FALSE, m_bResizable != FALSE});
    if (hit == kHitDefault)
        return Default(WM_NCHITTEST, 0, lParam);
    return hit;
}

LRESULT CDlgEx::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    const int nEdge = SizeEdgeForHit(static_cast<int>(wParam));
    LRESULT result = 0;
    // SC_SIZE plus the edge starts the system's sizing loop at that edge. SendMessage returns only
    // when the loop is over; a posted command would let the rectangle below be read too early.
    if (nEdge != 0)
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_SIZE + nEdge, lParam);
    else
        result = Default(WM_NCLBUTTONDOWN, wParam, lParam);
    // The system's move and sizing loops have ended here: where the window now stands is where a
    // restore returns to.
    ::GetWindowRect(m_hWnd, &m_rcRestore);
    return result;
}

LRESULT CDlgEx::OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    if (wParam == HTCAPTION && m_bResizable) {
        OnMaxButton();
        // The double-click ends here, so the system does not act on it a second time.
        return 0;
    }
    return Default(WM_NCLBUTTONDBLCLK, wParam, lParam);
}

LRESULT CDlgEx::OnLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    // A maximised window reports its caption as client area, so a double-click there restores it.
    const int y = GET_Y_LPARAM(lParam);
    // With a caption height of 30 the rows 0 to 29 count; kWholeCaption makes every row count.
    if (m_bMaximized && (m_nCaptionHeight == kWholeCaption || (y >= 0 && y < m_nCaptionHeight)))
        OnMaxButton();
    return Default(WM_LBUTTONDBLCLK, wParam, lParam);
}

LRESULT CDlgEx::OnSize(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Default(WM_SIZE, wParam, lParam);
    // Without a background picture, region and buttons stay where they are.
    if (!m_bmpBack)
        return result;
    UpdateRegion();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    std::vector<CBtnEx*> buttons;
    std::vector<int> widths;
    // Right to left, the same order as in SetSkin, and only buttons that have a window. The two
    // vectors grow together, so lefts[i] belongs to buttons[i].
    for (CBtnEx* pButton : {&m_btnClose, &m_btnMax, &m_btnMin}) {
        if (pButton->GetSafeHwnd()) {
            buttons.push_back(pButton);
            widths.push_back(WindowWidth(*pButton));
        }
    }
    const std::vector<int> lefts = RepackCaptionButtons(LOWORD(lParam), m_nBtnRight, widths);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The rectangle is brought from screen to client coordinates because MoveWindow expects
        // those for a child. Only the left edge changes; top and size are kept.
        RECT rc{};
        ::GetWindowRect(*buttons[i], &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        ::MoveWindow(*buttons[i], lefts[i], rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    }
    return result;
}

bool CDlgEx::OnCommand(WPARAM wParam)
{
    // BN_CLICKED is 0, as is the high word of a menu command, so a menu item must not share an id
    // with these buttons.
    if (HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    case IDC_SKIN_CLOSE:
        OnCloseButton();
        return true;
    case IDC_SKIN_MIN:
        OnMinButton();
        return true;
    case IDC_SKIN_MAX:
        OnMaxButton();
        return true;
    default:
        // False sends the command on to CDialog, so a dialog's other controls keep their handling.
        return false;
    }
}

LRESULT CDlgEx::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_NCHITTEST:
        return OnNcHitTest(lParam);
    case WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        return OnNcLButtonDblClk(wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return OnLButtonDblClk(wParam, lParam);
    case WM_SIZE:
        return OnSize(wParam, lParam);
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case WM_SETFONT:
        // Drops the title font made so far; the message still goes on to the base class, which
        // handles the new font.
        m_titleFont.Reset();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(uMsg, wParam, lParam);
}

void CDlgEx::ApplyStandardDialogSkin(LPCWSTR pszTitle)
{
    // These values must be in place before SetSkin reads them. Zero offsets put the close button
    // flush into the top right corner.
    m_nCaptionHeight = 30;
    m_nBorder = 4;
    m_nBtnRight = 0;
    m_nBtnTop = 0;
    m_nBtnGap = 0;
    SetTitle(pszTitle);
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    COwnedBitmap close(LoadSkinImage(hInst, IDB_CLOSE_BUTTON));  // copied into the button
    // The background is handed over for good, while the close strip is released on return. The
    // dialog keeps its own size and the picture is stretched to it; no minimise or maximise button
    // is made.
    SetSkin(LoadSkinImage(hInst, IDB_DIALOG_BACK), close.Get(), nullptr, nullptr, nullptr, FALSE, kBackStretched);
}

void CDlgEx::CentreOverOwner()
{
    RECT rcBox{};
    ::GetWindowRect(m_hWnd, &rcBox);
    int cx = rcBox.right - rcBox.left;
    int cy = rcBox.bottom - rcBox.top;
    RECT rcWork{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    RECT rcAround = rcWork;
    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimised owner has no useful place on the screen, so the box is then centred on
    // the work area.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &rcAround);
    // For an owner from 100 to 900 and a box 300 wide, x is 100 + (800 - 300) / 2 = 350.
    int x = rcAround.left + (rcAround.right - rcAround.left - cx) / 2;
    int y = rcAround.top + (rcAround.bottom - rcAround.top - cy) / 2;
    // Kept on the work area as far as it fits.
    if (x + cx > rcWork.right)
        x = rcWork.right - cx;
    if (y + cy > rcWork.bottom)
        y = rcWork.bottom - cy;
    // Left and top are corrected last so that they win: a box larger than the work area runs over
    // at the right and bottom and keeps its top left corner visible.
    if (x < rcWork.left)
        x = rcWork.left;
    if (y < rcWork.top)
        y = rcWork.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
