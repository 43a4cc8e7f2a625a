/*
 * Drives the modal skinned message box from inside its own message loop and checks result codes,
 * size, painting, focus and owner handling. RunBox publishes a CScript through g_pScript, starts a
 * timer and calls SkinMessageBox, which blocks; meanwhile Tick finds the box and runs one step per
 * tick. Steps write into the test's locals while the window still exists and end by posting a
 * click, key or close, so expectations on those locals come after RunBox returns. Because the
 * script is a single global and the box is found by caption, boxes run one at a time.
 */
#include "ui/SkinMessageBox.h"

#include "ControlFixture.h"
#include "framework/App.h"
#include "ui/BtnEx.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Steps run one per timer tick while the modal box is open; each gets the box's window.
using Step = std::function<void(HWND)>;

// Shared by RunBox and the timer callback. It lives on RunBox's stack, so it is valid only while
// that call is running.
struct CScript {
    std::wstring caption;
    std::vector<Step> steps;
    // Index of the next step to run; equal to steps.size() once the script is finished.
    size_t nNext = 0;
    // Counts every tick, including those before the box appears, and serves as the time limit.
    int nTicks = 0;
};
// A timer callback gets no user pointer, so the script has to reach Tick through a global. It is
// non-null only while RunBox is showing a box.
CScript* g_pScript = nullptr;

// Called on the test's own thread when the box's modal loop dispatches WM_TIMER, so steps may
// touch the window, its focus and the test's locals without locking.
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    CScript& s = *g_pScript;
    // #32770 is the system class of dialog windows. Another open dialog with the same caption
    // could be found instead, so the caption has to be unusual.
    HWND hBox = ::FindWindowW(L"#32770", s.caption.c_str());
    // The increment stands first so that it also happens while no box is found. At 40 ms a tick,
    // 200 ticks give a stuck box about 8 seconds before it is destroyed, which keeps the whole run
    // from hanging.
    if (++s.nTicks > 200 && hBox) {
        ADD_FAILURE() << "the box did not end";
        ::DestroyWindow(hBox);
        return;
    }
    // Waiting for visibility lets the steps measure a box that is already laid out. nNext moves on
    // before the step runs, so a step that pumped messages and re-entered Tick would not be
    // started twice.
    if (hBox && ::IsWindowVisible(hBox) && s.nNext < s.steps.size())
        s.steps[s.nNext++](hBox);
}

// Shows the box with the given steps and returns its result code. It blocks until the box closes,
// so steps may capture the caller's locals by reference.
int RunBox(HWND hOwner, LPCWSTR lpText, UINT uType, std::vector<Step> steps, LPCWSTR lpCaption = L"Kavrin box test")
{
    CScript script{lpCaption, std::move(steps)};
    g_pScript = &script;
    // With a null window the requested id is ignored; the id returned here is the one KillTimer
    // needs.
    UINT_PTR timer = ::SetTimer(nullptr, 0, 40, Tick);
    int nResult = SkinMessageBox(hOwner, lpText, lpCaption, uType);
    ::KillTimer(nullptr, timer);
    // Tick dereferences this pointer without a check, so it is cleared only after the timer has
    // been killed.
    g_pScript = nullptr;
    // A box that closes too early leaves steps unrun, and their locals would still hold initial
    // values. This reports the cause beside the failures that follow from it.
    EXPECT_EQ(script.nNext, script.steps.size()) << "steps left undone";
    return nResult;
}

