/*
 * Checks a skinned dialog on real windows: its styles, painted skin, title, region, hit testing,
 * caption buttons and imitated maximise. A typical test opens a modeless dialog that sets its skin
 * while initialising, gives it a fixed size, sends it messages directly and compares pixels,
 * rectangles or recorded system commands. Painting is read by sending WM_ERASEBKGND with the DC of
 * a memory buffer, so it does not depend on what the screen shows. The expected numbers follow
 * from the main skin's geometry: a 30-pixel caption, a 4-pixel border, and buttons 33, 27 and 27
 * pixels wide counted from the right edge.
 */
#include "ui/DlgEx.h"
#include "ui/SkinFrame.h"

#include "SkinTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

HINSTANCE Module()
{
    return ::GetModuleHandleW(nullptr);
}

RECT WorkAreaRect()
{
    // The primary monitor without the taskbar, in screen coordinates; it stays all zero if the
    // call fails.
    RECT rc{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

// A modeless skinned dialog, set up by `init` inside its OnInitDialog.
std::unique_ptr<CTestSkinDlg> OpenDialog(std::function<void(CTestSkinDlg&)> init)
{
    auto dlg = std::make_unique<CTestSkinDlg>();
    dlg->onInit = std::move(init);
    // A fatal assertion needs a void function, so a failed creation is recorded here and the
    // dialog is returned all the same.
    EXPECT_TRUE(dlg->Create(nullptr));
    return dlg;
}

RECT ChildRect(HWND hChild)
{
    // The rectangle is passed on as two points, which moves both corners from screen to parent
    // coordinates in one call.
    RECT rc = WindowRect(hChild);
    ::MapWindowPoints(nullptr, ::GetParent(hChild), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

LRESULT HitAt(HWND hWnd, int x, int y)
{
    // WM_NCHITTEST carries screen coordinates, so the client point is converted first and the
    // tests can use fixed numbers wherever the window stands.
    POINT pt{x, y};
    ::ClientToScreen(hWnd, &pt);
    return ::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
}

// Sends the dialog the notification that a click on the button would cause, without touching the
// button's own mouse state.
void ClickCommand(HWND hDlg, UINT nId)
{
    ::SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}

// The tooltip window that has the button as its tool, or null.
HWND TooltipOf(HWND hButton)
{
    // A lambda converts to the callback type only without captures, so the button and the result
    // travel through LPARAM in this struct.
    struct Search {
        HWND hButton;
        HWND hFound;
    } search{hButton, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            wchar_t cls[32] = {};
            ::GetClassNameW(hWnd, cls, 32);
            // Window class names ignore case, hence the case-insensitive comparison.
            if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0)
                return TRUE;
            TTTOOLINFOW ti{};
            // The size has to be set before the message, because the control uses it to recognise
            // the structure's version.
            ti.cbSize = sizeof(ti);
            // Index 0 asks for the first tool alone, so a tooltip is found only if the button is
            // the first tool registered with it.
            if (::SendMessageW(hWnd, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&ti)) && ti.hwnd == s->hButton) {
                s->hFound = hWnd;
                // FALSE ends the enumeration at the first match.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// What the button's tooltip shows once the pointer rests on the button.
std::wstring ShownTip(HWND hButton)
{
    ::SendMessageW(hButton, WM_MOUSEHOVER, 0, MAKELPARAM(2, 2));
    // The search comes after the hover message, so a tooltip created or updated by the hover is
    // the one read. The button is left in its hovered state.
    HWND hTip = TooltipOf(hButton);
    if (!hTip)
        return L"<no tooltip>";
    wchar_t text[80] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hButton;
    // The tooltip identifies a tool by the pair of window and id, so both must match what the
    // button registered. The 80 passed with the message keeps the copy within the buffer.
    ti.uId = 0;
    ti.lpszText = text;
    ::SendMessageW(hTip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
    return text;
}

}  // namespace

TEST(DlgEx, InitialisationStripsTheFrameAndTakesTheWorkArea)
{
    // No setup function, so this dialog gets no skin and shows what initialisation alone does.
    auto dlg = OpenDialog(nullptr);
    const LONG_PTR style = ::GetWindowLongPtrW(*dlg, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(*dlg, GWL_EXSTYLE);
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME; zero means that both are gone.
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_EQ(style & DS_MODALFRAME, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(exStyle & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0);

    const RECT work = WorkAreaRect();
    const int cx = work.right - work.left, cy = work.bottom - work.top;
    EXPECT_EQ(dlg->m_nMaxWidth, cx);
    EXPECT_EQ(dlg->m_nMaxHeight, cy);
    // The restore rectangle is inset by an eighth on every side. A work area of 1920 x 1040 at the
    // origin gives 240, 130, 1680, 910.
    EXPECT_EQ(dlg->m_rcRestore.left, cx / 8);
    EXPECT_EQ(dlg->m_rcRestore.top, cy / 8);
    EXPECT_EQ(dlg->m_rcRestore.right, work.right - cx / 8);
    EXPECT_EQ(dlg->m_rcRestore.bottom, work.bottom - cy / 8);

    // No skin yet: nothing painted, reported as not erased.
    CPixelBuffer buffer(50, 50);
    EXPECT_EQ(::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0), 0);
    // An untouched pixel still has the value the buffer was filled with.
    EXPECT_EQ(buffer.At(10, 10), 0x123456u);
}

TEST(DlgEx, StretchedSkinPaintsCaptionBodyAndFrame)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) {
        d.SetTitle(L"");
        d.UseMainWindowSkin(IDB_DIALOG_BACK);
    });
    ResizeWindow(*dlg, 300, 200);
    // A separate copy of the picture serves as the reference, since the dialog was given its own.
    COwnedBitmap picture(LoadSkinImage(Module(), IDB_DIALOG_BACK));
    COwnedMemoryDC pictureDC(::CreateCompatibleDC(nullptr));
    CSelectObject select(pictureDC.Get(), picture.Get());
    auto pictureAt = [&](int x, int y) {
        const COLORREF c = ::GetPixel(pictureDC.Get(), x, y);
        return Px(GetRValue(c), GetGValue(c), GetBValue(c));
    };

    CPixelBuffer buffer(300, 200);
    EXPECT_EQ(::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0), 1);
    // Copied corners and frame rows keep their pixels; the caption keeps its rows; the body rows
    // 30..46 fill the body.
    EXPECT_EQ(buffer.At(0, 0), pictureAt(0, 0));
    EXPECT_EQ(buffer.At(3, 29), pictureAt(3, 29));
    // Columns at the right keep their distance from the edge: 299 of 300 comes from column 29 of
    // the 30-pixel picture. The stretched middle, here column 150, shows the picture's column 15.
    EXPECT_EQ(buffer.At(299, 5), pictureAt(29, 5));
    EXPECT_EQ(buffer.At(150, 0), pictureAt(15, 0));
    EXPECT_EQ(buffer.At(150, 28), pictureAt(15, 28));
    EXPECT_EQ(buffer.At(150, 100), pictureAt(15, 38));
    EXPECT_EQ(buffer.At(150, 100), Px(231, 241, 247));
    // The last four window rows, 196 to 199, match picture rows 47 to 50 one to one, so the bottom
    // frame keeps its thickness.
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(buffer.At(0, 196 + row), pictureAt(0, 47 + row));
        EXPECT_EQ(buffer.At(150, 196 + row), pictureAt(15, 47 + row));
        EXPECT_EQ(buffer.At(299, 196 + row), pictureAt(29, 47 + row));
    }
}

TEST(DlgEx, FixedSkinSizedToItsPictureCopiesItUnchanged)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) {
        d.SetTitle(L"");
        d.m_nCaptionHeight = 30;
        d.m_nBorder = 3;
        d.SetSkin(LoadSkinImage(Module(), IDB_ADD_ACCOUNT_BACK), nullptr, nullptr, nullptr, nullptr, TRUE, kBackFixed);
    });
    // The TRUE passed to SetSkin sizes the dialog to its picture. The pixel comparison below
    // relies on that size, so a mismatch ends the test here.
    const RECT rc = WindowRect(*dlg);
    ASSERT_EQ(rc.right - rc.left, 284);
    ASSERT_EQ(rc.bottom - rc.top, 150);
    COwnedBitmap picture(LoadSkinImage(Module(), IDB_ADD_ACCOUNT_BACK));
    COwnedMemoryDC pictureDC(::CreateCompatibleDC(nullptr));
    CSelectObject select(pictureDC.Get(), picture.Get());
    CPixelBuffer buffer(284, 150);
    ::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0);
    int differences = 0;
    // Samples 22 rows by 57 columns, 1254 points, instead of all 42600 pixels.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 284; x += 5) {
            const COLORREF c = ::GetPixel(pictureDC.Get(), x, y);
            differences += buffer.At(x, y) != Px(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(dlg->m_btnClose.GetSafeHwnd(), nullptr);  // no caption buttons without strips
}

