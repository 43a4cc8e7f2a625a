/*
 * Supplies the parent window, pictures, read-back, message pump and font that the control tests
 * share. The pattern parent answers background requests from a bitmap whose colours encode
 * coordinates. A capture makes a control paint into a memory bitmap, then copies the pixels into a
 * vector for lookups and counts. Parent and capture both get their bitmap from the same picture
 * maker, which asks a colour function about one pixel after another.
 */
#include "ControlFixture.h"

CPatternParent::CPatternParent(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    m_skin.Reset(MakePicture(nWidth, nHeight, [](int x, int y) { return SkinAt(x, y); }));
    CWnd::RegisterClass(L"KavrinPatternParent", 0, nullptr, nullptr, nullptr);
    RECT rc{40, 40, 40 + nWidth, 40 + nHeight};
    CreateEx(0, L"KavrinPatternParent", L"parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rc, nullptr, nullptr);
}

LRESULT CPatternParent::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_ERASEBKGND: {
        COwnedMemoryDC mem(::CreateCompatibleDC(reinterpret_cast<HDC>(wParam)));
        CSelectObject sel(mem.Get(), m_skin.Get());
        ::BitBlt(reinterpret_cast<HDC>(wParam), 0, 0, m_nWidth, m_nHeight, mem.Get(), 0, 0, SRCCOPY);
        // A nonzero result tells the sender that the background is done.
        return 1;
    }
    case WM_COMMAND:
        // Both codes are 0, so clicks from buttons and from static controls count alike.
        if (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == STN_CLICKED) {
            ++m_nClicks;
            m_nLastClickId = LOWORD(wParam);
        }
        return 0;
    default:
        return CWnd::WindowProc(uMsg, wParam, lParam);
    }
}

HBITMAP MakePicture(int nWidth, int nHeight, const std::function<COLORREF(int, int)>& colourAt)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = nWidth;
    // The negative height puts row 0 at the top, so y * nWidth + x addresses a pixel directly.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hbm)
        return nullptr;
    auto* pPixels = static_cast<DWORD*>(pBits);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            COLORREF c = colourAt(x, y);
            // COLORREF keeps red in the low byte, the DIB keeps blue there: RGB(1, 2, 3) is
            // 0x030201 and is stored as 0x010203.
            pPixels[y * nWidth + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    return hbm;
}

CCapture::CCapture(HWND hWnd)
{
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    m_nWidth = rc.right - rc.left;
    m_nHeight = rc.bottom - rc.top;
    CWindowDC screen(nullptr);
    COwnedMemoryDC mem(::CreateCompatibleDC(screen.Get()));
    // Pixels the control leaves unpainted keep this colour.
    HBITMAP hbm = MakePicture(m_nWidth, m_nHeight, [](int, int) { return RGB(1, 2, 3); });
    COwnedBitmap owner(hbm);
    {
        // GdiFlush completes batched drawing before the bitmap's memory is read directly.
        CSelectObject sel(mem.Get(), hbm);
        ::SendMessageW(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem.Get()), PRF_CLIENT);
        ::GdiFlush();
    }
    DIBSECTION ds{};
    ::GetObjectW(hbm, sizeof(ds), &ds);
    const auto* pPixels = static_cast<const DWORD*>(ds.dsBm.bmBits);
    m_pixels.resize(static_cast<size_t>(m_nWidth) * m_nHeight);
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            DWORD p = pPixels[y * m_nWidth + x];
            m_pixels[y * m_nWidth + x] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
}

COLORREF CCapture::At(int x, int y) const
{
    // CountIn may therefore be given a rectangle that reaches outside the window.
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    return m_pixels[y * m_nWidth + x];
}

int CCapture::Count(COLORREF clr) const
{
    return CountIn(clr, RECT{0, 0, m_nWidth, m_nHeight});
}

int CCapture::CountIn(COLORREF clr, const RECT& rc) const
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (At(x, y) == clr)
                ++n;
    return n;
}

void PumpMessages(DWORD dwMs)
{
    DWORD start = ::GetTickCount();
    // One pass runs even for 0 ms, and the unsigned difference stays right when the tick count
    // wraps.
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (::GetTickCount() - start < dwMs);
}

HFONT MakeCrispFont(int nHeight)
{
    LOGFONTW lf{};
    // A negative height sets the character height, not the cell height.
    lf.lfHeight = -nHeight;
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    return ::CreateFontIndirectW(&lf);
}
