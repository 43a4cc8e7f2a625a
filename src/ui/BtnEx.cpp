/*
 * Paints a push button from an image strip and tracks the pointer to choose the frame. Mouse, key
 * and focus messages in WindowProc set the hover, tracking and pressed flags and invalidate the
 * window; the resulting WM_DRAWITEM comes back through OnReflectedMessage to DrawItem, which turns
 * the flags into a frame. SetImage supplies the frames and records the window size that drawing
 * uses, so it has to run once the window exists and again after a size change. SetTooltip makes
 * the tooltip, which PreTranslateMessage feeds with messages.
 */
#include "ui/BtnEx.h"

#include "framework/DoubleBuffer.h"
#include "ui/BtnExRules.h"

#include <commctrl.h>

namespace {

constexpr DWORD kHoverTimeMs = 10;
constexpr int kTooltipDelayMs = 660;

}  // namespace

CBtnEx::~CBtnEx()
{
    // Destroying the window here, while the object is still a CBtnEx, lets WM_DESTROY be handled
    // by this class; by the time the base destructor runs, its overrides no longer apply.
    m_tip.Reset();
    if (m_hWnd)
        DestroyWindow();
}

bool CBtnEx::Create(HWND hParent, const RECT& rc, UINT nId)
{
    return CreateControlWindow(*this, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rc, hParent, nId);
}

// Takes the window's caption over as the label, then makes the button owner-drawn. BS_PUSHBUTTON
// is 0, so adding BS_OWNERDRAW with a plain OR yields exactly that type.
void CBtnEx::PreSubclassWindow()
{
    int nLen = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(nLen) + 1, L'\0');
    // The reported length may exceed the real one, so the string is cut to the number of
    // characters actually copied, which also drops the terminator.
    text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), nLen + 1)));
    m_strText = std::move(text);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | BS_OWNERDRAW);
    StoreWindowRect();
}

void CBtnEx::StoreWindowRect() noexcept
{
    ::GetWindowRect(m_hWnd, &m_rcWnd);
}

BOOL CBtnEx::SetImage(HBITMAP hStrip, BOOL bResize)
{
    // The previous frames are replaced even when the strip is unusable; the list is then null and
    // only background and label are drawn.
    m_imgList = MakeKeyedImageList(hStrip, kButtonFrameCount, 4);
    if (bResize && m_imgList) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(m_imgList.Get(), &cx, &cy);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Must follow the resize: DrawItem takes its width and height from this rectangle, not from
    // the draw message.
    StoreWindowRect();
    return TRUE;
}

void CBtnEx::SetTooltip(LPCWSTR lpTip)
{
    // The text is stored even when a tooltip exists or no window does; an existing tooltip
    // receives it at the next hover.
    m_strTip = lpTip ? lpTip : L"";
    m_bTipOn = TRUE;
    if (m_tip || !m_hWnd)
        return;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    m_tip.Reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr));
    if (!m_tip)
        return;
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = 0;  // mouse messages are relayed from PreTranslateMessage
    // The window and the id 0 together identify the tool; the update in WM_MOUSEHOVER must use the
    // same pair or it finds nothing.
    ti.hwnd = m_hWnd;
    ti.uId = 0;
    // The tooltip asks for its text with TTN_GETDISPINFOW, which WindowProc answers from m_strTip.
    ti.lpszText = LPSTR_TEXTCALLBACKW;
    ::GetClientRect(m_hWnd, &ti.rect);
    ::SendMessageW(m_tip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    ::SendMessageW(m_tip.Get(), TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(kTooltipDelayMs, 0));
}