TEST(DlgEx, TitleAndIconArePaintedInTheCaption)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) {
        d.SetTitle(L"");
        d.UseMainWindowSkin(IDB_DIALOG_BACK);
    });
    ResizeWindow(*dlg, 300, 200);
    // The baseline for both comparisons below: the same dialog and size before the title and the
    // icon change.
    CPixelBuffer plain(300, 200);
    ::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(plain.DC()), 0);

    dlg->SetTitle(L"Morvane - Tessaly 登录");
    CPixelBuffer titled(300, 200);
    ::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(titled.DC()), 0);

    // The title changes caption pixels right of the border and nothing below the caption.
    int inTitle = 0, white = 0, elsewhere = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            if (titled.At(x, y) == plain.At(x, y))
                continue;
            // Column 9 is the border of 4 plus a gap of 5, where the title starts without an icon.
            // A change outside this box counts as elsewhere and fails the test.
            if (y < 30 && x >= 9 && x < 220) {
                ++inTitle;
                white += titled.At(x, y) == Px(255, 255, 255);
            } else {
                ++elsewhere;
            }
        }
    // The limits are low because the number of glyph pixels depends on the font and its smoothing.
    EXPECT_GT(inTitle, 50);
    EXPECT_GT(white, 0);
    EXPECT_EQ(elsewhere, 0);

    // A small icon goes at (border, (30 - 15) / 2) and moves the title right by 16.
    COwnedIcon icon(static_cast<HICON>(::LoadImageW(Module(), MAKEINTRESOURCEW(128), IMAGE_ICON, 16, 16, 0)));
    // The icon is declared after the dialog and so destroyed before it, which is why the test
    // takes it away from the dialog at the end.
    ASSERT_TRUE(icon);
    ::SendMessageW(*dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.Get()));
    CPixelBuffer withIcon(300, 200);
    ::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(withIcon.DC()), 0);
    int iconPixels = 0, leftOfIcon = 0;
    // The scan stops before column 25, where the moved title starts (9 + 16), so its glyphs are
    // not mistaken for icon pixels.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 25; ++x) {
            if (withIcon.At(x, y) == plain.At(x, y))
                continue;
            // (30 - 15) / 2 truncates to 7, so the 16-pixel icon covers columns 4 to 19 and rows 7
            // to 22.
            if (x >= 4 && x < 20 && y >= 7 && y < 23)
                ++iconPixels;
            else if (x < 4)
                ++leftOfIcon;
        }
    EXPECT_GT(iconPixels, 30);
    EXPECT_EQ(leftOfIcon, 0);
    ::SendMessageW(*dlg, WM_SETICON, ICON_SMALL, 0);
}

