/*
 * Checks the rules behind the HTML pages: which navigations are stopped, which action a mouse
 * event on an element triggers, and how an image button moves through its frames. Page events are
 * looked up in ordered row tables, one for the host page and one for the login page. The button
 * functions keep no state; they take the capture and enabled state as arguments and return a
 * PressStep that tells the caller what to do.
 */
#include "pages/DHtmDlgExRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenNavigation, AppPrefixIsCaseSensitiveAndScriptAddressesRun)
{
    // Unchanged is a result of its own, distinct from Allow: the rule expresses no decision about
    // that address.
    struct Case {
        const wchar_t* url;
        NavigationScreen expected;
    } cases[] = {
        {L"app://loadgame|x", NavigationScreen::Cancel},
        {L"app:", NavigationScreen::Cancel},
        {L"app:anything", NavigationScreen::Cancel},
        {L"APP://loadgame", NavigationScreen::Unchanged},
        {L"App:x", NavigationScreen::Unchanged},
        {L"ap", NavigationScreen::Unchanged},
        {L"", NavigationScreen::Unchanged},
        {L"javascript:void(0)", NavigationScreen::Allow},
        {L"javascript", NavigationScreen::Allow},
        {L"JavaScript:x", NavigationScreen::Unchanged},
        {L"http://www.tessaly.example.com/app:", NavigationScreen::Unchanged},
    };
    // Prefixes count only at the start and in lower case, so app: inside an http path has no
    // effect. Text shorter than the prefix, such as ap, must simply fail to match.
    for (const Case& c : cases)
        EXPECT_EQ(ScreenNavigation(c.url), c.expected) << testing::PrintToString(std::wstring(c.url));
}

TEST(PageEventRows, FirstMatchingRowWinsClassExactTagIgnoringCase)
{
    auto rows = HostPageEventRows();
    // The row count guards against rows being added or lost unnoticed, which the samples below
    // might not reveal.
    ASSERT_EQ(rows.size(), 16u);
    struct Case {
        long dispid;
        const wchar_t* cls;
        const wchar_t* tag;
        bool matched;
        PageAction action;
    } cases[] = {
        {kEventMouseDown, L"button", L"TD", true, PageAction::Press},  // button rows come first
        {kEventMouseDown, L"", L"TD", true, PageAction::DragStart},
        {kEventMouseDown, L"button big", L"SPAN", false, PageAction::Nothing},
        {kEventMouseDown, L"Button", L"SPAN", false, PageAction::Nothing},
        {kEventMouseOver, L"button", L"A", true, PageAction::Hover},
        {kEventMouseOut, L"button", L"A", true, PageAction::Normal},
        {kEventMouseUp, L"button", L"IMG", true, PageAction::HoverThenClick},
        {kEventMouseMove, L"x", L"DIV", true, PageAction::DragMove},
        {kEventMouseMove, L"x", L"div", true, PageAction::DragMove},
        {kEventMouseUp, L"", L"BODY", true, PageAction::DragEnd},
        {kEventContextMenu, L"", L"Body", true, PageAction::Nothing},
        {kEventContextMenu, L"button", L"SPAN", false, PageAction::Nothing},
        {kEventMouseOver, L"", L"BODY", false, PageAction::Nothing},
        {kEventMouseDown, L"", L"DIVX", false, PageAction::Nothing},
    };
    // A TD of class button matches both a button row and a drag row, so the order of the rows
    // decides: Press wins over DragStart. The class must be the exact text button, hence neither
    // "button big" nor "Button" matches, while tags match in any case.
    for (const Case& c : cases) {
        const PageEventRow* row = MatchPageEvent(rows, c.dispid, c.cls, c.tag);
        // An unmatched event yields a null row. That differs from a matched row whose action is
        // Nothing, as for the context menu on the body.
        ASSERT_EQ(row != nullptr, c.matched) << c.dispid << " " << testing::PrintToString(std::wstring(c.tag));
        if (row) {
            EXPECT_EQ(row->action, c.action);
        }
    }
}

TEST(PageEventRows, LoginPageOnlyDragsAndHasNoButtonOrMenuRows)
{
    auto rows = LoginPageEventRows();
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(MatchPageEvent(rows, kEventMouseDown, L"button", L"SPAN"), nullptr);
    EXPECT_EQ(MatchPageEvent(rows, kEventContextMenu, L"", L"BODY"), nullptr);
    // The same event on the host page gives Press. Here no button row stands in front, so the cell
    // starts a drag.
    const PageEventRow* row = MatchPageEvent(rows, kEventMouseDown, L"button", L"TD");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->action, PageAction::DragStart);
    // The string view makes this a comparison of text, not of pointers.
    EXPECT_EQ(rows[0].pszSelector, std::wstring_view(L"body"));
    EXPECT_EQ(rows[8].action, PageAction::DragMove);
}

