/*
 * Checks how pictures with alpha become GDI bitmaps: skins mark fully transparent pixels with a
 * key colour, while picture files are flattened over white. Bitmaps are examined through
 * BitmapPixel, which hides their storage order, and IsDibSection, which tells a 32-bit section
 * from a device bitmap. The MakeKeyedBitmap pixel test opens its own GDI+ session to build a
 * source image. The LoadPictureFile tests write resources to temporary files where they need a
 * real picture, and each ends with StopProcessGdiplus.
 */
#include "ui/GdiplusSession.h"
#include "ui/SkinImage.h"

#include "SkinTestUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace gp = Gdiplus::DllExports;

namespace {

// The running executable, whose linked resources supply the test pictures.
HINSTANCE Module()
{
    return ::GetModuleHandleW(nullptr);
}

// The pixel (x, y) of any bitmap, counted from its top.
std::uint32_t BitmapPixel(HBITMAP hBitmap, int x, int y)
{
    // GetPixel counts rows from the top whichever way the bitmap is stored. The selection is
    // undone on return, which matters because a bitmap can be selected into only one DC at a time.
    COwnedMemoryDC dc(::CreateCompatibleDC(nullptr));
    CSelectObject select(dc.Get(), hBitmap);
    const COLORREF clr = ::GetPixel(dc.Get(), x, y);
    return Px(GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

// GetObjectW fills the larger structure only for a DIB section; for a device bitmap it returns the
// size of a BITMAP, so the comparison fails.
bool IsDibSection(HBITMAP hBitmap, DIBSECTION* pInfo)
{
    return ::GetObjectW(hBitmap, sizeof(DIBSECTION), pInfo) == sizeof(DIBSECTION);
}

std::wstring TempFile(const wchar_t* name)
{
    wchar_t dir[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, dir);
    // GetTempPathW returns a path that ends with a backslash, so the name can be appended
    // directly.
    return std::wstring(dir) + name;
}

}  // namespace

TEST(MakeKeyedBitmap, UprightSectionWithTheKeyedPixelRule)
{
    // Has to outlive every GDI+ call below, including the disposal of the image.
    CGdiplusSession session;
    ASSERT_TRUE(session.IsStarted());
    Gdiplus::GpBitmap* pImage = nullptr;
    // With a stride of 0 and no buffer, GDI+ allocates the pixels itself.
    ASSERT_EQ(gp::GdipCreateBitmapFromScan0(3, 2, 0, PixelFormat32bppARGB, nullptr, &pImage), Gdiplus::Ok);
    // Top row: transparent blue, opaque red, opaque magenta-ish; bottom: black at 128, white at 1, opaque.
    gp::GdipBitmapSetPixel(pImage, 0, 0, 0x000000FF);
    gp::GdipBitmapSetPixel(pImage, 1, 0, 0xFFFF0000);
    gp::GdipBitmapSetPixel(pImage, 2, 0, 0xFFFE00FF);
    gp::GdipBitmapSetPixel(pImage, 0, 1, 0x80000000);
    gp::GdipBitmapSetPixel(pImage, 1, 1, 0x01FFFFFF);
    gp::GdipBitmapSetPixel(pImage, 2, 1, 0xFF102030);

    // Two bitmaps from one image show that the key colour is a real parameter. The image is
    // disposed before either is read, so neither may depend on it.
    COwnedBitmap keyed(MakeKeyedBitmap(pImage, SKIN_KEY_COLOR));
    COwnedBitmap green(MakeKeyedBitmap(pImage, RGB(0, 255, 0)));
    gp::GdipDisposeImage(pImage);
    ASSERT_TRUE(keyed);

    DIBSECTION info{};
    ASSERT_TRUE(IsDibSection(keyed.Get(), &info));
    EXPECT_EQ(info.dsBmih.biBitCount, 32);
    EXPECT_EQ(info.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info.dsBmih.biWidth, 3);
    EXPECT_EQ(info.dsBmih.biHeight, 2);  // bottom-up

    EXPECT_EQ(BitmapPixel(keyed.Get(), 0, 0), SKIN_KEY_COLOR);
    EXPECT_EQ(BitmapPixel(keyed.Get(), 1, 0), Px(255, 0, 0));
    EXPECT_EQ(BitmapPixel(keyed.Get(), 2, 0), Px(254, 0, 255));
    // Black at alpha 128 over white leaves 255 - 128 = 127 in each channel.
    EXPECT_EQ(BitmapPixel(keyed.Get(), 0, 1), Px(127, 127, 127));
    // Only alpha 0 becomes the key colour. Alpha 1 is already blended over white, and white over
    // white stays white.
    EXPECT_EQ(BitmapPixel(keyed.Get(), 1, 1), Px(255, 255, 255));
    EXPECT_EQ(BitmapPixel(keyed.Get(), 2, 1), Px(0x10, 0x20, 0x30));
    // The fourth byte stays 0 (the first memory row is the bottom image row).
    const auto* pBits = static_cast<const std::uint32_t*>(info.dsBm.bmBits);
    // 3 x 2 pixels; rows of 32-bit pixels need no padding, so the six values lie next to each
    // other.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pBits[i] >> 24, 0u) << i;
    // The first value in memory is image pixel (0, 1), which confirms the bottom-up order.
    EXPECT_EQ(pBits[0] & 0xFFFFFF, Px(127, 127, 127));

    ASSERT_TRUE(green);
    EXPECT_EQ(BitmapPixel(green.Get(), 0, 0), Px(0, 255, 0));
}

TEST(MakeKeyedBitmap, NoImageGivesNull)
{
    EXPECT_EQ(MakeKeyedBitmap(nullptr, SKIN_KEY_COLOR), nullptr);
}

TEST(LoadSkinImage, PngResourceKeysItsCutCorners)
{
    COwnedBitmap back(LoadSkinImage(Module(), IDB_DIALOG_BACK));
    ASSERT_TRUE(back);
    DIBSECTION info{};
    ASSERT_TRUE(IsDibSection(back.Get(), &info));
    EXPECT_EQ(info.dsBm.bmWidth, 30);
    EXPECT_EQ(info.dsBm.bmHeight, 51);
    EXPECT_EQ(info.dsBm.bmBitsPixel, 32);
    // 3, 2 and 1 transparent pixels on the first rows of both top corners; square bottom corners.
    for (int y = 0; y < 3; ++y) {
        // Row 0 has x = 0 to 2 keyed and x = 3 solid, row 2 only x = 0. The right side mirrors
        // this through 29 - x.
        const int cut = 3 - y;
        for (int x = 0; x < 4; ++x) {
            const bool transparent = x < cut;
            EXPECT_EQ(BitmapPixel(back.Get(), x, y) == SKIN_KEY_COLOR, transparent) << x << "," << y;
            EXPECT_EQ(BitmapPixel(back.Get(), 29 - x, y) == SKIN_KEY_COLOR, transparent) << 29 - x << "," << y;
        }
    }
    EXPECT_NE(BitmapPixel(back.Get(), 0, 50), SKIN_KEY_COLOR);
    EXPECT_NE(BitmapPixel(back.Get(), 29, 50), SKIN_KEY_COLOR);
    EXPECT_EQ(BitmapPixel(back.Get(), 0, 10), Px(0, 75, 114));  // the outline
}

TEST(LoadSkinImage, StandardBitmapOfTheSameIdIsReturnedUnchanged)
{
    COwnedBitmap twin(LoadSkinImage(Module(), IDB_SKIN_TWIN));
    ASSERT_TRUE(twin);
    DIBSECTION info{};
    // A PNG with this id exists as well; the standard bitmap is expected to win and to come back
    // without conversion.
    EXPECT_FALSE(IsDibSection(twin.Get(), &info));  // a device bitmap, not a keyed section
    BITMAP bm{};
    ::GetObjectW(twin.Get(), sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(BitmapPixel(twin.Get(), 0, 0), Px(255, 0, 0));
}

TEST(LoadSkinImage, MissingResourceOrModuleGivesNull)
{
    EXPECT_EQ(LoadSkinImage(Module(), 4321), nullptr);
    EXPECT_EQ(LoadSkinImage(nullptr, IDB_DIALOG_BACK), nullptr);
    // A load after a failed one still works: nothing was left half started.
    COwnedBitmap again(LoadSkinImage(Module(), IDB_PROGRESS_TRACK));
    EXPECT_TRUE(again);
}

namespace {

// The PNG resource nID written to a temporary file; empty when that fails.
std::wstring ResourceToFile(UINT nID, const wchar_t* name)
{
    // The pictures are stored under the custom resource type "PNG", not as standard bitmaps.
    HRSRC hRes = ::FindResourceW(Module(), MAKEINTRESOURCEW(nID), L"PNG");
    if (!hRes)
        return {};
    // Resource memory belongs to the module and needs no release. A failed load gives null here,
    // which is checked before writing.
    const void* pData = ::LockResource(::LoadResource(Module(), hRes));
    const std::wstring path = TempFile(name);
    // Closed when the function returns, so the caller can open the finished file by its path.
    COwnedFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    if (!pData || !::WriteFile(file.Get(), pData, ::SizeofResource(Module(), hRes), &written, nullptr))
        return {};
    return path;
}

}  // namespace

TEST(LoadPictureFile, PaintsOverWhiteAndReportsTheSize)
{
    // The progress track has fully and partly transparent edge pixels.
    const std::wstring path = ResourceToFile(IDB_PROGRESS_TRACK, L"kavrin-skin-picture.png");
    ASSERT_FALSE(path.empty());
    // Starting from -1 proves that the loader wrote both sizes.
    int width = -1, height = -1;
    COwnedBitmap picture(LoadPictureFile(path.c_str(), &width, &height));
    ::DeleteFileW(path.c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(width, 390);
    EXPECT_EQ(height, 21);
    DIBSECTION info{};
    ASSERT_TRUE(IsDibSection(picture.Get(), &info));
    EXPECT_EQ(info.dsBm.bmBitsPixel, 32);

    // The same picture loaded as a skin serves as reference: its key colour at (0, 0) proves that
    // this pixel really is transparent.
    COwnedBitmap keyed(LoadSkinImage(Module(), IDB_PROGRESS_TRACK));
    ASSERT_TRUE(keyed);
    EXPECT_EQ(BitmapPixel(keyed.Get(), 0, 0), SKIN_KEY_COLOR);
    EXPECT_EQ(BitmapPixel(picture.Get(), 0, 0), Px(255, 255, 255));  // transparent shows white
    // The middle of the 390 x 21 picture is opaque, so both ways of loading must agree there.
    EXPECT_EQ(BitmapPixel(picture.Get(), 195, 10), BitmapPixel(keyed.Get(), 195, 10));
    StopProcessGdiplus();
}

TEST(LoadPictureFile, MissingFileGivesNullAndNoSize)
{
    // Non-zero start values show that a failed load resets the sizes instead of leaving them
    // alone.
    int width = 5, height = 5;
    EXPECT_EQ(LoadPictureFile(TempFile(L"kavrin-no-such-picture.jpg").c_str(), &width, &height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    width = height = 5;
    EXPECT_EQ(LoadPictureFile(nullptr, &width, &height), nullptr);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // A second start after a stop works.
    EXPECT_TRUE(StartProcessGdiplus());
    StopProcessGdiplus();
}

TEST(LoadPictureFile, OversizedPictureIsRefused)
{
    // A downloaded notice picture claiming 4097 x 4096 pixels would take 64 MB and more.
    const std::wstring path = ResourceToFile(IDB_SKIN_HUGE, L"kavrin-skin-huge.png");
    ASSERT_FALSE(path.empty());
    int width = -1, height = -1;
    COwnedBitmap picture(LoadPictureFile(path.c_str(), &width, &height));
    ::DeleteFileW(path.c_str());
    // At 4 bytes a pixel the picture needs 67,125,248 bytes, 16 KB more than 64 MB. It has to fail
    // just like a missing file, with null and both sizes 0.
    EXPECT_FALSE(picture);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    StopProcessGdiplus();
}
