// Painting of the skinned dialog: background pieces, caption icon and title, and the outline.
#include "ui/DlgEx.h"

#include "framework/DoubleBuffer.h"
#include "ui/SkinFrame.h"
#include "ui/SkinGeometry.h"
#include "ui/SkinPixels.h"
#include "ui/SkinSlices.h"

#include <string>

namespace {

constexpr wchar_t kTitleFace[] = L"微软雅黑";
constexpr int kIconSize = 16;

SIZE BitmapSize(HBITMAP hBitmap) noexcept
{
    BITMAP bm{};
    if (!hBitmap || !::GetObjectW(hBitmap, sizeof(bm), &bm))
        return {0, 0};
    return {bm.bmWidth, bm.bmHeight};
}

std::wstring WindowText(HWND hWnd)
{
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(nLength) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hWnd, text.data(), nLength + 1)));
    return text;
}

}  // namespace

LRESULT CDlgEx::OnEraseBkgnd(HDC hDC)
{
    if (!m_bmpBack || !hDC)
        return 0;
    RECT rcWnd{};
    ::GetWindowRect(m_hWnd, &rcWnd);
    const SkinRect window{0, 0, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};

    // A child hands over a DC no larger than itself, its origin shifted to its place in this
    // window: composing only what the DC can show keeps a child's repaint independent of the size
    // of this window, with the same pixels as a whole composition.
    RECT rcClip{};
    SkinRect part = window;
    const int nClip = ::GetClipBox(hDC, &rcClip);
    if (nClip == NULLREGION)
        return 1;
    if (nClip != ERROR)
        part = IntersectRects(window, ToSkinRect(rcClip));
    if (part.IsEmpty())
        return 1;
    ComposeSkin(hDC, ToRect(part));
    return 1;
}

void CDlgEx::ComposeSkin(HDC hDC, const RECT& rcPart)
{
    const int cx = rcPart.right - rcPart.left;
    const int cy = rcPart.bottom - rcPart.top;
    CDoubleBuffer buffer(hDC, cx, cy);
    if (!buffer)
        return;
    const HDC memDC = buffer.DC();
    // Window coordinates throughout; the buffer holds rcPart of them.
    ::SetWindowOrgEx(memDC, rcPart.left, rcPart.top, nullptr);

    RECT rcWnd{};
    ::GetWindowRect(m_hWnd, &rcWnd);
    const SIZE image = BitmapSize(m_bmpBack.Get());
    {
        COwnedMemoryDC srcDC(::CreateCompatibleDC(hDC));
        if (!srcDC)
            return;
        CSelectObject selectBack(srcDC.Get(), m_bmpBack.Get());
        for (const SkinPiece& piece :
             BackgroundPieces(m_nBackMode, m_nBorder, m_nCaptionHeight, rcWnd.right - rcWnd.left,
                              rcWnd.bottom - rcWnd.top, image.cx, image.cy)) {
            const SkinBox& d = piece.dst;
            const SkinBox& s = piece.src;
            if (piece.bStretch)
                ::StretchBlt(memDC, d.x, d.y, d.cx, d.cy, srcDC.Get(), s.x, s.y, s.cx, s.cy, SRCCOPY);
            else
                ::BitBlt(memDC, d.x, d.y, d.cx, d.cy, srcDC.Get(), s.x, s.y, SRCCOPY);
        }
    }
    PaintCaptionText(memDC, ToSkinRect(rcPart), rcWnd.right - rcWnd.left);
    ::SetWindowOrgEx(memDC, 0, 0, nullptr);
    buffer.Present(rcPart.left, rcPart.top);
}

bool CDlgEx::HasSmallIcon() const noexcept
{
    return ::SendMessageW(m_hWnd, WM_GETICON, ICON_SMALL, 0) != 0;
}

HFONT CDlgEx::TitleFont()
{
    // Kept until the dialog's font changes (WM_SETFONT) or the weight does.
    if (m_titleFont && m_lfTitle.lfWeight == m_nTitleWeight)
        return m_titleFont.Get();
    LOGFONTW lf{};
    HFONT hDialogFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    if (!hDialogFont || !::GetObjectW(hDialogFont, sizeof(lf), &lf))
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = m_nTitleWeight;
    ::lstrcpynW(lf.lfFaceName, kTitleFace, LF_FACESIZE);
    m_titleFont.Reset(::CreateFontIndirectW(&lf));
    m_lfTitle = lf;
    TEXTMETRICW tm{};
    COwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    if (dc && m_titleFont) {
        CSelectObject select(dc.Get(), m_titleFont.Get());
        ::GetTextMetricsW(dc.Get(), &tm);
    }
    // Unknown metrics: assume a cell far taller than any title font.
    m_nTitleCellHeight = tm.tmHeight > 0 ? tm.tmHeight : 1000;
    return m_titleFont.Get();
}

