/*
 * Paints a label in an off-screen buffer and keeps its own copy of the text, m_strText, from which
 * it draws. WM_PAINT and WM_PRINTCLIENT both go through Paint, which lays down the parent's
 * background, then the icon, then the text from DrawTextLines. DrawTextLines wraps the text to the
 * client width and may resize the window, which leads to another paint. The remaining messages
 * update the text or hover state and invalidate the control, so that the next paint shows the
 * change.
 */
#include "ui/StaticEx.h"

#include "framework/DoubleBuffer.h"
#include "ui/ChildBackground.h"
#include "ui/TextWrap.h"

#include <commctrl.h>

#include <iterator>

namespace {

constexpr DWORD kHoverTimeMs = 10;
constexpr wchar_t kFaceName[] = L"微软雅黑";
// Ten ideographs measured together give the average character width.
constexpr wchar_t kWidthSample[] = L"测试用汉字来获取宽度";
// std::size counts the terminating null, which must not be measured or counted as a character.
constexpr int kWidthSampleChars = static_cast<int>(std::size(kWidthSample)) - 1;
// Texts come from outside (notices, pages): an "&" is a character, not a mnemonic marker.
constexpr UINT kTextFlags = DT_NOPREFIX;
constexpr int kIconLeft = 3;
constexpr int kIconTextGap = 6;

}  // namespace

CStaticEx::~CStaticEx()
{
    // The window goes while the members that WindowProc uses still exist.
    if (m_hWnd)
        DestroyWindow();
}

bool CStaticEx::Create(HWND hParent, const RECT& rc, UINT nId, DWORD dwStyle, LPCWSTR lpText)
{
    return CreateControlWindow(*this, WC_STATICW, lpText ? lpText : L"", WS_CHILD | WS_VISIBLE | dwStyle, rc, hParent,
                               nId);
}

void CStaticEx::PreSubclassWindow()
{
    int nLen = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(nLen) + 1, L'\0');
    // GetWindowTextLengthW may report more than the real length, so the string is cut to the count
    // actually copied.
    text.resize(static_cast<size_t>(::GetWindowTextW(m_hWnd, text.data(), nLen + 1)));
    m_strText = std::move(text);
}

// Changes the painted text but not the window's own, so GetWindowText does not see it; WM_SETTEXT
// updates both. Null clears the label.
void CStaticEx::SetText(LPCWSTR lpText)
{
    m_strText = lpText ? lpText : L"";
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CStaticEx::SetIcon(HBITMAP hBitmap)
{
    if (!hBitmap)
        return FALSE;
    SIZE size = GetBitmapSize(hBitmap);
    // A bitmap whose size cannot be read leaves the earlier icon and its measurements in place.
    if (size.cx > 0 && size.cy > 0) {
        m_nIconWidth = size.cx;
        m_nIconHeight = size.cy;
        m_imgIcon = MakeKeyedImageList(hBitmap, 1, 1);
    }
    return TRUE;
}

HFONT CStaticEx::GetTextFont()
{
    if (m_font)
        return m_font.Get();
    auto hBase = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    // A control that was never given a font answers WM_GETFONT with null, which means the system
    // font.
    if (!hBase)
        hBase = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTW lf{};
    ::GetObjectW(hBase, sizeof(lf), &lf);
    // The overrides are read once, when the font is built; changing them after the first paint has
    // no effect.
    if (m_nFontHeight != 0)
        lf.lfHeight = m_nFontHeight;
    if (m_nFontWeight != -1)
        lf.lfWeight = m_nFontWeight;
    if (m_nFontWidth != 0)
        lf.lfWidth = m_nFontWidth;
    if (m_bUnderline)
        lf.lfUnderline = static_cast<BYTE>(m_bUnderline & 0xFF);
    lstrcpynW(lf.lfFaceName, kFaceName, LF_FACESIZE);
    m_font.Reset(::CreateFontIndirectW(&lf));
    return m_font.Get();
}

UINT CStaticEx::FormatFlags() const noexcept
{
    DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    UINT flags = DT_WORDBREAK;
    // The style type is a number within a mask, not a set of separate bits, so it is compared as a
    // whole. The ellipsis style below works the same way.
    DWORD type = style & SS_TYPEMASK;
    if (type == SS_CENTER)
        flags = DT_WORDBREAK | DT_CENTER | DT_VCENTER;
    else if (type == SS_RIGHT)
        flags = DT_WORDBREAK | DT_RIGHT;
    DWORD ellipsis = style & SS_ELLIPSISMASK;
    if (ellipsis == SS_ENDELLIPSIS)
        flags |= DT_END_ELLIPSIS;
    else if (ellipsis == SS_PATHELLIPSIS)
        flags |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE.
    if (style & SS_CENTERIMAGE)
        flags |= DT_SINGLELINE | DT_VCENTER;
    return flags | kTextFlags;
}

COLORREF CStaticEx::CurrentTextColor() const noexcept
{
    // A disabled label reads grey like a system static control.
    if (!::IsWindowEnabled(m_hWnd))
        return ::GetSysColor(COLOR_GRAYTEXT);
    return m_bHoverColor && m_bHover ? m_clrHover : m_clrText;
}

int CStaticEx::DrawTextLines(HDC hDC)
{
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    // The indent is counted from the label's left edge, while the icon is drawn at kIconLeft. A 16
    // pixel icon fills 3 to 18 and the text starts at 22, leaving 3 pixels between them.
    if (m_nIconWidth != 0)
        rc.left += m_nIconWidth + kIconTextGap;
    UINT flags = FormatFlags();

    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, CurrentTextColor());
    // The font must be selected before any measuring, or the widths and line height would belong
    // to another font.
    CSelectObject selFont(hDC, GetTextFont());

    RECT rcSample{};
    ::DrawTextW(hDC, kWidthSample, kWidthSampleChars, &rcSample, DT_CALCRECT | kTextFlags);
    int nAverage = (rcSample.right - rcSample.left) / kWidthSampleChars;
    int nLineHeight = rcSample.bottom - rcSample.top;
    // The rectangle is one line high and moves down by line height plus line space after each
    // line.
    rc.bottom = rc.top + nLineHeight;

    auto measure = [hDC](std::wstring_view line) {
        RECT r{};
        ::DrawTextW(hDC, line.data(), static_cast<int>(line.size()), &r, DT_CALCRECT | kTextFlags);
        return static_cast<int>(r.right - r.left);
    };
    CWrappedText wrapped =
        WrapTextByCharacter(m_strText, rc.right - rc.left, nAverage, nLineHeight, m_nLineSpace, measure);
    if (!wrapped.bFits)
        return 0;
    for (std::wstring& line : wrapped.lines) {
        // An empty line draws nothing; the rectangle still moves down.
        if (!line.empty())
            ::DrawTextW(hDC, line.data(), static_cast<int>(line.size()), &rc, flags);
        ::OffsetRect(&rc, 0, nLineHeight + m_nLineSpace);
    }

    RECT rcWnd{};
    ::GetWindowRect(m_hWnd, &rcWnd);
    int nHeight = rcWnd.bottom - rcWnd.top;
    int nGrown = GrownLabelHeight(nHeight, wrapped.nNeededHeight);
    // MoveWindow wants parent coordinates for a child, hence the mapping from screen points. The
    // buffer being painted still has the old height, so added lines appear with the repaint that
    // the move causes. That paint finds the height sufficient and does not move the window again.
    if (nGrown != nHeight) {
        HWND hParent = ::GetParent(m_hWnd);
        ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rcWnd), 2);
        ::MoveWindow(m_hWnd, rcWnd.left, rcWnd.top, rcWnd.right - rcWnd.left, nGrown, TRUE);
    }
    return 0;
}