TEST(ButtonFrames, OffsetsAreWholeFramesToTheLeft)
{
    EXPECT_EQ(ButtonFrameOffset(ButtonFrame::Normal, 57), 0);
    EXPECT_EQ(ButtonFrameOffset(ButtonFrame::Hover, 57), -57);
    // The frames lie side by side in one image, so the pressed frame, third in the row, is reached
    // by moving it left by 2 x 57 = 114.
    EXPECT_EQ(ButtonFrameOffset(ButtonFrame::Pressed, 57), -114);
    EXPECT_EQ(ButtonFrameOffset(ButtonFrame::Pressed, 0), 0);
}

TEST(ButtonPress, FramesFollowCaptureAndEnabledState)
{
    // Mouse over and out change nothing while a press holds the capture.
    EXPECT_FALSE(ButtonMouseOver(true, true).bSetFrame);
    EXPECT_FALSE(ButtonMouseOut(true).bSetFrame);
    EXPECT_TRUE(ButtonMouseOut(false).bSetFrame);
    EXPECT_EQ(ButtonMouseOut(false).frame, ButtonFrame::Normal);
    // The first argument says whether a press holds the capture, the second whether the button is
    // enabled.
    PressStep over = ButtonMouseOver(false, true);
    EXPECT_TRUE(over.bSetFrame);
    EXPECT_EQ(over.frame, ButtonFrame::Hover);

    // A disabled button shows no hover or pressed frame and takes no capture.
    EXPECT_FALSE(ButtonMouseOver(false, false).bSetFrame);
    // bStartPress must stay false here, since a capture taken by a disabled button would make the
    // later release count as a click.
    PressStep downDisabled = ButtonMouseDown(false);
    EXPECT_FALSE(downDisabled.bSetFrame);
    EXPECT_FALSE(downDisabled.bStartPress);

    PressStep down = ButtonMouseDown(true);
    EXPECT_TRUE(down.bStartPress);
    EXPECT_TRUE(down.bSetFrame);
    EXPECT_EQ(down.frame, ButtonFrame::Pressed);
}

TEST(ButtonPress, ReleaseInsideClicksOnceOutsideShowsNormal)
{
    // The arguments begin with whether a press is in progress and whether the pointer is inside
    // the button. Both are needed for a click, and the frame returns to Hover because the pointer
    // is still over it.
    PressStep inside = ButtonRelease(true, true, true);
    EXPECT_TRUE(inside.bEndPress);
    EXPECT_TRUE(inside.bClick);
    EXPECT_TRUE(inside.bSetFrame);
    EXPECT_EQ(inside.frame, ButtonFrame::Hover);

    PressStep outside = ButtonRelease(true, false, true);
    EXPECT_TRUE(outside.bEndPress);
    EXPECT_FALSE(outside.bClick);
    EXPECT_TRUE(outside.bSetFrame);
    EXPECT_EQ(outside.frame, ButtonFrame::Normal);

    // Without a press the release still asks to end one, but it neither clicks nor touches the
    // frame.
    PressStep none = ButtonRelease(false, true, true);
    EXPECT_TRUE(none.bEndPress);
    EXPECT_FALSE(none.bClick);
    EXPECT_FALSE(none.bSetFrame);
}

TEST(ButtonPress, ReleasePointTestExcludesTheFarEdges)
{
    // With the left edge at 10 and a width of 57, x runs from 10 to 66. With the top at 20 and a
    // height of 23, y runs from 20 to 42. So 67 and 43 are the first values outside.
    EXPECT_TRUE(InsideOffsetRect(10, 20, 10, 20, 57, 23));
    EXPECT_TRUE(InsideOffsetRect(66, 42, 10, 20, 57, 23));
    EXPECT_FALSE(InsideOffsetRect(67, 30, 10, 20, 57, 23));
    EXPECT_FALSE(InsideOffsetRect(30, 43, 10, 20, 57, 23));
    EXPECT_FALSE(InsideOffsetRect(-5, 30, 10, 20, 57, 23));
}

}  // namespace