TEST(DlgEx, WindowRegionLacksTheCutCornerPixels)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(IDB_DIALOG_BACK); });
    ResizeWindow(*dlg, 300, 200);
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. ERROR
    // would mean that the window has no region.
    COwnedRegion region(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(*dlg, region.Get()), ERROR);
    // The top corners lose three pixels in row 0, two in row 1 and one in row 2. On the right of a
    // 300-pixel window this makes 296 the last column of row 0. The bottom corners stay whole, and
    // column 300 lies outside.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {0, 0, false},  {2, 0, false},  {3, 0, true},     {0, 1, false},    {1, 1, false},     {2, 1, true},
        {0, 2, false},  {1, 2, true},   {0, 3, true},     {297, 0, false},  {296, 0, true},    {299, 2, false},
        {298, 2, true}, {0, 199, true}, {299, 199, true}, {150, 100, true}, {300, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(::PtInRegion(region.Get(), c.x, c.y) != FALSE, c.inside) << c.x << "," << c.y;

    // Resizing cuts the new corners.
    ResizeWindow(*dlg, 400, 250);
    // The call replaces the old contents, so the same region object now describes the 400 x 250
    // window.
    ASSERT_NE(::GetWindowRgn(*dlg, region.Get()), ERROR);
    EXPECT_FALSE(::PtInRegion(region.Get(), 399, 0));
    EXPECT_TRUE(::PtInRegion(region.Get(), 396, 0));
    EXPECT_TRUE(::PtInRegion(region.Get(), 399, 249));
}

