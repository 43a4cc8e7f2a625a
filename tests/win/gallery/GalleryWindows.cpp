/*
 * Builds skinned dialogs that show controls set to chosen states, and a popup that shows one
 * scaled PNG. The constructor of CGalleryWindow only stores its settings; OnInitDialog applies the
 * skin and then runs the build callback, which can add buttons, labels and progress bars. The Add
 * methods need the window handle, so they cannot be used before that point. They take ids from one
 * shared counter, and WindowProc uses that range to pick out clicks. CPictureWindow decodes and
 * draws its picture once, in the constructor, and afterwards only copies the finished bitmap to
 * the screen.
 */
#include "GalleryWindows.h"

#include "GalleryIds.h"
#include "framework/ComOwners.h"
#include "ui/GdiplusSession.h"
#include "ui/SkinImage.h"

#include <commctrl.h>
#include <gdiplus.h>
#include <objidl.h>

namespace {

HINSTANCE Instance()
{
    return ::GetModuleHandleW(nullptr);
}

// An id of 0 means no picture and gives null without a resource lookup.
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
    // The layered style has to be on before the key colour is set, as that call fails on a window
    // without it.
    if (m_skin.bColourKeyed) {
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_hWnd, RGB(255, 0, 255), 0, LWA_COLORKEY);
    }
    // Only Hover is acted on here; Pressed or Disabled leaves the close button as it is.
    if (m_btnClose.GetSafeHwnd() && m_skin.closeState == EShownState::Hover)
        m_btnClose.m_bHover = TRUE;
    if (m_build)
        m_build(*this);
    ::SetWindowPos(m_hWnd, nullptr, m_ptAt.x, m_ptAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

CBtnEx& CGalleryWindow::AddButton(UINT nStrip, int x, int y, EShownState state, LPCWSTR lpLabel, COLORREF clrLabel,
                                  SIZE size)
{
    auto& btn = *m_buttons.emplace_back(std::make_unique<CBtnEx>());
    // A zero width or height becomes 10 pixels: x 20, y 30 and no size give the rectangle 20, 30,
    // 30, 40.
    RECT rc{x, y, x + (size.cx ? size.cx : 10), y + (size.cy ? size.cy : 10)};
    btn.Create(m_hWnd, rc, m_nNextId++);
    COwnedBitmap& strip = m_strips.emplace_back(Load(nStrip));
    btn.SetImage(strip.Get(), size.cx == 0);
    btn.m_strText = lpLabel;
    btn.m_clrText = clrLabel;
    // Hover and pressed are written straight into the button's fields, with no mouse input, so the
    // button has to be invalidated afterwards to show them.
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
    // The vector holds pointers, so this reference stays good when later buttons make it grow.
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
    // After three controls the counter is 103, so clicks from ids 100 to 102 end here, with or
    // without a handler; others, such as IDCANCEL, go on to the base class.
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

CPictureWindow::CPictureWindow(POINT ptAt, UINT nId, int nPercent)
{
    namespace gp = Gdiplus::DllExports;
    CGdiplusSession gdiplus;
    HRSRC hRes = ::FindResourceW(Instance(), MAKEINTRESOURCEW(nId), L"PNG");
    HGLOBAL hData = hRes ? ::LoadResource(Instance(), hRes) : nullptr;
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    CComPtr<IStream> stream;
    if (!gdiplus.IsStarted() || !pData || FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())))
        return;
    ULONG written = 0;
    LARGE_INTEGER start{};
    stream->Write(pData, ::SizeofResource(Instance(), hRes), &written);
    // Writing left the stream position at the end; the decoder has to start from the first byte.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    Gdiplus::GpBitmap* pImage = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.Get(), &pImage) != Gdiplus::Ok)
        return;
    UINT w = 0, h = 0;
    gp::GdipGetImageWidth(pImage, &w);
    gp::GdipGetImageHeight(pImage, &h);
    // Multiplying before dividing keeps the integer result useful: 801 pixels at 50 percent give
    // 40050 / 100 = 400, while 50 / 100 on its own would be 0.
    m_size = SIZE{static_cast<LONG>(w) * nPercent / 100, static_cast<LONG>(h) * nPercent / 100};
    // The bitmap is made to match the screen, because one made from a fresh memory DC would be
    // monochrome.
    CWindowDC screen(nullptr);
    m_picture.Reset(::CreateCompatibleBitmap(screen.Get(), m_size.cx, m_size.cy));
    COwnedMemoryDC mem(::CreateCompatibleDC(screen.Get()));
    if (m_picture && mem) {
        CSelectObject sel(mem.Get(), m_picture.Get());
        // The ground goes down first, so that translucent pixels blend with it and painting later
        // needs no alpha.
        COwnedBrush ground(::CreateSolidBrush(RGB(36, 38, 44)));
        RECT rc{0, 0, m_size.cx, m_size.cy};
        ::FillRect(mem.Get(), &rc, ground.Get());
        Gdiplus::GpGraphics* pGraphics = nullptr;
        if (gp::GdipCreateFromHDC(mem.Get(), &pGraphics) == Gdiplus::Ok) {
            gp::GdipSetInterpolationMode(pGraphics, Gdiplus::InterpolationModeHighQualityBicubic);
            gp::GdipDrawImageRectI(pGraphics, pImage, 0, 0, m_size.cx, m_size.cy);
            gp::GdipDeleteGraphics(pGraphics);
        }
    }
    gp::GdipDisposeImage(pImage);
    CWnd::RegisterClass(L"KavrinGalleryPicture", 0, nullptr, nullptr, nullptr);
    RECT rc{ptAt.x, ptAt.y, ptAt.x + m_size.cx, ptAt.y + m_size.cy};
    CreateEx(0, L"KavrinGalleryPicture", L"login artwork", WS_POPUP, rc, nullptr, nullptr);
}

LRESULT CPictureWindow::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    // Claims the background is erased, which avoids flicker, since the picture covers the whole
    // window.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        CPaintDC dc(m_hWnd);
        COwnedMemoryDC mem(::CreateCompatibleDC(dc.Get()));
        if (mem && m_picture) {
            CSelectObject sel(mem.Get(), m_picture.Get());
            ::BitBlt(dc.Get(), 0, 0, m_size.cx, m_size.cy, mem.Get(), 0, 0, SRCCOPY);
        }
        return 0;
    }
    default:
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
}
