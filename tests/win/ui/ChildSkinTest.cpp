// A child asking for the skin behind it gets exactly the pixels of the whole window's skin at its
// place, although only its own part is composed.
#include "SkinTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct ChildPlace {
    int x, y, cx, cy;
};

// Every pixel of each child's buffer against the same place of a whole-window composition.
int CountDifferences(HWND hDlg, int W, int H, const std::vector<ChildPlace>& places)
{
    CPixelBuffer whole(W, H);
    ::SendMessageW(hDlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(whole.DC()), 0);
    int differences = 0;
    for (const ChildPlace& p : places) {
        CPixelBuffer child(p.cx, p.cy, 0xABCDEF);
        PaintAsChild(hDlg, p.x, p.y, child);
        for (int y = 0; y < p.cy; ++y)
            for (int x = 0; x < p.cx; ++x) {
                const int wx = p.x + x, wy = p.y + y;
                // Beyond the window nothing is painted.
                const std::uint32_t expected = (wx < W && wy < H) ? whole.At(wx, wy) : 0xABCDEFu;
                differences += child.At(x, y) != expected;
            }
    }
    return differences;
}

std::vector<ChildPlace> PlacesIn(int W, int H)
{
    return {
        {0, 0, 120, 40},           // icon, title and cut corner
        {W - 87, 0, 87, 28},       // caption buttons' strip
        {W / 2 - 40, 20, 81, 23},  // across the caption's lower edge
        {W - 50, H / 2, 50, 30},   // right frame
        {W - 60, H - 25, 60, 25},  // bottom-right corner
        {1, H - 9, 57, 9},         // bottom-left frame
        {W / 3 + 1, H / 3 + 3, 133, 57},
        {9, 38, 100, 20},          // just below the title
        {W - 30, H - 10, 64, 32},  // reaching beyond the window
    };
}

HICON SmallIcon()
{
    static COwnedIcon s_icon(
        static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0)));
    return s_icon.Get();
}

}  // namespace

TEST(ChildSkin, StretchedCaptionSkinMatchesAWholeComposition)
{
    auto dlg = std::make_unique<CTestSkinDlg>();
    dlg->onInit = [](CTestSkinDlg& d) {
        d.SetTitle(L"Morvane - Tessaly 第一区");
        ::SendMessageW(d, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(SmallIcon()));
        d.UseMainWindowSkin(IDB_DIALOG_BACK);
    };
    ASSERT_TRUE(dlg->Create(nullptr));
    for (auto [W, H] : {std::pair{300, 200}, std::pair{1920, 1080}, std::pair{517, 333}}) {
        ResizeWindow(*dlg, W, H);
        EXPECT_EQ(CountDifferences(*dlg, W, H, PlacesIn(W, H)), 0) << W << "x" << H;
    }
}

TEST(ChildSkin, NineGridAndFixedSkinsMatchAWholeComposition)
{
    for (int mode : {kBackStretched, kBackFixed}) {
        auto dlg = std::make_unique<CTestSkinDlg>();
        dlg->onInit = [mode](CTestSkinDlg& d) {
            d.SetTitle(L"标题");
            d.m_nCaptionHeight = kWholeCaption;
            d.m_nBorder = 3;
            d.SetSkin(LoadSkinImage(::GetModuleHandleW(nullptr), IDB_NOTICE_PICTURE), nullptr, nullptr, nullptr,
                      nullptr, FALSE, mode);
        };
        ASSERT_TRUE(dlg->Create(nullptr));
        ResizeWindow(*dlg, 641, 479);
        EXPECT_EQ(CountDifferences(*dlg, 641, 479, PlacesIn(641, 479)), 0) << "mode " << mode;
    }
}