// Drawing the icon and the title, and even asking the window for them, costs far more than a
// child's part of the background: parts out of their reach skip them.
void CDlgEx::PaintCaptionText(HDC hDC, const SkinRect& part, int nWindowWidth)
{
    HFONT hFont = TitleFont();
    const SkinRect iconBox = CaptionIconBox(m_nBorder, m_nCaptionHeight);
    // Without an icon the title starts further left, so that reach covers both cases.
    const SkinPoint plainAt = TitleOrigin(m_nBorder, m_nCaptionHeight, m_lfTitle.lfHeight, false);
    if (IntersectRects(part, iconBox).IsEmpty() &&
        IntersectRects(part, TitleInkBounds(plainAt, m_nTitleCellHeight, nWindowWidth)).IsEmpty())
        return;

    HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, ICON_SMALL, 0));
    if (hIcon && !IntersectRects(part, iconBox).IsEmpty())
        ::DrawIconEx(hDC, iconBox.left, iconBox.top, hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);

    const SkinPoint at = TitleOrigin(m_nBorder, m_nCaptionHeight, m_lfTitle.lfHeight, hIcon != nullptr);
    if (IntersectRects(part, TitleInkBounds(at, m_nTitleCellHeight, nWindowWidth)).IsEmpty())
        return;
    const std::wstring title = WindowText(m_hWnd);
    if (title.empty())
        return;
    const int nSaved = ::SaveDC(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, m_clrTitle);
    if (hFont)
        ::SelectObject(hDC, hFont);
    ::TextOutW(hDC, at.x, at.y, title.c_str(), static_cast<int>(title.size()));
    ::RestoreDC(hDC, nSaved);
}

void CDlgEx::SetTitle(LPCWSTR lpTitle)
{
    ::SetWindowTextW(m_hWnd, lpTitle ? lpTitle : L"");
    const std::wstring title = WindowText(m_hWnd);

    // Measured with the font the title is painted in, so the repaint covers every pixel it draws.
    HFONT hFont = TitleFont();
    const SkinPoint at = TitleOrigin(m_nBorder, m_nCaptionHeight, m_lfTitle.lfHeight, HasSmallIcon());
    RECT rcText{at.x, at.y, at.x, at.y};
    {
        CWindowDC dc(m_hWnd);
        if (dc.Get()) {
            const int nSaved = ::SaveDC(dc.Get());
            if (hFont)
                ::SelectObject(dc.Get(), hFont);
            ::DrawTextW(dc.Get(), title.c_str(), static_cast<int>(title.size()), &rcText, DT_CALCRECT | DT_NOPREFIX);
            ::RestoreDC(dc.Get(), nSaved);
        }
    }
    RECT rcClient{};
    ::GetClientRect(m_hWnd, &rcClient);
    rcText.right = rcClient.right;
    ::InvalidateRect(m_hWnd, &rcText, TRUE);
}

void CDlgEx::UpdateRegion()
{
    RECT rcWnd{};
    ::GetWindowRect(m_hWnd, &rcWnd);
    const int W = rcWnd.right - rcWnd.left;
    const int H = rcWnd.bottom - rcWnd.top;
    COwnedRegion region(::CreateRectRgn(0, 0, W, H));
    if (!region)
        return;
    if (m_bmpBack) {
        const SIZE image = BitmapSize(m_bmpBack.Get());
        COwnedMemoryDC memDC(::CreateCompatibleDC(nullptr));
        if (memDC) {
            CSelectObject select(memDC.Get(), m_bmpBack.Get());
            auto isKey = [&](int x, int y) { return ::GetPixel(memDC.Get(), x, y) == SKIN_KEY_COLOR; };
            for (const SkinPoint& hole : OutlineHoles(image.cx, image.cy, W, H, isKey)) {
                COwnedRegion pixel(::CreateRectRgn(hole.x, hole.y, hole.x + 1, hole.y + 1));
                if (pixel)
                    ::CombineRgn(region.Get(), region.Get(), pixel.Get(), RGN_DIFF);
            }
        }
    }
    // The window owns the region from here on.
    if (::SetWindowRgn(m_hWnd, region.Get(), FALSE))
        region.Release();
}
