#include "GalleryWindows.h"

#include "GalleryIds.h"
#include "ui/SkinImage.h"

#include <commctrl.h>

namespace {

HINSTANCE Instance()
{
    return ::GetModuleHandleW(nullptr);
}

HBITMAP Load(UINT nId)
{
    return nId ? LoadSkinImage(Instance(), nId) : nullptr;
}

}  // namespace

CGalleryWindow::CGalleryWindow(POINT ptAt, CGallerySkin skin, BuildFn build)
    : CDlgEx(IDD_GALLERY_WINDOW, nullptr), m_ptAt(ptAt), m_skin(skin), m_build(std::move(build))
{
}

BOOL CGalleryWindow::OnInitDialog()
{
    CDlgEx::OnInitDialog();
    m_nCaptionHeight = m_skin.nCaptionHeight;
    m_nBorder = m_skin.nBorder;
    m_nBtnRight = m_skin.nBtnRight;
    m_nBtnTop = m_skin.nBtnTop;
    m_nBtnGap = 0;
    m_bResizable = m_skin.bResizable;
    SetTitle(m_skin.pszTitle);
    if (!m_skin.bSizeToBack)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, m_skin.size.cx, m_skin.size.cy, SWP_NOMOVE | SWP_NOZORDER);
    // Close and minimise strips are copied into their buttons.
    COwnedBitmap close(Load(m_skin.nClose));
    COwnedBitmap minimise(Load(m_skin.nMin));
    SetSkin(Load(m_skin.nBack), close.Get(), minimise.Get(), Load(m_skin.nMax), Load(m_skin.nRestore),
            m_skin.bSizeToBack, m_skin.nBackMode);
    if (m_skin.bColourKeyed) {
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, RGB(255, 0, 255), 0, LWA_COLORKEY);
    }
    if (m_build)
        m_build(*this);
    ::SetWindowPos(m_hWnd, nullptr, m_ptAt.x, m_ptAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

CBtnEx& CGalleryWindow::AddButton(UINT nStrip, int x, int y, EShownState state, LPCWSTR lpLabel, COLORREF clrLabel,
                                  SIZE size)
{
    auto& btn = *m_buttons.emplace_back(std::make_unique<CBtnEx>());
    RECT rc{x, y, x + (size.cx ? size.cx : 10), y + (size.cy ? size.cy : 10)};
    btn.Create(m_hWnd, rc, m_nNextId++);
    COwnedBitmap& strip = m_strips.emplace_back(Load(nStrip));
    btn.SetImage(strip.Get(), size.cx == 0);
    btn.m_strText = lpLabel;
    btn.m_clrText = clrLabel;
    switch (state) {
    case EShownState::Hover:
        btn.m_bHover = TRUE;
        break;
    case EShownState::Pressed:
        btn.m_bPressed = TRUE;
        break;
    case EShownState::Disabled:
        ::EnableWindow(btn, FALSE);
        break;
    case EShownState::Normal:
        break;
    }
    ::InvalidateRect(btn, nullptr, TRUE);
    return btn;
}

CStaticEx& CGalleryWindow::AddLabel(const RECT& rc, LPCWSTR lpText, COLORREF clrText, DWORD dwStyle)
{
    auto& label = *m_labels.emplace_back(std::make_unique<CStaticEx>());
    label.Create(m_hWnd, rc, m_nNextId++, dwStyle, lpText);
    ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    label.m_clrText = clrText;
    return label;
}

CImgProgress& CGalleryWindow::AddProgress(int x, int y, int nPos)
{
    auto& bar = *m_bars.emplace_back(std::make_unique<CImgProgress>());
    RECT rc{x, y, x + 10, y + 10};
    bar.Create(m_hWnd, rc, m_nNextId++);
    bar.SetImages(Load(IDB_PROGRESS_TRACK), Load(IDB_PROGRESS_FILL));
    ::SendMessageW(bar, PBM_SETPOS, nPos, 0);
    return bar;
}

LRESULT CGalleryWindow::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= 100 && LOWORD(wParam) < m_nNextId) {
        if (m_onCommand)
            m_onCommand(LOWORD(wParam));
        return 0;
    }
    return CDlgEx::WindowProc(uMsg, wParam, lParam);
}

void CGalleryWindow::PostNcDestroy()
{
    if (m_bQuitOnClose)
        ::PostQuitMessage(0);
}
