// The favourites dialog's icon (IDI_FAVORITES) is a second group over the application icon's images
// rather than a copy of them: it must name exactly those images, at every size the icon has.
#include "pages/HtmlPageIds.h"
#include "framework/Handles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr UINT kAppIcon = 128;

std::vector<BYTE> GroupBytes(UINT nId)
{
    const HMODULE hModule = ::GetModuleHandleW(nullptr);
    HRSRC hRes = ::FindResourceW(hModule, MAKEINTRESOURCEW(nId), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    if (!hRes)
        return {};
    const BYTE* p = static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hRes)));
    return p ? std::vector<BYTE>(p, p + ::SizeofResource(hModule, hRes)) : std::vector<BYTE>{};
}

std::vector<BYTE> ColourBits(HICON hIcon, int size)
{
    ICONINFO info{};
    if (!::GetIconInfo(hIcon, &info))
        return {};
    COwnedBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = size;
    bmi.bmiHeader.biHeight = size;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    std::vector<BYTE> bits(static_cast<size_t>(size) * size * 4);
    CWindowDC screen(nullptr);
    if (!colour || ::GetDIBits(screen.Get(), colour.Get(), 0, size, bits.data(), &bmi, DIB_RGB_COLORS) != size)
        return {};
    return bits;
}

}  // namespace

TEST(AppIcon, FavouritesGroupNamesTheApplicationIconsImages)
{
    const std::vector<BYTE> app = GroupBytes(kAppIcon);
    ASSERT_GE(app.size(), 6u);
    EXPECT_EQ(GroupBytes(IDI_FAVORITES), app);  // same images, sizes and ids: a redrawn icon needs it redone
    for (int size : {16, 32, 48, 256}) {
        SCOPED_TRACE(size);
        COwnedIcon appIcon(static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kAppIcon), IMAGE_ICON, size, size, 0)));
        COwnedIcon favIcon(static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_FAVORITES), IMAGE_ICON, size, size, 0)));
        ASSERT_TRUE(appIcon);
        ASSERT_TRUE(favIcon);
        const std::vector<BYTE> bits = ColourBits(appIcon.Get(), size);
        ASSERT_FALSE(bits.empty());
        EXPECT_EQ(ColourBits(favIcon.Get(), size), bits);
    }
}