TEST(DlgEx, HitTestCodesOnARealWindow)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    ResizeWindow(*dlg, 300, 200);
    EXPECT_EQ(HitAt(*dlg, 150, 10), HTCAPTION);
    // While the dialog is not resizable, even the corner counts as caption and offers no sizing.
    EXPECT_EQ(HitAt(*dlg, 0, 0), HTCAPTION);
    EXPECT_EQ(HitAt(*dlg, 150, 100), HTCLIENT);

    dlg->m_bResizable = TRUE;
    // Points in the border give sizing codes once resizing is on. The top band ends after row 2:
    // row 2 is HTTOP and row 3 is already caption.
    struct Case {
        int x, y;
        LRESULT expected;
    } cases[] = {
        {0, 0, HTTOPLEFT},    {299, 0, HTTOPRIGHT}, {0, 199, HTBOTTOMLEFT}, {299, 199, HTBOTTOMRIGHT},
        {2, 100, HTLEFT},     {297, 100, HTRIGHT},  {150, 2, HTTOP},        {150, 3, HTCAPTION},
        {150, 198, HTBOTTOM}, {150, 100, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitAt(*dlg, c.x, c.y), c.expected) << c.x << "," << c.y;

    // Maximised: the system's own answer everywhere.
    ClickCommand(*dlg, IDC_SKIN_MAX);
    ASSERT_TRUE(dlg->m_bMaximized);
    // Resizing is still switched on here, so it is the maximised state that turns off both the
    // sizing border and the caption.
    EXPECT_EQ(HitAt(*dlg, 0, 0), HTCLIENT);
    EXPECT_EQ(HitAt(*dlg, 150, 10), HTCLIENT);
}

