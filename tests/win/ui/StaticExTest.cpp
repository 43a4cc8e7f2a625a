/*
 * Exercises a label that paints its text, and optionally a picture, over its parent's skin. The
 * fixture puts the label at (20, 20) of a patterned parent, so label pixel (x, y) must equal
 * SkinAt(20 + x, 20 + y) wherever nothing is drawn. Tests call Make, adjust the label's public
 * members and then build a CCapture, whose pixels they count by exact colour. Results that settle
 * during painting, such as the grown height, are read only after a capture.
 */
#include "ui/StaticEx.h"

#include "ControlFixture.h"

namespace {

// Pixels are counted by exact match, so these colours have to differ from each other and from the
// parent's pattern.
const COLORREF kText = RGB(200, 0, 0);
const COLORREF kHoverText = RGB(0, 0, 220);

class StaticEx : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.GetSafeHwnd());
        m_font.Reset(MakeCrispFont(14));
    }

    // A label at (20, 20) of the parent.
    void Make(int nWidth, int nHeight, LPCWSTR lpText, DWORD dwStyle = 0)
    {
        // 40 is the control id, which the click test expects back from the parent. A failed Create
        // leaves only this function, not the test.
        RECT rc{20, 20, 20 + nWidth, 20 + nHeight};
        ASSERT_TRUE(m_label.Create(m_parent, rc, 40, dwStyle, lpText));
        ::SendMessageW(m_label, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
        // Set after creation but before the first capture, so that the first painting already uses
        // it.
        m_label.m_clrText = kText;
    }

    // Line height and average width as the label measures them.
    void Metrics(int& nLineHeight, int& nAverage)
    {
        CWindowDC screen(nullptr);
        CSelectObject sel(screen.Get(), m_label.GetTextFont());
        RECT rc{};
        ::DrawTextW(screen.Get(), L"测试用汉字来获取宽度", -1, &rc, DT_CALCRECT);
        nLineHeight = rc.bottom - rc.top;
        // The sample has ten characters, so its width divided by 10, rounded down, is the average
        // character width.
        nAverage = (rc.right - rc.left) / 10;
    }

    int Height()
    {
        RECT rc{};
        ::GetWindowRect(m_label, &rc);
        return rc.bottom - rc.top;
    }

    // Members are destroyed in reverse order: the label goes first, then the font it was given,
    // then the parent window.
    CPatternParent m_parent;
    COwnedFont m_font;
    CStaticEx m_label;
};

TEST_F(StaticEx, DrawsItsTextOverTheParentsSkin)
{
    Make(200, 30, L"Kavrin 登录器");
    CCapture cap(m_label);
    EXPECT_GT(cap.Count(kText), 20);
    // The bottom right corner lies away from the text, so the pattern must show through unchanged.
    EXPECT_EQ(cap.At(199, 29), SkinAt(20 + 199, 20 + 29));
    EXPECT_EQ(cap.At(150, 25), SkinAt(20 + 150, 20 + 25));
    // The face is fixed, the other font values come from the control's font.
    LOGFONTW lf{};
    ::GetObjectW(m_label.GetTextFont(), sizeof(lf), &lf);
    EXPECT_STREQ(lf.lfFaceName, L"微软雅黑");
    EXPECT_EQ(lf.lfHeight, -14);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

TEST_F(StaticEx, TextSetThroughTheWindowIsTheOnePainted)
{
    Make(200, 30, L"");
    CCapture before(m_label);
    EXPECT_EQ(before.Count(kText), 0);
    // A download's worker sets its percentage this way, from another thread.
    ::SetWindowTextW(m_label, L"已加载  50%");
    // The member has to follow the window text, since it is what callers of the class read.
    EXPECT_EQ(m_label.m_strText, L"已加载  50%");
    CCapture after(m_label);
    EXPECT_GT(after.Count(kText), 20);
}

TEST_F(StaticEx, LongTextWrapsBetweenCharactersAndTheLabelGrows)
{
    // The text has no spaces, so breaking at words alone could not wrap it. The starting height of
    // 10 leaves room for the label to grow.
    Make(90, 10, L"WWWWWWWWWWWWWWWWWWWWWWWW");
    int nLineHeight = 0, nAverage = 0;
    Metrics(nLineHeight, nAverage);
    // Below one average character the label would draw nothing and not grow.
    ASSERT_LT(nAverage, 90);
    CCapture first(m_label);
    int nHeight = Height();
    // Inverts the height of n lines with 3 pixels between them: with lines of 18 pixels, a height
    // of 60 gives (60 - 18) / 21 + 1 = 3.
    int nLines = (nHeight - nLineHeight) / (nLineHeight + 3) + 1;
    EXPECT_GE(nLines, 3);
    // The division above rounds down, so computing the height back catches a label that is a few
    // pixels too tall.
    EXPECT_EQ(nHeight, (nLines - 1) * (nLineHeight + 3) + nLineHeight);
    // Width and place are kept.
    RECT rc{};
    ::GetWindowRect(m_label, &rc);
    ::MapWindowPoints(nullptr, m_parent, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.left, 20);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right - rc.left, 90);
    // The grown label draws text on its last line.
    CCapture grown(m_label);
    // The strip of the last line only; in the same example it runs from 42 to 60.
    RECT last{0, (nLines - 1) * (nLineHeight + 3), 90, nHeight};
    EXPECT_GT(grown.CountIn(kText, last), 5);
    // Painting again does not grow it further; a shorter text does not shrink it.
    CCapture again(m_label);
    EXPECT_EQ(Height(), nHeight);
    m_label.SetText(L"W");
    CCapture shorter(m_label);
    EXPECT_EQ(Height(), nHeight);
}

