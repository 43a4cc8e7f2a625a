/*
 * Turns skin resources and picture files into GDI bitmaps through the flat GDI+ functions. A skin
 * resource is tried first as a standard bitmap; failing that, its bytes are put in a memory
 * stream, decoded by GDI+ and converted pixel by pixel into a 32-bit section that uses the key
 * colour. A picture file is instead drawn by GDI+ onto a white section selected into a memory DC.
 * Intermediate objects sit in owners so that early returns free them, and the finished section
 * leaves its owner only when it is complete.
 */
#include "ui/SkinImage.h"

#include "framework/Handles.h"
#include "ui/GdiplusSession.h"
#include "framework/ComOwners.h"

#include <objidl.h>

#include <memory>

namespace gp = Gdiplus::DllExports;

namespace {

// GDI+ painting transparent areas with an opaque magenta, for the fall-back conversion.
constexpr Gdiplus::ARGB kOpaqueKey = 0xFFFF00FF;

// GpBitmap derives from GpImage in the flat API, so this one deleter serves decoded bitmaps and
// loaded picture files alike.
struct ImageDeleter {
    void operator()(Gdiplus::GpImage* p) const noexcept { gp::GdipDisposeImage(p); }
};
using CImagePtr = std::unique_ptr<Gdiplus::GpImage, ImageDeleter>;

struct GraphicsDeleter {
    void operator()(Gdiplus::GpGraphics* p) const noexcept { gp::GdipDeleteGraphics(p); }
};
using CGraphicsPtr = std::unique_ptr<Gdiplus::GpGraphics, GraphicsDeleter>;

// A 32-bit, uncompressed, bottom-up section compatible with the screen.
HBITMAP CreateSection32(int width, int height, void** ppBits) noexcept
{
    // A positive biHeight makes the section bottom-up. At 32 bits a row needs no padding, so the
    // bits are simply width * height consecutive pixels, which ConvertToKeyedRows relies on.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    CWindowDC screen(nullptr);
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (ppBits)
        *ppBits = hbm ? pBits : nullptr;
    return hbm;
}

// The resource's bytes in a memory stream of its own, ready to decode from the start.
CComPtr<IStream> StreamFromResource(HINSTANCE hInst, UINT nID) noexcept
{
    HRSRC hRes = ::FindResourceW(hInst, MAKEINTRESOURCEW(nID), L"PNG");
    if (!hRes)
        return {};
    HGLOBAL hData = ::LoadResource(hInst, hRes);
    const DWORD size = ::SizeofResource(hInst, hRes);
    const void* pData = hData ? ::LockResource(hData) : nullptr;
    if (!pData || size == 0)
        return {};
    CComPtr<IStream> stream;
    // TRUE ties the memory block to the stream: the last release of the stream frees it.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())))
        return {};
    ULONG written = 0;
    if (FAILED(stream->Write(pData, size, &written)) || written != size)
        return {};
    // Writing leaves the position at the end of the data; without the seek a decoder would start
    // reading there and find nothing.
    LARGE_INTEGER start{};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)))
        return {};
    return stream;
}

}  // namespace