TEST(DlgEx, BorderPressStartsTheSystemSizingWithItsEdgeCode)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    dlg->m_bResizable = TRUE;
    // The commands are read back from m_sysCommands. A sizing command that reached the system
    // would enter its modal loop and hold up the test.
    dlg->m_bSwallowSysCommands = true;
    ::SetWindowPos(*dlg, nullptr, 100, 120, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    // The command is SC_SIZE (0xF000) plus an edge number from 1 to 8, which equals the hit code
    // minus 9: HTLEFT is 10 and gives 0xF001, HTBOTTOMRIGHT is 17 and gives 0xF008.
    const struct {
        WPARAM hit;
        WPARAM command;
    } cases[] = {{HTLEFT, 0xF001},     {HTRIGHT, 0xF002},  {HTTOP, 0xF003},        {HTTOPLEFT, 0xF004},
                 {HTTOPRIGHT, 0xF005}, {HTBOTTOM, 0xF006}, {HTBOTTOMLEFT, 0xF007}, {HTBOTTOMRIGHT, 0xF008}};
    for (const auto& c : cases) {
        // Emptied for every case, so exactly one entry proves that this press sent one command.
        dlg->m_sysCommands.clear();
        ::SendMessageW(*dlg, WM_NCLBUTTONDOWN, c.hit, MAKELPARAM(110, 130));
        ASSERT_EQ(dlg->m_sysCommands.size(), 1u) << c.hit;
        EXPECT_EQ(dlg->m_sysCommands[0], c.command);
    }
    // Every press stores where the window stands as the place a restore returns to.
    const RECT now = WindowRect(*dlg);
    EXPECT_TRUE(::EqualRect(&dlg->m_rcRestore, &now));
    dlg->m_sysCommands.clear();
    ::SetWindowPos(*dlg, nullptr, 150, 160, 320, 210, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(*dlg, WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(0, 0));
    // A press off the border sends no command but still stores the window's place: left 150, right
    // 150 + 320 = 470.
    EXPECT_TRUE(dlg->m_sysCommands.empty());
    EXPECT_EQ(dlg->m_rcRestore.left, 150);
    EXPECT_EQ(dlg->m_rcRestore.right, 470);
}

TEST(DlgEx, CaptionButtonsStandRightToLeftWithTheirTooltips)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    ResizeWindow(*dlg, 500, 300);
    // The buttons are packed from the right edge without gaps. Widths of 33, 27 and 27 put their
    // left edges at 467, 440 and 413.
    const RECT close = ChildRect(dlg->m_btnClose), max = ChildRect(dlg->m_btnMax), min = ChildRect(dlg->m_btnMin);
    EXPECT_EQ(close.left, 500 - 33);
    EXPECT_EQ(max.left, 500 - 60);
    EXPECT_EQ(min.left, 500 - 87);
    EXPECT_EQ(close.top, 0);
    EXPECT_EQ(close.bottom, 28);
    EXPECT_EQ(min.right - min.left, 27);
    EXPECT_EQ(::GetDlgCtrlID(dlg->m_btnClose), static_cast<int>(IDC_SKIN_CLOSE));
    EXPECT_EQ(::GetDlgCtrlID(dlg->m_btnMin), static_cast<int>(IDC_SKIN_MIN));
    EXPECT_EQ(::GetDlgCtrlID(dlg->m_btnMax), static_cast<int>(IDC_SKIN_MAX));

    EXPECT_EQ(ShownTip(dlg->m_btnClose), L"关闭");
    EXPECT_EQ(ShownTip(dlg->m_btnMin), L"最小化");
    EXPECT_EQ(ShownTip(dlg->m_btnMax), L"最大化");

    // Margin, top and gap as the notice pop-up and others set them.
    auto spaced = OpenDialog([](CTestSkinDlg& d) {
        d.m_nCaptionHeight = 30;
        d.m_nBorder = 4;
        d.m_nBtnRight = 3;
        d.m_nBtnTop = 2;
        d.m_nBtnGap = 1;
        // These two strips stay owned by the lambda and end with it, so SetSkin must be finished
        // with them when it returns. The background picture is handed over as a bare handle.
        COwnedBitmap closeStrip(LoadSkinImage(Module(), IDB_CLOSE_BUTTON));
        COwnedBitmap minStrip(LoadSkinImage(Module(), IDB_MIN_BUTTON));
        d.SetSkin(LoadSkinImage(Module(), IDB_DIALOG_BACK), closeStrip.Get(), minStrip.Get(), nullptr, nullptr, TRUE,
                  kBackStretched);
    });
    // Sized to the 30-pixel picture: the layout's right edge is 30.
    EXPECT_EQ(ChildRect(spaced->m_btnClose).right, 27);
    EXPECT_EQ(ChildRect(spaced->m_btnClose).top, 2);
    // Close ends at 30 - 3 = 27 and starts at -6; one pixel of gap puts the end of minimise at -7.
    // That is left of the dialog, but the test looks at the layout arithmetic alone.
    EXPECT_EQ(ChildRect(spaced->m_btnMin).right, 27 - 33 - 1);
    EXPECT_EQ(spaced->m_btnMax.GetSafeHwnd(), nullptr);
}

