/*
 * Checks an owner-drawn picture button by driving a real window and comparing the pixels it
 * paints. The fixture puts the button on a patterned parent, so a transparent pixel can be traced
 * to one exact spot of the parent's skin. Tests post input, let the message loop run, then capture
 * the button again and read both its state fields and its colours. Four frame colours tell which
 * state was drawn, and the parent's click count tells whether a press was reported.
 */
#include "ui/BtnEx.h"

#include "ControlFixture.h"

#include <commctrl.h>

namespace {

// In strip order: normal, hover, pressed, disabled. Each colour differs, so one pixel is enough to
// identify the frame.
const COLORREF kFrameColours[4] = {RGB(20, 120, 220), RGB(90, 180, 250), RGB(10, 60, 140), RGB(150, 150, 150)};
const int kFrameWidth = 57;
const int kFrameHeight = 23;

// Four solid frames whose corner pixels (and the two next to the top corners) are transparent.
HBITMAP MakeStrip()
{
    return MakePicture(4 * kFrameWidth, kFrameHeight, [](int x, int y) {
        // Column within its own frame: x = 57 is column 0 of the second frame. Each frame thus
        // gets six key pixels, four in the top row and two in the bottom row.
        int fx = x % kFrameWidth;
        bool bLeft = fx == 0 || (fx == 1 && y == 0);
        bool bRight = fx == kFrameWidth - 1 || (fx == kFrameWidth - 2 && y == 0);
        if ((y == 0 || y == kFrameHeight - 1) && (bLeft || bRight))
            return kKey;
        return kFrameColours[x / kFrameWidth];
    });
}

// Members are destroyed in reverse order, so the button goes before the strip it was given and the
// parent window it lives in.
class BtnEx : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.GetSafeHwnd());
        m_strip.Reset(MakeStrip());
        // The 10 by 10 size is deliberately unlike a frame: passing TRUE to SetImage must resize
        // the button to 57 by 23.
        RECT rc{40, 30, 50, 40};
        ASSERT_TRUE(m_btn.Create(m_parent, rc, 77));
        m_btn.SetImage(m_strip.Get(), TRUE);
    }

    // Posts instead of sending, so the message passes through the queue like real input, then
    // pumps so that its effects and any repaint are done on return.
    void Post(UINT uMsg, int x, int y, WPARAM wParam = 0)
    {
        ::PostMessageW(m_btn, uMsg, wParam, MAKELPARAM(x, y));
        PumpMessages(30);
    }

    // Takes a new capture each time, so it shows the present state. Row 3 of the middle column
    // lies clear of the transparent corners.
    COLORREF Centre() { return CCapture(m_btn).At(kFrameWidth / 2, 3); }

    CPatternParent m_parent;
    COwnedBitmap m_strip;
    CBtnEx m_btn;
};