void CStaticEx::Paint(HDC hDC)
{
    RECT rcWnd{};
    ::GetWindowRect(m_hWnd, &rcWnd);
    int nWidth = rcWnd.right - rcWnd.left;
    int nHeight = rcWnd.bottom - rcWnd.top;
    if (nWidth <= 0 || nHeight <= 0)
        return;
    CDoubleBuffer buffer(hDC, nWidth, nHeight);
    if (!buffer)
        return;

    PaintParentBackground(m_hWnd, buffer.DC());
    // The icon is centred vertically: 16 pixels in a height of 30 start at 7. One taller than the
    // label starts above it and is cropped at both ends.
    if (m_imgIcon && ::ImageList_GetImageCount(m_imgIcon.Get()) > 0)
        ::ImageList_Draw(m_imgIcon.Get(), 0, buffer.DC(), kIconLeft, (nHeight - m_nIconHeight) / 2, ILD_TRANSPARENT);
    DrawTextLines(buffer.DC());
    buffer.Present();
}

LRESULT CStaticEx::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        Paint(dc.Get());
        return 0;
    }
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    // Claims the background as erased, so nothing flashes before the buffer is presented; Paint
    // covers the whole control itself.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_ENABLE:
    case WM_SETTEXT: {
        // The system control would paint its own look straight onto the screen here.
        LRESULT result = uMsg == WM_SETTEXT ? ::DefWindowProcW(m_hWnd, uMsg, wParam, lParam) : 0;
        // A text set from outside (a download's percentage) is the one painted.
        if (uMsg == WM_SETTEXT && result)
            m_strText = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return result;
    }
    case WM_SETCURSOR:
        if (m_bLink)
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        // TRUE stops further handling, which would otherwise put the class cursor back over the
        // hand.
        return TRUE;
    case WM_MOUSEMOVE:
        // Tracking is asked for once per visit, and the flag stays set until WM_MOUSELEAVE.
        // Without it every move would restart the hover timer. If the request fails the flag stays
        // FALSE and the next move tries again.
        if (!m_bTracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, kHoverTimeMs};
            m_bTracking = ::_TrackMouseEvent(&tme);
        }
        break;
    case WM_MOUSEHOVER:
        m_bHover = TRUE;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    case WM_MOUSELEAVE:
        m_bHover = FALSE;
        m_bTracking = FALSE;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(uMsg, wParam, lParam);
}