TEST(DlgEx, RestoreStripWithoutAMaximiseButtonIsNotLeaked)
{
    // Kept as a bare handle because ownership passes to SetSkin; an owning wrapper here would
    // delete it a second time.
    HBITMAP hRestore = LoadSkinImage(Module(), IDB_RESTORE_BUTTON);
    ASSERT_TRUE(hRestore);
    auto dlg = OpenDialog([hRestore](CTestSkinDlg& d) {
        COwnedBitmap close(LoadSkinImage(Module(), IDB_CLOSE_BUTTON));
        d.SetSkin(LoadSkinImage(Module(), IDB_DIALOG_BACK), close.Get(), nullptr, nullptr, hRestore, FALSE,
                  kBackStretched);
    });
    EXPECT_EQ(dlg->m_btnMax.GetSafeHwnd(), nullptr);
    // The dialog took the strip and has no use for it.
    EXPECT_EQ(::GetObjectType(hRestore), 0u);
}

TEST(DlgEx, ResizeRepacksTheCaptionButtons)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    ResizeWindow(*dlg, 640, 300);
    // The distances from the right edge stay 33, 60 and 87, so the left edges move to 607, 580 and
    // 553.
    EXPECT_EQ(ChildRect(dlg->m_btnClose).left, 640 - 33);
    EXPECT_EQ(ChildRect(dlg->m_btnMax).left, 640 - 60);
    EXPECT_EQ(ChildRect(dlg->m_btnMin).left, 640 - 87);
    EXPECT_EQ(ChildRect(dlg->m_btnMin).top, 0);
}

