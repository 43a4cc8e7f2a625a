/*
 * Shows a decoded PNG as a per-pixel transparent window and keeps a separate page window at a
 * fixed place over it. OnInitDialog paints the picture, shows the window when it is modal, and
 * then creates the page; from then on a position change of the background moves the page along.
 * Presses on the background become caption drags, which is how a window without a border can be
 * moved. The page's window is destroyed before the background's.
 */
#include "login/LoginBkDlg.h"

#include "base/AppConstants.h"
#include "pages/HtmlPageIds.h"
#include "framework/ComOwners.h"
#include "framework/Handles.h"
#include "ui/GdiplusSession.h"
#include "ui/ImageIds.h"

#include <gdiplus.h>
#include <objidl.h>

#include <memory>

namespace gp = Gdiplus::DllExports;

namespace {

// Where the page sits inside the background, and its size.
constexpr int kLoginLeft = 106;
constexpr int kLoginTop = 238;
constexpr int kLoginWidth = 609;
constexpr int kLoginHeight = 301;

struct ImageDeleter {
    void operator()(Gdiplus::GpBitmap* p) const noexcept { gp::GdipDisposeImage(p); }
};
using CBitmapPtr = std::unique_ptr<Gdiplus::GpBitmap, ImageDeleter>;

// Gives null when any step fails. The resource bytes are copied into a stream that frees its own
// memory block (TRUE), since GDI+ decodes from a stream.
CBitmapPtr DecodePngResource(UINT nId)
{
    HINSTANCE hInst = ::GetModuleHandleW(nullptr);
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(nId), L"PNG");
    HGLOBAL hData = hRes ? ::LoadResource(hInst, hRes) : nullptr;
    const DWORD cb = hRes ? ::SizeofResource(hInst, hRes) : 0;
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (!pData || cb == 0)
        return nullptr;
    CComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())))
        return nullptr;
    ULONG written = 0;
    LARGE_INTEGER start{};
    // Writing leaves the position at the end, so the stream is rewound before GDI+ reads the
    // picture from it.
    if (FAILED(stream->Write(pData, cb, &written)) || written != cb ||
        FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return nullptr;
    Gdiplus::GpBitmap* pBitmap = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.Get(), &pBitmap) != Gdiplus::Ok)
        return nullptr;
    return CBitmapPtr(pBitmap);
}

// The picture's premultiplied pixels in a top-down 32-bit section, as UpdateLayeredWindow takes them.
HBITMAP MakePremultipliedSection(Gdiplus::GpBitmap* pImage, int nWidth, int nHeight)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = nWidth;
    // A negative height makes the section top-down: its first row is the picture's top row, which
    // is where a positive stride makes GDI+ start.
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    CWindowDC screen(nullptr);
    COwnedBitmap section(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (!section || !pBits)
        return nullptr;
    Gdiplus::GpRect rect(0, 0, nWidth, nHeight);
    Gdiplus::BitmapData data{};
    data.Width = static_cast<UINT>(nWidth);
    data.Height = static_cast<UINT>(nHeight);
    // Rows of 32-bit pixels need no padding: 609 pixels take 2436 bytes, already a multiple of
    // four.
    data.Stride = nWidth * 4;
    data.PixelFormat = PixelFormat32bppPARGB;
    data.Scan0 = pBits;
    // With the user buffer flag GDI+ converts the pixels straight into the section's memory, so
    // the unlock has nothing to copy back and only ends the read.
    if (gp::GdipBitmapLockBits(pImage, &rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                               PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return nullptr;
    gp::GdipBitmapUnlockBits(pImage, &data);
    // The caller now owns the bitmap; on the early returns above, the owner object still holds it.
    return section.Release();
}

}  // namespace

CLoginBkDlg::CLoginBkDlg(HWND hOwner, const CLoginPeer& peer) : CDialog(IDD_HTML_PAGE, hOwner), m_loginDlg(peer, this)
{
}

CLoginBkDlg::~CLoginBkDlg()
{
    m_loginDlg.DestroyWindow();
    DestroyWindow();
}

BOOL CLoginBkDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    ::SetWindowTextW(m_hWnd, AppCaption);
    // The picture comes before the page because it turns the window into a layered one and gives
    // it its size. A failed paint does not stop the login: the result is not looked at.
    PaintPicture();
    // The page stays hidden until its first navigation completes: the background shows now, and
    // the browser is made while the player already sees the login window.
    if (IsModal())
        ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    if (m_loginDlg.Create(m_hWnd)) {
        ::SetWindowPos(m_loginDlg, HWND_TOP, kLoginLeft, kLoginTop, kLoginWidth, kLoginHeight, 0);
        // From the next move of the background on, the page follows it.
    }
    ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | WS_MINIMIZEBOX);
    // FALSE tells the dialog manager to leave the focus as it is.
    return FALSE;
}

