/*
 * Checks the geometry and mouse rules of the tab strip. Tabs have a fixed size, so the rectangles,
 * hit tests and minimum window widths follow from an index or a tab count. A hover is a pair of
 * tab index and close box state, with -1 and -1 for nothing, and HoverStepAt turns a mouse
 * position into the next hover, the rectangles to repaint and the tip's changes. TabMouseActionAt
 * turns a click into a command, and FitTabTitle shortens a title to a width.
 */
#include "mainwnd/TabStripRules.h"

#include <gtest/gtest.h>

namespace {

// Tab n starts at 120 + 189 * n, so tab 2 starts at 120 + 378 = 498 and ends at 687. The close box
// is the 13 by 13 square in the top right corner, and the title runs from 16 pixels inside the tab
// to the left edge of that box.
TEST(TabStrip, RectanglesOfEachTab)
{
    EXPECT_EQ(TabRectOf(0), (TabRect{120, 3, 309, 25}));
    EXPECT_EQ(TabRectOf(2), (TabRect{498, 3, 687, 25}));
    EXPECT_EQ(TabCloseRectOf(0), (TabRect{296, 3, 309, 16}));
    EXPECT_EQ(TabCloseRectOf(1), (TabRect{485, 3, 498, 16}));
    EXPECT_EQ(TabTitleRectOf(1), (TabRect{325, 8, 485, 22}));
    // After an attach the strip up to the new end; after a close up to the end of the tab that went.
    EXPECT_EQ(TabStripRectOf(2, false), (TabRect{120, 3, 498, 25}));
    // After a close the count is already the lower one, so one more tab width is added: 120 + 3 *
    // 189 = 687. Without it the place of the tab that went would not be repainted.
    EXPECT_EQ(TabStripRectOf(2, true), (TabRect{120, 3, 687, 25}));
}

// Right and bottom edges lie outside: x 309 is off the band with one tab and on the second tab
// with two, and y runs from 3 to 24. Only the left edge is special, as 120 itself does not count.
TEST(TabStrip, HitBandEdges)
{
    struct Case {
        int x, y, nTabs;
        bool bIn;
    };
    const Case cases[] = {
        {120, 10, 1, false},  // x must be greater than 120
        {121, 10, 1, true},  {308, 10, 1, true},  {309, 10, 1, false}, {309, 10, 2, true},
        {686, 10, 3, true},  {687, 10, 3, false}, {200, 2, 1, false},  {200, 3, 1, true},
        {200, 24, 1, true},  {200, 25, 1, false}, {200, 10, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsInTabStrip({c.x, c.y}, c.nTabs), c.bIn) << c.x << "," << c.y << " n=" << c.nTabs;
    // TabAtPoint is given no tab count, so it cannot tell that a point lies past the last tab.
    // IsInTabStrip has to confirm the point first.
    EXPECT_EQ(TabAtPoint({121, 5}), 0);
    EXPECT_EQ(TabAtPoint({308, 5}), 0);
    EXPECT_EQ(TabAtPoint({309, 5}), 1);
    EXPECT_EQ(TabAtPoint({686, 5}), 2);
}

TEST(TabStrip, CloseBoxEdges)
{
    EXPECT_FALSE(IsOnTabClose({295, 5}, 0));
    EXPECT_TRUE(IsOnTabClose({296, 5}, 0));
    EXPECT_TRUE(IsOnTabClose({308, 15}, 0));
    EXPECT_FALSE(IsOnTabClose({309, 5}, 0));
    EXPECT_FALSE(IsOnTabClose({300, 16}, 0));
    EXPECT_TRUE(IsOnTabClose({485, 3}, 1));
    EXPECT_FALSE(IsOnTabClose({300, 5}, 1));
    // The close state is 0 away from the box, 1 over it and 2 over it with the button down. A held
    // button away from the box gives 0.
    EXPECT_EQ(CloseStateAt({300, 5}, 0, false), 1);
    EXPECT_EQ(CloseStateAt({300, 5}, 0, true), 2);
    EXPECT_EQ(CloseStateAt({200, 5}, 0, true), 0);
}

TEST(TabStrip, WindowPlaceAndMinimumSizes)
{
    // The tab's window leaves 4 pixels at the left, right and bottom and 30 at the top: 1000 - 4 =
    // 996 and 700 - 4 = 696.
    EXPECT_EQ(TabWindowRect(1000, 700), (TabRect{4, 30, 996, 696}));
    EXPECT_EQ(MinWindowSize(0).cx, 0);
    // Without tabs there is no minimum width. One tab needs 672 and each further one adds its 189
    // pixels: 672 + 2 * 189 = 1050.
    EXPECT_EQ(MinWindowSize(1).cx, 672);
    EXPECT_EQ(MinWindowSize(2).cx, 861);
    EXPECT_EQ(MinWindowSize(3).cx, 1050);
    EXPECT_EQ(MinWindowSize(3).cy, 260);
}

TEST(TabStrip, HoverRepaintsOnlyWhatChanged)
{
    EXPECT_TRUE(HoverRepaint({1, 0}, {1, 0}).empty());
    // Onto the strip from nothing: the tab entered.
    EXPECT_EQ(HoverRepaint({-1, -1}, {0, 0}), std::vector<TabRect>{TabRectOf(0)});
    // Within a tab, onto its close box: the close box only.
    EXPECT_EQ(HoverRepaint({1, 0}, {1, 1}), std::vector<TabRect>{TabCloseRectOf(1)});
    EXPECT_EQ(HoverRepaint({1, 1}, {1, 2}), std::vector<TabRect>{TabCloseRectOf(1)});
    // To another tab: both tabs whole.
    EXPECT_EQ(HoverRepaint({0, 1}, {2, 0}), (std::vector<TabRect>{TabRectOf(0), TabRectOf(2)}));
    // Leaving repaints the whole tab even if the mouse was on its close box, because the tab's own
    // highlight goes too.
    EXPECT_EQ(LeaveRepaint({2, 1}), std::vector<TabRect>{TabRectOf(2)});
    EXPECT_TRUE(LeaveRepaint({-1, -1}).empty());
}

TEST(TabStrip, CurrentTabAfterCloseAndNext)
{
    // Closing the middle of three: the tab that moved into its place; the last: the new last.
    EXPECT_EQ(CurrentAfterClose(1, 3), 1);
    // The second argument is the count before the close. Index 2 no longer exists among the two
    // tabs left, so it falls back to 1.
    EXPECT_EQ(CurrentAfterClose(2, 3), 1);
    EXPECT_EQ(CurrentAfterClose(0, 2), 0);
    EXPECT_EQ(CurrentAfterClose(1, 2), 0);

    EXPECT_EQ(NextTabIndex(0, 3, false), 1);
    EXPECT_EQ(NextTabIndex(2, 3, false), 0);
    EXPECT_EQ(NextTabIndex(0, 1, false), 0);
    // With the side page visible the current tab is shown again without advancing.
    EXPECT_EQ(NextTabIndex(1, 3, true), 1);
}

// Clip and strip are both taken without their right and bottom edges, so touching edges do not
// overlap. With two tabs the strip ends at 498: a clip starting there misses it, while one
// starting at 497 shares a single column. Without tabs there is no strip to touch.
TEST(TabStrip, RepaintTouchesTheStripOnlyWhereItIs)
{
    struct Case {
        TabRect clip;
        int nTabs;
        bool bTouches;
    };
    const Case cases[] = {
        {{0, 0, 1000, 700}, 1, true},  {{0, 0, 120, 700}, 2, false}, {{0, 0, 121, 700}, 2, true},
        {{498, 0, 800, 30}, 2, false}, {{497, 0, 800, 30}, 2, true}, {{0, 25, 1000, 700}, 3, false},
        {{0, 24, 1000, 700}, 3, true}, {{0, 0, 1000, 3}, 3, false},  {{0, 0, 1000, 700}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TouchesTabStrip(c.clip, c.nTabs), c.bTouches)
            << c.clip.left << "," << c.clip.top << "," << c.clip.right << "," << c.clip.bottom << " n=" << c.nTabs;
}

// The tip is to be shown when a tab is hit while no tip is up. It is to be hidden over a close
// box, on a change from one tab to another and off the band. The two flags are not alternatives:
// going straight onto a close box sets both, so a caller must handle each. A step that keeps the
// same hover returns no rectangles.
TEST(TabStrip, HoverStepsMoveTheHoverAndTheTip)
{
    struct Case {
        const char* what;
        int nTabs;
        TabPoint pt;
        TabHover from;
        bool bTipShown, bButton;
        TabHover to;
        std::vector<TabRect> repaint;
        bool bShow, bHide;
    };
    const Case cases[] = {
        {"onto a tab", 2, {200, 10}, {-1, -1}, false, false, {0, 0}, {TabRectOf(0)}, true, false},
        {"along the same tab", 2, {250, 10}, {0, 0}, true, false, {0, 0}, {}, false, false},
        {"onto its close box", 2, {300, 8}, {0, 0}, true, false, {0, 1}, {TabCloseRectOf(0)}, false, true},
        {"pressed there", 2, {300, 8}, {0, 1}, false, true, {0, 2}, {TabCloseRectOf(0)}, true, true},
        {"to the next tab", 2, {400, 10}, {0, 0}, true, false, {1, 0}, {TabRectOf(0), TabRectOf(1)}, false, true},
        {"straight onto a close box", 2, {485, 5}, {-1, -1}, false, false, {1, 1}, {TabRectOf(1)}, true, true},
        {"off the band", 2, {200, 25}, {1, 1}, true, false, {-1, -1}, {TabRectOf(1)}, false, true},
        {"past the last tab", 1, {400, 10}, {0, 0}, true, false, {-1, -1}, {TabRectOf(0)}, false, true},
        {"off the band from nothing", 2, {60, 200}, {-1, -1}, false, false, {-1, -1}, {}, false, true},
    };
    for (const Case& c : cases) {
        const TabHoverStep step = HoverStepAt(c.pt, c.nTabs, c.from, c.bTipShown, c.bButton);
        EXPECT_EQ(step.hover, c.to) << c.what;
        EXPECT_EQ(step.repaint, c.repaint) << c.what;
        EXPECT_EQ(step.bShowTip, c.bShow) << c.what;
        EXPECT_EQ(step.bHideTip, c.bHide) << c.what;
    }
}

// A left press selects, and notes whether it was on the close box; the closing itself comes with
// the release there. A middle release closes from anywhere on the tab. On the band a non-client
// message is always consumed, and a double click is consumed in the client area as well, without
// doing anything.
TEST(TabStrip, MouseOverTheStripToWhatTheWindowDoes)
{
    using M = TabMouse;
    using C = TabCommand;
    struct Case {
        M mouse;
        bool bNonClient;
        TabPoint pt;
        TabMouseAction action;
    };
    const Case cases[] = {
        {M::LeftDown, false, {121, 10}, {C::Select, 0, false, false}},
        {M::LeftDown, true, {121, 10}, {C::Select, 0, false, true}},
        {M::LeftDown, true, {300, 8}, {C::Select, 0, true, true}},
        {M::LeftDown, false, {490, 5}, {C::Select, 1, true, false}},
        {M::LeftUp, false, {300, 8}, {C::Close, 0, false, false}},
        {M::LeftUp, true, {296 + 189 + 5, 8}, {C::Close, 1, false, true}},
        {M::LeftUp, true, {300, 20}, {C::None, -1, false, true}},
        {M::LeftUp, false, {200, 10}, {C::None, -1, false, false}},
        {M::MiddleUp, false, {200, 10}, {C::Close, 0, false, false}},
        {M::MiddleUp, true, {120 + 189 + 50, 10}, {C::Close, 1, false, true}},
        {M::LeftDoubleClick, false, {200, 10}, {C::None, -1, false, true}},
        {M::LeftDoubleClick, true, {200, 10}, {C::None, -1, false, true}},
        // Off the band: the window's own, whatever the message.
        {M::LeftDown, true, {120, 10}, {}},
        {M::MiddleUp, true, {498, 10}, {}},
        {M::LeftDoubleClick, true, {200, 25}, {}},
    };
    for (const Case& c : cases) {
        // Two tabs are fixed here, so the band ends at 120 + 2 * 189 = 498, which is why the case
        // at x = 498 is off it.
        const TabMouseAction a = TabMouseActionAt(c.mouse, c.bNonClient, c.pt, 2);
        EXPECT_EQ(a, c.action) << static_cast<int>(c.mouse) << " nc=" << c.bNonClient << " at " << c.pt.x << ","
                               << c.pt.y << ": " << static_cast<int>(a.command) << " " << a.nTab << " " << a.bOnClose
                               << " " << a.bConsumed;
    }
}

// The title has ten characters, so it needs 70 pixels. At 69 the ellipsis must fit as well,
// leaving room for eight characters: (8 + 1) * 7 = 63. When not even the ellipsis fits, it is
// shown all the same, while an empty title stays empty. At 28 pixels three units would fit beside
// the ellipsis, but the third is half of a pair, so the cut goes back to "ab".
TEST(TabStrip, LongTitlesEndWithAnEllipsis)
{
    // Seven pixels a character, the ellipsis included.
    auto measure = [](std::u16string_view text) { return static_cast<int>(text.size()) * 7; };
    const struct {
        const char16_t* title;
        int nWidth;
        const char16_t* shown;
    } cases[] = {
        {u"", 0, u""},
        {u"S1服-X》aaaa", 70, u"S1服-X》aaaa"},  // exactly fits
        {u"S1服-X》aaaa", 69, u"S1服-X》aa…"},   // one pixel short: a character and the ellipsis go in
        {u"S1服-X》aaaa", 14, u"S…"},
        {u"S1服-X》aaaa", 7, u"…"},
        {u"S1服-X》aaaa", 0, u"…"},
        {u"ab\U0001F600cd", 35, u"ab\U0001F600…"},  // the pair counts two here, and stays whole
        {u"ab\U0001F600cd", 28, u"ab…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitTabTitle(c.title, c.nWidth, measure), std::u16string(c.shown)) << c.nWidth;
}

}  // namespace