TEST(DlgEx, ImitatedMaximiseAndRestoreOnARealWindow)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    ::SetWindowPos(*dlg, nullptr, 70, 80, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    // Copied before the first click, so that the later comparison does not depend on what the
    // dialog does to its own rectangle.
    const RECT initialRestore = dlg->m_rcRestore;

    EXPECT_EQ(ShownTip(dlg->m_btnMax), L"最大化");  // leaves the button hovered
    ASSERT_TRUE(dlg->m_btnMax.m_bHover);
    ClickCommand(*dlg, IDC_SKIN_MAX);
    EXPECT_TRUE(dlg->m_bMaximized);
    // The button moves away as the window grows, so its hover and tracking flags must be cleared
    // with the click; otherwise it would go on looking hovered at its new place.
    EXPECT_FALSE(dlg->m_btnMax.m_bHover);
    EXPECT_FALSE(dlg->m_btnMax.m_bTracking);
    const RECT work = WorkAreaRect();
    RECT rc = WindowRect(*dlg);
    EXPECT_TRUE(::EqualRect(&rc, &work));
    EXPECT_EQ(ChildRect(dlg->m_btnClose).left, (work.right - work.left) - 33);
    EXPECT_EQ(ShownTip(dlg->m_btnMax), L"还原");

    // A double-click below the caption does nothing; in the caption it restores - to the
    // initial restore rectangle, not to where the window was before.
    ::SendMessageW(*dlg, WM_LBUTTONDBLCLK, 0, MAKELPARAM(200, 30));
    // Row 30 is the first below the 30-pixel caption and row 29 the last inside it, so the two
    // double-clicks test both sides of the limit.
    EXPECT_TRUE(dlg->m_bMaximized);
    ::SendMessageW(*dlg, WM_LBUTTONDBLCLK, 0, MAKELPARAM(200, 29));
    EXPECT_FALSE(dlg->m_bMaximized);
    rc = WindowRect(*dlg);
    EXPECT_TRUE(::EqualRect(&rc, &initialRestore));
    EXPECT_EQ(ShownTip(dlg->m_btnMax), L"最大化");

    // Not resizable: a caption double-click is left to the system.
    ::SendMessageW(*dlg, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_FALSE(dlg->m_bMaximized);
    // The same message now maximises, which shows that this flag alone decides who handles it.
    dlg->m_bResizable = TRUE;
    ::SendMessageW(*dlg, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_TRUE(dlg->m_bMaximized);
}

TEST(DlgEx, MaximiseIsCentredAtTheLimitsOnALargerWorkArea)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    const RECT work = WorkAreaRect();
    dlg->m_nMaxWidth = 800;
    dlg->m_nMaxHeight = 500;
    ClickCommand(*dlg, IDC_SKIN_MAX);
    const RECT rc = WindowRect(*dlg);
    // A work area of 1920 x 1040 gives margins of 560 and 270. Both sides use the same truncated
    // half, so an odd remainder makes the window one pixel larger than the limit: a width of 1921
    // gives 801.
    const int dx = ((work.right - work.left) - 800) / 2, dy = ((work.bottom - work.top) - 500) / 2;
    EXPECT_EQ(rc.left, work.left + dx);
    EXPECT_EQ(rc.right, work.right - dx);
    EXPECT_EQ(rc.top, work.top + dy);
    EXPECT_EQ(rc.bottom, work.bottom - dy);
}

TEST(DlgEx, CloseAndMinimiseButtonsPostTheirSystemCommands)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    dlg->m_bSwallowSysCommands = true;
    ClickCommand(*dlg, IDC_SKIN_CLOSE);
    ClickCommand(*dlg, IDC_SKIN_MIN);
    MSG msg;
    // The buttons post their commands, so nothing is recorded until the queue is emptied here.
    // Posted messages keep their order, which puts close before minimise.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    ASSERT_EQ(dlg->m_sysCommands.size(), 2u);
    EXPECT_EQ(dlg->m_sysCommands[0], static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(dlg->m_sysCommands[1], static_cast<WPARAM>(SC_MINIMIZE));
}

TEST(DlgEx, TinyWindowPaintsWithoutFailing)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    // Far smaller than the caption, borders and corners, so nothing is left between them to
    // stretch; the erase must still report success.
    ResizeWindow(*dlg, 1, 1);
    CPixelBuffer buffer(4, 4);
    EXPECT_EQ(::SendMessageW(*dlg, WM_ERASEBKGND, reinterpret_cast<WPARAM>(buffer.DC()), 0), 1);
}

TEST(DlgEx, SetTitleRepaintsTheTitleAreaToTheRightEdge)
{
    auto dlg = OpenDialog([](CTestSkinDlg& d) { d.UseMainWindowSkin(); });
    ::SetWindowPos(*dlg, nullptr, 0, 0, 400, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(*dlg);
    ::ValidateRect(*dlg, nullptr);

    // The window is already shown, painted and validated, so the update area read below comes from
    // this call. A hidden window would collect none.
    dlg->SetTitle(L"Morvane - Tessaly");
    wchar_t text[64] = {};
    ::GetWindowTextW(*dlg, text, 64);
    EXPECT_STREQ(text, L"Morvane - Tessaly");
    RECT update{};
    ASSERT_TRUE(::GetUpdateRect(*dlg, &update, FALSE));
    // From the title's start (border 4 + 5, no icon) to the right edge, covering the text rows.
    EXPECT_EQ(update.left, 9);
    EXPECT_EQ(update.right, 400);
    // The height of the text depends on the font, so the rows are checked loosely: the area must
    // cover rows 8 to 19 and end no lower than 40.
    EXPECT_LE(update.top, 8);
    EXPECT_GE(update.bottom, 20);
    EXPECT_LE(update.bottom, 40);
    ::ShowWindow(*dlg, SW_HIDE);
}