bool CLoginBkDlg::PaintPicture()
{
    StartProcessGdiplus();
    CBitmapPtr image = DecodePngResource(IDB_LOGIN_ART);
    if (!image)
        return false;
    UINT cx = 0, cy = 0;
    gp::GdipGetImageWidth(image.get(), &cx);
    gp::GdipGetImageHeight(image.get(), &cy);
    // Both sizes start at 0, so a failed size query ends here too. The upper limit keeps the
    // arithmetic small: 4096 by 4096 pixels of four bytes are 64 MB, well within an int.
    if (cx == 0 || cy == 0 || cx > 4096 || cy > 4096)
        return false;
    m_nPictureWidth = static_cast<int>(cx);
    m_nPictureHeight = static_cast<int>(cy);
    COwnedBitmap section(MakePremultipliedSection(image.get(), m_nPictureWidth, m_nPictureHeight));
    if (!section)
        return false;

    LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    // UpdateLayeredWindow fails on a window without this style, so it must be set first.
    if (!(exStyle & WS_EX_LAYERED))
        ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    CWindowDC screen(nullptr);
    COwnedMemoryDC memory(::CreateCompatibleDC(screen.Get()));
    if (!memory)
        return false;
    // Declared after the DC and the section, so it is destroyed before both of them.
    CSelectObject select(memory.Get(), section.Get());
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    // The window keeps its top left corner and takes the picture's size.
    POINT ptDest{rc.left, rc.top};
    SIZE size{m_nPictureWidth, m_nPictureHeight};
    POINT ptSrc{0, 0};
    // A constant alpha of 255 leaves the transparency to the pixels' own alpha alone, which must
    // be premultiplied.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return ::UpdateLayeredWindow(m_hWnd, screen.Get(), &ptDest, &size, memory.Get(), &ptSrc, 0, &blend, ULW_ALPHA) !=
           FALSE;
}

void CLoginBkDlg::PlaceLoginDialog()
{
    // Position changes also arrive before the page has a window, for instance when the background
    // is first shown.
    if (!m_loginDlg.GetSafeHwnd())
        return;
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    ::SetWindowPos(m_loginDlg, nullptr, rc.left + kLoginLeft, rc.top + kLoginTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(m_loginDlg, nullptr, TRUE);
}

BOOL CLoginBkDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter ends nothing here, neither in this window nor in the windows it owns.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CLoginBkDlg::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_WINDOWPOSCHANGED: {
        // The base class handles the change first; the page is then placed from the background's
        // new rectangle. With the background at (200, 100) the page goes to (306, 338).
        LRESULT result = CDialog::WindowProc(uMsg, wParam, lParam);
        PlaceLoginDialog();
        return result;
    }
    case WM_LBUTTONDOWN: {
        LRESULT result = CDialog::WindowProc(uMsg, wParam, lParam);
        // The press is sent on in screen coordinates as one on the caption, which starts the
        // system's own window move. That move sends position changes, and through them the page
        // follows.
        POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ::ClientToScreen(m_hWnd, &pt);
        ::SendMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
        return result;
    }
    case WM_DESTROY:
        m_loginDlg.DestroyWindow();
        break;
    default:
        break;
    }
    return CDialog::WindowProc(uMsg, wParam, lParam);
}