TEST_F(StaticEx, LabelNarrowerThanOneAverageCharacterDrawsNothing)
{
    Make(3, 12, L"WWWWWWWW");
    CCapture cap(m_label);
    EXPECT_EQ(cap.Count(kText), 0);
    // With no line laid out there is nothing to grow for, so the height stays as created.
    EXPECT_EQ(Height(), 12);
}

TEST_F(StaticEx, AverageWidthIsTheSampleWidthOverItsTenCharacters)
{
    // A label one pixel narrower than a tenth of the sample: a divisor of 11 would let text in.
    Make(200, 20, L"WWWW");
    int nLineHeight = 0, nAverage = 0;
    Metrics(nLineHeight, nAverage);
    CWindowDC screen(nullptr);
    CSelectObject sel(screen.Get(), m_label.GetTextFont());
    RECT rcSample{};
    ::DrawTextW(screen.Get(), L"测试用汉字来获取宽度", -1, &rcSample, DT_CALCRECT);
    // For a sample 140 wide the average is 14 and the label gets 13; a divisor of 11 would give 12
    // and let text in. At 100 the values are 9 and 9, and the test could prove nothing.
    ASSERT_LT((rcSample.right - rcSample.left) / 11, nAverage - 1) << "sample too narrow to tell the divisors apart";
    ::SetWindowPos(m_label, nullptr, 0, 0, nAverage - 1, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(CCapture(m_label).Count(kText), 0);
    ::SetWindowPos(m_label, nullptr, 0, 0, nAverage, 20, SWP_NOMOVE | SWP_NOZORDER);
    // One pixel more and the text appears, which fixes the limit from both sides.
    EXPECT_GT(CCapture(m_label).Count(kText), 0);
}

TEST_F(StaticEx, AmpersandsAreShownAsWritten)
{
    // A notice or page text: "&" neither disappears nor underlines the next character.
    const wchar_t* text = L"R&D &&&& A&B";
    Make(300, 30, text);
    CCapture cap(m_label);

    // Draws the same text with plain DrawTextW as a reference. Comparing the counts shows a lost
    // ampersand or an added underline without fixing any glyph shapes.
    COwnedBitmap canvas(MakePicture(300, 30, [](int, int) { return RGB(255, 255, 255); }));
    COwnedMemoryDC mem(::CreateCompatibleDC(nullptr));
    CSelectObject selCanvas(mem.Get(), canvas.Get());
    CSelectObject selFont(mem.Get(), m_label.GetTextFont());
    ::SetBkMode(mem.Get(), TRANSPARENT);
    ::SetTextColor(mem.Get(), kText);
    RECT rc{0, 0, 300, 30};
    ::DrawTextW(mem.Get(), text, -1, &rc, DT_WORDBREAK | DT_NOPREFIX);
    int nExpected = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x)
            nExpected += ::GetPixel(mem.Get(), x, y) == kText ? 1 : 0;
    // Without this, two empty pictures would also count as equal.
    EXPECT_GT(nExpected, 50);
    EXPECT_EQ(cap.Count(kText), nExpected);
}

TEST_F(StaticEx, PictureSitsThreePixelsInAndTheTextStartsAfterIt)
{
    Make(200, 40, L"WWWW");
    COwnedBitmap icon(MakePicture(14, 16, [](int x, int y) { return x == 0 && y == 0 ? kKey : RGB(0, 160, 0); }));
    EXPECT_TRUE(m_label.SetIcon(icon.Get()));
    // A null picture is refused and the earlier one stays, as the width of 14 on the next line
    // shows.
    EXPECT_FALSE(m_label.SetIcon(nullptr));
    EXPECT_EQ(m_label.m_nIconWidth, 14);
    CCapture cap(m_label);
    // The picture is centred vertically: (40 - 16) / 2 = 12, so it covers rows 12 to 27.
    int nTop = (40 - 16) / 2;
    EXPECT_EQ(cap.At(3, nTop), SkinAt(20 + 3, 20 + nTop));  // the picture's key pixel
    EXPECT_EQ(cap.At(4, nTop), RGB(0, 160, 0));
    // The last pixel: 14 columns starting at 3 end at 16, and column 17 is skin again.
    EXPECT_EQ(cap.At(16, nTop + 15), RGB(0, 160, 0));
    EXPECT_EQ(cap.At(17, nTop), SkinAt(20 + 17, 20 + nTop));
    // Text may start 6 pixels after the picture's width, at column 20, and not earlier.
    EXPECT_EQ(cap.CountIn(kText, RECT{0, 0, 14 + 6, 40}), 0);
    EXPECT_GT(cap.CountIn(kText, RECT{14 + 6, 0, 200, 40}), 20);
}