TEST_F(BtnEx, IsAnOwnerDrawnButtonSizedToOneFrame)
{
    EXPECT_EQ(::GetWindowLongW(m_btn, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    RECT rc{};
    ::GetWindowRect(m_btn, &rc);
    EXPECT_EQ(rc.right - rc.left, kFrameWidth);
    EXPECT_EQ(rc.bottom - rc.top, kFrameHeight);
    EXPECT_TRUE(::EqualRect(&rc, &m_btn.m_rcWnd));
    // The strip stays the caller's and keeps its key pixels.
    COwnedMemoryDC mem(::CreateCompatibleDC(nullptr));
    CSelectObject sel(mem.Get(), m_strip.Get());
    // A changed pixel here would mean the button had altered the caller's bitmap while preparing
    // its own images.
    EXPECT_EQ(::GetPixel(mem.Get(), 0, 0), kKey);
}

TEST_F(BtnEx, TransparentCornersShowTheParentsSkinBehindTheButton)
{
    CCapture cap(m_btn);
    // The button sits at (40, 30) of the parent.
    EXPECT_EQ(cap.At(0, 0), SkinAt(40, 30));
    // Button pixel (1, 0) lies over parent pixel (41, 30). The solid pixels checked further down
    // border the transparent ones, which catches a mask that is one pixel too wide.
    EXPECT_EQ(cap.At(1, 0), SkinAt(41, 30));
    EXPECT_EQ(cap.At(kFrameWidth - 1, kFrameHeight - 1), SkinAt(40 + kFrameWidth - 1, 30 + kFrameHeight - 1));
    EXPECT_EQ(cap.At(0, 5), kFrameColours[0]);
    EXPECT_EQ(cap.At(2, 0), kFrameColours[0]);
    EXPECT_EQ(cap.At(1, 1), kFrameColours[0]);
    EXPECT_EQ(cap.Count(kKey), 0);

    // Moved inside the parent, it shows the skin behind its new place.
    ::SetWindowPos(m_btn, nullptr, 100, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(CCapture(m_btn).At(0, 0), SkinAt(100, 90));
}

TEST_F(BtnEx, HoverLeaveAndDisabledFrames)
{
    EXPECT_EQ(Centre(), kFrameColours[0]);
    Post(WM_MOUSEHOVER, 5, 5);
    EXPECT_TRUE(m_btn.m_bHover);
    EXPECT_EQ(Centre(), kFrameColours[1]);
    Post(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(m_btn.m_bHover);
    EXPECT_EQ(Centre(), kFrameColours[0]);
    // Disabled wins over hover.
    Post(WM_MOUSEHOVER, 5, 5);
    ::EnableWindow(m_btn, FALSE);
    EXPECT_EQ(Centre(), kFrameColours[3]);
}

TEST_F(BtnEx, PressedFrameLatchesUntilTheMouseButtonIsReleased)
{
    Post(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(Centre(), kFrameColours[2]);
    EXPECT_TRUE(m_btn.m_bPressed);
    // Dragged off: the button is no longer pushed, the latch keeps the pressed frame.
    Post(WM_MOUSEMOVE, 200, 100, MK_LBUTTON);
    // The standard button has dropped its own pushed state by now, so the pressed frame can only
    // come from m_bPressed.
    EXPECT_EQ(::SendMessageW(m_btn, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(Centre(), kFrameColours[2]);
    Post(WM_LBUTTONUP, 200, 100);
    EXPECT_FALSE(m_btn.m_bPressed);
    EXPECT_EQ(Centre(), kFrameColours[0]);
    // Releasing outside the button ends the press without a click; the second press below is
    // released inside and counts as one.
    EXPECT_EQ(m_parent.m_nClicks, 0);

    Post(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    Post(WM_LBUTTONUP, 10, 10);
    EXPECT_EQ(m_parent.m_nClicks, 1);
    EXPECT_EQ(m_parent.m_nLastClickId, 77);
    EXPECT_EQ(Centre(), kFrameColours[0]);
}

// Ways a press ends other than the mouse release: each must drop the pressed frame at once.
enum class EPressEnd { SpaceReleased, FocusLost, CaptureTaken };

class BtnExPressEnd : public BtnEx, public testing::WithParamInterface<EPressEnd> {};

TEST_P(BtnExPressEnd, PressedFrameEndsWithThePress)
{
    // A second window to take the focus or the capture away from the button.
    CPatternParent other;
    ::SetForegroundWindow(m_parent);
    ::SetFocus(m_btn);
    if (GetParam() == EPressEnd::SpaceReleased)
        Post(WM_KEYDOWN, 0, 0, VK_SPACE);
    else
        Post(WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    EXPECT_EQ(Centre(), kFrameColours[2]);
    ASSERT_TRUE(m_btn.m_bPressed);

    switch (GetParam()) {
    // The key-up carries a repeat count of 1 with the previous-state and transition bits set, as a
    // real release does. Unlike the other two endings, this one completes a click.
    case EPressEnd::SpaceReleased:
        ::PostMessageW(m_btn, WM_KEYUP, VK_SPACE, 0xC0000001);
        PumpMessages(30);
        EXPECT_EQ(m_parent.m_nClicks, 1);
        break;
    case EPressEnd::FocusLost:
        ::SetFocus(other);
        PumpMessages(30);
        break;
    // Taking the capture ends the press with no button-up message. It is released again so that
    // later mouse input is not tied to this window.
    case EPressEnd::CaptureTaken:
        ::SetCapture(other);
        PumpMessages(30);
        ::ReleaseCapture();
        break;
    }
    EXPECT_FALSE(m_btn.m_bPressed);
    EXPECT_EQ(Centre(), kFrameColours[0]);
}

INSTANTIATE_TEST_SUITE_P(Ways, BtnExPressEnd,
                         testing::Values(EPressEnd::SpaceReleased, EPressEnd::FocusLost, EPressEnd::CaptureTaken));

TEST_F(BtnEx, RealPointerRestingTenMillisecondsShowsHover)
{
    // Out of the way of windows of tests running beside this one on the same display, and inside
    // the smallest screen the tests run on (1280 x 1024).
    ::SetWindowPos(m_parent, HWND_TOPMOST, 880, 720, 0, 0, SWP_NOSIZE);
    ::SetForegroundWindow(m_parent);
    RECT rc{};
    ::GetWindowRect(m_btn, &rc);
    ::SetCursorPos(rc.left + 20, rc.top + 10);
    PumpMessages(20);
    // Only the move is posted; the hover message itself must come from the system's tracking,
    // which needs the real cursor to be over the button.
    Post(WM_MOUSEMOVE, 20, 10);
    PumpMessages(150);
    EXPECT_TRUE(m_btn.m_bHover);
    EXPECT_EQ(Centre(), kFrameColours[1]);
    ::SetCursorPos(rc.left + 200, rc.top + 150);
    PumpMessages(300);
    EXPECT_FALSE(m_btn.m_bHover);
    // Tracking ends with the leave message, so the flag must be clear for the next move to start
    // it again.
    EXPECT_FALSE(m_btn.m_bTracking);
}

TEST_F(BtnEx, LabelIsCentredAndGreyWhenDisabled)
{
    COwnedFont font(MakeCrispFont(16));
    ::SendMessageW(m_btn, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    const COLORREF red = RGB(200, 0, 0);
    m_btn.m_strText = L"OK";
    m_btn.m_clrText = red;
    CCapture normal(m_btn);
    int nRed = normal.Count(red);
    EXPECT_GT(nRed, 10);
    // Centred: as much of the label left of the middle as right of it, give or take a glyph column.
    int nLeft = normal.CountIn(red, RECT{0, 0, kFrameWidth / 2, kFrameHeight});
    // The left half spans columns 0 to 27. With 60 red pixels in all, the halves could be 30
    // against 30 give or take 10 on the left side.
    EXPECT_NEAR(nLeft, nRed - nLeft, nRed / 3);
    EXPECT_EQ(normal.CountIn(red, RECT{0, 0, 15, kFrameHeight}), 0);

    ::EnableWindow(m_btn, FALSE);
    CCapture disabled(m_btn);
    EXPECT_EQ(disabled.Count(red), 0);
    EXPECT_GT(disabled.Count(::GetSysColor(COLOR_GRAYTEXT)), 10);
}

TEST_F(BtnEx, FrameOfAnotherSizeIsStretchedKeepingItsCornersTransparent)
{
    ::SetWindowPos(m_btn, nullptr, 0, 0, 2 * kFrameWidth, 2 * kFrameHeight, SWP_NOMOVE | SWP_NOZORDER);
    // FALSE keeps the window at 114 by 46, so the 57 by 23 frame has to be stretched to fill it.
    m_btn.SetImage(m_strip.Get(), FALSE);
    CCapture cap(m_btn);
    ASSERT_EQ(cap.Width(), 2 * kFrameWidth);
    EXPECT_EQ(cap.At(0, 0), SkinAt(40, 30));
    EXPECT_EQ(cap.At(2 * kFrameWidth - 1, 2 * kFrameHeight - 1),
              SkinAt(40 + 2 * kFrameWidth - 1, 30 + 2 * kFrameHeight - 1));
    EXPECT_EQ(cap.At(kFrameWidth, kFrameHeight), kFrameColours[0]);
    // Six pixels in from the corner the picture must be solid again, so the stretched transparent
    // area stays small.
    EXPECT_EQ(cap.At(2 * kFrameWidth - 6, 2 * kFrameHeight - 6), kFrameColours[0]);
    EXPECT_EQ(cap.Count(kKey), 0);
}

TEST_F(BtnEx, WithoutPicturesOnlyTheSkinIsDrawn)
{
    m_btn.SetImage(nullptr, FALSE);
    EXPECT_FALSE(m_btn.m_imgList);
    CCapture cap(m_btn);
    EXPECT_EQ(cap.At(kFrameWidth / 2, 10), SkinAt(40 + kFrameWidth / 2, 40));
    // A strip narrower than four pixels has empty frames.
    COwnedBitmap narrow(MakePicture(3, 10, [](int, int) { return RGB(0, 0, 0); }));
    // 3 / 4 is 0 in whole numbers, so no frame width remains and no image list may be made.
    m_btn.SetImage(narrow.Get(), FALSE);
    EXPECT_FALSE(m_btn.m_imgList);
}

TEST(BtnExBinding, ButtonOfATemplateKeepsItsCaptionAsLabel)
{
    CPatternParent parent;
    HWND hButton = ::CreateWindowExW(0, L"BUTTON", L"模板按钮", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 10, 80,
                                     24, parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
    CBtnEx btn;
    // Attaching to an existing window must convert its push-button style to owner-drawn and take
    // over its caption and size, since Create never runs for it.
    ASSERT_TRUE(btn.SubclassWindow(hButton));
    EXPECT_EQ(btn.m_strText, L"模板按钮");
    EXPECT_EQ(::GetWindowLongW(hButton, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(btn.m_rcWnd.right - btn.m_rcWnd.left, 80);
}

TEST_F(BtnEx, TooltipRegistersTheButtonAndTakesItsTextOnHover)
{
    m_btn.SetTooltip(L"关闭");
    ASSERT_TRUE(m_btn.m_tip);
    EXPECT_TRUE(m_btn.m_bTipOn);
    EXPECT_EQ(::SendMessageW(m_btn.m_tip.Get(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageW(m_btn.m_tip.Get(), TTM_GETDELAYTIME, TTDT_INITIAL, 0), 660);
    EXPECT_TRUE(::GetWindowLongW(m_btn.m_tip.Get(), GWL_STYLE) & TTS_ALWAYSTIP);

    // The control's text is read only after a hover, when the button hands it over. The tool is
    // looked up by the button's window, and 32 is the room in the buffer.
    Post(WM_MOUSEHOVER, 5, 5);
    wchar_t text[32] = {};
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = m_btn;
    ti.lpszText = text;
    ::SendMessageW(m_btn.m_tip.Get(), TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(text, L"关闭");

    // A second call changes the text, not the tooltip.
    HWND hTip = m_btn.m_tip.Get();
    m_btn.SetTooltip(L"还原");
    EXPECT_EQ(m_btn.m_tip.Get(), hTip);
    EXPECT_EQ(m_btn.m_strTip, L"还原");

    // A button window made again (as a dialog does when its skin changes) gets a tooltip of its own.
    m_btn.DestroyWindow();
    // The tooltip must go with its button; a surviving one would still refer to a destroyed
    // window.
    EXPECT_FALSE(::IsWindow(hTip));
    // 57 by 23, one frame's size, given directly because SetImage is not called again here.
    RECT rc{40, 30, 97, 53};
    ASSERT_TRUE(m_btn.Create(m_parent, rc, 78));
    m_btn.SetTooltip(L"最大化");
    ASSERT_TRUE(m_btn.m_tip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // Fetches the first registered tool, which must name the new button window and not the
    // destroyed one.
    ASSERT_TRUE(::SendMessageW(m_btn.m_tip.Get(), TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.hwnd, m_btn.GetSafeHwnd());
}

}  // namespace