// Posts the mouse messages rather than sending them, so the step returns first and the modal loop
// handles the click afterwards. The coordinates are relative to the button, so the real cursor
// plays no part.
void Click(HWND hBox, int nId)
{
    HWND hButton = ::GetDlgItem(hBox, nId);
    // A fatal assertion leaves only Click, not the test. With no button to press the box stays
    // open until the tick limit ends it.
    ASSERT_TRUE(hButton) << nId;
    ::PostMessageW(hButton, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(hButton, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

// Key-down carries a repeat count of 1; key-up also sets bits 30 and 31 (was down, now released),
// as a real keyboard message does.
void PostKey(HWND hWnd, UINT vk)
{
    ::PostMessageW(hWnd, WM_KEYDOWN, vk, 1);
    ::PostMessageW(hWnd, WM_KEYUP, vk, 0xC0000001);
}

// Mapping from the null window converts screen coordinates. The count of 2 treats the RECT as two
// points, its top-left and bottom-right corners.
RECT ClientRectOf(HWND hChild, HWND hParent)
{
    RECT rc{};
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Measuring with the font the box itself reports lets expected sizes follow the machine's fonts
// instead of being fixed numbers.
HFONT BoxFont(HWND hBox)
{
    return reinterpret_cast<HFONT>(::SendMessageW(hBox, WM_GETFONT, 0, 0));
}

// Reads the member instead of the window text, so it also shows that a CBtnEx object is attached
// to the handle. For any other window the cast gives null, and the marker text appears in the
// failure message.
std::wstring LabelOf(HWND hButton)
{
    auto* pButton = dynamic_cast<CBtnEx*>(CWnd::FromHandle(hButton));
    return pButton ? pButton->m_strText : L"<not a CBtnEx>";
}

// The first three are clicks on child ids 5000, 5001 and 50000; the other three close the box
// through messages sent to the window itself.
enum class EAction { First, Second, CaptionClose, WmClose, SystemClose, AltF4 };

// One row of the table: the type passed to the box, the way it is closed and the code expected
// back.
struct ResultCase {
    UINT uType;
    EAction action;
    int nExpected;
};

class MessageBoxResults : public testing::TestWithParam<ResultCase> {};

TEST_P(MessageBoxResults, EachWayOfClosingGivesItsCode)
{
    const ResultCase& c = GetParam();
    // c refers to the test parameter, which outlives the modal call, so capturing it by reference
    // is fine.
    int nResult = RunBox(nullptr, L"Result test", c.uType, {[&](HWND hBox) {
                             switch (c.action) {
                             case EAction::First:
                                 Click(hBox, 5000);
                                 break;
                             case EAction::Second:
                                 Click(hBox, 5001);
                                 break;
                             case EAction::CaptionClose:
                                 Click(hBox, 50000);
                                 break;
                             case EAction::WmClose:
                                 ::PostMessageW(hBox, WM_CLOSE, 0, 0);
                                 break;
                             case EAction::SystemClose:
                                 ::PostMessageW(hBox, WM_SYSCOMMAND, SC_CLOSE, 0);
                                 break;
                             // Bit 29 of the last parameter says that Alt is held; without it the
                             // F4 key-down would not look like Alt+F4.
                             case EAction::AltF4:
                                 ::PostMessageW(hBox, WM_SYSKEYDOWN, VK_F4, 0x20000001);
                                 break;
                             }
                         }});
    EXPECT_EQ(nResult, c.nExpected);
}

// Each way of closing other than an answer button gives IDCANCEL, even for MB_YESNO and MB_OK,
// which show no Cancel button. The last row adds an icon flag: the value no longer equals
// MB_YESNO, and the first button then answers IDOK rather than IDYES.
INSTANTIATE_TEST_SUITE_P(
    Table, MessageBoxResults,
    testing::Values(ResultCase{MB_YESNO, EAction::First, IDYES}, ResultCase{MB_YESNO, EAction::Second, IDNO},
                    ResultCase{MB_YESNO, EAction::CaptionClose, IDCANCEL},
                    ResultCase{MB_YESNO, EAction::WmClose, IDCANCEL},
                    ResultCase{MB_YESNO, EAction::SystemClose, IDCANCEL},
                    ResultCase{MB_YESNO, EAction::AltF4, IDCANCEL}, ResultCase{MB_OKCANCEL, EAction::First, IDOK},
                    ResultCase{MB_OKCANCEL, EAction::Second, IDCANCEL},
                    ResultCase{MB_OKCANCEL, EAction::CaptionClose, IDCANCEL}, ResultCase{MB_OK, EAction::First, IDOK},
                    ResultCase{MB_OK, EAction::CaptionClose, IDCANCEL}, ResultCase{MB_OK, EAction::WmClose, IDCANCEL},
                    ResultCase{MB_YESNO | MB_ICONQUESTION, EAction::First, IDOK}));

// The check needs two steps. Posted keys are taken from the queue before a WM_TIMER is generated,
// so by the second tick the box has already handled them.
TEST(SkinBox, EnterAndEscDoNothing)
{
    bool bStillOpen = false;
    int nResult = RunBox(nullptr, L"Keys test", MB_YESNO,
                         {[](HWND hBox) {
                              // Keys may be handled by the dialog, the focused control or the
                              // button, so each gets them. The focused control can be the first
                              // button too, which then simply receives them twice.
                              for (HWND hTarget : {hBox, ::GetFocus(), ::GetDlgItem(hBox, 5000)}) {
                                  if (!hTarget)
                                      continue;
                                  PostKey(hTarget, VK_RETURN);
                                  PostKey(hTarget, VK_ESCAPE);
                              }
                          },
                          [&](HWND hBox) {
                              // Had a key closed the box, this step would not run, the flag would
                              // stay false and RunBox would report a step left undone.
                              bStillOpen = ::IsWindowVisible(hBox) != FALSE;
                              // Answers with the second button so that IDNO cannot be confused
                              // with Enter having pressed the first one.
                              Click(hBox, 5001);
                          }});
    EXPECT_TRUE(bStillOpen);
    EXPECT_EQ(nResult, IDNO);
}

// An empty message leaves the width to the minimum, which the two buttons determine, so each
// distance can be checked as a plain number.
TEST(SkinBox, SmallestBoxAndItsButtons)
{
    RECT rcBox{}, rcFirst{}, rcSecond{};
    std::wstring first, second;
    int nTextHeight = 0;
    int nResult = RunBox(nullptr, L"", MB_YESNO, {[&](HWND hBox) {
                             ::GetWindowRect(hBox, &rcBox);
                             rcFirst = ClientRectOf(::GetDlgItem(hBox, 5000), hBox);
                             rcSecond = ClientRectOf(::GetDlgItem(hBox, 5001), hBox);
                             first = LabelOf(::GetDlgItem(hBox, 5000));
                             second = LabelOf(::GetDlgItem(hBox, 5001));
                             // Declared before the selection, and destroyed after it, so the old
                             // font is back in place before the DC is released.
                             CWindowDC dc(hBox);
                             CSelectObject sel(dc.Get(), BoxFont(hBox));
                             RECT rc{};
                             ::DrawTextW(dc.Get(), L"", 0, &rc, DT_CALCRECT);
                             // The height of an empty text is taken from DrawTextW instead of
                             // being assumed to be zero, because the box's height is expected to
                             // build on the same measurement.
                             nTextHeight = rc.bottom - rc.top;
                             Click(hBox, 5000);
                         }});
    EXPECT_EQ(nResult, IDYES);
    int cx = rcBox.right - rcBox.left;
    int cy = rcBox.bottom - rcBox.top;
    EXPECT_EQ(cx, 174);
    // 23 is the button height, 3 the spacing added per text line and 90 the fixed space. An empty
    // message still counts as one line.
    EXPECT_EQ(cy, nTextHeight + 23 + 3 + 90);
    // The 20-pixel gap is centred: the first button ends at 87 - 10 = 77 and, being 57 wide,
    // starts at 20. The second runs from 97 to 154, leaving 20 on the right as well.
    EXPECT_EQ(rcFirst.right, 174 / 2 - 10);
    EXPECT_EQ(rcFirst.right - rcFirst.left, 57);
    EXPECT_EQ(rcFirst.bottom, cy - 30);
    EXPECT_EQ(rcFirst.bottom - rcFirst.top, 23);
    EXPECT_EQ(rcSecond.left, rcFirst.right + 20);
    EXPECT_EQ(rcSecond.top, rcFirst.top);
    // The labels are the Chinese words for yes and no.
    EXPECT_EQ(first, L"是");
    EXPECT_EQ(second, L"否");
}

// The type is compared as a whole, flags included, so a Yes/No type with an icon flag falls back
// to the single OK button.
TEST(SkinBox, TypeWithFlagsShowsOneCentredOkButton)
{
    // Starts as true so that the test fails if the step never runs.
    bool bHasSecond = true;
    RECT rcBox{}, rcFirst{};
    std::wstring label;
    int nResult = RunBox(nullptr, L"Flags", MB_YESNO | MB_ICONQUESTION, {[&](HWND hBox) {
                             bHasSecond = ::GetDlgItem(hBox, 5001) != nullptr;
                             ::GetClientRect(hBox, &rcBox);
                             rcFirst = ClientRectOf(::GetDlgItem(hBox, 5000), hBox);
                             label = LabelOf(::GetDlgItem(hBox, 5000));
                             Click(hBox, 5000);
                         }});
    EXPECT_EQ(nResult, IDOK);
    EXPECT_FALSE(bHasSecond);
    // Integer division drops the half pixel: in a client area 174 wide, (174 - 57) / 2 gives 58.
    EXPECT_EQ(rcFirst.left, (rcBox.right - 57) / 2);
    EXPECT_EQ(label, L"确定");
}

TEST(SkinBox, LongLinesWidenTheBoxAndEveryLineCounts)
{
    // Only the first line is wide; the two short ones are there to make the line count matter for
    // the height.
    const wchar_t* text = L"A first line that is clearly wider than the two buttons together\nsecond\nthird";
    RECT rcBox{};
    SIZE measured{};
    int nResult = RunBox(nullptr, text, MB_OK, {[&](HWND hBox) {
                             ::GetWindowRect(hBox, &rcBox);
                             CWindowDC dc(hBox);
                             CSelectObject sel(dc.Get(), BoxFont(hBox));
                             RECT rc{};
                             ::DrawTextW(dc.Get(), text, -1, &rc, DT_CALCRECT);
                             // Without DT_SINGLELINE the line breaks count, so cx is the widest
                             // line and cy covers all three.
                             measured = SIZE{rc.right - rc.left, rc.bottom - rc.top};
                             ::PostMessageW(hBox, WM_CLOSE, 0, 0);
                         }});
    EXPECT_EQ(nResult, IDCANCEL);
    // Below the minimum width the next expectation would test the minimum and not the text.
    ASSERT_GT(measured.cx, 174);
    // 60 is the margin of 30 pixels on each side of the text.
    EXPECT_EQ(rcBox.right - rcBox.left, measured.cx + 60);
    // Three lines add 3 x 3 = 9 pixels of spacing, where the one-line box adds 3.
    EXPECT_EQ(rcBox.bottom - rcBox.top, measured.cy + 23 + 3 * 3 + 90);
}

// The launcher's own texts of middle length, in the box's Chinese font: as wide as the two buttons
// or a little less, they keep the 30 pixels each side that every other text has.
TEST(SkinBox, MiddleLengthTextsKeepTheirMargins)
{
    for (const wchar_t* text :
         {L"窗口即将关闭，确定要退出游戏？", L"已经是最新版本，无需进行更新。", L"热键冲突，请重新设置不同热键值"}) {
        RECT rcBox{};
        SIZE measured{};
        RunBox(nullptr, text, MB_YESNO, {[&](HWND hBox) {
                   ::GetWindowRect(hBox, &rcBox);
                   CWindowDC dc(hBox);
                   CSelectObject sel(dc.Get(), BoxFont(hBox));
                   RECT rc{};
                   ::DrawTextW(dc.Get(), text, -1, &rc, DT_CALCRECT);
                   measured = SIZE{rc.right - rc.left, rc.bottom - rc.top};
                   ::PostMessageW(hBox, WM_CLOSE, 0, 0);
               }});
        // At least, not exactly: a text 100 pixels wide needs 160, but the minimum of 174 applies.
        // The measured width is printed because it depends on the installed font.
        EXPECT_GE(rcBox.right - rcBox.left, measured.cx + 60) << measured.cx;
    }
}

TEST(SkinBox, MessageIsDrawnAsABlockCentredBelowTheCaption)
{
    const wchar_t* text = L"Message block\nline two is longer";
    SIZE measured{};
    int nWidth = 0;
    // Pixels where the painted box differs from its bare skin.
    RECT rcInk{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // Renders the box twice off screen, once as skin only and once as skin plus client painting.
    // Whatever differs between the two is the message, so no text colour has to be known.
    RunBox(nullptr, text, MB_OK, {[&](HWND hBox) {
               RECT rc{};
               ::GetClientRect(hBox, &rc);
               nWidth = rc.right;
               CWindowDC dc(hBox);
               CSelectObject sel(dc.Get(), BoxFont(hBox));
               RECT rcText{};
               ::DrawTextW(dc.Get(), text, -1, &rcText, DT_CALCRECT);
               measured = SIZE{rcText.right - rcText.left, rcText.bottom - rcText.top};

               COwnedMemoryDC mem(::CreateCompatibleDC(dc.Get()));
               // Made compatible with the window's DC, not with the fresh memory DC, which would
               // give a monochrome bitmap.
               COwnedBitmap skin(::CreateCompatibleBitmap(dc.Get(), rc.right, rc.bottom));
               COwnedBitmap full(::CreateCompatibleBitmap(dc.Get(), rc.right, rc.bottom));
               COwnedMemoryDC mem2(::CreateCompatibleDC(dc.Get()));
               CSelectObject selSkin(mem.Get(), skin.Get());
               CSelectObject selFull(mem2.Get(), full.Get());
               ::SendMessageW(hBox, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.Get()), 0);
               ::SendMessageW(hBox, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem2.Get()), 0);
               ::SendMessageW(hBox, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem2.Get()), PRF_CLIENT);
               // PRF_CHILDREN was not requested, so the buttons are not asked to paint and the
               // differences come from the box's own drawing.
               for (int y = 0; y < rc.bottom; ++y)
                   for (int x = 0; x < rc.right; ++x)
                       if (::GetPixel(mem.Get(), x, y) != ::GetPixel(mem2.Get(), x, y)) {
                           rcInk.left = std::min<LONG>(rcInk.left, x);
                           rcInk.top = std::min<LONG>(rcInk.top, y);
                           // One past the pixel, so that right and bottom are exclusive like those
                           // of any RECT.
                           rcInk.right = std::max<LONG>(rcInk.right, x + 1);
                           rcInk.bottom = std::max<LONG>(rcInk.bottom, y + 1);
                       }
               Click(hBox, 5000);
           }});
    // If nothing was drawn, rcInk is still inverted and the position checks below would be
    // meaningless.
    ASSERT_LT(rcInk.left, rcInk.right) << "no text drawn";
    // The block is centred by its widest line: a text 100 pixels wide in a 174-pixel client area
    // starts at 37.
    int nLeft = (nWidth - measured.cx) / 2;
    EXPECT_GE(rcInk.left, nLeft);
    // The slack allows for the blank columns a glyph may have at its left; the 4 rows allowed at
    // the top do the same for the space above it.
    EXPECT_LE(rcInk.left, nLeft + 2);
    EXPECT_LE(rcInk.right, nLeft + measured.cx);
    EXPECT_GE(rcInk.top, 55);
    EXPECT_LE(rcInk.top, 55 + 4);
    // Two lines of measured.cy / 2 each, 3 pixels apart.
    EXPECT_LE(rcInk.bottom, 55 + measured.cy + 3);
    // The ink has to reach into the second line. With a measured height of 32 that line starts at
    // 55 + 16 + 3 = 74, and the ink may end at 90 at the latest.
    EXPECT_GT(rcInk.bottom, 55 + measured.cy / 2 + 3);
}

TEST(SkinBox, FocusStartsOnTheFirstButtonSoSpaceAnswersYes)
{
    HWND hFocus = nullptr, hFirst = nullptr;
    int nResult = RunBox(nullptr, L"Space test", MB_YESNO, {[&](HWND hBox) {
                             // GetFocus answers for the calling thread, which is the one running
                             // the box.
                             hFocus = ::GetFocus();
                             hFirst = ::GetDlgItem(hBox, 5000);
                             // The fallback matters because a message posted to a null window goes
                             // to the thread and would reach no control.
                             PostKey(hFocus ? hFocus : hBox, VK_SPACE);
                         }});
    EXPECT_EQ(hFocus, hFirst);
    EXPECT_EQ(nResult, IDYES);
}

TEST(SkinBox, AmpersandsInTheMessageAreShownAsWritten)
{
    // A long run of ampersands makes the two ways of measuring differ widely: with prefix handling
    // each pair would count as one character. It also pushes the text past the minimum width.
    const wchar_t* text = L"R&D && Co: &&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&&";
    RECT rcBox{};
    SIZE measured{};
    RunBox(nullptr, text, MB_OK, {[&](HWND hBox) {
               ::GetWindowRect(hBox, &rcBox);
               CWindowDC dc(hBox);
               CSelectObject sel(dc.Get(), BoxFont(hBox));
               RECT rc{};
               ::DrawTextW(dc.Get(), text, -1, &rc, DT_CALCRECT | DT_NOPREFIX);
               measured = SIZE{rc.right - rc.left, rc.bottom - rc.top};
               Click(hBox, 5000);
           }});
    ASSERT_GT(measured.cx, 174);
    EXPECT_EQ(rcBox.right - rcBox.left, measured.cx + 60);
}

// The box's pixels on screen inside rc (client coordinates), read back through its DC.
std::vector<COLORREF> ScreenPixels(HWND hWnd, const RECT& rc)
{
    CWindowDC dc(hWnd);
    const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    // The window is copied in one go and read from memory, so all pixels belong to the same
    // moment.
    COwnedMemoryDC mem(::CreateCompatibleDC(dc.Get()));
    COwnedBitmap copy(::CreateCompatibleBitmap(dc.Get(), cx, cy));
    CSelectObject sel(mem.Get(), copy.Get());
    ::BitBlt(mem.Get(), 0, 0, cx, cy, dc.Get(), rc.left, rc.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    // Row by row from the top left, so two results for the same rectangle can be compared element
    // by element.
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels.push_back(::GetPixel(mem.Get(), x, y));
    return pixels;
}

TEST(SkinBox, RepaintsChangeOnlyTheirUpdateRegionAndNeverDarkenTheText)
{
    // Painted straight onto the window to show later which pixels the box has redrawn.
    const COLORREF marker = RGB(255, 0, 255);
    size_t nBand = 0, nMarkedAfterFarRepaint = 0;
    bool bSameAfterRepaints = false, bTextSeen = false;
    RunBox(nullptr, L"Repaint test: 测试文字\nsecond line", MB_OK, {[&](HWND hBox) {
               RECT rcClient{};
               ::GetClientRect(hBox, &rcClient);
               ::UpdateWindow(hBox);
               // Covers the area below the caption where the message is drawn, kept 10 pixels from
               // either side.
               const RECT band{10, 50, rcClient.right - 10, 90};
               const std::vector<COLORREF> before = ScreenPixels(hBox, band);
               nBand = before.size();
               // True as soon as one pixel differs from the first, which guards against comparing
               // an empty band with itself.
               bTextSeen = std::count(before.begin(), before.end(), before.front()) < static_cast<long>(nBand);

               // A repaint far from the text leaves the band as it is on screen.
               {
                   // The inner scope releases this DC and its brush before the box is asked to
                   // paint.
                   CWindowDC dc(hBox);
                   COwnedBrush brush(::CreateSolidBrush(marker));
                   ::FillRect(dc.Get(), &band, brush.Get());
               }
               // A rectangle of 10 x 6 pixels near the bottom left corner, clear of the band.
               const RECT rcFar{6, rcClient.bottom - 12, 16, rcClient.bottom - 6};
               ::InvalidateRect(hBox, &rcFar, TRUE);
               ::UpdateWindow(hBox);
               const std::vector<COLORREF> marked = ScreenPixels(hBox, band);
               nMarkedAfterFarRepaint = static_cast<size_t>(std::count(marked.begin(), marked.end(), marker));

               // Repaints of the band itself, without erasing, give the first picture again.
               for (int i = 0; i < 8; ++i) {
                   ::InvalidateRect(hBox, &band, FALSE);
                   ::UpdateWindow(hBox);
               }
               // Smoothed glyph edges drawn repeatedly over themselves grow darker. Equality after
               // eight passes therefore needs the skin to be put back under the text each time,
               // although no erase was requested.
               bSameAfterRepaints = ScreenPixels(hBox, band) == before;
               Click(hBox, 5000);
           }});
    ASSERT_GT(nBand, 0u);
    EXPECT_TRUE(bTextSeen);
    // Every pixel must still be the marker: one redrawn pixel would mean painting outside the
    // update region.
    EXPECT_EQ(nMarkedAfterFarRepaint, nBand);
    EXPECT_TRUE(bSameAfterRepaints);
}

TEST(SkinBox, OwnerIsDisabledWhileTheBoxIsCentredOverIt)
{
    CPatternParent owner(400, 300);
    BOOL bOwnerEnabled = TRUE;
    HWND hOwnerSeen = nullptr;
    RECT rcBox{};
    int nResult = RunBox(owner, L"Owner test", MB_OKCANCEL, {[&](HWND hBox) {
                             // Read while the box is open; the same question is asked again after
                             // it has closed, when the owner must be usable again.
                             bOwnerEnabled = ::IsWindowEnabled(owner);
                             hOwnerSeen = ::GetWindow(hBox, GW_OWNER);
                             ::GetWindowRect(hBox, &rcBox);
                             Click(hBox, 5001);
                         }});
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_FALSE(bOwnerEnabled);
    EXPECT_EQ(hOwnerSeen, owner.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowEnabled(owner));
    RECT rcOwner{};
    ::GetWindowRect(owner, &rcOwner);
    // Integer halves of odd sums can differ by one pixel, hence the tolerance.
    EXPECT_NEAR((rcBox.left + rcBox.right) / 2, (rcOwner.left + rcOwner.right) / 2, 1);
    EXPECT_NEAR((rcBox.top + rcBox.bottom) / 2, (rcOwner.top + rcOwner.bottom) / 2, 1);
}

TEST(SkinBox, NullOwnerMeansTheMainWindowWhenThereIsOne)
{
    // No application main window: no owner, centred on the work area.
    HWND hOwnerSeen = reinterpret_cast<HWND>(1);
    RECT rcBox{};
    RunBox(nullptr, L"No owner", MB_OK, {[&](HWND hBox) {
               hOwnerSeen = ::GetWindow(hBox, GW_OWNER);
               ::GetWindowRect(hBox, &rcBox);
               Click(hBox, 5000);
           }});
    EXPECT_EQ(hOwnerSeen, nullptr);
    RECT rcWork{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    EXPECT_NEAR((rcBox.left + rcBox.right) / 2, (rcWork.left + rcWork.right) / 2, 1);

    // Created only now, because the first half of the test needs a process without an application
    // main window.
    CWinApp app;
    CPatternParent main(400, 300);
    app.m_pMainWnd = &main;
    BOOL bMainEnabled = TRUE;
    RunBox(nullptr, L"Main owner", MB_OK, {[&](HWND hBox) {
               hOwnerSeen = ::GetWindow(hBox, GW_OWNER);
               bMainEnabled = ::IsWindowEnabled(main);
               Click(hBox, 5000);
           }});
    EXPECT_EQ(hOwnerSeen, main.GetSafeHwnd());
    EXPECT_FALSE(bMainEnabled);
    EXPECT_TRUE(::IsWindowEnabled(main));
}

TEST(SkinBox, ButtonCornersShowTheBoxSkin)
{
    // corner and beside start out different, so the equality below cannot hold by accident if the
    // step never runs.
    COLORREF corner = 0, beside = 1, face = 0;
    RunBox(nullptr, L"Corners", MB_OK, {[&](HWND hBox) {
               HWND hButton = ::GetDlgItem(hBox, 5000);
               CCapture button(hButton);
               RECT rc = ClientRectOf(hButton, hBox);
               CWindowDC dc(hBox);
               COwnedMemoryDC mem(::CreateCompatibleDC(dc.Get()));
               COwnedBitmap skin(::CreateCompatibleBitmap(dc.Get(), rc.right + 1, rc.bottom + 1));
               CSelectObject sel(mem.Get(), skin.Get());
               ::SendMessageW(hBox, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem.Get()), 0);
               corner = button.At(0, 0);
               // The bare skin at the button's top left pixel, which a rounded button has to let
               // through.
               beside = ::GetPixel(mem.Get(), rc.left, rc.top);
               // (28, 11) is the middle of the 57 x 23 button, so it shows the face and not an
               // edge.
               face = button.At(28, 11);
               Click(hBox, 5000);
           }});
    EXPECT_EQ(corner, beside);
    EXPECT_NE(face, beside);
}

}  // namespace