HBITMAP MakeKeyedBitmap(Gdiplus::GpBitmap* pImage, COLORREF clrKey)
{
    if (!pImage)
        return nullptr;
    UINT width = 0, height = 0;
    gp::GdipGetImageWidth(pImage, &width);
    // The sizes start at 0, so a failed query is handled like an empty image.
    if (width == 0)
        return nullptr;
    gp::GdipGetImageHeight(pImage, &height);
    if (height == 0 || width > 0x7FFF || height > 0x7FFF)
        return nullptr;

    void* pBits = nullptr;
    COwnedBitmap section(CreateSection32(static_cast<int>(width), static_cast<int>(height), &pBits));
    if (!section || !pBits)
        return nullptr;

    Gdiplus::GpRect all(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data{};
    // Asking for 32bppARGB makes GDI+ deliver one pixel layout whatever format the image has, with
    // colours not multiplied by alpha, as KeyedPixel expects.
    if (gp::GdipBitmapLockBits(pImage, &all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok ||
        !data.Scan0)
        return nullptr;
    ConvertToKeyedRows(static_cast<const std::uint8_t*>(data.Scan0), data.Stride, static_cast<int>(width),
                       static_cast<int>(height), static_cast<std::uint32_t*>(pBits), PixelFromColorRef(clrKey));
    gp::GdipBitmapUnlockBits(pImage, &data);
    ::GdiFlush();
    return section.Release();
}

HBITMAP LoadSkinImage(HINSTANCE hInst, UINT nID)
{
    if (!hInst)
        return nullptr;
    // Declared before the stream and the image, so it is destroyed after them on the early returns
    // too.
    CGdiplusSession session;
    // Needs no GDI+, so a standard bitmap loads even when the session did not start.
    if (HBITMAP hStandard = ::LoadBitmapW(hInst, MAKEINTRESOURCEW(nID)))
        return hStandard;

    CComPtr<IStream> stream = StreamFromResource(hInst, nID);
    if (!stream || !session.IsStarted())
        return nullptr;
    Gdiplus::GpBitmap* pRaw = nullptr;
    if (gp::GdipCreateBitmapFromStream(stream.Get(), &pRaw) != Gdiplus::Ok || !pRaw)
        return nullptr;
    CImagePtr image(pRaw);

    HBITMAP hbm = MakeKeyedBitmap(pRaw, SKIN_KEY_COLOR);
    if (!hbm && gp::GdipCreateHBITMAPFromBitmap(pRaw, &hbm, kOpaqueKey) != Gdiplus::Ok)
        hbm = nullptr;
    // The image goes before the stream it reads from, and both before the session ends.
    image.reset();
    stream.Reset();
    return hbm;
}

// There is one way out, so the size is written on failure as well; width and height leave 0 only
// together with a bitmap to return.
HBITMAP LoadPictureFile(LPCWSTR lpPath, int* pWidth, int* pHeight)
{
    int width = 0, height = 0;
    HBITMAP hResult = nullptr;
    Gdiplus::GpImage* pRaw = nullptr;
    // The tests run left to right: a null or empty path does not start GDI+.
    if (lpPath && *lpPath && StartProcessGdiplus() && gp::GdipLoadImageFromFile(lpPath, &pRaw) == Gdiplus::Ok && pRaw) {
        CImagePtr image(pRaw);
        UINT w = 0, h = 0;
        gp::GdipGetImageWidth(pRaw, &w);
        gp::GdipGetImageHeight(pRaw, &h);
        COwnedMemoryDC memDC(::CreateCompatibleDC(nullptr));
        // A refused size leaves the owner empty and ends as null with 0 x 0, before any memory is
        // taken for the pixels.
        COwnedBitmap section(
            IsAcceptedPictureSize(w, h) ? CreateSection32(static_cast<int>(w), static_cast<int>(h), nullptr) : nullptr);
        if (memDC && section) {
            {
                // The inner scope ends the graphics and the selection before the bitmap is handed
                // over, because a bitmap still selected into one DC cannot be selected into
                // another.
                CSelectObject select(memDC.Get(), section.Get());
                RECT all{0, 0, static_cast<LONG>(w), static_cast<LONG>(h)};
                ::FillRect(memDC.Get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
                Gdiplus::GpGraphics* pGraphics = nullptr;
                if (gp::GdipCreateFromHDC(memDC.Get(), &pGraphics) == Gdiplus::Ok && pGraphics) {
                    CGraphicsPtr graphics(pGraphics);
                    // The explicit size keeps one picture pixel to one bitmap pixel; without it
                    // GDI+ would scale by the resolution stored in the file.
                    gp::GdipDrawImageRectI(pGraphics, pRaw, 0, 0, static_cast<INT>(w), static_cast<INT>(h));
                }
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            hResult = section.Release();
        }
    }
    if (pWidth)
        *pWidth = width;
    if (pHeight)
        *pHeight = height;
    return hResult;
}