TEST_F(StaticEx, DisabledLabelIsGrey)
{
    Make(200, 30, L"设置热键");
    ::EnableWindow(m_label, FALSE);
    CCapture cap(m_label);
    // The disabled colour replaces the label's own colour completely.
    EXPECT_EQ(cap.Count(kText), 0);
    EXPECT_GT(cap.Count(::GetSysColor(COLOR_GRAYTEXT)), 20);
}

TEST_F(StaticEx, LinkTakesTheHoverColourAndTheHandCursor)
{
    // SS_NOTIFY makes a static control take part in mouse handling and report clicks to its
    // parent.
    Make(200, 30, L"详细>>", SS_NOTIFY);
    m_label.m_bLink = TRUE;
    m_label.m_clrHover = kHoverText;
    m_label.m_bHoverColor = TRUE;
    ::PostMessageW(m_label, WM_MOUSEHOVER, 0, 0);
    // The hover message was posted directly, so no real mouse is needed, but it takes effect only
    // once the queue is pumped.
    PumpMessages(30);
    CCapture hovered(m_label);
    EXPECT_EQ(hovered.Count(kText), 0);
    EXPECT_GT(hovered.Count(kHoverText), 10);
    ::PostMessageW(m_label, WM_MOUSELEAVE, 0, 0);
    PumpMessages(30);
    EXPECT_GT(CCapture(m_label).Count(kText), 10);

    EXPECT_EQ(::SendMessageW(m_label, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_label.GetSafeHwnd()),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // System cursors are shared, so loading the hand again gives the same handle and the two can
    // be compared.
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));

    // A click reaches the parent as STN_CLICKED.
    ::PostMessageW(m_label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(m_label, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    PumpMessages(30);
    EXPECT_EQ(m_parent.m_nClicks, 1);
    EXPECT_EQ(m_parent.m_nLastClickId, 40);
}

TEST_F(StaticEx, CentredAndRightAlignedStyles)
{
    Make(120, 20, L"WW", SS_CENTER);
    CCapture centred(m_label);
    int nLeft = centred.CountIn(kText, RECT{0, 0, 60, 20});
    int nRight = centred.CountIn(kText, RECT{60, 0, 120, 20});
    EXPECT_GT(nLeft, 10);
    // The two halves rarely match exactly because of glyph shape and rounding; with 40 pixels on
    // the left, a difference of 12 is accepted.
    EXPECT_NEAR(nLeft, nRight, nLeft / 4 + 2);
    // The outer quarter has to be empty, which text aligned to the left would not leave.
    EXPECT_EQ(centred.CountIn(kText, RECT{0, 0, 30, 20}), 0);

    ::SetWindowLongW(m_label, GWL_STYLE, (::GetWindowLongW(m_label, GWL_STYLE) & ~SS_TYPEMASK) | SS_RIGHT);
    // The style was changed on the existing window, so the alignment has to be read when painting
    // and not kept from creation.
    CCapture right(m_label);
    EXPECT_EQ(right.CountIn(kText, RECT{0, 0, 80, 20}), 0);
    EXPECT_GT(right.CountIn(kText, RECT{80, 0, 120, 20}), 10);
}

TEST_F(StaticEx, FontOverridesApplyOnceAndStay)
{
    Make(200, 30, L"abc");
    // The overrides have to be set before the first painting, because the font made then is kept.
    m_label.m_bUnderline = TRUE;
    m_label.m_nFontHeight = -20;
    m_label.m_nFontWeight = FW_NORMAL;
    CCapture first(m_label);
    HFONT hFont = m_label.GetTextFont();
    LOGFONTW lf{};
    ::GetObjectW(hFont, sizeof(lf), &lf);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    // Changed after the first paint: the kept font does not change.
    m_label.m_bUnderline = FALSE;
    CCapture second(m_label);
    // The same handle proves that the font was not rebuilt, not merely that it looks alike.
    EXPECT_EQ(m_label.GetTextFont(), hFont);
    ::GetObjectW(m_label.GetTextFont(), sizeof(lf), &lf);
    EXPECT_EQ(lf.lfUnderline, 1);
}

TEST(StaticExBinding, StaticOfATemplateKeepsItsText)
{
    // Works without the fixture because here the control exists, with its text, before the
    // CStaticEx does.
    CPatternParent parent;
    HWND hStatic = ::CreateWindowExW(0, L"STATIC", L"登录其他账号", WS_CHILD | WS_VISIBLE, 10, 10, 120, 20, parent,
                                     reinterpret_cast<HMENU>(6), nullptr, nullptr);
    CStaticEx label;
    ASSERT_TRUE(label.SubclassWindow(hStatic));
    // Subclassing has to take over the existing window text, or a label from a dialog template
    // would paint empty.
    EXPECT_EQ(label.m_strText, L"登录其他账号");
}

}  // namespace