BOOL CBtnEx::PreTranslateMessage(MSG* pMsg)
{
    if (m_bTipOn && m_tip)
        ::SendMessageW(m_tip.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CBtnEx::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_ERASEBKGND:
        // Claims the background as erased. DrawItem paints it in its buffer, and erasing here as
        // well would flicker.
        return TRUE;
    case WM_MOUSEMOVE:
        // One request serves the whole visit of the pointer; repeating it at each move would keep
        // restarting the hover time.
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, kHoverTimeMs};
            // Storing the result means a refused request is tried again at the next move.
            m_bTracking = ::_TrackMouseEvent(&tme);
        }
        break;
    case WM_MOUSEHOVER:
        m_bHover = TRUE;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        if (m_bTipOn && m_tip) {
            TTTOOLINFOW ti{};
            ti.cbSize = sizeof(ti);
            ti.hwnd = m_hWnd;
            ti.uId = 0;
            ti.lpszText = m_strTip.data();
            ::SendMessageW(m_tip.Get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
        }
        return 0;
    case WM_MOUSELEAVE:
        m_bHover = FALSE;
        m_bTracking = FALSE;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // The latch is read and cleared before Default, because the default handling sends
        // BN_CLICKED to the parent. The parent may repaint or destroy this button there, which is
        // why m_hWnd is tested again afterwards.
        BOOL bWasPressed = m_bPressed;
        m_bPressed = FALSE;
        LRESULT result = Default(uMsg, wParam, lParam);
        // Released off the button: nothing else repaints the latched pressed frame.
        if (bWasPressed && m_hWnd)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return result;
    }
    case WM_KEYUP:
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED: {
        // A press by the Space key ends at its release, and any press ends when the button loses
        // the focus or the capture; only the mouse release would otherwise clear the latch. A key
        // released while the mouse still holds the button keeps it.
        LRESULT result = Default(uMsg, wParam, lParam);
        if (m_bPressed && m_hWnd && (uMsg != WM_KEYUP || ::GetCapture() != m_hWnd)) {
            m_bPressed = FALSE;
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
        return result;
    }
    case WM_DESTROY:
        // The tooltip belongs to the dialog, not to this window: a button made again gets a new one.
        m_tip.Reset();
        // Left set, m_bTracking would stop a window made again from ever asking for hover
        // messages, and m_bPressed would show it pressed from the start.
        m_bHover = FALSE;
        m_bTracking = FALSE;
        m_bPressed = FALSE;
        break;
    case WM_NOTIFY: {
        // Asked before the first hover has handed the tooltip its text.
        auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        if (m_tip && pInfo->hdr.hwndFrom == m_tip.Get() && pInfo->hdr.code == TTN_GETDISPINFOW) {
            pInfo->lpszText = m_strTip.data();
            return 0;
        }
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}

bool CBtnEx::OnReflectedMessage(UINT uMsg, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (uMsg != WM_DRAWITEM)
        return false;
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
}

void CBtnEx::DrawItem(const DRAWITEMSTRUCT& dis)
{
    int nWidth = m_rcWnd.right - m_rcWnd.left;
    int nHeight = m_rcWnd.bottom - m_rcWnd.top;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    CDoubleBuffer buffer(dis.hDC, nWidth, nHeight);
    if (!buffer)
        return;

    // The system's item state supplies disabled and selected; hover and the latch are known only
    // to this object.
    EButtonFrame frame = SelectButtonFrame((dis.itemState & (ODS_DISABLED | ODS_GRAYED)) != 0,
                                           (dis.itemState & ODS_SELECTED) != 0, m_bPressed, m_bHover);
    // Holding the mouse and dragging off the button clears ODS_SELECTED, but the latch keeps the
    // pressed frame until the release, or a loss of focus or capture, clears it.
    if (frame == kFramePressed)
        m_bPressed = TRUE;

    // The order builds the layers: the parent's skin, the frame with its transparent pixels, then
    // the label. Present puts the finished picture on the screen in one step.
    PaintParentBackground(m_hWnd, buffer.DC());
    DrawFrame(buffer.DC(), frame, nWidth, nHeight);
    DrawLabel(buffer.DC(), frame == kFrameDisabled);
    buffer.Present();
}

void CBtnEx::DrawFrame(HDC hDC, int nFrame, int nWidth, int nHeight) const
{
    if (!m_imgList || nFrame >= ::ImageList_GetImageCount(m_imgList.Get()))
        return;
    int cx = 0, cy = 0;
    ::ImageList_GetIconSize(m_imgList.Get(), &cx, &cy);
    // A 30x20 frame in a 30x20 button is drawn directly; in a 45x30 button it takes the stretching
    // path below.
    if (cx == nWidth && cy == nHeight) {
        ::ImageList_Draw(m_imgList.Get(), nFrame, hDC, 0, 0, ILD_TRANSPARENT);
        return;
    }
    // Another size: stretch the frame, keeping its key pixels transparent.
    CDoubleBuffer frameBuffer(hDC, cx, cy);
    if (!frameBuffer)
        return;
    // Transparent pixels of the frame leave this fill visible, and TransparentBlt then skips that
    // colour, so the parent's skin shows through them.
    COwnedBrush key(::CreateSolidBrush(SKIN_KEY_COLOR));
    RECT rc{0, 0, cx, cy};
    ::FillRect(frameBuffer.DC(), &rc, key.Get());
    ::ImageList_Draw(m_imgList.Get(), nFrame, frameBuffer.DC(), 0, 0, ILD_TRANSPARENT);
    ::TransparentBlt(hDC, 0, 0, nWidth, nHeight, frameBuffer.DC(), 0, 0, cx, cy, SKIN_KEY_COLOR);
}

void CBtnEx::DrawLabel(HDC hDC, bool bDisabled) const
{
    if (m_strText.empty())
        return;
    // WM_GETFONT answers null for a control that was never given a font, hence the stock font.
    auto hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!hFont)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    CSelectObject selFont(hDC, hFont);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, bDisabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_clrText);
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    ::DrawTextW(hDC, m_strText.c_str(), static_cast<int>(m_strText.size()), &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
